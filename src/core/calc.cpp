// The log calculation behind CALC: decodes the choices, works out the
// atmosphere, reads the aircraft's performance, checks the route, runs wind,
// time and fuel for every segment, then the climb, descent, totals and
// remaining values. Each fault is noted where the screens used to show its
// dialog; most end the calculation there, a manifold-pressure or a course
// fault lets it run on.
#include <cstring>

#include "core/arith.h"
#include "core/atmosphere.h"
#include "core/catalogue.h"
#include "core/exact_wind.h"
#include "core/flight_calc.h"
#include "core/inputs.h"
#include "core/trunc.h"
#include "core/wind.h"

using corvalo::trunc32;
using corvalo::wrap16;
using corvalo::wrap32;

namespace {

using Faults = std::vector<FaultReport>;

constexpr float kDescentRate = 500.0f;  // ft/min

bool stop_with(Faults& faults, const FaultReport& fault) {
    faults.push_back(fault);
    return false;
}
bool stop_with(Faults& faults, CalcFault fault) {
    return stop_with(faults, FaultReport{fault});
}

// Segment `i` by the exact triangle: its correction, heading and ground
// speed, then its time and fuel as the planner's triangle has them. False,
// with the segment's course error, where no heading holds the course.
bool exact_segment(FlightState& s, int i, Faults& faults) {
    const nav& seg = s.segment[i];
    const ExactWind w = exact_wind(s.cruise_tas, seg.magnetic_crs, seg.wind_dir, seg.wind_spd);
    if (!w.ok) {
        faults.push_back(FaultReport{CalcFault::course_err, i});
        s.avspeedmoment = 0;
        return false;
    }
    s.correction[i] = w.correction;
    s.course[i] = w.heading;
    s.groundspeed[i] = w.groundspeed;
    s.avspeedmoment = trunc32(static_cast<float>(w.groundspeed) * static_cast<float>(seg.distc));
    fuel_time(seg, s.groundspeed[i], s.cruise_fc, &s.legtime[i], &s.legfuel[i], &s.totalfuel,
              &s.totaltime, &s.totaldistance, &s.leghours[i], &s.legminutes[i], &s.totalhours,
              &s.totalminutes);
    return true;
}

// Runs wind, heading, time and fuel over the route; sets `n` to the number
// of segments walked. False when a segment has no headway: its leg time
// would divide by a ground speed of zero or less.
bool segment_loop(FlightState& s, WindTriangle triangle, Faults& faults) {
    bool headway = true;
    s.n = 0;
    for (int i = 0; i < kRouteRows && s.segment[i].distc > 0; ++i) {
        const nav& seg = s.segment[i];
        if (triangle == WindTriangle::exact) {
            headway = exact_segment(s, i, faults) && headway;
            s.totlmoment = wrap32(int64_t{s.totlmoment} + s.avspeedmoment);
            ++s.n;
            continue;
        }
        windmath(seg, s.cruise_tas, &s.groundspeed[i], &s.crosswind[i], &s.avspeedmoment);
        if (s.groundspeed[i] <= 0) {
            // One course/wind report for the segment, bad course or not; its
            // heading and correction are not worked out.
            faults.push_back(FaultReport{CalcFault::course_err, i});
            headway = false;
        } else {
            if (!wind_correction(seg, s.crosswind[i], &s.course[i], s.groundspeed[i],
                                 &s.correction[i]))
                faults.push_back(FaultReport{CalcFault::course_err, i});
            fuel_time(seg, s.groundspeed[i], s.cruise_fc, &s.legtime[i], &s.legfuel[i],
                      &s.totalfuel, &s.totaltime, &s.totaldistance, &s.leghours[i],
                      &s.legminutes[i], &s.totalhours, &s.totalminutes);
        }
        s.totlmoment = wrap32(int64_t{s.totlmoment} + s.avspeedmoment);
        ++s.n;
    }
    return headway;
}

// The route's true length: a total that wrapped in its 16-bit field (a
// loaded trip may hold any distances) would make every later figure wrong.
bool total_distance_sound(const FlightState& s) {
    int32_t sum = 0;
    for (int i = 0; i < s.n; ++i) sum += s.segment[i].distc;
    return s.totaldistance > 0 && sum == s.totaldistance;
}

void departure_atmosphere(FlightState& s) {
    s.pressure_alt_takeoff = pressure_alt(s.depart_elev, s.altimeter);
    density_alt(s.dtemps, s.pressure_alt_takeoff, s.depart_elev, &s.takeoff_density_alt,
                &s.takeoff_stand_temp, &s.temp_difference_takeoff);
    s.new_depart_elev = elevation(s.depart_elev);
}

void cruise_atmosphere(FlightState& s) {
    // The departure altimeter setting serves for the cruise altitude too.
    s.pressure_alt_cruise = pressure_alt(s.crz_alt, s.altimeter);
    density_alt(s.ctemps, s.pressure_alt_cruise, s.crz_alt, &s.cruise_density_alt,
                &s.cruise_stand_temp, &s.temp_difference_cruise);
}

bool check_route(const FlightState& st, Faults& faults) {
    const nav* s = st.segment;
    if (s[0].distc == 0 && s[0].magnetic_crs == 0) return stop_with(faults, CalcFault::no_data);
    for (int i = 0; i + 1 < kRouteRows; ++i) {
        const bool empty = s[i].distc <= 0 && s[i].magnetic_crs <= 0;
        const bool next_filled = s[i + 1].distc != 0 && s[i + 1].magnetic_crs != 0;
        if (empty && next_filled) return stop_with(faults, CalcFault::no_data);
    }
    for (int i = 0; i < kRouteRows; ++i)
        if (s[i].distc <= 0 && s[i].magnetic_crs > 0)
            return stop_with(faults, CalcFault::BadMilage);
    return true;
}

bool climb_descent_fuel(FlightState& s, Faults& faults) {
    const int last = s.n - 1;
    // Whole miles per minute of 0 (below 60 kt) or no rate of climb leave the
    // climb and descent undefined; the cruise altitude cannot be planned.
    if (s.n < 1 || s.groundspeed[0] / kMinutesPerHour == 0 ||
        s.groundspeed[last] / kMinutesPerHour == 0 || s.depart_rc == 0)
        return stop_with(faults, CalcFault::AltitudeError);

    s.milpermin_c = static_cast<float>(s.groundspeed[0] / kMinutesPerHour);
    const int32_t height = int32_t{s.crz_alt} - s.depart_elev;
    // The divisions are worked in double and rounded once, so that a distance
    // that comes out whole is not shown a mile short.
    s.climb_distance =
        static_cast<float>(height / (static_cast<double>(s.depart_rc) / s.milpermin_c));
    s.climb_alt = static_cast<float>(height);
    s.climb_time = s.climb_alt / static_cast<float>(s.depart_rc);
    // The climb counts in the time shown, not in the time left on the legs.
    s.totalminutes += s.climb_time;
    if (s.totalminutes >= kMinutesPerHour) {
        s.totalhours += 1;
        s.totalminutes -= kMinutesPerHour;
    }

    s.rate = kDescentRate;
    s.milpermin_d = static_cast<float>(s.groundspeed[last] / kMinutesPerHour);
    const int32_t descent = int32_t{s.crz_alt} - s.arriv_elev;
    s.descent_distance =
        static_cast<float>(descent / (static_cast<double>(s.rate) / s.milpermin_d));

    s.totalfuel =
        static_cast<float>(s.totalfuel + (s.climb_distance / s.milpermin_c) *
                                             (s.cruise_fc / static_cast<double>(kMinutesPerHour)));

    if (s.climb_distance + s.descent_distance > s.totaldistance)
        return stop_with(faults, CalcFault::AltitudeError);
    if (s.climb_distance < 0 || s.descent_distance < 0)
        return stop_with(faults, CalcFault::ElevationError);
    return true;
}

void remaining(FlightState& s) {
    s.rem_time = s.totaltime;
    s.rdistc = s.totaldistance;
    for (int i = 0; i < s.n; ++i) {
        s.rem_time -= s.legtime[i];
        s.rdistc = wrap16(int32_t{s.rdistc} - s.segment[i].distc);
        s.rem_distc[i] = s.rdistc;
        s.rem_hours[i] = s.rem_time / static_cast<float>(kMinutesPerHour);
        if (s.rem_hours[i] < 1) s.rem_hours[i] = 0;
        s.rem_minutes[i] = static_cast<float>(trunc32(s.rem_time) % kMinutesPerHour);
    }
}

// Everything after the inputs are in `s`; false where a fault ended it.
bool calculate(FlightState& s, const std::string& data_dir, WindTriangle triangle, Faults& faults) {
    decode_inputs(s);
    departure_atmosphere(s);
    // A manifold-pressure fault leaves the file names blank: the run goes on
    // and meets the missing files.
    if (const auto fault =
            use_files(s.aircrft, s.n_file, s.a_file, s.b_file, s.default_file, s.m_pressr))
        faults.push_back(FaultReport{*fault});

    departure_file_and_record(s);
    if (const auto fault = departure_records(s, data_dir)) return stop_with(faults, *fault);

    cruise_atmosphere(s);
    if (const auto fault = cruise_lookup(s, data_dir)) return stop_with(faults, *fault);

    if (!check_route(s, faults)) return false;
    const bool headway = segment_loop(s, triangle, faults);
    if (s.n == 0) return stop_with(faults, CalcFault::no_data);
    if (!headway) return false;  // reported per segment in the loop

    if (!total_distance_sound(s)) return stop_with(faults, CalcFault::BadMilage);
    s.grdspeedavg = s.totlmoment / s.totaldistance;

    if (!climb_descent_fuel(s, faults)) return false;
    remaining(s);
    return true;
}

}  // namespace

CalcResult calc_flight(const FlightInputs& in) {
    CalcResult result;
    FlightState& s = result.log;
    reset_flight_state(s);
    s.num1 = in.num1;
    s.num2 = in.num2;
    s.num3 = in.num3;
    s.num4 = in.num4;
    s.num5 = in.num5;
    s.num6 = in.num6;
    s.num9 = in.num9;
    s.depart_elev = in.depart_elev;
    s.arriv_elev = in.arriv_elev;
    std::memcpy(s.segment, in.segment, sizeof in.segment);
    s.calcounter = 1;
    calculate(s, in.data_dir, in.triangle, result.faults);
    s.r = result.faults.empty() ? 0 : 1;
    return result;
}
