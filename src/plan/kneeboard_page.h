#pragma once
// The kneeboard of a plan: the page's record filled from the plan's own
// figures, each in the text the log gives it.
#include <string>

#include "output/kneeboard.h"
#include "plan/flight_plan.h"

namespace plan {

// `date` is the day the page names (YYYY-MM-DD).
Kneeboard kneeboard_page(const FlightPlan& p, const std::string& date);

}  // namespace plan
