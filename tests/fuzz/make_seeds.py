#!/usr/bin/env python3
"""Writes the seed corpus of every fuzz target into tests/fuzz/corpus/<target>/.

The seeds are a few well-formed inputs of each reader, so that fuzzing starts
from the shapes real files and terminals produce. Run it again after changing
an input layout; the files it writes are checked in."""
import base64
import os
import struct
import zlib

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus")


def record(tas, fc, rc, cs, bhp=65, rpm=2300, mp=0):
    return struct.pack("<hdhhhhh", tas, fc, rc, cs, bhp, rpm, mp)


def seeds(target, items):
    d = os.path.join(HERE, target)
    os.makedirs(d, exist_ok=True)
    for name, data in items.items():
        with open(os.path.join(d, name), "wb") as f:
            f.write(data)


def words(*vs):
    return b"".join(struct.pack("<h", v) for v in vs)


# The calculation: 7 selection bytes, two elevations, eight route rows of
# four words, the mask of files written, then the content of every file.
def calc_input(sel, dep, arr, route, files, data):
    rows = list(route) + [(0, 0, 0, 0)] * (8 - len(route))
    return bytes(sel) + words(dep, arr) + b"".join(words(*r) for r in rows) + bytes([files]) + data


good = record(110, 8.5, 700, 70) * 108
arrow = record(140, 10.5, 900, 80, 70, 2500, 23) * 2200
seeds("fuzz_calc", {
    "c172_two_legs": calc_input([2, 4, 1, 2, 11, 9, 95], 500, 1000,
                                [(100, 90, 0, 0), (100, 180, 200, 15)], 0x0F, good),
    "c172_eight_legs": calc_input([2, 6, 1, 6, 11, 9, 95], 0, 0,
                                  [(40 + i, 45 * i + 1, 270, 20) for i in range(8)], 0x0F, good),
    "arrow_manifold": calc_input([15, 6, 9, 6, 11, 9, 95], 1000, 2000,
                                 [(150, 360, 360, 20)], 0x0F, arrow),
    "no_default_file": calc_input([2, 4, 1, 2, 11, 9, 95], 500, 1000, [(100, 90, 0, 0)], 0x07,
                                  good),
    "empty_files": calc_input([2, 4, 1, 2, 11, 9, 95], 500, 1000, [(100, 90, 0, 0)], 0x0F, b""),
})


# The lookups: aircraft row, files mask, split of the rest between the N/A/B
# files and the D file, m_pressr, rpm, cruise altitude, rounded departure
# elevation, the two temperature deviations, a record number (two words).
def lookup_input(row, files, split, mp, rpm, crz, dep, tdep, tcrz, rec, data):
    return bytes([row, files]) + struct.pack("<H", split) + words(mp, rpm, crz, dep, tdep, tcrz) + \
        struct.pack("<HH", 0, rec) + data


seeds("fuzz_data_record", {
    "c172_records": lookup_input(1, 0x0F, 14 * 20, 0, 2300, 3000, 2000, 5, 0, 14,
                                 record(110, 8.5, 700, 70) * 14 + record(95, 7.0, 600, 66) * 2),
    "arrow_records": lookup_input(14, 0x0F, 1133 * 20, 23, 2500, 7000, 2000, 0, 0, 1133,
                                  record(140, 10.5, 900, 80, 70, 2500, 23) * 1133 +
                                  record(120, 9.0, 800, 75) * 6),
    "hot_day_a_file": lookup_input(1, 0x0F, 20 * 20, 0, 2400, 5000, 3000, 25, 30, 5,
                                   record(105, 8.0, 650, 70) * 20 + record(95, 7.0, 600, 66) * 4),
    "bad_fuel_flow": lookup_input(1, 0x0F, 14 * 20, 0, 2300, 3000, 2000, 0, 0, 14,
                                  record(110, float("nan"), 700, 70) * 14 +
                                  record(95, 7.0, 600, 66) * 2),
})

seeds("fuzz_input", {
    # The first byte chooses where the rest is cut in two reads.
    "keys": b"\x03\t\x1b[Z\r\x7fab1-+\x1b[A\x1b[B\x1b[5~\x1b[6~\x1b[H\x1b[F\x1b[3~",
    "mouse": b"\x05\x1b[<0;6;1M\x1b[<0;6;1m\x1b[<32;7;3M\x1b[M !!\x1b[M#!!",
    "alt_and_function_keys": b"\x02\x1bx\x1b1\x1b\x1b[A\x1bOP\x1b[15~\x1b[[A\x1b[1;2P",
    "strings": b"\x08\x1b]11;rgb:0000/0000/0000\x07\x1bP1$r0m\x1b\\\x1b_a\x1b\\q",
    "utf8": "\x01é→x".encode("utf-8"),
})


def trip_row(name, distc, crs, wd, ws):
    raw = name.encode("ascii")[:30]
    return raw + b"\0" * (31 - len(raw)) + words(distc, crs, wd, ws)


seeds("fuzz_trip_file", {
    "eight_rows": b"".join(trip_row("LEG %d" % i, 40 + i, 90, 270, 15) for i in range(8)),
    "two_rows": trip_row("KJOT", 42, 270, 300, 25) + trip_row("KORD", 30, 45, 0, 0) +
    b"".join(trip_row("", 0, 0, 0, 0) for _ in range(6)),
    "short": trip_row("HALF", 10, 10, 10, 10)[:20],
})

seeds("fuzz_lister_names", {
    "trip": b"TRIP1",
    "eight": b"ABCDEFGH",
    "with_dot": b"a.dat",
    "control": b"A\x1b[2J",
    "c1_raw": b"A\x9b2J",
    "c1_utf8": b"A\xc2\x85\xc3\x9b",
    "bidi": b"gpj\xe2\x80\xaex",
})

# The launcher's stamp: as the launcher writes it, an older one, and near misses.
STAMP_KEY = b"1.2.0 /usr/libexec/corvalo morvik"
STAMP = (STAMP_KEY + b"\ndata 2049 131 1700000000 5\nlibexec 2049 132 1700000000 6\n"
         b"2049 140 1700000001 7 c152d.dat\n2049 141 1700000001 8 morvik\n")
seeds("fuzz_stamp", {
    "stamp": STAMP,
    "no_entries": STAMP.split(b"2049 140")[0],
    "no_newline": STAMP[:-1],
    "name_with_slash": STAMP.replace(b"morvik", b"../morvik"),
    "key_alone": STAMP_KEY + b"\n",
})

# The route readers: the first byte chooses the reader (0 finds it from the
# content, 1 to 5 are GPX, .fpl, .pln, .fms and plain text), the rest is the file.
GPX = b"""<?xml version="1.0"?>
<gpx version="1.1"><rte>
<rtept lat="41.517778" lon="-88.175556"><name>KJOT</name></rtept>
<rtept lat="41.869" lon="-88.2515"><name>DPA</name></rtept>
<rtept lat="41.5178" lon="-88.1755"/>
<rtept lat="42.195361" lon="-89.097222"><name>RFD</name></rtept>
</rte></gpx>
"""
FPL = b"""<?xml version="1.0" encoding="utf-8"?>
<flight-plan xmlns="http://www8.garmin.com/xmlschemas/FlightPlan/v1">
<waypoint-table>
<waypoint><identifier>KJOT</identifier><type>AIRPORT</type><country-code>K2</country-code>
<lat>41.517778</lat><lon>-88.175556</lon></waypoint>
<waypoint><identifier>BTG</identifier><type>VOR</type><lat></lat><lon></lon></waypoint>
<waypoint><identifier>KIKK</identifier><type>AIRPORT</type><lat>41.071389</lat><lon>-87.846111</lon></waypoint>
</waypoint-table>
<route><route-name>KJOT KIKK</route-name>
<route-point><waypoint-identifier>KJOT</waypoint-identifier><waypoint-type>AIRPORT</waypoint-type>
<waypoint-country-code>K2</waypoint-country-code></route-point>
<route-point><waypoint-identifier>KIKK</waypoint-identifier></route-point>
</route></flight-plan>
"""
PLN = """<?xml version="1.0" encoding="UTF-8"?>
<SimBase.Document Type="AceXML" version="1,0"><FlightPlan.FlightPlan>
<ATCWaypoint id="KBFI"><ATCWaypointType>Airport</ATCWaypointType>
<WorldPosition>N47\u00b0 31' 48.00",W122\u00b0 18' 7.20",+000021.00</WorldPosition>
<ICAO><ICAOIdent>KBFI</ICAOIdent></ICAO></ATCWaypoint>
<ATCWaypoint id=""><WorldPosition>N45* 35' 19.40",W122* 35' 51.00",+000031.00</WorldPosition>
<ICAO><ICAOIdent>KPDX</ICAOIdent></ICAO></ATCWaypoint>
</FlightPlan.FlightPlan></SimBase.Document>
""".encode("utf-8")
FMS = (b"I\r\n1100 Version\r\nCYCLE 2401\r\nADEP KSEA\r\nADES KPDX\r\nNUMENR 3\r\n"
       b"1 KSEA ADEP 0.000000 47.449889 -122.311778\r\n"
       b"3 BTG V23 6000.000000 45.747778 -122.594444\r\n"
       b"1 KPDX ADES 0.000000 45.588722 -122.597500\r\n")
TEXT = b"# Joliet to Kankakee\nKJOT 41.517778 -88.175556\nLake Village 41.1 -87.5  # turn\nKIKK 41.071389 -87.846111\n"
seeds("fuzz_route", {
    "gpx": b"\x00" + GPX, "gpx_direct": b"\x01" + GPX,
    "fpl": b"\x00" + FPL, "fpl_direct": b"\x02" + FPL,
    "pln": b"\x00" + PLN, "pln_direct": b"\x03" + PLN,
    "fms": b"\x00" + FMS, "fms_direct": b"\x04" + FMS,
    "text": b"\x00" + TEXT, "text_direct": b"\x05" + TEXT,
})

# Formats found only from the content: Little Navmap, FlightGear, X-Plane 10,
# a .pln in decimal degrees, an .fms with header lines after its waypoints,
# and names with accents.
LNMPLN = """<?xml version="1.0" encoding="UTF-8"?>
<LittleNavmap><Flightplan><Waypoints>
<Waypoint><Name>Z\u00fcrich</Name><Ident>LSZH</Ident><Type>AIRPORT</Type>
<Pos Lon="8.548056" Lat="47.458056" Alt="1416.00"/></Waypoint>
<Waypoint><Name>Gen\u00e8ve</Name><Type>USER</Type><Pos lon="6.109444" lat="46.238056"/></Waypoint>
</Waypoints></Flightplan></LittleNavmap>
""".encode("utf-8")
FGFP = b"""<?xml version="1.0"?>
<PropertyList><version type="int">2</version><route>
<wp n="0"><type type="string">navaid</type><ident type="string">KHAF</ident>
<lon type="double">-122.501</lon><lat type="double">37.513</lat></wp>
<wp n="1"><altitude-ft type="double">3500</altitude-ft><ident type="string">KSQL</ident>
<lon type="double">-122.249</lon><lat type="double">37.512</lat></wp>
</route></PropertyList>
"""
FMS10 = (b"I\n3 version\n1\n2\n1 KSEA 433.000000 47.449889 -122.311778\n"
         b"3 BTG 6000.000000 45.747778 -122.594444\n1 KPDX 31.000000 45.588722 -122.597500\n")
PLN_DECIMAL = b"""<SimBase.Document><FlightPlan.FlightPlan>
<ATCWaypoint id="CYPR"><WorldPosition>54.285833 , -130.444678,+116.0</WorldPosition></ATCWaypoint>
<ATCWaypoint id="CYXT"><WorldPosition>54.468333,-128.575833,+712.0</WorldPosition></ATCWaypoint>
</FlightPlan.FlightPlan></SimBase.Document>
"""
FMS_HEADERS_AFTER = FMS + b"STAR HAWKZ7\r\nAPP I10R\r\nDES KPDX\r\n"
seeds("fuzz_route", {
    "lnmpln": b"\x00" + LNMPLN, "fgfp": b"\x00" + FGFP, "fms10": b"\x00" + FMS10,
    "pln_decimal": b"\x00" + PLN_DECIMAL, "fms_headers_after": b"\x00" + FMS_HEADERS_AFTER,
})


# The winds-aloft bulletin through the same target: 6 chooses it, then three
# bytes of station, the altitude in hundreds of feet plus ten (two bytes),
# then the bulletin's text.
def winds(station, feet, text):
    return b"\x06" + station + struct.pack("<H", feet // 100 + 10) + text.encode("ascii")


BULLETIN = (
    "FBUS31 KWNO 212000\n"
    "FD1US1\n"
    "DATA BASED ON 211800Z\n"
    "VALID 220000Z   FOR USE 2000-0300Z. TEMPS NEG ABV 24000\n"
    "\n"
    "FT  3000    6000    9000   12000   18000   24000  30000  34000  39000\n"
    "BFF 9900 2714-05 2721-11 2635-22 2551-33 2650-40 265249 731254 779962\n"
    "DEN              3520+01 0120-05 2745-19 2860-31 286045 287154 288059\n")
seeds("fuzz_route", {
    "winds_between_columns": winds(b"BFF", 10500, BULLETIN),
    "winds_on_a_column": winds(b"den", 9000, BULLETIN),
    "winds_over_199_kt": winds(b"BFF", 36500, BULLETIN),
    "winds_below_the_forecasts": winds(b"DEN", 3000, BULLETIN),
    "winds_crlf_two_parts": winds(b"GJT", 49000,
                                  (BULLETIN + "FT   45000  53000\nGJT 269065 279057\n")
                                  .replace("\n", "\r\n")),
})


# The forecast grid's GRIB files through the same target: 13 chooses them,
# then the altitude in hundreds of feet plus ten (two bytes), the departure
# in half hours from three hours before the file's first field, a leg's
# start (latitude (b - 128) * 0.7, longitude b * 1.41 - 180) and its length
# in hundredths of a degree from 128, then the file. The files are two levels
# of u, v, t and gh on a grid of 3 by 3 points over 42N 90W, written with
# ecCodes (tests/support/grib_writer.h) and kept here compressed; the second
# carries u and v in one message, as NCEP's files do.
def grib(feet, half_hours, file):
    return (b"\x0d" + struct.pack("<H", feet // 100 + 10) +
            bytes([half_hours, 188, 64, 138, 128]) + zlib.decompress(base64.b64decode(file)))


GRIB_ONE_FIELD_A_MESSAGE = (
    "eNpzD/J0+v+fgYkBAq4DsSgjAzsDAwsDI/srNkYeoABI0oMZJM0JItj+owKgEDMUM4D4TPOTGfh/RjMYMCVFMQiYpTAw"
    "yLU0gDEQKLGASGZWhv8gLiOIA1TA6MMBN0uUFWKRyz4FhgZZBgYFsJ1sIClNdpCmBUB8AIgdgDgBiBugbleAipkDgfuA"
    "eAukkpC3nHsZhpq3mJgIe+ugwdDzFvOw9BZG3hIswPCWq13AkM9bWLw1HPIWFm8Nh7xFbW8BAA1Kc1c=")
GRIB_U_AND_V_TOGETHER = (
    "eNpzD/J0+v+fgYkBAq4DsSgjAzsDAwsDI/srNkYeoABI0oMZJM0JItj+owKgEDMUM4D4TPOTGfh/RjMYMCVFMQiYpTAw"
    "yLU0gDEQKLGASGZWhv8gLiOIA1TA6MMBN0uUFWKRyz4FhgZZBgYFsJ1sIClNdpCmBUB8AIgdgDgBiBugbleAipkDgfuA"
    "eAukkpC3nHsZqOUtRlv6eIuJibC3DhqQ6S2ELcw0tGXg0gRGUhcswPCWq13AkE/qWLw1HJI6Fm/RIKlT0xZQ4AEAU9UzBw==")
seeds("fuzz_route", {
    "grib_at_7500_ft": grib(7500, 6, GRIB_ONE_FIELD_A_MESSAGE),
    "grib_u_and_v_in_one_message": grib(6000, 7, GRIB_U_AND_V_TOGETHER),
    "grib_too_high": grib(20000, 6, GRIB_ONE_FIELD_A_MESSAGE),
})
