#pragma once
// The winds and temperatures aloft forecast, read from its text bulletin:
// header lines, an `FT` line whose altitudes fix the columns, and one line per
// station with a group under each altitude. Directions are true; the caller
// turns them magnetic leg by leg.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "route/refusal.h"

namespace route {

// One station's forecast at one altitude of the bulletin.
struct WindGroup {
    bool forecast = false;  // false: a blank group, no forecast at this altitude
    int16_t direction = 0;  // degrees true, 10 to 360; 0 when calm
    int16_t speed = 0;      // knots; 199 for "199 kt or more"
    bool or_more = false;   // the speed is the code's ceiling, not a value
    bool has_temperature = false;
    int16_t temperature = 0;  // degrees Celsius
};

struct GroupOutcome {
    bool ok = false;
    WindGroup group;
    Refusal error;  // its column that of the character to blame, within the group
};

// Decodes one group as it stands under the column of `altitude` feet: DDff,
// DDff+TT or DDff-TT up to 24000 ft, DDffTT (temperature below zero) above.
// Blanks are no forecast; 9900 is calm.
GroupOutcome decode_group(std::string_view text, int32_t altitude);

// The forecast at one altitude, interpolated between the station's groups.
struct WindAloft {
    std::string station;   // as the bulletin spells it
    std::string validity;  // the VALID line in effect, trimmed; empty if none
    int32_t altitude = 0;
    int16_t direction = 0;  // whole degrees true, 1 to 360; 0 when calm
    int16_t speed = 0;      // whole knots
    bool or_more = false;   // a 199 kt-or-more group took part
    bool has_temperature = false;
    int16_t temperature = 0;  // whole degrees Celsius
};

// A refused bulletin names the line and column to blame, 0 where none is (no
// FT line, an unknown station, an altitude outside the station's forecasts).
struct WindsAloftOutcome {
    bool ok = false;
    WindAloft wind;
    Refusal error;
};

// A station as the bulletin names one: three letters or digits.
bool is_station_name(std::string_view s);

// The wind and temperature of `station` (a station name, any case) at
// `altitude` feet. Only that station's line is decoded. An altitude of the
// bulletin takes its own group; between two forecast groups the wind is
// interpolated on its north and east components and the temperature linearly.
WindsAloftOutcome wind_aloft(std::string_view bulletin, std::string_view station, int32_t altitude);

// The cruise-temperature choice of the Performance Data form nearest to
// `celsius`, as its 1-based position in that list; the warmer choice where two
// are equally near (the more cautious for performance). Beyond the list's ends
// the end itself.
int nearest_cruise_temperature(double celsius);

double fahrenheit(double celsius);

// "+6 C = 43 F: choose cruise temperature 40 on the Performance Data form":
// the form's choice nearest to `celsius`, and where it is one of the list's
// ends that `celsius` lies beyond.
std::string cruise_temperature_text(int celsius);

}  // namespace route
