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

// The legs of a plan in one block, each leg made in place by the thread that
// works it out. A long route's block is first written by all the threads
// side by side, where a vector would have it cleared by one thread first.
class LegList {
   public:
    LegList() = default;
    // Room for `capacity` legs, none made yet.
    explicit LegList(std::size_t capacity);
    LegList(LegList&& other) noexcept;
    LegList& operator=(LegList&& other) noexcept;
    ~LegList();

    // Makes leg i in place: every leg below the list's size is made once
    // before the list is read, then the size is set.
    void make(std::size_t i, const Leg& leg);
    // The legs below `n` are the list's; n is at most the capacity.
    void set_size(std::size_t n);

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    Leg& operator[](std::size_t i) { return legs_[i]; }
    const Leg& operator[](std::size_t i) const { return legs_[i]; }
    Leg* begin() { return legs_; }
    Leg* end() { return legs_ + size_; }
    const Leg* begin() const { return legs_; }
    const Leg* end() const { return legs_ + size_; }
    const Leg& front() const { return legs_[0]; }

   private:
    Leg* legs_ = nullptr;
    std::size_t size_ = 0, capacity_ = 0;
};

// A route made ready for the trip: the points the thinning keeps, and one leg
// per pair of consecutive kept points.
struct Plan {
    Thinned thinned;
    LegList legs;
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
