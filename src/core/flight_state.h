#pragma once
// The record of a flight plan: the choices of the Performance Data form, the
// route, everything the log calculation derives from them, and the flags the
// printout and the screens go by. The calculation returns one as its log
// (core/flight_calc.h); the screens keep one as what the forms show and the
// last calculation left. Field names and widths are part of the design
// ("int" is int16_t, "long" int32_t) because the log's numbers depend on them.
#include <cstdint>

#include "core/nav.h"
#include "core/perf_record.h"

struct FlightState {
    // Selections: 1-based positions in their lists.
    int16_t num1, num2, num3, num4, num5, num6, num9;
    // Entered elevations, ft.
    int16_t depart_elev, arriv_elev;

    // Decoded inputs.
    char aircrft[20];
    int16_t rpm_value, m_pressr, crz_alt, dtemps, ctemps;
    float altimeter;

    // Atmosphere.
    int16_t pressure_alt_takeoff, takeoff_stand_temp, temp_difference_takeoff, takeoff_density_alt;
    int16_t pressure_alt_cruise, cruise_stand_temp, temp_difference_cruise, cruise_density_alt;
    int16_t new_depart_elev;

    // Aircraft data files and records.
    char n_file[20], a_file[20], b_file[20], default_file[20];
    char current_file[20], takeoffile[20];
    int16_t record_hp, record_normal;
    fltdata perform;
    pwr_settings defaults;

    // Performance values in use.
    int16_t depart_rc, depart_cs, cruise_tas;
    double cruise_fc;
    int16_t cruise_rc, cruise_cs, cruise_bhp;
    int16_t climbdefault, d;

    // Route.
    nav segment[kSegments];

    // Per-segment results.
    float crosswind[kSegments];
    int16_t correction[kSegments], course[kSegments], groundspeed[kSegments];
    float legtime[kSegments], leghours[kSegments], legminutes[kSegments], legfuel[kSegments];
    int16_t rem_distc[kSegments];
    float rem_hours[kSegments], rem_minutes[kSegments];

    // Totals and climb/descent.
    int16_t totaldistance;
    float totaltime, totalhours, totalminutes, totalfuel;
    int32_t avspeedmoment, totlmoment, grdspeedavg;
    float milpermin_c, milpermin_d;
    float climb_alt, climb_time, climb_distance, rate, descent_distance;
    float rem_time;
    int16_t rdistc;
    int16_t n;  // segments in the log

    // Control fields: the calculation's error flag, the counter that
    // allows printing, and the trip name as typed.
    int16_t r, calcounter;
    char Tfilename[7];
};

// Zero-fills `s` and sets the selections to their start values.
void reset_flight_state(FlightState& s);
