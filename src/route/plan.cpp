#include "route/plan.h"

namespace route {

std::vector<Leg> plan_legs(const Route& r, const Thinned& t, const VariationSource& v,
                           Threads threads) {
    std::vector<Leg> legs(t.kept.size() < 2 ? 0 : t.kept.size() - 1);
    parallel_for(legs.size(), threads, [&](std::size_t begin, std::size_t end) {
        for (std::size_t i = begin; i < end; ++i) {
            Leg& leg = legs[i];
            leg.from = t.kept[i];
            leg.to = t.kept[i + 1];
            leg.name = make_segment_name(r.points, leg.from, leg.to);
            leg.geometry =
                i < t.legs.size() ? t.legs[i] : leg_geometry(r.points[leg.from], r.points[leg.to]);
            if (v.fixed)
                leg.variation = *v.fixed;
            else if (v.model)
                leg.variation =
                    v.model->declination(leg.geometry.mid_lat, leg.geometry.mid_lon, 0.0, v.year);
            leg.distc = static_cast<int16_t>(round_half_away(leg.geometry.distance_nm));
            leg.magnetic_crs = magnetic_course(leg.geometry.true_course, leg.variation);
        }
    });
    return legs;
}

void set_wind(Leg& leg, const TrueWind& wind) {
    leg.wind = wind;
    leg.nav_wind = magnetic_wind(wind.direction, wind.speed, leg.variation);
}

}  // namespace route
