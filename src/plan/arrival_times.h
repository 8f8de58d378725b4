#pragma once
// Times of arrival at the end of every leg, from a departure time (UTC) and
// the log's leg times, the climb counted once before the first leg as the
// log's total time counts it.
#include <vector>

#include "core/flight_state.h"

namespace plan {

// "HH:MM" to minutes after midnight; false when it is not a time of day.
bool parse_departure(const char* text, int* minutes);

// Minutes after midnight of the arrival at the end of each of the log's
// legs (past 24 h when the flight runs into the next day), whole minutes
// cut as the log cuts them.
std::vector<int> arrival_times(const FlightState& s, int departure);

}  // namespace plan
