#pragma once
// One flight planned from the command line: the inputs as chosen, the log as
// the planner's calculation makes it, the fuel plan and the times of arrival.
// Every writer (the page as text, CSV, JSON, the kneeboard) fills itself from
// this record, with the text of its figures from plan/figures.h, so they all
// show the same digits.
#include <optional>
#include <string>
#include <vector>

#include "core/flight_calc.h"
#include "plan/fuel_plan.h"

namespace plan {

struct PlanInputs {
    FlightInputs flight;  // the form's choices as list positions, and the route
    WindTriangle triangle = WindTriangle::planner;
    FuelInputs fuel;
    std::optional<int> departure;    // minutes after midnight, UTC
    std::string source;              // the trip's name or the route file as named
    std::vector<std::string> notes;  // how values became the form's choices, the route's winds
};

struct FlightPlan {
    PlanInputs in;
    FlightState log;  // every figure of the log, as CALC leaves them
    FuelPlan fuel;
    std::vector<int> arrivals;  // minutes after midnight, per leg; empty without a departure
};

// The log's legs: `n` held within the route's rows.
int leg_count(const FlightState& log);

}  // namespace plan
