#include "core/atmosphere.h"

#include "core/arith.h"
#include "core/trunc.h"

using corvalo::trunc16;
using corvalo::wrap16;

namespace {

constexpr double kStandardAltimeter = 29.92;
constexpr float kFeetPerInch = 1000.0f;
constexpr double kFahrenheitToCelsius = 0.55555;
constexpr int kSeaLevelTemp = 15;
constexpr int kLapsePerThousand = 2;
constexpr int kDensityFeetPerDegree = 121;
constexpr int kLowestTableAlt = 2000;
constexpr int kHighestTableAlt = 12000;

}  // namespace

int16_t pressure_alt(int16_t elev, float local_pressure) {
    // The float setting against a double 29.92 is what puts a standard day one
    // foot below the elevation at low airports; keep both widths.
    const float p_altitude =
        static_cast<float>((kStandardAltimeter - local_pressure) * kFeetPerInch + elev);
    return trunc16(p_altitude);
}

void density_alt(int16_t temp, int16_t pa, int16_t elev, int16_t* da, int16_t* stand_temp,
                 int16_t* temp_difference) {
    const int16_t temp_celcius = trunc16((int32_t{temp} - 32) * kFahrenheitToCelsius);
    *stand_temp = wrap16(kSeaLevelTemp - kLapsePerThousand * (pa / 1000));
    *temp_difference = wrap16(int32_t{temp_celcius} - *stand_temp);
    *da = wrap16(int32_t{elev} + kDensityFeetPerDegree * int32_t{*temp_difference});
}

int16_t elevation(int16_t elev) {
    // Worked in 32 bits: near the top of the int range the round-up would
    // otherwise wrap a high elevation to a low one.
    int32_t base = (elev / 1000) * 1000;
    if (base + 500 < elev) base += 1000;
    if (base >= kHighestTableAlt) return kHighestTableAlt;
    if (base <= kLowestTableAlt) return kLowestTableAlt;
    return static_cast<int16_t>(base);
}
