#pragma once
// The values of the route options, as corvalo-import and corvalo-plan take
// them: a chart's variation, one wind, the magnetic model's date.
#include <cstdint>
#include <string>
#include <string_view>

#include "route/plan.h"

namespace route {

// Digits alone, at most `digits_max` of them: "7500", not "+7500" or "7e3".
bool parse_int(std::string_view s, int digits_max, int* out);
// "4W", "12.5E" or a signed number, east positive; false when it is none.
bool parse_variation(const std::string& text, double* out);
// "DDD@SS": a true direction 0 to 360 and knots 0 to 999.
bool parse_wind(const std::string& text, TrueWind* out);
// YYYY-MM-DD as a decimal year.
bool parse_date(const std::string& text, double* year);
// YYYY-MM-DDTHH:MMZ as minutes since 1970 (UTC).
bool parse_time(const std::string& text, int64_t* minutes);
// Today's date (UTC) as YYYY-MM-DD.
std::string today_utc();

// Which wind options were given, for the rules between them.
struct WindOptionsGiven {
    bool wind, winds_aloft, winds_grib, station, altitude, time;
};

// What is wrong with the forecast grid's options beside the others, or ""
// when nothing is: the one wording of both programs.
std::string grib_options_fault(const WindOptionsGiven& g);

}  // namespace route
