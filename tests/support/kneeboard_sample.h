#pragma once
// A kneeboard page with every part in use: eight legs, a departure time and
// a reserve that is not covered. The unit tests read it back; the driver
// writes it for a look at the page.
#include "output/kneeboard.h"

inline KneeboardLeg kneeboard_leg(const char* name, const char* mc, const char* wind,
                                  const char* wca, const char* mh, const char* dist, const char* gs,
                                  const char* ete, const char* eta, const char* used,
                                  const char* left) {
    return {name, mc, wind, wca, mh, dist, gs, ete, eta, used, left};
}

inline Kneeboard eight_legs() {
    Kneeboard k;
    k.trip = "KJOT";
    k.date = "2026-06-01";
    k.aircraft = "CESSNA 172";
    k.altitude = "7500";
    k.rpm = "2400";
    k.manifold = "0";
    k.bhp = "65";
    k.tas = "112";
    k.fuel_flow = "7.9";
    k.temp_departure = "60";
    k.temp_cruise = "40";
    k.altimeter = "29.92";
    k.departure = "14:05";
    k.legs = {
        kneeboard_leg("KJOT TO DPA", "356", "274@15", "-14", "342", "24", "107", ":13", "14:24",
                      "2.7", "36.3"),
        kneeboard_leg("DPA TO RFD", "298", "273@15", "-3", "295", "42", "98", ":26", "14:50", "3.4",
                      "32.9"),
        kneeboard_leg("RFD TO KIKK", "144", "274@15", "+8", "152", "88", "121", ":44", "15:34",
                      "5.8", "27.1"),
        kneeboard_leg("KIKK TO BVT", "161", "270@18", "+9", "170", "41", "120", ":21", "15:55",
                      "2.7", "24.4"),
        kneeboard_leg("BVT TO OXI", "62", "265@20", "-6", "56", "55", "128", ":26", "16:21", "3.4",
                      "21.0"),
        kneeboard_leg("OXI TO GSH", "8", "260@22", "-9", "359", "31", "126", ":15", "16:36", "1.9",
                      "19.1"),
        kneeboard_leg("GSH TO AZO", "48", "255@25", "-9", "39", "36", "132", ":16", "16:52", "2.1",
                      "17.0"),
        kneeboard_leg("AZO TO KBEH", "264", "250@25", "-3", "261", "47", "88", ":32", "17:24",
                      "4.2", "12.8"),
    };
    k.totals = kneeboard_leg("Totals", "", "", "", "", "364", "", "3:13", "17:24", "26.2", "12.8");
    k.climb_distance = "8";
    k.climb_time = ":05";
    k.descent_distance = "12";
    k.descent_time = ":07";
    k.usable = "40.0";
    k.taxi = "1.0";
    k.trip_fuel = "26.2";
    k.reserve = "4.0";
    k.extra = "8.8";
    k.endurance = "4:55";
    k.warning = "Fuel below the reserve after leg 8 (AZO TO KBEH)";
    return k;
}
