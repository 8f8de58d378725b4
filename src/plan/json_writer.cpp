#include "plan/json_writer.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "core/inputs.h"
#include "core/lists.h"
#include "plan/choices.h"
#include "plan/figures.h"

namespace plan {

namespace {

using nlohmann::ordered_json;

// Fuel and fuel flow to the hundredth, as the figures are worked out; the
// text writers round them to tenths.
double hundredths(double v) {
    return static_cast<double>(std::llround(v * 100.0)) / 100.0;
}

ordered_json inputs(const FlightPlan& p) {
    const FlightInputs& f = p.in.flight;
    const FlightState& s = p.log;
    ordered_json j;
    j["source"] = p.in.source;
    j["aircraft"] = selected_text(aircraftname, f.num1);
    j["rpm"] = s.rpm_value;
    j["manifold_pressure_inhg"] = s.m_pressr;
    j["cruise_altitude_ft"] = s.crz_alt;
    j["temperature_departure_f"] = s.dtemps;
    j["temperature_cruise_f"] = s.ctemps;
    j["elevation_departure_ft"] = f.depart_elev;
    j["elevation_arrival_ft"] = f.arriv_elev;
    j["altimeter_inhg"] = listed_value(ListItem{selected_text(altim, f.num9), nullptr});
    j["wind_triangle"] = p.in.flight.triangle == WindTriangle::exact ? "exact" : "planner";
    j["fuel_usable_gal"] = p.in.fuel.start;
    j["taxi_gal"] = p.in.fuel.taxi;
    j["reserve_min"] = p.in.fuel.reserve_min;
    j["departure_utc"] = p.in.departure ? ordered_json(clock_text(*p.in.departure)) : nullptr;
    j["notes"] = p.in.notes;
    return j;
}

ordered_json legs(const FlightPlan& p) {
    const FlightState& s = p.log;
    ordered_json out = ordered_json::array();
    for (int i = 0; i < leg_count(s); ++i) {
        const auto k = static_cast<std::size_t>(i);
        const nav& g = s.segment[i];
        ordered_json j;
        j["leg"] = i + 1;
        j["segment"] = segment_text(g);
        j["distance_nm"] = g.distc;
        j["remaining_distance_nm"] = s.rem_distc[i];
        j["course_mag_deg"] = g.magnetic_crs;
        j["wind_from_mag_deg"] = g.wind_dir;
        j["wind_speed_kt"] = g.wind_spd;
        j["correction_deg"] = s.correction[i];
        j["heading_mag_deg"] = s.course[i];
        j["groundspeed_kt"] = s.groundspeed[i];
        j["time_min"] = hundredths(s.legtime[i]);
        j["time_shown"] = duration_text(s.legtime[i]);
        j["remaining_time_shown"] = duration_text(shown_minutes(s.rem_hours[i], s.rem_minutes[i]));
        j["fuel_gal"] = hundredths(s.legfuel[i]);
        j["fuel_remaining_gal"] = hundredths(p.fuel.remaining[k]);
        j["arrival_utc"] =
            p.arrivals.empty() ? ordered_json(nullptr) : ordered_json(clock_text(p.arrivals[k]));
        out.push_back(j);
    }
    return out;
}

void log_figures(const FlightPlan& p, ordered_json& j) {
    const FlightState& s = p.log;
    j["totals"] = {{"distance_nm", s.totaldistance},
                   {"time_min", shown_total_minutes(s)},
                   {"time_shown", duration_text(shown_total_minutes(s))},
                   {"fuel_gal", hundredths(s.totalfuel)},
                   {"groundspeed_average_kt", s.grdspeedavg}};
    j["atmosphere"] = {{"pressure_altitude_departure_ft", s.pressure_alt_takeoff},
                       {"standard_temperature_departure_c", s.takeoff_stand_temp},
                       {"deviation_departure_c", s.temp_difference_takeoff},
                       {"density_altitude_departure_ft", s.takeoff_density_alt},
                       {"pressure_altitude_cruise_ft", s.pressure_alt_cruise},
                       {"standard_temperature_cruise_c", s.cruise_stand_temp},
                       {"deviation_cruise_c", s.temp_difference_cruise},
                       {"density_altitude_cruise_ft", s.cruise_density_alt}};
    j["departure"] = {{"climb_speed_kt", s.depart_cs},
                      {"rate_of_climb_fpm", s.depart_rc},
                      {"default_data", s.climbdefault != 0}};
    j["cruise"] = {{"true_airspeed_kt", s.cruise_tas},
                   {"fuel_flow_gal_per_h", hundredths(s.cruise_fc)},
                   {"power_percent", s.d != 0 ? s.defaults.bhp : s.perform.bhp},
                   {"rate_of_climb_fpm", s.cruise_rc},
                   {"climb_speed_kt", s.cruise_cs},
                   {"default_data", s.d != 0}};
    j["climb"] = {{"height_ft", hundredths(s.climb_alt)},
                  {"time_min", hundredths(s.climb_time)},
                  {"distance_nm", hundredths(s.climb_distance)},
                  {"fuel_gal", hundredths(p.fuel.climb)}};
    j["descent"] = {{"rate_fpm", s.rate}, {"distance_nm", hundredths(s.descent_distance)}};
}

ordered_json fuel(const FlightPlan& p) {
    const FuelPlan& f = p.fuel;
    ordered_json j;
    j["usable_gal"] = f.in.start;
    j["taxi_gal"] = f.in.taxi;
    j["climb_gal"] = hundredths(f.climb);
    j["trip_gal"] = hundredths(f.trip);
    j["reserve_min"] = f.in.reserve_min;
    j["reserve_gal"] = hundredths(f.reserve);
    j["extra_gal"] = hundredths(f.extra);
    j["endurance_min"] = hundredths(f.endurance_min);
    j["reserve_covered"] = !f.short_leg;
    j["short_leg"] = f.short_leg ? ordered_json(*f.short_leg + 1) : ordered_json(nullptr);
    return j;
}

}  // namespace

std::string json_text(const FlightPlan& p) {
    ordered_json j;
    j["inputs"] = inputs(p);
    j["legs"] = legs(p);
    log_figures(p, j);
    j["fuel_plan"] = fuel(p);
    // Names from files need not be UTF-8; a bad byte is replaced, not thrown over.
    return j.dump(2, ' ', false, ordered_json::error_handler_t::replace) + "\n";
}

}  // namespace plan
