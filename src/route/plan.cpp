#include "route/plan.h"

#include <algorithm>
#include <memory>
#include <new>
#include <optional>
#include <type_traits>
#include <utility>

namespace route {

Plan plan_route(const Route& r, const VariationSource& v, Threads threads) {
    const std::vector<Waypoint>& points = r.points;
    std::optional<MagneticVariation::OnDate> field;
    if (!v.fixed && v.model) field = v.model->on(v.year);
    const auto leg_between = [&](std::size_t from, std::size_t to) {
        Leg leg;
        leg.from = from;
        leg.to = to;
        leg.name = make_segment_name(points, from, to);
        leg.geometry = leg_geometry(points[from], points[to]);
        if (v.fixed)
            leg.variation = *v.fixed;
        else if (field)
            leg.variation = field->declination(leg.geometry.mid_lat, leg.geometry.mid_lon, 0.0);
        leg.distc = static_cast<int16_t>(round_half_away(leg.geometry.distance_nm));
        leg.magnetic_crs = magnetic_course(leg.geometry.true_course, leg.variation);
        return leg;
    };

    // neighbours[i] runs from point i to point i + 1.
    const std::size_t pairs = points.size() < 2 ? 0 : points.size() - 1;
    LegList neighbours(pairs);
    parallel_for(pairs, threads, [&](std::size_t begin, std::size_t end) {
        for (std::size_t i = begin; i < end; ++i) neighbours.make(i, leg_between(i, i + 1));
    });
    neighbours.set_size(pairs);

    Plan p;
    p.thinned = thin_route(points.size(), [&](std::size_t from, std::size_t to) {
        return to == from + 1 ? neighbours[from].geometry.distance_nm
                              : leg_geometry(points[from], points[to]).distance_nm;
    });
    // The kept legs close up in place: the k-th kept leg starts at or after
    // the k-th point, so each is moved down, never over one still to come.
    const std::vector<std::size_t>& kept = p.thinned.kept;
    const std::size_t legs = kept.size() < 2 ? 0 : kept.size() - 1;
    for (std::size_t k = 0; k < legs; ++k) {
        const std::size_t from = kept[k], to = kept[k + 1];
        if (to == from + 1) {
            if (from != k) neighbours[k] = neighbours[from];
        } else {
            neighbours[k] = leg_between(from, to);
        }
    }
    neighbours.set_size(legs);
    p.legs = std::move(neighbours);
    return p;
}

// Legs hold no resources, so the list makes them in raw storage and lets
// them go with it.
static_assert(std::is_trivially_destructible_v<Leg>);
static_assert(std::is_trivially_copyable_v<Leg>);

LegList::LegList(std::size_t capacity)
    : legs_(capacity ? std::allocator<Leg>().allocate(capacity) : nullptr), capacity_(capacity) {}

LegList::LegList(LegList&& other) noexcept
    : legs_(std::exchange(other.legs_, nullptr)),
      size_(std::exchange(other.size_, 0)),
      capacity_(std::exchange(other.capacity_, 0)) {}

LegList& LegList::operator=(LegList&& other) noexcept {
    if (this != &other) {
        if (legs_) std::allocator<Leg>().deallocate(legs_, capacity_);
        legs_ = std::exchange(other.legs_, nullptr);
        size_ = std::exchange(other.size_, 0);
        capacity_ = std::exchange(other.capacity_, 0);
    }
    return *this;
}

LegList::~LegList() {
    if (legs_) std::allocator<Leg>().deallocate(legs_, capacity_);
}

void LegList::make(std::size_t i, const Leg& leg) {
    ::new (static_cast<void*>(legs_ + i)) Leg(leg);
}

void LegList::set_size(std::size_t n) {
    size_ = std::min(n, capacity_);
}

void set_wind(Leg& leg, const TrueWind& wind) {
    leg.wind = wind;
    leg.nav_wind = magnetic_wind(wind.direction, wind.speed, leg.variation);
}

}  // namespace route
