#include "plan/csv_writer.h"

#include <initializer_list>

#include "plan/figures.h"

namespace plan {

namespace {

void row(std::string& out, std::initializer_list<std::string> fields) {
    bool first = true;
    for (const std::string& f : fields) {
        if (!first) out += ',';
        out += csv_field(f);
        first = false;
    }
    out += "\r\n";
}

}  // namespace

std::string csv_field(std::string_view text) {
    if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
    std::string out = "\"";
    for (char c : text) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

std::string csv_text(const FlightPlan& p) {
    const FlightState& s = p.log;
    const bool times = !p.arrivals.empty();
    std::string out;
    row(out,
        {"leg", "segment", "course_mag", "wind_mag", "correction_deg", "heading_mag", "distance_nm",
         "groundspeed_kt", "time", "arrival_utc", "fuel_gal", "fuel_remaining_gal"});
    const int n = leg_count(s);
    for (int i = 0; i < n; ++i) {
        const auto k = static_cast<std::size_t>(i);
        const nav& g = s.segment[i];
        row(out, {std::to_string(i + 1), segment_text(g), std::to_string(g.magnetic_crs),
                  wind_text(g), std::to_string(s.correction[i]), std::to_string(s.course[i]),
                  std::to_string(g.distc), std::to_string(s.groundspeed[i]),
                  duration_text(s.legtime[i]), times ? clock_text(p.arrivals[k]) : "",
                  fuel_text(s.legfuel[i]), fuel_text(p.fuel.remaining[k])});
    }
    const std::string last_fuel = n > 0 ? fuel_text(p.fuel.remaining.back()) : "";
    row(out,
        {"total", "", "", "", "", "", std::to_string(s.totaldistance),
         std::to_string(s.grdspeedavg), duration_text(shown_total_minutes(s)),
         times && n > 0 ? clock_text(p.arrivals.back()) : "", fuel_text(s.totalfuel), last_fuel});
    return out;
}

}  // namespace plan
