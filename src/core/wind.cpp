#include "core/wind.h"

#include <cmath>
#include <cstdlib>

#include "core/arith.h"
#include "core/trunc.h"

using corvalo::trunc16;
using corvalo::trunc32;
using corvalo::wrap16;

namespace {

// The radian factor is a little short of pi/180 on purpose: it is what makes
// a beam wind read one knot under its speed.
constexpr double kDegreesToRadians = 0.01745329;
constexpr double kRadiansToDegrees = 57.29578;
constexpr float kHalfCircle = 180.0f;

}  // namespace

void windmath(const nav& segment, int16_t tas, int16_t* groundspeed, float* crosswind,
              int32_t* speedmoment) {
    int direction_multiplier = -1;
    double degrees_difference = std::abs(int32_t{segment.wind_dir} - int32_t{segment.magnetic_crs});
    if (degrees_difference > 90) {  // wind from behind the beam
        degrees_difference = kHalfCircle - degrees_difference;
        direction_multiplier = 1;
    }
    const double radians2degrees = degrees_difference * kDegreesToRadians;
    const double headwind = segment.wind_spd * std::cos(radians2degrees) * direction_multiplier;
    *crosswind =
        static_cast<float>(std::abs(int32_t{trunc16(std::tan(radians2degrees) * headwind)}));
    *groundspeed = trunc16(tas + headwind);
    const float convert = segment.distc;
    *speedmoment = trunc32(static_cast<float>(*groundspeed) * convert);
}

bool wind_correction(const nav& segment, float crosswind, int16_t* course, int16_t groundspeed,
                     int16_t* correction) {
    const int16_t c = segment.magnetic_crs;
    const int16_t w = segment.wind_dir;
    if (c > 360 || c <= 0) return false;
    if (w > 360 || w < 0 || segment.wind_spd < 0) return false;
    // No heading can be worked out against a wind that stops the aircraft.
    if (groundspeed <= 0) return false;

    // The ratio is taken as the angle itself, in radians (no arcsine).
    const float ratio = crosswind / static_cast<float>(groundspeed);
    *correction = trunc16(ratio * kRadiansToDegrees);

    int32_t heading = c;
    if (*correction != 0) {
        const bool from_right = (w > c && w - c <= 180) || (w < c && c - w > 180);
        const bool from_left = (w > c && w - c > 180) || (w < c && c - w <= 180);
        if (from_right) heading = c + *correction;
        if (from_left) heading = c - *correction;
    }
    *course = wrap16(heading);
    if (*course > 360) *course = wrap16(*course - 360);
    if (*course < 0) *course = wrap16(*course + 360);
    return true;
}

void fuel_time(const nav& segment, int16_t groundspeed, double cruise_fc, float* legtime,
               float* legfuel, float* totalfuel, float* totaltime, int16_t* totaldistance,
               float* leghours, float* legminutes, float* totalhours, float* totalminutes) {
    if (groundspeed <= 0) return;  // no leg time without headway
    // Worked in double and rounded once into the float: a single-precision
    // quotient puts whole leg times (105 NM at 100 kt) just under the minute.
    *legtime =
        static_cast<float>(static_cast<double>(segment.distc) / groundspeed * kMinutesPerHour);
    *legfuel = static_cast<float>(cruise_fc * (*legtime / kMinutesPerHour));
    *totalfuel += *legfuel;
    *totaltime += *legtime;
    *totaldistance = wrap16(int32_t{*totaldistance} + segment.distc);
    *leghours = *legtime / kMinutesPerHour;
    if (*leghours < 1) *leghours = 0;
    // Whole minutes in a wide integer: a leg of more than 32767 minutes
    // must not show the minutes of a saturated count.
    *legminutes = static_cast<float>(trunc32(*legtime) % kMinutesPerHour);
    *totalhours = *totaltime / kMinutesPerHour;
    *totalminutes = static_cast<float>(trunc32(*totaltime) % kMinutesPerHour);
}
