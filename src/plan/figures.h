#pragma once
// The figures of a plan as text, one way for every writer.
#include <string>
#include <string_view>

#include "core/flight_state.h"

namespace plan {

// Fuel in tenths, cut as the log's page cuts it: "12.3".
std::string fuel_text(double gallons);

// Minutes as hours and whole minutes, cut as the log cuts them: "1:05", "0:45".
std::string duration_text(double minutes);

// A time the log shows as hours (cut, blank below one) and whole minutes.
int shown_minutes(float hours, float minutes);

// The log's total time, climb included, in the whole minutes it shows.
int shown_total_minutes(const FlightState& log);

// Minutes after midnight as a UTC time of day, "14:05Z"; a later day is
// counted on: "00:15Z+1".
std::string clock_text(int minutes);

// Text from a trip or route file, fit to print on a terminal.
std::string safe_text(std::string_view text);

// A leg's segment name as the worksheet holds it, trailing blanks cut.
std::string segment_text(const nav& segment);

// "270@15": a wind direction and speed as the worksheet holds them.
std::string wind_text(const nav& segment);

// The wind triangle's name as the plan says it.
const char* triangle_text(bool exact);

}  // namespace plan
