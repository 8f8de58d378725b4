#pragma once
// `--format json`: every input, every figure of the log, the fuel plan and
// the times, one object, units in the keys.
#include <string>

#include "plan/flight_plan.h"

namespace plan {

std::string json_text(const FlightPlan& p);

}  // namespace plan
