#include "route/winds_aloft.h"

#include <gtest/gtest.h>

#include <string>

#include "core/lists.h"
#include "support/bulletin.h"

namespace {

using route::decode_group;
using route::wind_aloft;

const std::string kBulletin = kSampleBulletin;

// The bulletin with `line` (1-based) put in place of its own.
std::string with_line(int line, const std::string& text) {
    std::string out;
    int n = 0;
    std::size_t pos = 0;
    while (pos < kBulletin.size()) {
        const std::size_t nl = kBulletin.find('\n', pos);
        out += ++n == line ? text : kBulletin.substr(pos, nl - pos);
        out += '\n';
        pos = nl + 1;
    }
    return out;
}

struct GroupCase {
    const char* text;
    int32_t altitude;
    bool forecast;
    int16_t direction, speed;
    bool or_more, has_temperature;
    int16_t temperature;
};

TEST(WindsAloft, GroupsDecodeByTheBulletinsRules) {
    const GroupCase cases[] = {
        {"2714", 3000, true, 270, 14, false, false, 0},       // 3000 ft: no temperature
        {"9900", 3000, true, 0, 0, false, false, 0},          // light and variable: calm
        {"9900+05", 9000, true, 0, 0, false, true, 5},        // calm with a temperature
        {"0000", 3000, true, 0, 0, false, false, 0},          // no speed is calm too
        {"0512-03", 6000, true, 50, 12, false, true, -3},     //
        {"3620+15", 6000, true, 360, 20, false, true, 15},    // north as 36
        {"0020", 6000, true, 360, 20, false, false, 0},       // and as 00
        {"7312", 3000, true, 230, 112, false, false, 0},      // 100+ kt: DD - 50, ff + 100
        {"5100-10", 18000, true, 10, 100, false, true, -10},  // the lowest 100+ code
        {"8698", 9000, true, 360, 198, false, false, 0},      // the highest
        {"7799-50", 24000, true, 270, 199, true, true, -50},  // 199 kt or more
        {"2650-40", 24000, true, 260, 50, false, true, -40},  // 24000 ft still signs
        {"265249", 30000, true, 260, 52, false, true, -49},   // above it the minus is implied
        {"731270", 34000, true, 230, 112, false, true, -70},  // the coldest allowed
        {"779900", 39000, true, 270, 199, true, true, 0},     //
        {"2714+50", 12000, true, 270, 14, false, true, 50},   // the warmest allowed
        {"", 3000, false, 0, 0, false, false, 0},             // blank: no forecast
        {"       ", 9000, false, 0, 0, false, false, 0},      //
    };
    for (const auto& c : cases) {
        const auto out = decode_group(c.text, c.altitude);
        const std::string what = std::string("\"") + c.text + "\" at " + std::to_string(c.altitude);
        ASSERT_TRUE(out.ok) << what << ": " << out.error.message;
        EXPECT_EQ(out.group.forecast, c.forecast) << what;
        EXPECT_EQ(out.group.direction, c.direction) << what;
        EXPECT_EQ(out.group.speed, c.speed) << what;
        EXPECT_EQ(out.group.or_more, c.or_more) << what;
        EXPECT_EQ(out.group.has_temperature, c.has_temperature) << what;
        EXPECT_EQ(out.group.temperature, c.temperature) << what;
    }
}

struct BadGroupCase {
    const char* text;
    int32_t altitude;
    int offset;  // of the character to blame
    const char* says;
};

TEST(WindsAloft, MalformedGroupsAreRefusedAtTheirFault) {
    const BadGroupCase cases[] = {
        {"27A4", 3000, 2, "\"A\" where a digit belongs"},
        {"2714-0X", 9000, 6, "\"X\" where a digit belongs"},
        {"3712", 6000, 0, "direction 37"},
        {"5012", 6000, 0, "direction 50"},
        {"8712", 6000, 0, "direction 87"},
        {"9812-05", 6000, 0, "direction 98"},
        {"9905", 6000, 0, "9900"},
        {"2714-71", 18000, 5, "-71 C is outside"},
        {"2714+51", 18000, 5, "51 C is outside"},
        {"265271", 30000, 4, "-71 C is outside"},
        {"2714*05", 9000, 4, "needs + or -"},
        {"265249", 24000, 0, "DDff+TT belongs here"},  // signless only above 24000 ft
        {"2652-49", 30000, 0, "DDffTT belongs here"},
        {"27145", 9000, 0, "is not a group"},
    };
    for (const auto& c : cases) {
        const auto out = decode_group(c.text, c.altitude);
        const std::string what = std::string("\"") + c.text + "\" at " + std::to_string(c.altitude);
        EXPECT_FALSE(out.ok) << what;
        EXPECT_EQ(out.error.column, c.offset + 1) << what;
        EXPECT_NE(out.error.message.find(c.says), std::string::npos)
            << what << ": " << out.error.message;
    }
}

struct AltitudeCase {
    const char* station;
    int32_t altitude;
    int16_t direction, speed;
    bool or_more, has_temperature;
    int16_t temperature;
};

TEST(WindsAloft, WindAtTheCruiseAltitude) {
    const AltitudeCase cases[] = {
        // On a column its own group, even where the neighbours would say otherwise.
        {"BFF", 9000, 270, 21, false, true, -11},
        {"BFF", 3000, 0, 0, false, false, 0},
        {"BFF", 39000, 270, 199, true, true, -62},
        {"DEN", 9000, 350, 20, false, true, 1},
        // Halfway: 270/21 and 260/35 on their components make 263.7 at 27.9
        // kt; the temperature's -16.5 rounds away from zero.
        {"BFF", 10500, 264, 28, false, true, -17},
        {"BFF", 10000, 265, 26, false, true, -15},
        // 350 and 010 meet at north, not at 180.
        {"DEN", 10500, 360, 20, false, true, -2},
        // From calm at 3000 ft the wind grows; 3000 ft gives no temperature to
        // interpolate from.
        {"BFF", 4500, 270, 7, false, false, 0},
        // A 199-kt-or-more group keeps its "or more" in what it takes part in.
        {"BFF", 36500, 256, 147, true, true, -58},
        {"bff", 34000, 230, 112, false, true, -54},  // the station in any case
    };
    for (const auto& c : cases) {
        const auto out = wind_aloft(kBulletin, c.station, c.altitude);
        const std::string what = std::string(c.station) + " at " + std::to_string(c.altitude);
        ASSERT_TRUE(out.ok) << what << ": " << out.error.message;
        EXPECT_EQ(out.wind.direction, c.direction) << what;
        EXPECT_EQ(out.wind.speed, c.speed) << what;
        EXPECT_EQ(out.wind.or_more, c.or_more) << what;
        EXPECT_EQ(out.wind.has_temperature, c.has_temperature) << what;
        EXPECT_EQ(out.wind.temperature, c.temperature) << what;
        EXPECT_EQ(out.wind.altitude, c.altitude) << what;
    }
}

TEST(WindsAloft, NamesTheStationAndTheValidityLine) {
    std::string crlf;
    for (char ch : kBulletin) crlf += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
    for (const std::string& text : {kBulletin, crlf}) {
        const auto out = wind_aloft(text, "den", 12000);
        ASSERT_TRUE(out.ok) << out.error.message;
        EXPECT_EQ(out.wind.station, "DEN");
        EXPECT_EQ(out.wind.validity, "VALID 220000Z   FOR USE 2000-0300Z. TEMPS NEG ABV 24000");
        EXPECT_EQ(out.wind.direction, 10);
        EXPECT_EQ(out.wind.temperature, -5);
    }
}

// A later FT line fixes the columns of the station lines after it.
TEST(WindsAloft, EachFtLineFixesTheColumnsBelowIt) {
    const std::string two_parts = kBulletin +
                                  "\n"
                                  "VALID 221200Z   FOR USE 0900-1800Z. TEMPS NEG ABV 24000\n"
                                  "FT   45000  53000\n"
                                  "GJT 269065 279057\n";
    const auto out = wind_aloft(two_parts, "GJT", 49000);
    ASSERT_TRUE(out.ok) << out.error.message;
    EXPECT_EQ(out.wind.validity, "VALID 221200Z   FOR USE 0900-1800Z. TEMPS NEG ABV 24000");
    EXPECT_EQ(out.wind.direction, 265);
    EXPECT_EQ(out.wind.speed, 90);
    EXPECT_EQ(out.wind.temperature, -61);
}

struct RefusalCase {
    std::string bulletin;
    const char* station;
    int32_t altitude;
    int line, column;
    const char* says;
};

TEST(WindsAloft, RefusalsNameTheLineAndColumn) {
    const RefusalCase cases[] = {
        {with_line(6, ""), "BFF", 9000, 7, 0, "no FT line"},
        {kBulletin, "ORD", 9000, 0, 0,
         "the station ORD is not in the bulletin: its table, from line 6, has BFF and DEN"},
        // Each station once, from every part of the table.
        {kBulletin + "FT  45000\nBFF 269065\nGJT 279057\n", "ORD", 9000, 0, 0,
         "its table, from line 6, has BFF, DEN and GJT"},
        {kBulletin, "BF", 9000, 0, 0, "the station BF is not in the bulletin"},
        {with_line(6, "FT  3000    6000    9OOO"), "BFF", 9000, 6, 21, "where an altitude"},
        {with_line(6, "FT  3000    6000    6000"), "BFF", 6000, 6, 21, "must rise"},
        // A letter, a direction code that is none, a temperature out of range;
        // the column is that of the character at fault.
        {with_line(7, "BFF 9900 2714-05 27A1-11"), "BFF", 9000, 7, 20, "\"A\""},
        {with_line(7, "BFF 9900 4214-05"), "BFF", 6000, 7, 10, "direction 42"},
        {with_line(7, "BFF 9900 9114-05"), "BFF", 6000, 7, 10, "direction 91"},
        {with_line(7, "BFF 9900 2714-05 2721-11 2635-22 2551-33 2650-40 265272"), "BFF", 30000, 7,
         54, "-72 C"},
        // Only the station's own line is read: DEN's fault leaves BFF readable.
        {with_line(8, "DEN              3520+01 0120-05 2745-19 2860-31 286045 287154 28805X"),
         "DEN", 9000, 8, 69, "\"X\""},
        // A group out of line with its altitude breaks into pieces.
        {with_line(7, "BFF 9900 2714-05   2721-11"), "BFF", 9000, 7, 20, "is not a group"},
        {with_line(7, "BFF 9900 2714-05 27 1-11"), "BFF", 9000, 7, 18, "is not one group"},
        {with_line(7, kBulletin.substr(kBulletin.find("BFF"), 69) + " 2799"), "BFF", 9000, 7, 71,
         "beyond the last altitude"},
        // Outside the forecasts, blanks not counted.
        {kBulletin, "DEN", 6000, 8, 0, "DEN has 9000, 12000, 18000, 24000, 30000, 34000 and 39000"},
        {kBulletin, "BFF", 39001, 7, 0, "no forecast at 39001 ft"},
        {kBulletin, "BFF", 2999, 7, 0, "no forecast at 2999 ft"},
        {with_line(7, "BFF"), "BFF", 9000, 7, 0, "no forecast at any altitude"},
    };
    for (const auto& c : cases) {
        const auto out = wind_aloft(c.bulletin, c.station, c.altitude);
        const std::string what = std::string(c.station) + " at " + std::to_string(c.altitude) +
                                 " wanting \"" + c.says + "\"";
        EXPECT_FALSE(out.ok) << what;
        EXPECT_EQ(out.error.line, c.line) << what << ": " << out.error.message;
        EXPECT_EQ(out.error.column, c.column) << what << ": " << out.error.message;
        EXPECT_NE(out.error.message.find(c.says), std::string::npos)
            << what << ": " << out.error.message;
    }
    // The other station's fault was not BFF's.
    EXPECT_TRUE(wind_aloft(cases[10].bulletin, "BFF", 9000).ok);
}

// A station line above every FT line has no columns to be read by.
TEST(WindsAloft, AStationBeforeTheFtLineIsRefused) {
    const std::string early = "VALID 220000Z\nBFF 9900 2714-05\n";
    auto out = wind_aloft(early, "BFF", 3000);
    EXPECT_FALSE(out.ok);
    EXPECT_EQ(out.error.line, 2);
    EXPECT_NE(out.error.message.find("no FT line"), std::string::npos) << out.error.message;

    out = wind_aloft(early + "FT  3000\nDEN 9900\n", "BFF", 3000);
    EXPECT_FALSE(out.ok);
    EXPECT_EQ(out.error.line, 2);
    EXPECT_NE(out.error.message.find("before any FT line"), std::string::npos) << out.error.message;
}

struct ChoiceCase {
    double celsius;
    const char* choice;
};

TEST(WindsAloft, NearestCruiseTemperatureChoice) {
    const ChoiceCase cases[] = {
        {-12, "10"},     // 10.4 F
        {15, "60"},      // 59 F
        {-15, "10"},     // 5 F, halfway: the warmer
        {-23.5, "-10"},  // -10.3 F
        {-56, "-20"},    // far below the list: its coldest
        {60, "120"},     // and above it: its warmest
    };
    for (const auto& c : cases) {
        const int choice = route::nearest_cruise_temperature(c.celsius);
        ASSERT_GE(choice, 1);
        ASSERT_LE(choice, list_length(tmps));
        EXPECT_STREQ(tmps[choice - 1].str, c.choice) << c.celsius << " C";
    }
}

}  // namespace
