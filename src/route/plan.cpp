#include "route/plan.h"

namespace route {

std::vector<Leg> make_legs(const std::vector<Waypoint>& points, const Thinned& thinned,
                           const VariationSource& v) {
    std::vector<Leg> legs;
    legs.reserve(thinned.legs());
    for (std::size_t k = 0; k < thinned.legs(); ++k) {
        Leg leg;
        leg.from = thinned.kept[k];
        leg.to = thinned.kept[k + 1];
        leg.geometry = leg_geometry(points[leg.from], thinned.spans[k]);
        if (v.fixed)
            leg.variation = *v.fixed;
        else if (v.model)
            leg.variation =
                v.model->declination(leg.geometry.mid_lat, leg.geometry.mid_lon, 0.0, v.year);
        leg.distc = static_cast<int16_t>(round_half_away(leg.geometry.distance_nm));
        leg.magnetic_crs = magnetic_course(leg.geometry.true_course, leg.variation);
        legs.push_back(leg);
    }
    return legs;
}

void set_wind(Leg& leg, const TrueWind& wind) {
    leg.wind = wind;
    leg.nav_wind = magnetic_wind(wind.direction, wind.speed, leg.variation);
}

}  // namespace route
