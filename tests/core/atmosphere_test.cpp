#include "core/atmosphere.h"

#include <gtest/gtest.h>

namespace {

struct PressureCase {
    int16_t elev;
    float setting;
    int16_t expected;
};

// A standard day sits one foot low from 1 to 2048 ft (float 29.92 is a hair
// above double 29.92) and exact at 0, below 0 and above 2048 ft.
TEST(PressureAlt, FloatSettingAgainstDoubleStandard) {
    const PressureCase cases[] = {
        {1500, 29.92f, 1499}, {2048, 29.92f, 2047}, {2049, 29.92f, 2049},   {3000, 29.92f, 3000},
        {0, 29.92f, 0},       {1, 29.92f, 0},       {-500, 29.92f, -500},   {500, 30.12f, 299},
        {2000, 29.42f, 2500}, {0, 28.97f, 950},     {12000, 30.52f, 11400},
    };
    for (const auto& c : cases)
        EXPECT_EQ(pressure_alt(c.elev, c.setting), c.expected) << c.elev << " ft, " << c.setting;
}

TEST(PressureAlt, SaturatesInsteadOfOverflowing) {
    EXPECT_EQ(pressure_alt(32767, 28.97f), 32767);
    EXPECT_EQ(pressure_alt(-32768, 30.52f), -32768);
}

struct DensityCase {
    int16_t temp, pa, elev;
    int16_t da, stand, diff;
};

TEST(DensityAlt, CelsiusTruncatedAndStandardBySteps) {
    const DensityCase cases[] = {
        {59, 0, 0, -121, 15, -1},            // 0.55555 makes 59 °F 14 °C, not 15
        {80, 1999, 2000, 3573, 13, 13},      // 26 °C against 13
        {50, 999, 0, -726, 15, -6},          // 9 °C; 999 ft still 15
        {41, 1000, 1000, -89, 13, -9},       // 4 °C
        {32, -999, 0, -1815, 15, -15},       // 0 °C
        {60, -1000, 0, -242, 17, -2},        // 15 °C; below sea level is warmer
        {-20, -1999, 0, -5445, 17, -45},     // -28.9 truncates toward zero
        {120, 12000, 12000, 18897, -9, 57},  // 48 °C
    };
    for (const auto& c : cases) {
        int16_t da = 0, stand = 0, diff = 0;
        density_alt(c.temp, c.pa, c.elev, &da, &stand, &diff);
        EXPECT_EQ(stand, c.stand) << c.temp << " °F at " << c.pa;
        EXPECT_EQ(diff, c.diff) << c.temp << " °F at " << c.pa;
        EXPECT_EQ(da, c.da) << c.temp << " °F at " << c.pa;
    }
}

// The density altitude lands in a 16-bit field and wraps like it.
TEST(DensityAlt, WrapsInItsSixteenBitField) {
    int16_t da = 0, stand = 0, diff = 0;
    density_alt(120, 0, 30000, &da, &stand, &diff);  // 30000 + 121 * 33
    EXPECT_EQ(diff, 33);
    EXPECT_EQ(da, static_cast<int16_t>(30000 + 121 * 33 - 65536));
}

TEST(Elevation, RoundsToTableAltitudes) {
    const struct {
        int16_t elev, expected;
    } cases[] = {
        {2500, 2000},   {2501, 3000}, {11499, 11000}, {11500, 11000}, {11600, 12000},
        {13500, 12000}, {0, 2000},    {-1, 2000},     {-32768, 2000}, {1400, 2000},
        {1501, 2000},   {2499, 2000}, {3700, 4000},   {32767, 12000},
    };
    for (const auto& c : cases) EXPECT_EQ(elevation(c.elev), c.expected) << c.elev;
}

}  // namespace
