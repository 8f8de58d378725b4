#pragma once
// One run of corvalo-plan after its options are read: the route from a trip
// or a route file, the log through the planner's calculation, the fuel plan,
// the times of arrival, and the plan written in the format asked for.
#include <cstdio>
#include <ctime>
#include <string>

#include "plan/options.h"

namespace plan {

// Exit statuses.
constexpr int kPlanned = 0;
constexpr int kRefused = 1;  // a fault of the log or of the route, or a write that failed
constexpr int kUsage = 2;
constexpr int kReserveShort = 3;  // planned, but the fuel does not cover the reserve

int run_plan(const PlanOptions& o, std::FILE* out, std::FILE* err);

// The options' flight planned, in the working directory (the current one):
// kPlanned with `plan` made, else the exit status, the refusal told on `err`
// in a line each. Relative files named on the command line are found from
// `here` (empty: the current directory). Writes nothing but a --save trip.
int make_plan(const PlanOptions& o, const std::string& here, FlightPlan* plan, std::FILE* err);

// `file` as named on the command line, found from `here`.
std::string named_path(const std::string& here, const std::string& file);

// The plan in `format`; the form is stamped with `now`.
std::string plan_text(const FlightPlan& p, Format format, std::time_t now);

}  // namespace plan
