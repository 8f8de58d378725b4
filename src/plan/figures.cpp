#include "plan/figures.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/trunc.h"
#include "format/mask.h"
#include "format/terminal_text.h"
#include "plan/flight_plan.h"

namespace plan {

int leg_count(const FlightState& log) {
    return log.n < 0 ? 0 : log.n > kRouteRows ? kRouteRows : log.n;
}

std::string fuel_text(double gallons) {
    std::string text = vcFormatMask(gallons, "######.#");
    text.erase(0, text.find_first_not_of(' '));
    if (text == "-0.0" || text == "-.0") return "0.0";
    if (text.rfind(".", 0) == 0) text.insert(0, "0");
    if (text.rfind("-.", 0) == 0) text.insert(1, "0");
    return text;
}

std::string duration_text(double minutes) {
    const int32_t whole = corvalo::trunc32(minutes);
    const int32_t sign_free = whole < 0 ? -whole : whole;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%s%d:%02d", whole < 0 ? "-" : "", sign_free / 60,
                  sign_free % 60);
    return buf;
}

int shown_minutes(float hours, float minutes) {
    return corvalo::trunc32(hours) * 60 + corvalo::trunc32(minutes);
}

int shown_total_minutes(const FlightState& log) {
    return shown_minutes(log.totalhours, log.totalminutes);
}

std::string clock_text(int minutes) {
    const int day = minutes / 1440;
    const int in_day = minutes % 1440;
    char buf[32];
    if (day > 0)
        std::snprintf(buf, sizeof buf, "%02d:%02dZ+%d", in_day / 60, in_day % 60, day);
    else
        std::snprintf(buf, sizeof buf, "%02d:%02dZ", in_day / 60, in_day % 60);
    return buf;
}

std::string safe_text(std::string_view text) {
    return format::terminal_safe(text);
}

std::string segment_text(const nav& segment) {
    std::size_t n = strnlen(segment.name, sizeof segment.name);
    while (n > 0 && segment.name[n - 1] == ' ') --n;
    return std::string(segment.name, n);
}

std::string wind_text(const nav& segment) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%03d@%d", segment.wind_dir, segment.wind_spd);
    return buf;
}

const char* triangle_text(bool exact) {
    return exact ? "exact (arcsine correction, ground speed with the crosswind's share)"
                 : "the planner's own";
}

}  // namespace plan
