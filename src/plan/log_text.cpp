#include "plan/log_text.h"

#include <algorithm>
#include <cstdio>

#include "core/log_view.h"
#include "plan/figures.h"

namespace plan {

namespace {

std::string line(const char* format, auto... values) {
    char buf[256];
    std::snprintf(buf, sizeof buf, format, values...);
    return buf;
}

}  // namespace

std::string reserve_warning(const FlightPlan& p) {
    if (!p.fuel.short_leg) return {};
    const int i = *p.fuel.short_leg;
    return line("RESERVE NOT COVERED: after leg %d (%s) %s left, the reserve is %s", i + 1,
                safe_text(segment_text(p.log.segment[i])).c_str(),
                fuel_text(p.fuel.remaining[static_cast<std::size_t>(i)]).c_str(),
                fuel_text(p.fuel.reserve).c_str());
}

std::vector<std::string> log_page(const FlightState& log) {
    std::vector<std::string> rows(kPageRows, std::string(kPageCols, ' '));
    log_view(log_facts(log), [&](const LogText& t) {
        if (t.row < 0 || t.row >= kPageRows) return;
        std::string& row = rows[static_cast<std::size_t>(t.row)];
        const int end = std::min(t.col + static_cast<int>(t.text.size()), kPageCols);
        for (int c = std::max(t.col, 0); c < end; ++c)
            row[static_cast<std::size_t>(c)] = t.text[static_cast<std::size_t>(c - t.col)];
    });
    return rows;
}

std::vector<std::string> plan_lines(const FlightPlan& p) {
    std::vector<std::string> out;
    const FlightState& s = p.log;
    for (const std::string& note : p.in.notes) out.push_back(note);
    out.push_back(std::string("wind triangle: ") +
                  triangle_text(p.in.flight.triangle == WindTriangle::exact));
    out.emplace_back();

    const FuelPlan& f = p.fuel;
    out.push_back("FUEL PLAN (US gal)");
    out.push_back(line("  usable fuel at engine start  %7s", fuel_text(f.in.start).c_str()));
    out.push_back(line("  taxi                         %7s", fuel_text(f.in.taxi).c_str()));
    out.push_back(line("  climb                        %7s", fuel_text(f.climb).c_str()));
    out.push_back(line("  trip, climb included         %7s", fuel_text(f.trip).c_str()));
    const std::string reserve =
        line("reserve, %g min at %s/h", f.in.reserve_min, fuel_text(s.cruise_fc).c_str());
    out.push_back(line("  %-28s %7s", reserve.c_str(), fuel_text(f.reserve).c_str()));
    out.push_back(line("  extra at the destination     %7s", fuel_text(f.extra).c_str()));
    out.push_back(
        line("  endurance at cruise          %7s", duration_text(f.endurance_min).c_str()));
    out.emplace_back();

    const bool times = !p.arrivals.empty();
    out.push_back(times ? "LEG SEGMENT                           FUEL  REMAINING  ARRIVAL"
                        : "LEG SEGMENT                           FUEL  REMAINING");
    if (times)
        out.push_back(line("    departure %s, climb %s", clock_text(*p.in.departure).c_str(),
                           duration_text(s.climb_time).c_str()));
    const int n = leg_count(s);
    for (int i = 0; i < n; ++i) {
        const auto k = static_cast<std::size_t>(i);
        std::string row =
            line("%3d %-30s %7s %10s", i + 1, safe_text(segment_text(s.segment[i])).c_str(),
                 fuel_text(s.legfuel[i]).c_str(), fuel_text(f.remaining[k]).c_str());
        if (times) row += "  " + clock_text(p.arrivals[k]);
        out.push_back(row);
    }
    if (f.short_leg) out.push_back(reserve_warning(p));
    return out;
}

std::string log_text(const FlightPlan& p) {
    std::string out;
    for (const std::string& row : log_page(p.log)) out += safe_text(row) + "\n";
    for (const std::string& l : plan_lines(p)) out += l + "\n";
    return out;
}

}  // namespace plan
