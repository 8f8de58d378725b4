// The leg arithmetic: geodesics against GeographicLib's own numbers, the
// variation against NOAA's published WMM2025 test values, the rounding rules
// at their edges, the points left out, and the segment names.
#include <gtest/gtest.h>

#include <GeographicLib/Geodesic.hpp>
#include <GeographicLib/MagneticModel.hpp>
#include <cmath>
#include <string>
#include <vector>

#include "route/ascii_name.h"
#include "route/legs.h"
#include "route/magnetic.h"
#include "route/plan.h"

namespace {

using route::Waypoint;

// Distances and midpoint azimuths as GeographicLib's InverseLine and Position
// give them (GeodSolve -I, then the point at half the distance).
TEST(LegGeometry, AgreesWithGeographicLib) {
    struct Case {
        const char* what;
        double lat1, lon1, lat2, lon2;
        double nm, course;
    } const cases[] = {
        {"across the antimeridian", 10, 179.5, 12, -179.5, 133.2336905931, 26.2865177185},
        {"near the pole", 89.5, 0, 89.5, 120, 52.2297472925, 90.0},
        {"due east along a parallel", 45, -1, 45, 1, 85.1456085064, 90.0},
        {"short: KSEA to KBFI", 47.449889, -122.311778, 47.53, -122.301944, 4.8258903245,
         4.7562214741},
        {"long, westbound: EGLL to KJFK", 51.4706, -0.461941, 40.639751, -73.778925,
         2999.2143935674, 360 - 104.6578709295},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Waypoint a{"A", c.lat1, c.lon1, 1}, b{"B", c.lat2, c.lon2, 2};
        const auto g = route::leg_geometry(a, route::measure(a, b));
        EXPECT_NEAR(g.distance_nm, c.nm, 1e-8);
        EXPECT_NEAR(g.true_course, c.course, 1e-8);
        EXPECT_GE(g.true_course, 0.0);
        EXPECT_LT(g.true_course, 360.0);
    }
}

class Wmm2025 : public ::testing::Test {
   protected:
    static void SetUpTestSuite() {
        std::string error;
        model_ = route::MagneticVariation::open(std::string(CORVALO_RUN_DIR) + "/magnetic",
                                                route::kMagneticModel, &error)
                     .release();
        ASSERT_NE(model_, nullptr) << error;
    }
    static void TearDownTestSuite() { delete model_; }
    static route::MagneticVariation* model_;
};
route::MagneticVariation* Wmm2025::model_ = nullptr;

// NOAA's test values for WMM2025 (declination to 0.01 degree).
TEST_F(Wmm2025, DeclinationMatchesNoaaTestValues) {
    struct Case {
        double year, height_km, lat, lon, declination;
    } const cases[] = {
        {2025.0, 0, 80, 0, 1.28},
        {2025.0, 0, 0, 120, -0.16},
        {2025.0, 0, -80, 240, 68.78},
        {2025.0, 65, 43, 93, 0.50},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.year << " " << c.lat << " " << c.lon);
        EXPECT_NEAR(model_->declination(c.lat, c.lon, c.height_km * 1000, c.year), c.declination,
                    0.005);
    }
    EXPECT_EQ(model_->min_year(), 2025.0);
    EXPECT_EQ(model_->max_year(), 2030.0);
}

// The legs of a route as the importer makes them: thinned, then worked out.
std::vector<route::Leg> legs_of(const std::vector<Waypoint>& points,
                                const route::VariationSource& v) {
    return route::make_legs(points, route::thin_route(points), v);
}

TEST_F(Wmm2025, LegVariationIsTakenAtTheMidpointOnTheDate) {
    const std::vector<Waypoint> points = {{"A", 0, 119.5, 1}, {"B", 0, 120.5, 2}};
    const auto legs = legs_of(points, {model_, 2027.5, std::nullopt});
    ASSERT_EQ(legs.size(), 1u);
    EXPECT_NEAR(legs[0].geometry.mid_lat, 0, 1e-9);
    EXPECT_NEAR(legs[0].geometry.mid_lon, 120, 1e-9);
    // GeographicLib's own model, as its documentation uses it.
    const GeographicLib::MagneticModel model(route::kMagneticModel,
                                             std::string(CORVALO_RUN_DIR) + "/magnetic");
    double bx = 0, by = 0, bz = 0, h = 0, f = 0, d = 0, i = 0;
    model(2027.5, 0, 120, 0, bx, by, bz);
    GeographicLib::MagneticModel::FieldComponents(bx, by, bz, h, f, d, i);
    EXPECT_EQ(legs[0].variation, d);
    const auto fixed = legs_of(points, {model_, 2025.0, -4.0});
    EXPECT_EQ(fixed[0].variation, -4.0);
    EXPECT_EQ(fixed[0].magnetic_crs, 94);
}

TEST(DecimalYear, DaysAreCountedFromTheYearsStart) {
    double y = 0;
    ASSERT_TRUE(route::decimal_year(2025, 1, 1, &y));
    EXPECT_EQ(y, 2025.0);
    ASSERT_TRUE(route::decimal_year(2028, 7, 2, &y));  // day 183 of a leap year
    EXPECT_DOUBLE_EQ(y, 2028 + 183 / 366.0);
    EXPECT_TRUE(route::decimal_year(2028, 2, 29, &y));
    EXPECT_FALSE(route::decimal_year(2027, 2, 29, &y));
    EXPECT_FALSE(route::decimal_year(2027, 13, 1, &y));
    EXPECT_FALSE(route::decimal_year(2027, 4, 31, &y));
}

TEST(Rounding, EdgesOfTheTripsWholeNumbers) {
    struct Case {
        double v;
        int32_t rounded;
    } const rounding[] = {{12.5, 13}, {12.4999, 12}, {0.5, 1}, {-0.5, -1}, {-2.5, -3}, {2.5, 3}};
    for (const auto& c : rounding) EXPECT_EQ(route::round_half_away(c.v), c.rounded) << c.v;

    struct Course {
        double true_course, variation;
        int16_t magnetic;
    } const courses[] = {
        {359.6, 0, 360},
        {359.4, 0, 359},
        {0.0, 0, 360},
        {0.4, 0, 360},
        {0.5, 0, 1},
        {5, 10, 355},
        {355, -10, 5},
        {355, -5.5, 1},
        {10, 10, 360},
        {180, 180.4, 360},
        // Exact halves round up wherever they fall, below 0 as above it.
        {0, 0.5, 360},
        {179.5, 0, 180},
        {0, 180.5, 180},
        {359.5, 0, 360},
        {0, -720.5, 1},
    };
    for (const auto& c : courses)
        EXPECT_EQ(route::magnetic_course(c.true_course, c.variation), c.magnetic)
            << c.true_course << " " << c.variation;

    struct Wind {
        double dir, speed, variation;
        int16_t mdir, mspeed;
    } const winds[] = {
        {0, 0, 15, 0, 0},          // calm is 0 at 0, whatever the variation
        {270, 0, -3, 0, 0},        // so is a direction without speed
        {270, 15, 15.3, 255, 15},  // east variation: smaller magnetic direction
        {5, 20, 10, 355, 20},      // across north
        {360, 8, -0.5, 1, 8},      // 360.5 is 1
        {0, 10, 0, 360, 10},       // a north wind is 360
        {10, 5, 10.5, 360, 5},     // -0.5 is 359.5, which is 360
    };
    for (const auto& w : winds) {
        const auto n = route::magnetic_wind(w.dir, w.speed, w.variation);
        EXPECT_EQ(n.direction, w.mdir) << w.dir << "@" << w.speed;
        EXPECT_EQ(n.speed, w.mspeed) << w.dir << "@" << w.speed;
    }
}

// A leg whose geodesic is x.5 NM to within a nanometre rounds up.
TEST(Rounding, HalfMileLegRoundsUp) {
    const auto& g = GeographicLib::Geodesic::WGS84();
    double lat2 = 0, lon2 = 0;
    g.Direct(45, 7, 90, 12.5 * route::kMetresPerNm, lat2, lon2);
    const auto legs = legs_of({{"A", 45, 7, 1}, {"B", lat2, lon2, 2}}, {nullptr, 2025, 0.0});
    ASSERT_EQ(legs.size(), 1u);
    EXPECT_NEAR(legs[0].geometry.distance_nm, 12.5, 1e-9);
    EXPECT_EQ(legs[0].distc, 13);
}

// Points along the equator `nm` NM apart (one minute of longitude is 1.0018 NM
// there, so the offsets are given in NM of the equator's own arc).
std::vector<Waypoint> along_equator(const std::vector<double>& nm) {
    const auto& g = GeographicLib::Geodesic::WGS84();
    std::vector<Waypoint> pts;
    for (std::size_t i = 0; i < nm.size(); ++i) {
        double lat = 0, lon = 0;
        g.Direct(0, 0, 90, nm[i] * route::kMetresPerNm, lat, lon);
        pts.push_back({"P" + std::to_string(i + 1), lat, lon, static_cast<int>(i) + 1});
    }
    return pts;
}

TEST(ThinRoute, CloseWaypointsCountAsOne) {
    struct Case {
        const char* what;
        std::vector<double> at;  // NM along the route
        std::vector<std::size_t> kept;
        std::vector<std::pair<std::size_t, std::size_t>> left_out;  // (left out, near)
    } const cases[] = {
        {"none close", {0, 10, 20}, {0, 1, 2}, {}},
        {"at the start: the first is kept", {0, 0.3, 10, 20}, {0, 2, 3}, {{1, 0}}},
        {"in the middle", {0, 10, 10.2, 10.49, 20}, {0, 1, 4}, {{2, 1}, {3, 1}}},
        {"exactly 0.5 NM apart is kept", {0, 0.5, 20}, {0, 1, 2}, {}},
        {"at the end: the last is kept", {0, 10, 19.8, 20}, {0, 1, 3}, {{2, 3}}},
        {"the last replaces a run before it", {0, 10, 19.7, 19.9, 20}, {0, 1, 4}, {{2, 4}, {3, 2}}},
        {"measured from the kept point, not the previous one",
         {0, 0.3, 0.6, 10},
         {0, 2, 3},
         {{1, 0}}},
        {"the start and end too close", {0, 0.2, 0.4}, {0}, {{1, 0}, {2, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<Waypoint> points = along_equator(c.at);
        const auto t = route::thin_route(points);
        const auto legs = route::make_legs(points, t, {nullptr, 2025, 0.0});
        EXPECT_EQ(t.kept, c.kept);
        std::vector<std::pair<std::size_t, std::size_t>> got;
        for (const auto& l : t.left_out) got.emplace_back(l.index, l.near);
        EXPECT_EQ(got, c.left_out);
        // A leg joins consecutive kept points, measured across any left out.
        ASSERT_EQ(legs.size(), c.kept.size() - 1);
        for (std::size_t k = 0; k < legs.size(); ++k) {
            const route::Leg& leg = legs[k];
            EXPECT_EQ(leg.from, c.kept[k]);
            EXPECT_EQ(leg.to, c.kept[k + 1]);
            EXPECT_NEAR(leg.geometry.distance_nm, c.at[leg.to] - c.at[leg.from], 1e-9);
        }
    }
}

// Accents go by ICU's transform; what has no ASCII form is one '?' a
// character, and a byte that is not UTF-8 one '?' of its own.
TEST(AsciiName, LettersLoseTheirAccentsOthersAreOneMarkEach) {
    struct Case {
        const char* utf8;
        const char* ascii;
    } const cases[] = {
        {"KJOT", "KJOT"},
        {"Z\xC3\xBCrich", "Zurich"},
        {"Gen\xC3\xA8ve", "Geneve"},
        {"\xC5\xA0ibenik", "Sibenik"},
        {"Zu\xCC\x88rich", "Zurich"},  // the mark after its letter
        {"\xC5\x81\xC3\xB3"
         "d\xC5\xBA",
         "Lodz"},
        {"Stra\xC3\x9F"
         "e",
         "Strasse"},
        {"\xE6\x9D\xB1\xE4\xBA\xAC", "??"},  // two characters of six bytes
        {"a\xFF"
         "b",
         "a?b"},
        {"tab\there", "tab\there"},
    };
    for (const auto& c : cases) EXPECT_EQ(route::ascii_name(c.utf8), c.ascii) << c.utf8;
}

TEST(SegmentName, CapitalsCutTo30AndPrintableAscii) {
    const std::vector<Waypoint> pts = {
        {"kjot", 0, 0, 1},
        {"", 0, 0, 2},
        {"Lake Village Intermediate Fix", 0, 0, 3},
        {"Z\xC3\xBCrich\t", 0, 0, 4},
    };
    EXPECT_EQ(route::segment_name(pts, 0, 1), "KJOT TO WP2");
    EXPECT_EQ(route::segment_name(pts, 1, 2), "WP2 TO LAKE VILLAGE INTERMEDIA");
    EXPECT_EQ(route::segment_name(pts, 0, 3), "KJOT TO ZURICH?");
    EXPECT_EQ(route::segment_name(pts, 2, 0).size(), 30u);
}

}  // namespace
