#include "core/calc.h"

#include "core/arith.h"
#include "core/atmosphere.h"
#include "core/calc_services.h"
#include "core/catalogue.h"
#include "core/inputs.h"
#include "core/trunc.h"
#include "core/wind.h"

using corvalo::trunc16;
using corvalo::trunc32;
using corvalo::wrap16;
using corvalo::wrap32;

namespace {

constexpr float kDescentRate = 500.0f;  // ft/min
constexpr double kMinutesPerHour = 60.0;

bool stop_with(int (*dialog)()) {
    dialog();
    fs.r = 1;
    return false;
}

// Runs wind, heading, time and fuel over the route; sets `fs.n` to the
// number of segments walked. False when a segment has no headway: its leg
// time would divide by a ground speed of zero or less.
bool segment_loop() {
    bool headway = true;
    fs.n = 0;
    for (fs.j = 0; fs.j < kRouteRows && fs.segment[fs.j].distc > 0; ++fs.j) {
        const int i = fs.j;
        windmath(fs.ptr2nav[i], fs.cruise_tas, &fs.groundspeed[i], &fs.crosswind[i],
                 &fs.avspeedmoment);
        if (fs.groundspeed[i] <= 0) {
            // One course/wind report for the segment, bad course or not; its
            // heading and correction stay as they were.
            calc_services().course_err();
            fs.r = 1;
            headway = false;
        } else {
            wind_correction(fs.ptr2nav[i], fs.crosswind[i], &fs.course[i], fs.groundspeed[i],
                            &fs.correction[i]);
            fuel_time(fs.ptr2nav[i], fs.groundspeed[i], fs.cruise_fc, &fs.legtime[i],
                      &fs.legfuel[i], &fs.totalfuel, &fs.totaltime, &fs.totaldistance,
                      &fs.leghours[i], &fs.legminutes[i], &fs.totalhours, &fs.totalminutes);
        }
        fs.totlmoment = wrap32(int64_t{fs.totlmoment} + fs.avspeedmoment);
        ++fs.n;
    }
    return headway;
}

// The route's true length: a total that wrapped in its 16-bit field (a
// loaded trip may hold any distances) would make every later figure wrong.
bool total_distance_sound() {
    int32_t sum = 0;
    for (int i = 0; i < fs.n; ++i) sum += fs.segment[i].distc;
    return fs.totaldistance > 0 && sum == fs.totaldistance;
}

void clear_results() {
    fs.totaltime = 0;
    fs.totalfuel = 0;
    fs.totaldistance = 0;
    fs.totalhours = 0;
    fs.totalminutes = 0;
    for (int i = 0; i < kRouteRows; ++i) {
        fs.legtime[i] = 0;
        fs.legfuel[i] = 0;
        fs.leghours[i] = 0;
        fs.legminutes[i] = 0;
    }
    fs.grdspeedavg = 0;
    fs.totlmoment = 0;
    fs.avspeedmoment = 0;
    fs.climbdefault = 0;
    fs.d = 0;
    fs.climb_distance = 0;
    fs.climb_time = 0;
    fs.climb_alt = 0;
    fs.milpermin_c = 0;
}

void departure_atmosphere() {
    fs.pressure_alt_takeoff = pressure_alt(fs.depart_elev, fs.altimeter);
    density_alt(fs.dtemps, fs.pressure_alt_takeoff, fs.depart_elev, &fs.takeoff_density_alt,
                &fs.takeoff_stand_temp, &fs.temp_difference_takeoff);
    fs.new_depart_elev = elevation(fs.depart_elev);
}

void cruise_atmosphere() {
    // The departure altimeter setting serves for the cruise altitude too.
    fs.pressure_alt_cruise = pressure_alt(fs.crz_alt, fs.altimeter);
    density_alt(fs.ctemps, fs.pressure_alt_cruise, fs.crz_alt, &fs.cruise_density_alt,
                &fs.cruise_stand_temp, &fs.temp_difference_cruise);
}

bool check_route() {
    const nav* s = fs.segment;
    if (s[0].distc == 0 && s[0].magnetic_crs == 0) return stop_with(calc_services().no_data);
    for (int i = 0; i + 1 < kRouteRows; ++i) {
        const bool empty = s[i].distc <= 0 && s[i].magnetic_crs <= 0;
        const bool next_filled = s[i + 1].distc != 0 && s[i + 1].magnetic_crs != 0;
        if (empty && next_filled) return stop_with(calc_services().no_data);
    }
    for (int i = 0; i < kRouteRows; ++i)
        if (s[i].distc <= 0 && s[i].magnetic_crs > 0) return stop_with(calc_services().BadMilage);
    return true;
}

bool climb_descent_fuel() {
    const int last = fs.n - 1;
    // Whole miles per minute of 0 (below 60 kt) or no rate of climb leave the
    // climb and descent undefined; the cruise altitude cannot be planned.
    if (fs.n < 1 || fs.groundspeed[0] / 60 == 0 || fs.groundspeed[last] / 60 == 0 ||
        fs.depart_rc == 0)
        return stop_with(calc_services().AltitudeError);

    fs.milpermin_c = static_cast<float>(fs.groundspeed[0] / 60);
    const int32_t height = int32_t{fs.crz_alt} - fs.depart_elev;
    // The divisions are worked in double and rounded once, so that a distance
    // that comes out whole is not shown a mile short.
    fs.climb_distance =
        static_cast<float>(height / (static_cast<double>(fs.depart_rc) / fs.milpermin_c));
    fs.climb_alt = static_cast<float>(height);
    fs.climb_time = fs.climb_alt / static_cast<float>(fs.depart_rc);
    // The climb counts in the time shown, not in the time left on the legs.
    fs.totalminutes += fs.climb_time;
    if (fs.totalminutes >= 60) {
        fs.totalhours += 1;
        fs.totalminutes -= 60;
    }

    fs.rate = kDescentRate;
    fs.milpermin_d = static_cast<float>(fs.groundspeed[last] / 60);
    const int32_t descent = int32_t{fs.crz_alt} - fs.arriv_elev;
    fs.descent_distance =
        static_cast<float>(descent / (static_cast<double>(fs.rate) / fs.milpermin_d));

    fs.totalfuel = static_cast<float>(fs.totalfuel + (fs.climb_distance / fs.milpermin_c) *
                                                         (fs.cruise_fc / kMinutesPerHour));

    if (fs.climb_distance + fs.descent_distance > fs.totaldistance)
        return stop_with(calc_services().AltitudeError);
    if (fs.climb_distance < 0 || fs.descent_distance < 0)
        return stop_with(calc_services().ElevationError);
    return true;
}

void remaining() {
    fs.rem_time = fs.totaltime;
    fs.rdistc = fs.totaldistance;
    for (int i = 0; i < fs.n; ++i) {
        fs.rem_time -= fs.legtime[i];
        fs.rdistc = wrap16(int32_t{fs.rdistc} - fs.segment[i].distc);
        fs.rem_distc[i] = fs.rdistc;
        fs.rem_hours[i] = fs.rem_time / static_cast<float>(kMinutesPerHour);
        if (fs.rem_hours[i] < 1) fs.rem_hours[i] = 0;
        fs.rem_minutes[i] = static_cast<float>(trunc32(fs.rem_time) % 60);
    }
}

}  // namespace

int Calc() {
    fs.r = 0;
    fill_performance();
    decode_inputs();
    fs.calcounter = 1;
    clear_results();
    departure_atmosphere();
    use_files(fs.aircrft, fs.n_file, fs.a_file, fs.b_file, fs.default_file, fs.m_pressr);

    departure_file_and_record();
    int floppy = 0;
    calc_services().ReadAorB(&floppy);
    if (floppy == 0) return 0;  // the check has shown its own notice
    if (!departure_records()) return 0;

    cruise_atmosphere();
    if (!cruise_lookup()) return 0;

    for (int i = 0; i < kRouteRows; ++i) fs.ptr2nav[i] = &fs.segment[i];
    if (!check_route()) return 0;
    const bool headway = segment_loop();
    if (fs.n == 0) {
        stop_with(calc_services().no_data);
        return 0;
    }
    if (!headway) return 0;  // reported per segment in the loop

    if (!total_distance_sound()) {
        stop_with(calc_services().BadMilage);
        return 0;
    }
    fs.grdspeedavg = fs.totlmoment / fs.totaldistance;

    if (!climb_descent_fuel()) return 0;
    remaining();
    if (fs.r != 0) return 0;
    calc_services().draw_flight_log();
    return 0;
}
