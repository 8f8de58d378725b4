#pragma once
// `--format log`: the Flight Log page as the window shows it, 50 rows of 90
// columns in plain text, then the plan's own lines: how the inputs were
// chosen, the wind triangle, the fuel plan and the times of arrival.
#include <string>
#include <vector>

#include "core/flight_state.h"
#include "plan/flight_plan.h"

namespace plan {

constexpr int kPageRows = 50, kPageCols = 90;

// The page's rows, laid out by the log's own layout over blanks.
std::vector<std::string> log_page(const FlightState& log);

// The line that names the first leg ending below the reserve; empty when
// the reserve is covered.
std::string reserve_warning(const FlightPlan& p);

// The lines after the page.
std::vector<std::string> plan_lines(const FlightPlan& p);

// The page and the plan's lines, each line ending in a line feed.
std::string log_text(const FlightPlan& p);

}  // namespace plan
