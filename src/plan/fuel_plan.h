#pragma once
// The fuel on board along the route, worked from the log's own figures: what
// is left after every leg, the reserve at cruise fuel flow, the extra fuel at
// the destination and the endurance. Fuel is in the data files' unit (US
// gallons), times in minutes.
#include <optional>
#include <vector>

#include "core/flight_state.h"

namespace plan {

struct FuelInputs {
    double start = 0;         // usable fuel at engine start
    double taxi = 1.0;        // used before take-off
    double reserve_min = 30;  // to be left at the destination, at cruise fuel flow
};

struct FuelPlan {
    FuelInputs in;
    double climb = 0;               // the climb's fuel, as the log's total counts it
    double trip = 0;                // the log's total fuel, climb included
    std::vector<double> remaining;  // after each leg
    double reserve = 0;             // reserve_min at cruise fuel flow
    double extra = 0;               // at the destination, over the reserve
    double endurance_min = 0;       // the fuel after taxi at cruise fuel flow
    std::optional<int> short_leg;   // 0-based: the first leg that ends below the reserve
};

// From the log of `s` (its `n` legs, `legfuel`, `totalfuel`, `cruise_fc`).
FuelPlan fuel_plan(const FlightState& s, const FuelInputs& in);

}  // namespace plan
