#include "importer/table.h"

#include <cmath>
#include <cstdlib>

#include "core/lists.h"
#include "route/legs.h"

namespace importer {

std::string variation_text(double v) {
    char buf[32];
    const double a = std::fabs(v);
    // Whatever rounds to 0.0 has no side.
    if (a < 0.05)
        std::snprintf(buf, sizeof buf, "0.0");
    else
        std::snprintf(buf, sizeof buf, "%.1f%c", a, v < 0 ? 'W' : 'E');
    return buf;
}

namespace {

// Names from a file reach the terminal: no control bytes.
std::string printable(std::string s) {
    for (char& c : s)
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7E) c = '?';
    return s;
}

}  // namespace

std::vector<std::string> winds_aloft_notes(const std::string& file, const route::WindAloft& w) {
    std::vector<std::string> lines;
    char buf[160];
    std::string wind = "calm";
    if (w.speed > 0) {
        // "+": a 199-kt-or-more group took part, the wind may be stronger.
        std::snprintf(buf, sizeof buf, "%03d@%d%s true", w.direction, w.speed,
                      w.or_more ? "+" : "");
        wind = buf;
    }
    std::string temperature = "no temperature";
    if (w.has_temperature) {
        std::snprintf(buf, sizeof buf, "%+d C", w.temperature);
        temperature = buf;
    }
    lines.push_back("winds aloft from " + printable(file) + ", " + w.station + " at " +
                    std::to_string(w.altitude) + " ft: " + wind + ", " + temperature +
                    ", on every leg");
    lines.push_back("  " + (w.validity.empty() ? std::string("the bulletin has no VALID line")
                                               : printable(w.validity)));
    if (w.has_temperature) {
        const int choice = route::nearest_cruise_temperature(w.temperature);
        const int f = route::round_half_away(route::fahrenheit(w.temperature));
        const char* choice_text = tmps[choice - 1].str;
        const char* where = " on the Performance Data form";
        if (choice == 1 && f < std::atoi(choice_text)) where = ", the form's coldest";
        if (choice == list_length(tmps) && f > std::atoi(choice_text))
            where = ", the form's warmest";
        std::snprintf(buf, sizeof buf, "  %+d C = %d F: choose cruise temperature %s%s",
                      w.temperature, f, choice_text, where);
    } else {
        std::snprintf(buf, sizeof buf,
                      "  no temperature forecast at %d ft: choose the cruise temperature yourself",
                      static_cast<int>(w.altitude));
    }
    lines.emplace_back(buf);
    return lines;
}

void print_table(std::FILE* out, const Table& t) {
    const route::Route& r = *t.route;
    std::fprintf(out, "%s: %s route of %zu waypoints, variation from %s\n",
                 printable(t.file).c_str(), r.format, r.points.size(), t.variation_from.c_str());
    for (const std::string& note : t.notes) std::fprintf(out, "%s\n", note.c_str());
    const bool wind = !t.legs->empty() && t.legs->front().wind.has_value();
    std::fprintf(out, "%-3s %-30s %6s %6s %4s %10s %5s%s\n", "LEG", "SEGMENT", "TRUE", "VAR", "MAG",
                 "DIST NM", "NM", wind ? "  WIND(M)" : "");
    std::size_t n = 0;
    for (const route::Leg& leg : *t.legs) {
        std::fprintf(out, "%3zu %-30s %6.1f %6s %4d %10.2f %5d", ++n, leg.name.c_str(),
                     leg.geometry.true_course, variation_text(leg.variation).c_str(),
                     leg.magnetic_crs, leg.geometry.distance_nm, leg.distc);
        if (leg.wind) std::fprintf(out, "  %03d@%d", leg.nav_wind.direction, leg.nav_wind.speed);
        std::fputc('\n', out);
    }
    for (const route::LeftOut& l : t.thinned->left_out) {
        const route::Waypoint& w = r.points[l.index];
        const route::Waypoint& near = r.points[l.near];
        std::fprintf(out, "left out: %s (line %d), less than 0.5 NM from %s\n",
                     printable(route::waypoint_label(w, l.index)).c_str(), w.line,
                     printable(route::waypoint_label(near, l.near)).c_str());
    }
    if (t.dry_run) {
        std::fprintf(out, "dry run: nothing written\n");
        return;
    }
    for (const TripPlan& trip : t.trips)
        std::fprintf(out, "trip %s written: legs %zu to %zu\n", trip.name.c_str(),
                     trip.first_leg + 1, trip.first_leg + trip.legs);
}

}  // namespace importer
