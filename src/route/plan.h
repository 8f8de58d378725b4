#pragma once
// A route's legs with everything a trip row needs: the thinned waypoints, the
// variation of each leg (from the magnetic model or as the pilot's chart gives
// it) and, where the caller has one, each leg's wind.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "route/legs.h"
#include "route/magnetic.h"
#include "route/parallel.h"
#include "route/route.h"

namespace route {

struct TrueWind {
    double direction = 0;  // degrees true, 0 to 360
    double speed = 0;      // knots
};

struct Leg {
    std::size_t from = 0, to = 0;  // indices into the route
    SegmentName name;              // the trip row's segment name
    LegGeometry geometry;
    double variation = 0;  // degrees, east positive
    int16_t distc = 0;     // NM, rounded
    int16_t magnetic_crs = 0;
    std::optional<TrueWind> wind;
    NavWind nav_wind;  // the trip row's wind: magnetic direction, knots
};

struct VariationSource {
    const MagneticVariation* model = nullptr;  // used when `fixed` is empty
    double year = 2025.0;
    std::optional<double> fixed;
};

// A route made ready for the trip: the points the thinning keeps, and one leg
// per pair of consecutive kept points.
struct Plan {
    Thinned thinned;
    std::vector<Leg> legs;
};

// Every leg between neighbours is measured and given its variation at once,
// a long route's in parallel, before the thinning, which then only looks at
// their lengths: nearly every leg of a real route joins neighbours. A leg
// across a point left out is worked out afterwards. Each leg is worked out on
// its own, so the result is the same whatever the threads.
Plan plan_route(const Route& r, const VariationSource& v, Threads threads = {});

// Gives the leg its wind, turned to magnetic with the leg's own variation.
void set_wind(Leg& leg, const TrueWind& wind);

}  // namespace route
