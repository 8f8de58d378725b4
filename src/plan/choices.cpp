#include "plan/choices.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <vector>

#include "core/lists.h"

namespace plan {

namespace {

constexpr double kHpaPerInHg = 33.8639;

// Upper case, blanks left out: "cessna  172rg" and "CESSNA 172RG" are one name.
std::string folded(std::string_view s) {
    std::string out;
    for (char c : s) {
        if (c == ' ' || c == '\t') continue;
        out += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    }
    return out;
}

bool ends_with_unit(std::string_view& s, std::string_view unit) {
    if (s.size() <= unit.size()) return false;
    const std::string_view tail = s.substr(s.size() - unit.size());
    for (std::size_t i = 0; i < unit.size(); ++i) {
        const char c = tail[i];
        const char u = unit[i];
        const char upper = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
        const char unit_upper = (u >= 'a' && u <= 'z') ? static_cast<char>(u - 'a' + 'A') : u;
        if (upper != unit_upper) return false;
    }
    s.remove_suffix(unit.size());
    return true;
}

bool parse_number(std::string_view s, double* out) {
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (s.empty() || s.front() == '+') return false;
    const auto [end, ec] =
        std::from_chars(s.data(), s.data() + s.size(), *out, std::chars_format::fixed);
    return ec == std::errc() && end == s.data() + s.size() && std::isfinite(*out);
}

std::string not_a_choice(std::string_view typed, const ListItem* list) {
    // The altimeter settings are too many to name one by one.
    const std::string offers =
        list == altim ? "28.97 to 30.52 in hundredths, but not 29.29" : choices_text(list);
    return "'" + std::string(typed) + "' is not a choice of the form; it offers " + offers;
}

// The entry nearest to `value`, a later one on a tie; 0 when `value` lies
// further than half a step beyond either end of the list.
int16_t nearest(const ListItem* list, double value, double half_step) {
    const int n = list_length(list);
    if (n == 0 || value < listed_value(list[0]) - half_step ||
        value > listed_value(list[n - 1]) + half_step)
        return 0;
    int best = 0;
    for (int i = 1; i < n; ++i)
        if (std::fabs(listed_value(list[i]) - value) <= std::fabs(listed_value(list[best]) - value))
            best = i;
    return static_cast<int16_t>(best + 1);
}

int16_t exactly(const ListItem* list, double value, double tolerance) {
    for (int i = 0; list[i].str; ++i)
        if (std::fabs(listed_value(list[i]) - value) <= tolerance)
            return static_cast<int16_t>(i + 1);
    return 0;
}

std::string fixed(double v, int decimals) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    return buf;
}

}  // namespace

double listed_value(const ListItem& item) {
    double v = 0;
    parse_number(item.str, &v);
    return v;
}

std::string choices_text(const ListItem* list) {
    const char* sep = list == aircraftname ? ", " : " ";
    std::string out;
    for (int i = 0; list[i].str; ++i) {
        if (i > 0) out += sep;
        out += list[i].str;
    }
    return out;
}

bool choose_aircraft(std::string_view typed, Chosen* out, std::string* error) {
    const std::string want = folded(typed);
    std::vector<int> starting;
    for (int i = 0; aircraftname[i].str && !want.empty(); ++i) {
        const std::string name = folded(aircraftname[i].str);
        if (name == want) {
            *out = Chosen{static_cast<int16_t>(i + 1), {}};
            return true;
        }
        if (name.rfind(want, 0) == 0) starting.push_back(i);
    }
    if (starting.size() == 1) {
        *out = Chosen{static_cast<int16_t>(starting[0] + 1), {}};
        return true;
    }
    if (starting.empty()) {
        *error = not_a_choice(typed, aircraftname);
        return false;
    }
    *error = "'" + std::string(typed) + "' could be any of ";
    for (std::size_t k = 0; k < starting.size(); ++k)
        *error += (k ? ", " : "") + std::string(aircraftname[starting[k]].str);
    return false;
}

bool choose_listed(const ListItem* list, std::string_view typed, Chosen* out, std::string* error) {
    for (int i = 0; list[i].str; ++i)
        if (typed == list[i].str) {
            *out = Chosen{static_cast<int16_t>(i + 1), {}};
            return true;
        }
    *error = not_a_choice(typed, list);
    return false;
}

bool choose_temperature(std::string_view typed, const char* what, Chosen* out, std::string* error) {
    std::string_view s = typed;
    const bool celsius = ends_with_unit(s, "C");
    if (!celsius) ends_with_unit(s, "F");
    double v = 0;
    if (!parse_number(s, &v)) {
        *error = "'" + std::string(typed) + "' is not a temperature (40, 40F or 4C)";
        return false;
    }
    if (!celsius) {
        const int16_t pos = exactly(tmps, v, 0);
        if (pos == 0) {
            *error = not_a_choice(typed, tmps) + " (degrees F)";
            return false;
        }
        *out = Chosen{pos, {}};
        return true;
    }
    const double f = v * 9.0 / 5.0 + 32.0;
    const int16_t pos = nearest(tmps, f, 5.0);
    if (pos == 0) {
        *error = "'" + std::string(typed) + "' is " + fixed(f, 1) +
                 " F, beyond the form's choices: " + choices_text(tmps) + " (degrees F)";
        return false;
    }
    *out = Chosen{pos, std::string(what) + " " + std::string(typed) + " = " + fixed(f, 1) +
                           " F: choice " + tmps[pos - 1].str + " F used"};
    return true;
}

bool choose_altimeter(std::string_view typed, Chosen* out, std::string* error) {
    std::string_view s = typed;
    const bool hpa = ends_with_unit(s, "hPa");
    if (!hpa) ends_with_unit(s, "inHg");
    double v = 0;
    if (!parse_number(s, &v)) {
        *error = "'" + std::string(typed) + "' is not an altimeter setting (29.92 or 1013hPa)";
        return false;
    }
    if (!hpa) {
        const int16_t pos = exactly(altim, v, 0.0005);
        if (pos == 0) {
            *error = not_a_choice(typed, altim) + " (inHg)";
            return false;
        }
        *out = Chosen{pos, {}};
        return true;
    }
    const double inhg = v / kHpaPerInHg;
    const int16_t pos = nearest(altim, inhg, 0.005);
    if (pos == 0) {
        *error = "'" + std::string(typed) + "' is " + fixed(inhg, 2) +
                 " inHg, beyond the form's choices: 28.97 to 30.52 (inHg)";
        return false;
    }
    *out = Chosen{pos, "altimeter " + std::string(typed) + " = " + fixed(inhg, 3) +
                           " inHg: choice " + altim[pos - 1].str + " used"};
    return true;
}

}  // namespace plan
