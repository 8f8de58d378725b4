#pragma once
// `--format csv`: one row per leg and a totals row, RFC 4180 (CR LF line
// ends, a field quoted when it holds a comma, a quote or a line end).
#include <string>
#include <string_view>

#include "plan/flight_plan.h"

namespace plan {

std::string csv_text(const FlightPlan& p);

// One field as RFC 4180 writes it.
std::string csv_field(std::string_view text);

}  // namespace plan
