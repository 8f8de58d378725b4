// The route readers on small files of each format: the waypoints in order with
// their names and lines, the format found from the content alone, and every
// refusal naming the line where there is one.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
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

// Some writers give the position in decimal degrees, blanks about the commas.
TEST(PlnReader, DecimalDegreesAsWellAsDegreesMinutesSeconds) {
    const char* pln =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<SimBase.Document Type=\"AceXML\" version=\"1,0\">\n"
        "<FlightPlan.FlightPlan>\n"
        "<ATCWaypoint id=\"CYPR\">\n"
        "<WorldPosition>54.285833 , -130.444678,+116.0</WorldPosition>\n"
        "</ATCWaypoint>\n"
        "<ATCWaypoint id=\"CYXT\">\n"
        "<WorldPosition>N54\xC2\xB0 28' 6.00\",W128\xC2\xB0 34' "
        "33.00\",+000712.00</WorldPosition>\n"
        "</ATCWaypoint>\n"
        "<ATCWaypoint id=\"SOUTH\">\n"
        "<WorldPosition>-0.5,+179.25,+0</WorldPosition>\n"
        "</ATCWaypoint>\n"
        "</FlightPlan.FlightPlan>\n</SimBase.Document>\n";
    expect_points(read_route(pln),
                  {{"CYPR", 54.285833, -130.444678, 4},
                   {"CYXT", 54 + 28 / 60.0 + 6 / 3600.0, -(128 + 34 / 60.0 + 33 / 3600.0), 7},
                   {"SOUTH", -0.5, 179.25, 10}});
}

// X-Plane 11 and 12 write the procedures' header lines after NUMENR as well
// as before: waypoint lines are those that begin with a type code.
TEST(FmsReader, HeaderLinesOnEitherSideOfTheWaypoints) {
    const char* fms =
        "I\n1100 Version\nCYCLE 2401\nADEP KSEA\nDEPRWY RW16L\nNUMENR 3\n"
        "SID NAND3N\nSIDTRANS ALL\n"
        "1 KSEA ADEP 433.000000 47.449889 -122.311778\n"
        "STAR HAWKZ7\n"
        "3 BTG DRCT 6000.000000 45.747778 -122.594444\n"
        "STARTRANS BTG\nADES KPDX\nDESRWY RW10R\nAPP I10R\nAPPTRANS BTG\n"
        "1 KPDX ADES 31.000000 45.588722 -122.597500\n"
        "DES KPDX\n";
    const auto r = read_route(fms);
    EXPECT_STREQ(r.route.format, "X-Plane .fms");
    expect_points(r, {{"KSEA", 47.449889, -122.311778, 9},
                      {"BTG", 45.747778, -122.594444, 11},
                      {"KPDX", 45.588722, -122.5975, 17}});
}

// X-Plane 10: a count line (after a 1 in most files), then lines of type,
// identifier, altitude, latitude, longitude; the writers count every line or
// all but one, and every line is read either way.
TEST(FmsReader, XPlane10PlansWhateverTheirCount) {
    const std::string lines =
        "1 KSEA 433.000000 47.449889 -122.311778\n"
        "3 BTG 6000.000000 45.747778 -122.594444\n"
        "1 KPDX 31.000000 45.588722 -122.597500\n";
    for (const char* head :
         {"I\n3 version\n1\n2\n", "I\n3 version\n3\n", "A\r\n3 VERSION\n 1 \n3\n"}) {
        SCOPED_TRACE(head);
        const std::string fms = head + lines;
        const std::string_view h = head;
        const int first = static_cast<int>(std::count(h.begin(), h.end(), '\n')) + 1;
        const auto r = read_route(fms);
        EXPECT_STREQ(r.route.format, "X-Plane 10 .fms");
        expect_points(r, {{"KSEA", 47.449889, -122.311778, first},
                          {"BTG", 45.747778, -122.594444, first + 1},
                          {"KPDX", 45.588722, -122.5975, first + 2}});
    }
}

// Little Navmap's own file: the Ident names a waypoint, else its Name.
TEST(LnmplnReader, WaypointsOfTheFlightplan) {
    const char* lnm = R"(<?xml version="1.0" encoding="UTF-8"?>
<LittleNavmap xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">
  <Flightplan>
    <Header><FlightplanType>VFR</FlightplanType><CruisingAlt>4500</CruisingAlt></Header>
    <Departure><Pos Lon="8.0" Lat="50.0" Alt="0"/></Departure>
    <Waypoints>
      <Waypoint>
        <Name>Egelsbach</Name><Ident>EDFE</Ident><Type>AIRPORT</Type>
        <Pos Lon="8.641667" Lat="49.960833" Alt="385.00"/>
      </Waypoint>
      <Waypoint>
        <Name>Lake</Name><Type>USER</Type>
        <Pos lon="8.9" lat="49.8" alt="4500.00"/>
      </Waypoint>
      <Waypoint>
        <Ident>EDFZ</Ident><Type>AIRPORT</Type>
        <Pos Lon="8.205556" Lat="49.968889" Alt="575.00"/>
      </Waypoint>
    </Waypoints>
  </Flightplan>
</LittleNavmap>
)";
    const auto r = read_route(lnm);
    EXPECT_STREQ(r.route.format, "Little Navmap");
    expect_points(r, {{"EDFE", 49.960833, 8.641667, 7},
                      {"Lake", 49.8, 8.9, 11},
                      {"EDFZ", 49.968889, 8.205556, 15}});
}

TEST(FgfpReader, WaypointsOfTheRoute) {
    const char* fgfp = R"(<?xml version="1.0" encoding="UTF-8"?>
<PropertyList>
  <version type="int">2</version>
  <departure><airport type="string">KHAF</airport></departure>
  <destination><airport type="string">KSQL</airport></destination>
  <route>
    <wp n="0">
      <type type="string">navaid</type>
      <ident type="string">KHAF</ident>
      <lon type="double">-122.501</lon>
      <lat type="double">37.513</lat>
    </wp>
    <wp n="1">
      <type type="string">basic</type>
      <alt-restrict type="string">at</alt-restrict>
      <altitude-ft type="double">3500</altitude-ft>
      <ident type="string">CRYSTAL</ident>
      <lon type="double">-122.36</lon>
      <lat type="double">37.52</lat>
    </wp>
    <wp n="2">
      <ident type="string">KSQL</ident>
      <lon type="double">-122.249</lon>
      <lat type="double">37.512</lat>
    </wp>
  </route>
</PropertyList>
)";
    const auto r = read_route(fgfp);
    EXPECT_STREQ(r.route.format, "FlightGear");
    expect_points(r, {{"KHAF", 37.513, -122.501, 7},
                      {"CRYSTAL", 37.52, -122.36, 13},
                      {"KSQL", 37.512, -122.249, 21}});
}

// The first and last waypoints' elevations in feet, where the format gives
// them: GPX in metres, the others in feet; a FlightGear altitude-ft is the
// altitude to fly, and a plain text route has none.
TEST(RouteReaders, ElevationsInFeetWhereTheFileGivesThem) {
    struct Case {
        const char* what;
        std::string bytes;
        std::optional<double> first, last;
    } const cases[] = {
        {"gpx",
         "<gpx><rte><rtept lat=\"1\" lon=\"2\"><ele>182.88</ele></rtept>"
         "<rtept lat=\"1.5\" lon=\"2\"/><rtept lat=\"2\" lon=\"2\"><ele> -3 "
         "</ele></rtept></rte></gpx>",
         600.0, -3 / 0.3048},
        {"gpx without ele", "<gpx><wpt lat=\"1\" lon=\"2\"/><wpt lat=\"3\" lon=\"4\"/></gpx>",
         std::nullopt, std::nullopt},
        {"fpl",
         "<flight-plan><waypoint-table><waypoint><identifier>A</identifier><lat>1</lat>"
         "<lon>2</lon><elevation>712</elevation></waypoint><waypoint><identifier>B</identifier>"
         "<lat>3</lat><lon>4</lon></waypoint></waypoint-table><route><route-point>"
         "<waypoint-identifier>A</waypoint-identifier></route-point><route-point>"
         "<waypoint-identifier>B</waypoint-identifier></route-point></route></flight-plan>",
         712.0, std::nullopt},
        {"pln",
         "<SimBase.Document><FlightPlan.FlightPlan><ATCWaypoint id=\"A\"><WorldPosition>"
         "N1* 0' 0.00\",E2* 0' 0.00\",+000433.00</WorldPosition></ATCWaypoint>"
         "<ATCWaypoint id=\"B\"><WorldPosition>1.5,2.5,-12.5</WorldPosition></ATCWaypoint>"
         "</FlightPlan.FlightPlan></SimBase.Document>",
         433.0, -12.5},
        {"fms", "I\n1100 Version\nNUMENR 2\n1 A ADEP 433.000000 1 2\n1 B ADES 29.5 3 4\n", 433.0,
         29.5},
        {"fms 10", "I\n3 version\n1\n1\n1 A 12 1 2\n1 B 0.000000 3 4\n", 12.0, 0.0},
        {"lnmpln",
         "<LittleNavmap><Flightplan><Waypoints><Waypoint><Ident>A</Ident><Pos Lon=\"2\" "
         "Lat=\"1\" Alt=\"1234.5\"/></Waypoint><Waypoint><Ident>B</Ident><Pos Lon=\"4\" "
         "Lat=\"3\"/></Waypoint></Waypoints></Flightplan></LittleNavmap>",
         1234.5, std::nullopt},
        {"fgfp",
         "<PropertyList><route><wp><ident>A</ident><lat>1</lat><lon>2</lon>"
         "<altitude-ft>3500</altitude-ft></wp><wp><ident>B</ident><lat>3</lat><lon>4</lon></wp>"
         "</route></PropertyList>",
         std::nullopt, std::nullopt},
        {"text", "A 1 2\nB 3 4\n", std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto r = read_route(c.bytes);
        ASSERT_TRUE(r.ok()) << r.error->message;
        const auto& first = r.route.points.front().elevation_ft;
        const auto& last = r.route.points.back().elevation_ft;
        ASSERT_EQ(first.has_value(), c.first.has_value());
        ASSERT_EQ(last.has_value(), c.last.has_value());
        if (first) {
            EXPECT_NEAR(*first, *c.first, 1e-9);
        }
        if (last) {
            EXPECT_NEAR(*last, *c.last, 1e-9);
        }
    }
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
        {"fms short of numenr", "I\n1100 Version\nNUMENR 3\n1 A ADEP 0 1 2\n1 B ADES 0 3 4\n", 3,
         "NUMENR gives 3 waypoints, the file holds 2"},
        // A smaller count would lose the destination without a word.
        {"fms beyond numenr",
         "I\n1100 Version\nADEP A\nNUMENR 2\n1 A ADEP 0 1 2\n11 F DRCT 0 2 3\n1 B ADES 0 3 4\n", 4,
         "NUMENR gives 2 waypoints, the file holds 3"},
        {"fms without numenr", "I\n1100 Version\nADEP KSEA\n", 0, "without a NUMENR line"},
        {"fms of version 2", "I\n2 version\n1 KSEA 0 47 -122\n", 2,
         "only versions 1100 (X-Plane 11 and 12) and 3"},
        {"fms 10 short of its count", "I\n3 version\n1\n4\n1 A 0 1 2\n1 B 0 3 4\n1 C 0 5 6\n", 4,
         "the count line gives 4 waypoints, the file holds 3"},
        {"fms 10 without a count", "I\n3 version\n1 KSEA 0 47 -122\n1 B 0 3 4\n", 0,
         "X-Plane 10 plan without the count of its waypoints"},
        {"fms 10 header line", "I\n3 version\n1\n1\n1 A 0 1 2\nADES B\n1 B 0 3 4\n", 6,
         "'ADES B' is not a waypoint line"},
        {"fms 10 latitude", "I\n3 version\n1\n1\n1 A 0 1 2\n1 B 0 x 4\n", 6,
         "waypoint B: latitude 'x' is not a number"},
        // A recorded track is not a route, and says what it is.
        {"gpx track only",
         "<gpx><trk><trkseg><trkpt lat=\"1\" lon=\"2\"/><trkpt lat=\"1\" lon=\"3\"/></trkseg>"
         "<trkseg><trkpt lat=\"2\" lon=\"3\"/></trkseg></trk></gpx>",
         0, "the GPX file holds a track of 3 points and no route or waypoints"},
        {"pln decimal out of range",
         "<SimBase.Document><FlightPlan.FlightPlan>\n<ATCWaypoint id=\"A\">\n<WorldPosition>"
         "91.0,2.0,+0</WorldPosition></ATCWaypoint></FlightPlan.FlightPlan></SimBase.Document>",
         3, "latitude '91.0' is not a position such as N47"},
        {"lnmpln without pos",
         "<LittleNavmap><Flightplan><Waypoints>\n<Waypoint><Ident>EDFE</Ident></Waypoint>"
         "</Waypoints></Flightplan></LittleNavmap>",
         2, "Waypoint EDFE without a Pos"},
        {"lnmpln bad lat",
         "<LittleNavmap><Flightplan><Waypoints>\n<Waypoint><Ident>EDFE</Ident>\n<Pos Lon=\"1\" "
         "Lat=\"north\"/></Waypoint></Waypoints></Flightplan></LittleNavmap>",
         3, "Waypoint EDFE: latitude 'north' is not a number"},
        {"fgfp without a route", "<PropertyList>\n<version>2</version></PropertyList>", 1,
         "a FlightGear property list without a route"},
        {"fgfp point unresolved",
         "<PropertyList><route>\n<wp><ident>A</ident><lat>1</lat><lon>2</lon></wp>\n<wp>"
         "<type>runway</type><ident>28L</ident><icao>KSFO</icao></wp></route></PropertyList>",
         3, "wp 28L has no lat and lon"},
        {"fgfp without lon",
         "<PropertyList><route>\n<wp><ident>A</ident><lat>1</lat></wp></route></PropertyList>", 2,
         "wp A: no longitude"},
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
