#include "core/exact_wind.h"

#include <cmath>
#include <numbers>

ExactWind exact_wind(int16_t tas, int16_t course, int16_t wind_dir, int16_t wind_spd) {
    ExactWind w;
    if (course <= 0 || course > 360 || wind_dir < 0 || wind_dir > 360 || wind_spd < 0 || tas <= 0)
        return w;
    const double angle = (wind_dir - course) * std::numbers::pi / 180.0;
    const double share = wind_spd * std::sin(angle) / tas;
    if (std::fabs(share) > 1.0) return w;  // a crosswind stronger than the airspeed
    const double wca = std::asin(share);
    const double gs = tas * std::cos(wca) - wind_spd * std::cos(angle);
    const long speed = std::lround(gs);
    if (speed <= 0) return w;
    // A wind from the right (0 to 180 degrees clockwise of the course) turns
    // the heading right of it.
    const long correction = std::lround(wca * 180.0 / std::numbers::pi);
    long heading = course + correction;
    if (heading > 360) heading -= 360;
    if (heading <= 0) heading += 360;
    w.ok = true;
    w.correction = static_cast<int16_t>(correction < 0 ? -correction : correction);
    w.heading = static_cast<int16_t>(heading);
    w.groundspeed = static_cast<int16_t>(speed);
    return w;
}
