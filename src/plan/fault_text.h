#pragma once
// A fault of the calculation as one line naming the input at fault: what the
// planner's dialog says, for the command line.
#include <string>

#include "core/flight_calc.h"

namespace plan {

std::string fault_text(const FaultReport& f, const FlightInputs& in);

}  // namespace plan
