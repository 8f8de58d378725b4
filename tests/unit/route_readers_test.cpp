// The route readers on small files of each format: the waypoints in order with
// their names and lines, the format found from the content alone, and every
// refusal naming the line where there is one.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "route/route.h"

namespace {

using route::read_route;

struct Want {
    const char* name;
    double lat, lon;
    int line;
};

void expect_points(const route::RouteRead& r, const std::vector<Want>& want) {
    ASSERT_TRUE(r.ok()) << r.error->line << ": " << r.error->message;
    ASSERT_EQ(r.route.points.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(r.route.points[i].name, want[i].name);
        EXPECT_NEAR(r.route.points[i].lat, want[i].lat, 1e-9);
        EXPECT_NEAR(r.route.points[i].lon, want[i].lon, 1e-9);
        EXPECT_EQ(r.route.points[i].line, want[i].line);
    }
}

// The first route only; its points, not the file's waypoints, and a point
// without a name keeps an empty one (the legs call it WPn).
TEST(GpxReader, FirstRouteOfGpx11) {
    const char* gpx = R"(<?xml version="1.0" encoding="UTF-8"?>
<gpx version="1.1" creator="test" xmlns="http://www.topografix.com/GPX/1/1">
  <wpt lat="1" lon="1"><name>NOTME</name></wpt>
  <rte>
    <name>Cross country</name>
    <rtept lat="47.449889" lon="-122.311778"><name> KSEA </name></rtept>
    <rtept lat="+46.1"
           lon="-122.9"/>
    <rtept lat="45.588722" lon="-122.5975"><name>KPDX</name></rtept>
  </rte>
  <rte><rtept lat="0" lon="0"/><rtept lat="1" lon="1"/></rte>
</gpx>
)";
    const auto r = read_route(gpx);
    EXPECT_STREQ(r.route.format, "GPX");
    expect_points(r, {{"KSEA", 47.449889, -122.311778, 6},
                      {"", 46.1, -122.9, 7},
                      {"KPDX", 45.588722, -122.5975, 9}});
}

TEST(GpxReader, WaypointsOfAFileWithoutRouteGpx10) {
    const char* gpx =
        "<gpx version=\"1.0\">\n<wpt lat=\"10\" lon=\"20\"><name>A</name></wpt>\n"
        "<wpt lon=\"21.5\" lat=\"-10.25\"><name>B</name><ele>3</ele></wpt>\n</gpx>";
    expect_points(read_route(gpx), {{"A", 10, 20, 2}, {"B", -10.25, 21.5, 3}});
}

// A long route: points over one line or three, comments between, and each
// keeps the line of the file it starts on; of several bad points the first
// in the file is named.
TEST(GpxReader, LongRouteKeepsLinesAndNamesTheFirstBadPoint) {
    constexpr int kPoints = 10000;
    struct Case {
        const char* what;
        std::vector<int> bad;  // points with a latitude that is not a number
        int named;             // the point the refusal names; -1 when read
    } const cases[] = {
        {"all good", {}, -1},
        {"the first of two in the middle", {6000, 9000}, 6000},
        {"the very first", {0, 5000}, 0},
        {"the very last", {kPoints - 1}, kPoints - 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string gpx = "<?xml version=\"1.0\"?>\n<gpx version=\"1.1\">\n<rte>\n";
        int line = 4;
        std::vector<int> lines;
        for (int i = 0; i < kPoints; ++i) {
            if (i % 13 == 0) {
                gpx += "<!-- two\nlines -->\n";
                line += 2;
            }
            lines.push_back(line);
            const bool bad = std::find(c.bad.begin(), c.bad.end(), i) != c.bad.end();
            const std::string lat = bad ? "x" : std::to_string(10 + i * 0.001);
            if (i % 7 == 0) {
                gpx += "<rtept lat=\"" + lat + "\"\n lon=\"20\">\n<name>P" + std::to_string(i) +
                       "</name></rtept>\n";
                line += 3;
            } else {
                gpx += "<rtept lat=\"" + lat + "\" lon=\"20\"><name>P" + std::to_string(i) +
                       "</name></rtept>\n";
                line += 1;
            }
        }
        gpx += "</rte>\n</gpx>\n";
        const auto r = read_route(gpx);
        if (c.named >= 0) {
            ASSERT_FALSE(r.ok());
            EXPECT_EQ(r.error->line, lines[static_cast<std::size_t>(c.named)]);
            EXPECT_EQ(r.error->message, "rtept: latitude 'x' is not a number");
            continue;
        }
        ASSERT_TRUE(r.ok()) << r.error->line << ": " << r.error->message;
        ASSERT_EQ(r.route.points.size(), static_cast<std::size_t>(kPoints));
        for (std::size_t i = 0; i < r.route.points.size(); ++i) {
            const route::Waypoint& w = r.route.points[i];
            ASSERT_EQ(w.line, lines[i]) << i;
            ASSERT_EQ(w.name, "P" + std::to_string(i));
            ASSERT_NEAR(w.lat, 10 + static_cast<double>(i) * 0.001, 1e-6) << i;
        }
    }
}

// Each route-point is found by identifier, then by type and country code where
// the route-point gives them: here two tables entries share "ABC".
TEST(FplReader, RoutePointsResolvedInTheWaypointTable) {
    const char* fpl = R"(<?xml version="1.0" encoding="utf-8"?>
<flight-plan xmlns="http://www8.garmin.com/xmlschemas/FlightPlan/v1">
  <created>20240101T00:00:00Z</created>
  <waypoint-table>
    <waypoint><identifier>KJOT</identifier><type>AIRPORT</type><country-code>K2</country-code>
      <lat>41.517778</lat><lon>-88.175556</lon></waypoint>
    <waypoint><identifier>ABC</identifier><type>VOR</type><country-code>K2</country-code>
      <lat>41.0</lat><lon>-88.0</lon></waypoint>
    <waypoint><identifier>ABC</identifier><type>NDB</type><country-code>K2</country-code>
      <lat>42.0</lat><lon>-89.0</lon></waypoint>
    <waypoint><identifier>KTOK</identifier><type>AIRPORT</type>
      <lat>41.2</lat><lon>-88.5</lon></waypoint>
  </waypoint-table>
  <route>
    <route-name>KJOT TO KTOK</route-name>
    <route-point><waypoint-identifier>KJOT</waypoint-identifier></route-point>
    <route-point><waypoint-identifier>ABC</waypoint-identifier><waypoint-type>NDB</waypoint-type>
      <waypoint-country-code>K2</waypoint-country-code></route-point>
    <route-point><waypoint-identifier>KTOK</waypoint-identifier><waypoint-type>AIRPORT</waypoint-type>
      <waypoint-country-code></waypoint-country-code></route-point>
  </route>
</flight-plan>
)";
    const auto r = read_route(fpl);
    EXPECT_STREQ(r.route.format, "Garmin FlightPlan");
    expect_points(
        r,
        {{"KJOT", 41.517778, -88.175556, 16}, {"ABC", 42.0, -89.0, 17}, {"KTOK", 41.2, -88.5, 19}});
}

TEST(PlnReader, AtcWaypointsWithDegreeSignOrStar) {
    const char* pln =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<SimBase.Document Type=\"AceXML\" version=\"1,0\">\n"
        "<FlightPlan.FlightPlan>\n"
        "<ATCWaypoint id=\"KBFI\">\n"
        "<WorldPosition>N47\xC2\xB0 31' 48.00\",W122\xC2\xB0 18' "
        "7.20\",+000021.00</WorldPosition>\n"
        "</ATCWaypoint>\n"
        "<ATCWaypoint id=\"\"><ICAO><ICAOIdent>YSSY</ICAOIdent></ICAO>\n"
        "<WorldPosition>S33* 56' 49.00\",E151* 10' 38.00\",+000021.00</WorldPosition>\n"
        "</ATCWaypoint>\n"
        "</FlightPlan.FlightPlan>\n</SimBase.Document>\n";
    const auto r = read_route(pln);
    EXPECT_STREQ(r.route.format, "Flight simulator .pln");
    expect_points(r, {{"KBFI", 47 + 31 / 60.0 + 48 / 3600.0, -(122 + 18 / 60.0 + 7.2 / 3600.0), 4},
                      {"YSSY", -(33 + 56 / 60.0 + 49 / 3600.0), 151 + 10 / 60.0 + 38 / 3600.0, 7}});
}

TEST(FmsReader, WaypointsAfterNumenr) {
    const char* fms =
        "I\r\n1100 version\r\nCYCLE 2401\r\nADEP KSEA\r\nDEPRWY RW16L\r\nADES KPDX\r\n"
        "DESRWY RW10R\r\nNUMENR 3\r\n"
        "1 KSEA ADEP 0.000000 47.449889 -122.311778\r\n"
        "11 BTG V23 6000.000000 45.747778 -122.594444\r\n"
        "1 KPDX ADES 0.000000 45.588722 -122.597500\r\n";
    const auto r = read_route(fms);
    EXPECT_STREQ(r.route.format, "X-Plane .fms");
    expect_points(r, {{"KSEA", 47.449889, -122.311778, 9},
                      {"BTG", 45.747778, -122.594444, 10},
                      {"KPDX", 45.588722, -122.5975, 11}});
}

TEST(TextReader, NameLatLonWithComments) {
    const char* text =
        "# Joliet to Kankakee\n\nKJOT 41.517778 -88.175556   # departure\n"
        "Lake Village\t41.1 -87.5\nKIKK +41.071389 -87.846111\n";
    const auto r = read_route(text);
    EXPECT_STREQ(r.route.format, "plain text");
    expect_points(r, {{"KJOT", 41.517778, -88.175556, 3},
                      {"Lake Village", 41.1, -87.5, 4},
                      {"KIKK", 41.071389, -87.846111, 5}});
}

// Whatever the fault, the file is refused with a message that says which,
// and the line where there is one.
TEST(RouteReaders, Refusals) {
    const std::string big(route::kMaxRouteBytes + 1, ' ');
    const std::string gpx_head = "<gpx version=\"1.1\">\n<rte>\n";
    struct Case {
        const char* what;
        std::string bytes;
        int line;
        const char* says;
    } const cases[] = {
        {"empty", "", 0, "not a route file"},
        {"prose", "Dear pilot,\nhere is my route.\n", 0, "not a route file"},
        {"binary",
         std::string("\x7f"
                     "ELF\x02\x01",
                     6),
         0, "not a route file"},
        {"other XML", "<kml><Placemark/></kml>", 0, "not a route file"},
        {"larger than 16 MiB", big, 0, "larger than 16 MiB"},
        {"one waypoint", "A 1 2\n", 0, "1 waypoint"},
        {"no waypoints", "<gpx><rte></rte></gpx>", 0, "0 waypoints"},
        {"latitude beyond 90", "A 1 2\nB 90.0001 2\n", 2, "latitude 90.0001 is outside -90 to 90"},
        {"longitude beyond 180", "A 1 2\nB 1 -180.5\n", 2, "longitude -180.5 is outside"},
        {"missing coordinate", "A 1 2\nB 3\n", 2, "is not NAME LATITUDE LONGITUDE"},
        {"non-numeric", "A 1 2\nB 1 2e\n", 2, "longitude '2e' is not a number"},
        {"nan", "A 1 2\nB nan 2\n", 2, "latitude 'nan' is not a number"},
        {"two signs", "A 1 2\nB +-1 2\n", 2, "latitude '+-1' is not a number"},
        {"two signs in GPX", gpx_head + "<rtept lat=\"1\" lon=\"+-2\"/>\n</rte></gpx>", 3,
         "longitude '+-2' is not a number"},
        // A first line meant as a waypoint is read as one, and what is wrong named.
        {"nan first", "A nan 2\nB 1 2\n", 1, "latitude 'nan' is not a number"},
        {"inf first", "A 1 -INF\nB 1 2\n", 1, "longitude '-INF' is not a number"},
        {"exponent first", "A 1e400 2\nB 1 2\n", 1, "latitude '1e400' is not a number"},
        {"hexadecimal first", "# hex\nA 0x1p3 2\nB 1 2\n", 2, "latitude '0x1p3' is not"},
        {"a sign alone first", "A - 2\nB 1 2\n", 1, "latitude '-' is not a number"},
        {"a point alone first", "A . 2\nB 1 2\n", 1, "latitude '.' is not a number"},
        {"DOCTYPE",
         "<?xml version=\"1.0\"?>\n<!DOCTYPE gpx [\n<!ENTITY x \"y\">\n]>\n<gpx><wpt "
         "lat=\"1\" lon=\"2\"><name>&x;</name></wpt></gpx>",
         2, "a DOCTYPE declaration"},
        {"gpx without lon",
         gpx_head + "<rtept lat=\"1\" lon=\"2\"/>\n<rtept lat=\"1\"/>\n</rte></gpx>", 4,
         "rtept: no longitude"},
        {"gpx comma decimal", gpx_head + "<rtept lat=\"1,5\" lon=\"2\"/>\n</rte></gpx>", 3,
         "latitude '1,5' is not a number"},
        {"gpx not well-formed", gpx_head + "<rtept lat=\"1\" lon=\"2\">\n</rte></gpx>", 4,
         "not well-formed XML"},
        {"fpl point not in table",
         "<flight-plan><waypoint-table/>\n<route>\n<route-point><waypoint-identifier>XYZ"
         "</waypoint-identifier></route-point></route></flight-plan>",
         3, "route-point XYZ is not in the file's waypoint-table"},
        {"fpl point of another type",
         "<flight-plan><waypoint-table><waypoint><identifier>XYZ</identifier><type>VOR</type>"
         "<lat>1</lat><lon>2</lon></waypoint></waypoint-table>\n<route>\n<route-point>"
         "<waypoint-identifier>XYZ</waypoint-identifier><waypoint-type>NDB</waypoint-type>"
         "</route-point></route></flight-plan>",
         3, "route-point XYZ is not in"},
        {"fpl waypoint without coordinates",
         "<flight-plan>\n<waypoint-table>\n<waypoint><identifier>BTG</identifier>"
         "<type>VOR</type></waypoint></waypoint-table>\n\n<route><route-point>"
         "<waypoint-identifier>BTG</waypoint-identifier></route-point></route></flight-plan>",
         3, "waypoint BTG has no coordinates in the waypoint-table"},
        {"pln minutes of 60",
         "<SimBase.Document><FlightPlan.FlightPlan>\n<ATCWaypoint id=\"A\">\n<WorldPosition>"
         "N47* 60' 0.00\",W122* 0' 0.00\",+0</WorldPosition></ATCWaypoint>"
         "</FlightPlan.FlightPlan></SimBase.Document>",
         3, "latitude 'N47* 60' 0.00\"' is not a position"},
        {"pln without longitude",
         "<SimBase.Document><FlightPlan.FlightPlan>\n<ATCWaypoint id=\"A\">\n<WorldPosition>"
         "N47* 1' 0.00\"</WorldPosition></ATCWaypoint></FlightPlan.FlightPlan>"
         "</SimBase.Document>",
         3, "longitude '' is not a position"},
        {"fms short of numenr", "I\n1100 Version\nNUMENR 3\n1 A ADEP 0 1 2\n1 B ADES 0 3 4\n", 5,
         "NUMENR gives 3 waypoints, the file holds 2"},
        {"fms without numenr", "I\n1100 Version\nADEP KSEA\n", 0, "without a NUMENR line"},
        {"fms of version 3", "I\n3 version\n1 KSEA 0 47 -122\n", 2, "only version 1100"},
        {"fms latitude beyond 90", "I\n1100 Version\nNUMENR 2\n1 A ADEP 0 91 2\n1 B ADES 0 3 4\n",
         4, "waypoint A: latitude 91 is outside"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto r = read_route(c.bytes);
        ASSERT_FALSE(r.ok());
        EXPECT_EQ(r.error->line, c.line);
        EXPECT_NE(r.error->message.find(c.says), std::string::npos) << r.error->message;
    }
}

// The format comes from the content: a byte-order mark, leading blanks and
// comments before the root element do not hide it.
TEST(RouteReaders, FormatFoundFromContent) {
    struct Case {
        std::string bytes;
        const char* format;
    } const cases[] = {
        {"\xEF\xBB\xBF<?xml version=\"1.0\"?>\n<!-- exported -->\n<gpx><wpt lat=\"1\" lon=\"2\"/>"
         "<wpt lat=\"3\" lon=\"4\"/></gpx>",
         "GPX"},
        {"\n\nI\n1100 VERSION\nNUMENR 2\n1 A ADEP 0 1 2\n1 B ADES 0 3 4\n", "X-Plane .fms"},
        {"A 1 2\r\nB 3 4\r\n", "plain text"},
    };
    for (const auto& c : cases) {
        const auto r = read_route(c.bytes);
        ASSERT_TRUE(r.ok()) << r.error->message;
        EXPECT_STREQ(r.route.format, c.format);
        EXPECT_EQ(r.route.points.size(), 2u);
    }
}

}  // namespace
