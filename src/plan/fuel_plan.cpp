#include "plan/fuel_plan.h"

namespace plan {

FuelPlan fuel_plan(const FlightState& s, const FuelInputs& in) {
    FuelPlan p;
    p.in = in;
    const int n = s.n < 0 ? 0 : s.n > kRouteRows ? kRouteRows : s.n;
    p.trip = s.totalfuel;
    double legs = 0;
    for (int i = 0; i < n; ++i) legs += s.legfuel[i];
    p.climb = p.trip - legs;
    // Counted back from the destination, so that the last leg leaves exactly
    // start - taxi - the log's total, whatever the sums' rounding.
    p.remaining.resize(static_cast<std::size_t>(n));
    double after = 0;
    for (int i = n - 1; i >= 0; --i) {
        p.remaining[static_cast<std::size_t>(i)] = in.start - in.taxi - (p.trip - after);
        after += s.legfuel[i];
    }
    p.reserve = in.reserve_min / 60.0 * s.cruise_fc;
    p.extra = in.start - in.taxi - p.trip - p.reserve;
    p.endurance_min = s.cruise_fc > 0 ? (in.start - in.taxi) / s.cruise_fc * 60.0 : 0;
    for (int i = 0; i < n; ++i)
        if (p.remaining[static_cast<std::size_t>(i)] < p.reserve) {
            p.short_leg = i;
            break;
        }
    return p;
}

}  // namespace plan
