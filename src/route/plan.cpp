#include "route/plan.h"

#include <optional>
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
    std::vector<Leg> neighbours(points.size() < 2 ? 0 : points.size() - 1);
    parallel_for(neighbours.size(), threads, [&](std::size_t begin, std::size_t end) {
        for (std::size_t i = begin; i < end; ++i) neighbours[i] = leg_between(i, i + 1);
    });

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
            if (from != k) neighbours[k] = std::move(neighbours[from]);
        } else {
            neighbours[k] = leg_between(from, to);
        }
    }
    neighbours.resize(legs);
    p.legs = std::move(neighbours);
    return p;
}

void set_wind(Leg& leg, const TrueWind& wind) {
    leg.wind = wind;
    leg.nav_wind = magnetic_wind(wind.direction, wind.speed, leg.variation);
}

}  // namespace route
