#include "route/plan.h"

namespace route {

std::vector<Leg> plan_legs(const Route& r, const Thinned& t, const VariationSource& v) {
    std::vector<Leg> legs;
    for (std::size_t i = 1; i < t.kept.size(); ++i) {
        Leg leg;
        leg.from = t.kept[i - 1];
        leg.to = t.kept[i];
        leg.name = segment_name(r.points, leg.from, leg.to);
        leg.geometry = i - 1 < t.legs.size() ? t.legs[i - 1]
                                             : leg_geometry(r.points[leg.from], r.points[leg.to]);
        if (v.fixed)
            leg.variation = *v.fixed;
        else if (v.model)
            leg.variation =
                v.model->declination(leg.geometry.mid_lat, leg.geometry.mid_lon, 0.0, v.year);
        leg.distc = static_cast<int16_t>(round_half_away(leg.geometry.distance_nm));
        leg.magnetic_crs = magnetic_course(leg.geometry.true_course, leg.variation);
        legs.push_back(std::move(leg));
    }
    return legs;
}

void set_wind(Leg& leg, const TrueWind& wind) {
    leg.wind = wind;
    leg.nav_wind = magnetic_wind(wind.direction, wind.speed, leg.variation);
}

}  // namespace route
