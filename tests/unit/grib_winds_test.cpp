// The winds of a forecast grid on files written here with ecCodes: legs
// worked out by hand on small grids of chosen values, the scanning orders,
// the wrap round a global grid, two times, the level boundary and every
// refusal.
#include "route/grib_winds.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "route/grib_file.h"
#include "route/grib_grid.h"
#include "support/grib_writer.h"
#include "support/scratch_dir.h"

namespace {

using grib_writer::Field;
using grib_writer::Grid;
using Fn = std::function<double(double, double)>;

Fn constant(double c) {
    return [c](double, double) { return c; };
}

struct Level {
    long hpa;
    Fn gh, t, u, v;
};

// 850 hPa at 1524 m (5000 ft), 290 K, and 700 hPa at 3048 m (10000 ft),
// 280 K; the wind as given.
std::vector<Level> two_levels(Fn u850, Fn v850, Fn u700, Fn v700) {
    return {{850, constant(1524), constant(290), std::move(u850), std::move(v850)},
            {700, constant(3048), constant(280), std::move(u700), std::move(v700)}};
}

// Every level's four fields as messages of their own, valid `step` hours
// after the run of 2026-06-01 12Z; `edit` may change each before it is written.
std::string file_of(const Grid& g, const std::vector<Level>& levels, long step = 0,
                    const char* sample = "regular_ll_pl_grib2",
                    const std::function<void(Field&)>& edit = nullptr) {
    std::string out;
    for (const Level& l : levels)
        for (const auto& [name, fn] : {std::pair{"gh", l.gh}, std::pair{"t", l.t},
                                       std::pair{"u", l.u}, std::pair{"v", l.v}}) {
            Field f;
            f.name = name;
            f.level = l.hpa;
            f.step = step;
            f.value = fn;
            if (edit) edit(f);
            out += grib_writer::message(g, f, sample);
        }
    return out;
}

const int64_t k12z = route::utc_minutes(2026, 6, 1, 12, 0);

route::GribLegEnds leg(double lat1, double lon1, double lat2, double lon2) {
    route::GribLegEnds l;
    l.from.lat = lat1;
    l.from.lon = lon1;
    l.to.lat = lat2;
    l.to.lon = lon2;
    return l;
}

route::GribWindsOutcome winds(const std::string& bytes, const std::vector<route::GribLegEnds>& legs,
                              int32_t feet = 7500, int64_t when = k12z) {
    std::FILE* f = fmemopen(const_cast<char*>(bytes.data()), bytes.size(), "rb");
    route::GribWindsOutcome out = route::grib_winds(f, legs, feet, when);
    std::fclose(f);
    return out;
}

// 7500 ft lies half way from 850 to 700 hPa.
constexpr double kUp = 0.5;

TEST(GribWinds, AUniformWindOnEveryLeg) {
    // 10 m/s towards the west, the same at both levels: from 090 at 19.4 kt.
    const std::string file =
        file_of(Grid{}, two_levels(constant(-10), constant(0), constant(-10), constant(0)));
    const auto out = winds(file, {leg(41, -91, 43, -89), leg(43, -89, 43.05, -89)});
    ASSERT_TRUE(out.ok) << out.error.message;
    ASSERT_EQ(out.winds.legs.size(), 2u);
    for (const route::GribLegWind& w : out.winds.legs) {
        EXPECT_EQ(w.direction, 90);
        EXPECT_EQ(w.speed, 19);
        EXPECT_NEAR(w.u, -10, 1e-6);
        EXPECT_NEAR(w.temperature, 290 - 10 * kUp - 273.15, 1e-6);
    }
    // 143 NM: 15 parts, 16 points; a leg of 3 NM is taken at its two ends.
    EXPECT_EQ(out.winds.legs[0].points, 16u);
    EXPECT_EQ(out.winds.legs[1].points, 2u);
    EXPECT_EQ(out.winds.centre, "kwbc");
    EXPECT_EQ(out.winds.valid, std::vector<int64_t>{k12z});
    EXPECT_EQ(out.winds.runs, std::vector<int64_t>{k12z});
    EXPECT_EQ(out.winds.outside, 0);
}

TEST(GribWinds, AWindTurningAcrossNorthAveragesAsAVector) {
    // From 350 at the leg's west end to 010 at its east end, 20 m/s: the
    // mean of the vectors is from north (the mean of the directions would
    // be from the south), 20 cos 10 m/s = 38 kt.
    const double s = 20, a = 10 * M_PI / 180;
    const Fn u = [&](double, double lon) { return s * std::sin(a) * (-(lon + 90)); };
    const Fn v = constant(-s * std::cos(a));
    const auto out = winds(file_of(Grid{}, two_levels(u, v, u, v)), {leg(42, -91, 42, -89)});
    ASSERT_TRUE(out.ok) << out.error.message;
    const route::GribLegWind& w = out.winds.legs[0];
    EXPECT_NEAR(w.u, 0, 1e-6);
    EXPECT_EQ(w.direction, 360);
    EXPECT_EQ(w.speed, 38);
}

TEST(GribWinds, HeightBetweenTheLevelsThatEncloseIt) {
    const std::string file =
        file_of(Grid{}, two_levels(constant(0), constant(0), constant(-20), constant(0)));
    const auto short_leg = std::vector{leg(42, -90, 42.05, -90)};
    struct Case {
        int32_t feet;
        double u, t;
    };
    const Case cases[] = {
        {7500, -20 * kUp, 290 - 10 * kUp},  // between them
        {5000, 0, 290},                     // on 850 hPa
        {10000, -20, 280},                  // on 700 hPa
        {1000, 0, 290},                     // below the lowest: the lowest's values
    };
    for (const Case& c : cases) {
        const auto out = winds(file, short_leg, c.feet);
        ASSERT_TRUE(out.ok) << c.feet << ": " << out.error.message;
        EXPECT_NEAR(out.winds.legs[0].u, c.u, 1e-3) << c.feet;
        EXPECT_NEAR(out.winds.legs[0].temperature, c.t - 273.15, 1e-3) << c.feet;
    }
    // 12000 ft is above 700 hPa's 10000.
    const auto high = winds(file, short_leg, 12000);
    ASSERT_FALSE(high.ok);
    EXPECT_NE(high.error.message.find(
                  "leg 1: 12000 ft is above the file's highest level there, 700 hPa at "
                  "3048 m (10000 ft)"),
              std::string::npos)
        << high.error.message;
}

TEST(GribWinds, HeightsVaryAcrossTheGridAndTheLevelsNeedNoOrder) {
    // 700 hPa written first; 850 hPa's height rises to the east, so the
    // same altitude lies higher up the layer in the west.
    std::vector<Level> levels = two_levels(constant(0), constant(0), constant(-20), constant(0));
    std::swap(levels[0], levels[1]);
    levels[1].gh = [](double, double lon) { return 1524 + 100 * (lon + 90); };
    const auto out = winds(file_of(Grid{}, levels), {leg(42, -91, 42.05, -91)});
    ASSERT_TRUE(out.ok) << out.error.message;
    EXPECT_NEAR(out.winds.legs[0].u, -20 * (2286 - 1424) / (3048 - 1424.0), 1e-3);
}

TEST(GribWinds, TwoTimesInterpolateLinearly) {
    const auto at = [](double u, long step) {
        return file_of(Grid{}, two_levels(constant(u), constant(0), constant(u), constant(0)),
                       step);
    };
    // 12Z and 18Z, in the file the later first.
    const std::string file = at(-20, 6) + at(-10, 0);
    const auto one = std::vector{leg(42, -90, 42.05, -90)};
    struct Case {
        int64_t after_12z;  // minutes
        double u;
        std::vector<int64_t> valid;
        int outside;
    };
    const int64_t k18z = k12z + 360;
    const Case cases[] = {
        {120, -10 - 10.0 / 3, {k12z, k18z}, 0},  // 14Z: a third of the way
        {0, -10, {k12z}, 0},                     // at a validity time its own fields
        {360, -20, {k18z}, 0},                   //
        {-180, -10, {k12z}, -1},                 // 3 hours early: the first time
        {540, -20, {k18z}, 1},                   // 3 hours late: the last
    };
    for (const Case& c : cases) {
        const auto out = winds(file, one, 7500, k12z + c.after_12z);
        ASSERT_TRUE(out.ok) << c.after_12z << ": " << out.error.message;
        EXPECT_NEAR(out.winds.legs[0].u, c.u, 1e-6) << c.after_12z;
        EXPECT_EQ(out.winds.valid, c.valid) << c.after_12z;
        EXPECT_EQ(out.winds.outside, c.outside) << c.after_12z;
    }
    for (int64_t late : {-181, 541}) {
        const auto out = winds(file, one, 7500, k12z + late);
        ASSERT_FALSE(out.ok) << late;
        EXPECT_NE(
            out.error.message.find("the file's fields are valid from 2026-06-01 12:00Z to "
                                   "2026-06-01 18:00Z, and 3 hours either side take the nearest"),
            std::string::npos)
            << out.error.message;
    }
}

TEST(GribWinds, OfTwoRunsForOneTimeTheLaterCounts) {
    // 12Z from the 06Z run (6 hours on) and from the 12Z run itself; junk
    // between the messages is skipped, as ecCodes skips it.
    const auto run = [](double u, long hhmm, long step) {
        return file_of(Grid{}, two_levels(constant(u), constant(0), constant(u), constant(0)), step,
                       "regular_ll_pl_grib2", [&](Field& f) { f.time = hhmm; });
    };
    const std::string file = run(-20, 1200, 0) + "padding" + run(-10, 600, 6);
    const auto out = winds(file, {leg(42, -90, 42.05, -90)});
    ASSERT_TRUE(out.ok) << out.error.message;
    EXPECT_NEAR(out.winds.legs[0].u, -20, 1e-6);
    EXPECT_EQ(out.winds.runs, std::vector<int64_t>{k12z});
}

TEST(GribWinds, EveryScanningOrderGivesTheSameWind) {
    // A field linear in latitude and longitude: bilinear interpolation gives
    // it back exactly, whatever order the file's values come in.
    const Fn u = [](double lat, double lon) { return 3 * lat - 2 * lon; };
    const auto legs = std::vector{leg(41.3, -91.6, 42.7, -88.9)};
    const Grid north_first{};  // west to east, rows from north to south
    Grid south_first = north_first;
    std::swap(south_first.lat_first, south_first.lat_last);
    Grid east_first = north_first;
    std::swap(east_first.lon_first, east_first.lon_last);
    east_first.i_negative = true;
    Grid columns = south_first;
    columns.j_consecutive = true;
    Grid alternate = north_first;
    alternate.alternate_rows = true;
    Grid wide = north_first;  // 6 by 4 points: rows and columns differ
    wide.ni = 6;
    wide.lon_last = -87;
    wide.nj = 4;
    wide.lat_last = 41;
    const Grid grids[] = {north_first, south_first, east_first, columns, alternate, wide};
    double expect = 0;
    {
        const auto out =
            winds(file_of(north_first, two_levels(u, constant(0), u, constant(0))), legs);
        ASSERT_TRUE(out.ok) << out.error.message;
        expect = out.winds.legs[0].u;
        // The mean of a linear field over equally spaced points is nearly its
        // value at the middle of the leg.
        EXPECT_NEAR(expect, 3 * 42 - 2 * -90.25, 0.05);
    }
    for (std::size_t k = 0; k < std::size(grids); ++k) {
        const auto out = winds(file_of(grids[k], two_levels(u, constant(0), u, constant(0))), legs);
        ASSERT_TRUE(out.ok) << k << ": " << out.error.message;
        EXPECT_NEAR(out.winds.legs[0].u, expect, 1e-4) << k;
    }
}

TEST(GribWinds, AGlobalGridWrapsRoundAndARegionalOneEnds) {
    // 2.5 degrees all round from 0 east: a place at 1.25W lies between the
    // last column (357.5) and the first (0).
    Grid global{144, 3, 60, 0, 40, 357.5};
    const Fn by_column = [](double, double lon) {
        return std::fmod(lon + 360, 360) < 1 ? 10.0 : 30.0;
    };
    const auto legs = std::vector{leg(50, -1.25, 50.05, -1.25)};
    const auto out =
        winds(file_of(global, two_levels(by_column, constant(0), by_column, constant(0))), legs);
    ASSERT_TRUE(out.ok) << out.error.message;
    EXPECT_NEAR(out.winds.legs[0].u, 20, 1e-6);

    Grid regional = global;
    regional.ni = 100;
    regional.lon_last = 247.5;
    const auto outside =
        winds(file_of(regional, two_levels(by_column, constant(0), by_column, constant(0))), legs);
    ASSERT_FALSE(outside.ok);
    EXPECT_EQ(outside.error.message.rfind("leg 1 leaves the grid at 50.00N 1.25W", 0), 0u)
        << outside.error.message;
}

TEST(GribWinds, FieldsOfOneMessageAndOfTheFirstEdition) {
    // NCEP's u and v in one message; and the same winds from GRIB 1.
    std::string multi;
    for (const Level& l : two_levels(constant(-10), constant(-10), constant(-10), constant(-10))) {
        Field gh = grib_writer::field("gh", l.hpa);
        gh.value = l.gh;
        Field t = grib_writer::field("t", l.hpa);
        t.value = l.t;
        Field u = grib_writer::field("u", l.hpa);
        u.value = l.u;
        Field v = grib_writer::field("v", l.hpa);
        v.value = l.v;
        multi += grib_writer::message(Grid{}, gh) + grib_writer::message(Grid{}, t) +
                 grib_writer::multi_message(Grid{}, {u, v});
    }
    const std::string grib1 =
        file_of(Grid{}, two_levels(constant(-10), constant(-10), constant(-10), constant(-10)), 0,
                "regular_ll_pl_grib1");
    for (const std::string* file : {&std::as_const(multi), &grib1}) {
        const auto out = winds(*file, {leg(42, -90, 42.05, -90)});
        ASSERT_TRUE(out.ok) << out.error.message;
        EXPECT_EQ(out.winds.legs[0].direction, 45);
        EXPECT_EQ(out.winds.legs[0].speed, 27);  // 14.14 m/s
    }
}

TEST(GribWinds, WindFromItsVector) {
    struct Case {
        double u, v;
        int16_t direction, speed;
    };
    const Case cases[] = {
        {0, -10, 360, 19},     // towards the south: from north, 360 and not 0
        {10, 0, 270, 19},      //
        {0, 0.13, 180, 0},     // 0.25 kt rounds to calm: 0 at 0
        {0, 0.2573, 180, 1},   // 0.5 kt rounds up
        {-0.01, 10, 180, 19},  // 179.94 rounds to 180
    };
    for (const Case& c : cases) {
        int16_t d = -1, s = -1;
        route::wind_of_vector(c.u, c.v, &d, &s);
        EXPECT_EQ(s, c.speed) << c.u << "," << c.v;
        EXPECT_EQ(d, c.speed == 0 ? 0 : c.direction) << c.u << "," << c.v;
    }
}

TEST(GribWinds, OnlyTheLevelsNeededAreDecoded) {
    // 500 hPa at 5500 m lacks its u value everywhere, but 7500 ft lies
    // below it: only its height is read. Asked for 18000 ft, it is refused.
    std::vector<Level> levels = two_levels(constant(0), constant(0), constant(0), constant(0));
    levels.push_back({500, constant(5500), constant(260), constant(0), constant(0)});
    const std::string file = file_of(Grid{}, levels, 0, "regular_ll_pl_grib2", [](Field& f) {
        if (f.name == "u" && f.level == 500)
            for (std::size_t k = 0; k < 25; ++k) f.missing.push_back(k);
    });
    const auto legs = std::vector{leg(42, -90, 42.05, -90)};
    EXPECT_TRUE(winds(file, legs, 7500).ok);
    const auto high = winds(file, legs, 18000);
    ASSERT_FALSE(high.ok);
    EXPECT_EQ(high.error.message,
              "leg 1: u at 500 hPa (message 11) has no value at a grid point by "
              "42.00N 90.00W");
}

struct Refusal {
    const char* what;
    std::string file;
    const char* says;
};

TEST(GribWinds, Refusals) {
    const std::vector<Level> good = two_levels(constant(0), constant(0), constant(0), constant(0));
    const std::string base = file_of(Grid{}, good);
    Grid other = Grid{};
    other.ni = 6;
    other.lon_last = -87;
    const Field surface = grib_writer::field("t", 0, "surface");
    // 42N 90W, where the leg starts.
    const std::string gap = file_of(Grid{}, good, 0, "regular_ll_pl_grib2", [](Field& f) {
        if (f.name == "t" && f.level == 850) f.missing = {12};
    });
    const auto sample = [](const char* name) {
        return grib_writer::bytes_of(codes_grib_handle_new_from_samples(nullptr, name));
    };
    const Refusal cases[] = {
        {"text", "LEG KJOT DPA\n", "not a GRIB file"},
        {"empty", "", "not a GRIB file"},
        {"truncated", base + base.substr(0, base.size() / 8 / 2), "message 9 is truncated"},
        {"surface only", grib_writer::message(Grid{}, surface), "no u, v, t or gh field"},
        {"one level", file_of(Grid{}, {good[0]}), "fewer than two levels"},
        {"a level short of v",
         file_of(Grid{}, {good[0]}) + grib_writer::message(Grid{}, grib_writer::field("u", 700)) +
             grib_writer::message(Grid{}, grib_writer::field("t", 700)) +
             grib_writer::message(Grid{}, grib_writer::field("gh", 700)),
         "fewer than two levels"},
        {"two grids", base + grib_writer::message(other, Field{}), "message 9: a second grid"},
        {"two centres", base + grib_writer::message(Grid{}, Field{}, "regular_ll_pl_grib2", "ecmf"),
         "message 9: a second centre (ecmf beside kwbc)"},
        {"rotated", sample("rotated_ll_pl_grib2") + base, "message 1: its grid is rotated_ll"},
        {"Gaussian", base + sample("regular_gg_pl_grib2"), "message 9: its grid is regular_gg"},
        {"a missing value", gap, "leg 1: t at 850 hPa (message 2) has no value at a grid point"},
        // ecCodes would take minutes to date it.
        {"a step of 100 years", file_of(Grid{}, good, 876600),
         "message 1: its forecast step is none a model makes"},
    };
    for (const Refusal& c : cases) {
        const auto out = winds(c.file, {leg(42, -90, 42.05, -90)});
        ASSERT_FALSE(out.ok) << c.what;
        EXPECT_NE(out.error.message.find(c.says), std::string::npos)
            << c.what << ": " << out.error.message;
    }
}

TEST(GribWinds, AFileLargerThan2GiBIsRefusedUnread) {
    ScratchDir dir;
    const int fd = ::open("big.grib2", O_WRONLY | O_CREAT, 0600);
    ASSERT_GE(fd, 0);
    // Sparse: no disk is used, and reading it would take a while.
    ASSERT_EQ(::ftruncate(fd, route::kMaxGribBytes + 1), 0);
    ::close(fd);
    const std::vector<route::GribLegEnds> legs{leg(42, -90, 42.05, -90)};
    const auto out = route::grib_winds_file("big.grib2", legs, 7500, k12z);
    EXPECT_FALSE(out.ok);
    EXPECT_EQ(out.error.message, "larger than 2 GiB");
    EXPECT_EQ(route::grib_winds_file(".", legs, 7500, k12z).error.message, "not a regular file");
}

TEST(GribWinds, UtcMinutesAndText) {
    EXPECT_EQ(route::utc_minutes(1970, 1, 1, 0, 0), 0);
    EXPECT_EQ(route::utc_text(route::utc_minutes(2024, 2, 29, 23, 59)), "2024-02-29 23:59Z");
    EXPECT_EQ(route::utc_minutes(2026, 3, 1, 0, 0) - route::utc_minutes(2026, 2, 28, 0, 0), 1440);
}

}  // namespace
