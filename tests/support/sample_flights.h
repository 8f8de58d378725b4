#pragma once
// Flights as CALC leaves them, set straight into a flight state: what the
// log on screen and the printed form are drawn from, with no calculation
// (and no data files) in between. The figures are chosen, not computed.
#include <cstdint>
#include <cstring>
#include <vector>

#include "core/flight_state.h"
#include "support/route.h"

// A segment as the calculation leaves it: the worksheet's row and what CALC
// worked out for it.
struct CalculatedLeg {
    Leg leg;
    int16_t rem_distance, correction, heading, groundspeed;
    float leg_hours, leg_minutes, rem_hours, rem_minutes, fuel;
};

// Segment `i` of `s` and its results become `c`.
inline void set_calculated_leg(FlightState& s, int i, const CalculatedLeg& c) {
    set_segment(s, i, c.leg);
    s.rem_distc[i] = c.rem_distance;
    s.correction[i] = c.correction;
    s.course[i] = c.heading;
    s.groundspeed[i] = c.groundspeed;
    s.leghours[i] = c.leg_hours;
    s.legminutes[i] = c.leg_minutes;
    s.rem_hours[i] = c.rem_hours;
    s.rem_minutes[i] = c.rem_minutes;
    s.legfuel[i] = c.fuel;
}

// The route of `s` becomes `legs`, every segment after them empty.
inline void set_calculated_legs(FlightState& s, const std::vector<CalculatedLeg>& legs) {
    for (int i = 0; i < kSegments; ++i) s.segment[i] = nav{};
    for (std::size_t k = 0; k < legs.size(); ++k)
        set_calculated_leg(s, static_cast<int>(k), legs[k]);
}

// One leg of 45 NM in a Cessna 172 at 5500 ft, with the record's own data:
// 24 minutes, 3.27 of fuel, nothing remaining after it.
inline void one_leg_flight(FlightState& s) {
    std::strcpy(s.aircrft, "CESSNA 172");
    set_calculated_legs(s,
                        {{{"KJOT TO KTOK", 45, 90, 180, 15}, 0, 7, 97, 110, 0, 24, 0, 0, 3.27f}});
    s.n = 1;
    s.totaldistance = 45;
    s.grdspeedavg = 110;
    s.totalhours = 0;
    s.totalminutes = 32.57f;
    s.totalfuel = 4.91f;
    s.cruise_tas = 118;
    s.crz_alt = 5500;
    s.perform.bhp = 65;
    s.defaults.bhp = 55;
    s.takeoff_stand_temp = 13;
    s.temp_difference_takeoff = -5;
    s.takeoff_density_alt = 1395;
    s.cruise_stand_temp = 5;
    s.temp_difference_cruise = 10;
    s.cruise_density_alt = 6710;
    s.depart_cs = 73;
    s.depart_rc = 700;
    s.cruise_rc = 520;
    s.cruise_cs = 75;
    s.cruise_fc = 8.46;
    s.climb_distance = 8.571f;
    s.descent_distance = 24.0f;
}

// Three legs in a Cessna 172 with default climb and cruise data (so both
// notices show); the last leg leaves nothing remaining.
inline void three_leg_flight(FlightState& s) {
    std::strcpy(s.aircrft, "CESSNA 172");
    s.cruise_tas = 112;
    s.climbdefault = 1;
    s.d = 1;
    s.defaults.bhp = 65;
    s.defaults.rpm = 2400;
    s.defaults.mp = 0;
    s.perform.bhp = 75;
    s.rpm_value = 2500;
    s.m_pressr = 23;
    s.crz_alt = 5000;
    s.grdspeedavg = 108;
    s.takeoff_stand_temp = 13;
    s.temp_difference_takeoff = -5;
    s.takeoff_density_alt = 1234;
    s.cruise_stand_temp = 5;
    s.temp_difference_cruise = 3;
    s.cruise_density_alt = 5678;
    s.depart_cs = 73;
    s.depart_rc = 645;
    s.cruise_cs = 70;
    s.cruise_rc = 450;
    s.cruise_fc = 9.26;
    s.climb_distance = 7.6f;
    s.descent_distance = 12.4f;
    set_calculated_legs(
        s, {{{"KJOT TO DPA", 40, 90, 90, 10}, 60, 0, 90, 102, 0, 23.5f, 0, 35.3f, 3.6f},
            {{"DPA TO RFD", 35, 180, 360, 20}, 25, 0, 180, 132, 0, 15.9f, 0, 11.4f, 2.5f},
            {{"RFD TO KTOK", 25, 270, 270, 0}, 0, 0, 270, 112, 0, 13.4f, 0, 0, 2.0f}});
    s.totaldistance = 100;
    s.totalhours = 0;
    s.totalminutes = 52.8f;
    s.totalfuel = 8.75f;
}
