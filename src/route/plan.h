#pragma once
// A route's legs with everything a trip row needs: the variation of each leg
// (from the magnetic model or as the pilot's chart gives it) and, where the
// caller has one, each leg's wind.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "route/legs.h"
#include "route/magnetic.h"
#include "route/route.h"

namespace route {

struct TrueWind {
    double direction = 0;  // degrees true, 0 to 360
    double speed = 0;      // knots
};

struct Leg {
    std::size_t from = 0, to = 0;  // indices into the route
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

// One leg per span of the thinned route, between its kept points.
std::vector<Leg> make_legs(const std::vector<Waypoint>& points, const Thinned& thinned,
                           const VariationSource& v);

// Gives the leg its wind, turned to magnetic with the leg's own variation.
void set_wind(Leg& leg, const TrueWind& wind);

}  // namespace route
