#include "route/import_values.h"

#include <cmath>
#include <ctime>
#include <string_view>

#include "route/grib_file.h"
#include "route/magnetic.h"
#include "route/number.h"

namespace route {

bool parse_int(std::string_view s, int digits_max, int* out) {
    if (s.empty() || static_cast<int>(s.size()) > digits_max) return false;
    int v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    *out = v;
    return true;
}

bool parse_variation(const std::string& text, double* out) {
    std::string_view s = text;
    double sign = 1;
    if (!s.empty() && (s.back() == 'E' || s.back() == 'e' || s.back() == 'W' || s.back() == 'w')) {
        sign = (s.back() == 'W' || s.back() == 'w') ? -1 : 1;
        s.remove_suffix(1);
        if (!s.empty() && (s.front() == '-' || s.front() == '+')) return false;
    }
    double v = 0;
    // A blank would be trimmed off the number: "4 W" is no chart's variation.
    if (s.find_first_of(" \t") != std::string_view::npos || !parse_number(s, &v) ||
        std::fabs(v) > 180.0)
        return false;
    *out = sign * v;
    return true;
}

bool parse_wind(const std::string& text, TrueWind* out) {
    const std::size_t at = text.find('@');
    if (at == std::string::npos) return false;
    int dir = 0, speed = 0;
    if (!parse_int(std::string_view(text).substr(0, at), 3, &dir) || dir > 360) return false;
    if (!parse_int(std::string_view(text).substr(at + 1), 3, &speed)) return false;
    *out = TrueWind{static_cast<double>(dir), static_cast<double>(speed)};
    return true;
}

bool parse_date(const std::string& text, double* year) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
    int y = 0, m = 0, d = 0;
    const std::string_view s = text;
    if (!parse_int(s.substr(0, 4), 4, &y) || !parse_int(s.substr(5, 2), 2, &m) ||
        !parse_int(s.substr(8, 2), 2, &d))
        return false;
    return decimal_year(y, m, d, year);
}

bool parse_time(const std::string& s, int64_t* minutes) {
    int y = 0, m = 0, d = 0, hh = 0, mm = 0;
    double year = 0;
    if (s.size() != 17 || s[10] != 'T' || s[13] != ':' || s[16] != 'Z' ||
        !parse_date(s.substr(0, 10), &year) || !parse_int(s.substr(11, 2), 2, &hh) ||
        !parse_int(s.substr(14, 2), 2, &mm) || hh > 23 || mm > 59)
        return false;
    parse_int(s.substr(0, 4), 4, &y);
    parse_int(s.substr(5, 2), 2, &m);
    parse_int(s.substr(8, 2), 2, &d);
    *minutes = utc_minutes(y, m, d, hh, mm);
    return true;
}

std::string today_utc() {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    char buf[16];
    std::strftime(buf, sizeof buf, "%Y-%m-%d", &tm);
    return buf;
}

std::string grib_options_fault(const WindOptionsGiven& g) {
    if (!g.winds_grib) return g.time ? "--time belongs to --winds-grib" : "";
    if (g.wind || g.winds_aloft)
        return std::string(g.wind ? "--wind" : "--winds-aloft") +
               " and --winds-grib both give the wind: use one";
    if (!g.altitude) return "--winds-grib needs --altitude";
    if (g.station) return "--station belongs to --winds-aloft";
    return "";
}

}  // namespace route
