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

// The plan in `format`; the form is stamped with `now`.
std::string plan_text(const FlightPlan& p, Format format, std::time_t now);

}  // namespace plan
