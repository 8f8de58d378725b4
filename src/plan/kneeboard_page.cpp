#include "plan/kneeboard_page.h"

#include <cstdio>
#include <cstring>

#include "core/log_view.h"
#include "format/mask.h"
#include "plan/figures.h"
#include "plan/log_text.h"

namespace plan {

namespace {

// A figure through the log page's own mask, without the mask's blanks.
std::string shown(double value, const char* mask) {
    std::string text = vcFormatMask(value, mask);
    text.erase(0, text.find_first_not_of(' '));
    return text;
}

// A time as the log's page shows it: hours (blank below one) and two digits
// of minutes, which the page leaves blank below one and the kneeboard shows
// as 00.
std::string hours_minutes(float hours, float minutes) {
    std::string mm = minutes >= 1 ? vcFormatMask(minutes, "##") : "00";
    if (mm[0] == ' ') mm[0] = '0';
    return (hours >= 1 ? shown(hours, "##") : "") + ":" + mm;
}

}  // namespace

Kneeboard kneeboard_page(const FlightPlan& p, const std::string& date) {
    const FlightState& s = p.log;
    const FuelPlan& f = p.fuel;
    const LogFacts facts = log_facts(s);
    Kneeboard k;
    k.trip = p.in.source;
    k.date = date;
    k.aircraft = std::string(facts.aircrft, strnlen(facts.aircrft, sizeof facts.aircrft));
    k.altitude = shown(s.crz_alt, "#####");
    // The power as the printed form gives it: the default record's where it was used.
    k.rpm = shown(s.d ? s.defaults.rpm : s.rpm_value, "####");
    k.manifold = shown(s.d ? s.defaults.mp : s.m_pressr, "###");
    k.bhp = shown(facts.bhp, "###");
    k.tas = shown(s.cruise_tas, "#####");
    k.fuel_flow = fuel_text(s.cruise_fc);
    k.temp_departure = std::to_string(s.dtemps);
    k.temp_cruise = std::to_string(s.ctemps);
    char altimeter[16];
    std::snprintf(altimeter, sizeof altimeter, "%.2f", static_cast<double>(s.altimeter));
    k.altimeter = altimeter;
    if (p.in.departure) k.departure = clock_text(*p.in.departure);

    const int n = leg_count(s);
    for (int i = 0; i < n; ++i) {
        const auto at = static_cast<std::size_t>(i);
        const nav& g = s.segment[i];
        KneeboardLeg leg;
        leg.checkpoint = segment_text(g);
        leg.course = shown(g.magnetic_crs, "###");
        leg.wind = wind_text(g);
        leg.correction = shown(s.correction[i], "###");
        leg.heading = shown(s.course[i], "###");
        leg.distance = shown(g.distc, "###");
        leg.groundspeed = shown(s.groundspeed[i], "###");
        leg.time = hours_minutes(s.leghours[i], s.legminutes[i]);
        if (at < p.arrivals.size()) leg.arrival = clock_text(p.arrivals[at]);
        leg.fuel_used = fuel_text(s.legfuel[i]);
        if (at < f.remaining.size()) leg.fuel_left = fuel_text(f.remaining[at]);
        k.legs.push_back(leg);
    }
    KneeboardLeg& t = k.totals;
    t.checkpoint = "Totals";
    t.distance = shown(s.totaldistance, "###");
    t.groundspeed = shown(s.grdspeedavg, "###");
    t.time = hours_minutes(s.totalhours, s.totalminutes);
    if (!p.arrivals.empty()) t.arrival = clock_text(p.arrivals.back());
    t.fuel_used = fuel_text(f.trip);
    if (!f.remaining.empty()) t.fuel_left = fuel_text(f.remaining.back());

    k.climb_distance = shown(s.climb_distance, "###");
    k.climb_time = duration_text(s.climb_time);
    k.descent_distance = shown(s.descent_distance, "###");
    // At the log's descent rate, over the height it descends.
    if (s.rate > 0) k.descent_time = duration_text((s.crz_alt - s.arriv_elev) / s.rate);

    k.usable = fuel_text(f.in.start);
    k.taxi = fuel_text(f.in.taxi);
    k.trip_fuel = fuel_text(f.trip);
    k.reserve = fuel_text(f.reserve);
    k.extra = fuel_text(f.extra);
    k.endurance = duration_text(f.endurance_min);
    k.warning = reserve_warning(p);
    return k;
}

}  // namespace plan
