#include "core/inputs.h"

#include <gtest/gtest.h>

#include "core/flight_state.h"
#include "core/lists.h"

namespace {

class Inputs : public ::testing::Test {
   protected:
    Inputs() { reset_flight_state(fs); }
    FlightState fs;
};

TEST_F(Inputs, StartChoices) {
    decode_inputs(fs);
    EXPECT_STREQ(fs.aircrft, "CESSNA 152");
    EXPECT_EQ(fs.rpm_value, 2300);
    EXPECT_EQ(fs.m_pressr, 0);
    EXPECT_EQ(fs.crz_alt, 3000);
    EXPECT_EQ(fs.dtemps, 80);
    EXPECT_EQ(fs.ctemps, 60);
    EXPECT_EQ(fs.altimeter, 29.92f);
}

// The value is the entry's text, not its position: the lists skip 27 inHg
// and 29.29.
TEST_F(Inputs, NumbersComeFromTheText) {
    const struct {
        int16_t num1, num2, num3, num4, num5, num6, num9;
        const char* aircrft;
        int16_t rpm, mp, alt, dtemp, ctemp;
        float altimeter;
    } cases[] = {
        {20, 8, 13, 11, 1, 15, 33, "BONANZA A36", 2700, 28, 12000, -20, 120, 29.30f},
        {19, 1, 12, 1, 2, 3, 32, "PIPER SENECA III", 2000, 26, 2000, -10, 0, 29.28f},
        {5, 5, 25, 6, 15, 1, 155, "CESSNA CARDINAL RG", 2400, 40, 7000, 120, -20, 30.52f},
        {1, 1, 2, 1, 1, 1, 1, "CESSNA 152", 2000, 16, 2000, -20, -20, 28.97f},
    };
    for (const auto& c : cases) {
        fs.num1 = c.num1;
        fs.num2 = c.num2;
        fs.num3 = c.num3;
        fs.num4 = c.num4;
        fs.num5 = c.num5;
        fs.num6 = c.num6;
        fs.num9 = c.num9;
        decode_inputs(fs);
        EXPECT_STREQ(fs.aircrft, c.aircrft);
        EXPECT_EQ(fs.rpm_value, c.rpm) << c.aircrft;
        EXPECT_EQ(fs.m_pressr, c.mp) << c.aircrft;
        EXPECT_EQ(fs.crz_alt, c.alt) << c.aircrft;
        EXPECT_EQ(fs.dtemps, c.dtemp) << c.aircrft;
        EXPECT_EQ(fs.ctemps, c.ctemp) << c.aircrft;
        EXPECT_EQ(fs.altimeter, c.altimeter) << c.aircrft;
    }
}

TEST_F(Inputs, PositionsOutsideAListGiveItsFirstEntry) {
    for (int16_t bad : {int16_t{0}, int16_t{-1}, int16_t{-32768}, int16_t{32767}}) {
        fs.num1 = fs.num2 = fs.num3 = fs.num4 = fs.num5 = fs.num6 = fs.num9 = bad;
        decode_inputs(fs);
        EXPECT_STREQ(fs.aircrft, "CESSNA 152") << bad;
        EXPECT_EQ(fs.rpm_value, 2000) << bad;
        EXPECT_EQ(fs.m_pressr, 0) << bad;
        EXPECT_EQ(fs.crz_alt, 2000) << bad;
        EXPECT_EQ(fs.dtemps, -20) << bad;
        EXPECT_EQ(fs.altimeter, 28.97f) << bad;
    }
    // One past the end is outside too.
    EXPECT_STREQ(selected_text(altim, 156), "28.97");
    EXPECT_STREQ(selected_text(altim, 155), "30.52");
    EXPECT_STREQ(selected_text(mp, 26), "0");
}

}  // namespace
