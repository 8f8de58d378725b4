#include "route/winds_aloft.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numbers>

#include "core/lists.h"
#include "route/legs.h"
#include "route/reader_util.h"

namespace route {

using detail::shown;
using detail::trim;

namespace {

// Above this altitude the bulletin gives temperatures without their sign:
// they are all below zero ("TEMPS NEG ABV 24000").
constexpr int32_t kSignlessAbove = 24000;
constexpr int kColdest = -70;
constexpr int kWarmest = 50;

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}
bool is_alnum(char c) {
    return is_digit(c) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
char upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

int column_of(std::size_t index) {
    return static_cast<int>(index + 1);
}

// Half away from zero, as the legs round; every value rounded here is a
// speed, a direction or a temperature of the bulletin's small range.
int16_t round16(double v) {
    return static_cast<int16_t>(round_half_away(v));
}

GroupOutcome refuse(int offset, std::string message) {
    GroupOutcome out;
    out.error.column = offset + 1;
    out.error.message = std::move(message);
    return out;
}

// One altitude of an FT line: its feet, and the last column of its number,
// under which each station's group ends.
struct Column {
    int32_t altitude;
    std::size_t end;
};

struct FtLine {
    bool ok = false;
    std::vector<Column> columns;
    Refusal error;
};

FtLine read_ft_line(std::string_view line, int line_no) {
    FtLine out;
    std::size_t i = 2;
    while (i < line.size()) {
        if (line[i] == ' ') {
            ++i;
            continue;
        }
        const std::size_t start = i;
        int32_t feet = 0;
        while (i < line.size() && line[i] != ' ') {
            if (!is_digit(line[i]) || i - start >= 6) {
                out.error = {"the FT line holds \"" + shown(line.substr(start, i + 1 - start)) +
                                 "\" where an altitude in feet belongs",
                             {},
                             line_no,
                             column_of(start)};
                return out;
            }
            feet = feet * 10 + (line[i] - '0');
            ++i;
        }
        if (feet <= 0 || (!out.columns.empty() && feet <= out.columns.back().altitude)) {
            out.error = {"the FT line's altitudes must rise from left to right",
                         {},
                         line_no,
                         column_of(start)};
            return out;
        }
        out.columns.push_back({feet, i - 1});
    }
    if (out.columns.empty()) {
        out.error = {"the FT line names no altitudes", {}, line_no, 1};
        return out;
    }
    out.ok = true;
    return out;
}

bool is_ft_line(std::string_view line) {
    return line.size() >= 2 && line[0] == 'F' && line[1] == 'T' &&
           (line.size() == 2 || line[2] == ' ');
}

bool is_station_line(std::string_view line) {
    return line.size() >= 3 && is_alnum(line[0]) && is_alnum(line[1]) && is_alnum(line[2]) &&
           (line.size() == 3 || line[3] == ' ');
}

bool same_station(std::string_view line, std::string_view station) {
    if (station.size() != 3) return false;
    for (std::size_t i = 0; i < 3; ++i)
        if (upper(line[i]) != upper(station[i])) return false;
    return true;
}

// "A, B and C".
std::string list_text(const std::vector<std::string>& items) {
    std::string out;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0) out += i + 1 == items.size() ? " and " : ", ";
        out += items[i];
    }
    return out;
}

std::string altitude_list(const std::vector<int32_t>& feet) {
    std::vector<std::string> items;
    for (const int32_t f : feet) items.push_back(std::to_string(f));
    return list_text(items) + " ft";
}

struct Forecast {
    int32_t altitude;
    WindGroup group;
};

// The wind between two forecasts, on its north and east components so that
// 350 and 010 meet at north rather than south.
void interpolate(const Forecast& lo, const Forecast& hi, int32_t altitude, WindAloft& out) {
    const double f = static_cast<double>(altitude - lo.altitude) /
                     static_cast<double>(hi.altitude - lo.altitude);
    const double rad = std::numbers::pi / 180.0;
    const auto north = [&](const WindGroup& g) { return g.speed * std::cos(g.direction * rad); };
    const auto east = [&](const WindGroup& g) { return g.speed * std::sin(g.direction * rad); };
    const double n = north(lo.group) + f * (north(hi.group) - north(lo.group));
    const double e = east(lo.group) + f * (east(hi.group) - east(lo.group));
    out.speed = round16(std::hypot(n, e));
    out.or_more = lo.group.or_more || hi.group.or_more;
    if (out.speed == 0) {
        out.direction = 0;
    } else {
        double deg = std::atan2(e, n) / rad;
        if (deg < 0) deg += 360.0;
        out.direction = round16(deg);
        if (out.direction == 0) out.direction = 360;
    }
    out.has_temperature = lo.group.has_temperature && hi.group.has_temperature;
    if (out.has_temperature)
        out.temperature =
            round16(lo.group.temperature + f * (hi.group.temperature - lo.group.temperature));
}

}  // namespace

bool is_station_name(std::string_view s) {
    return s.size() == 3 && is_alnum(s[0]) && is_alnum(s[1]) && is_alnum(s[2]);
}

GroupOutcome decode_group(std::string_view text, int32_t altitude) {
    GroupOutcome out;
    if (trim(text).empty()) {
        out.ok = true;
        return out;
    }
    const bool signless = altitude > kSignlessAbove;
    const std::size_t with_temperature = signless ? 6 : 7;
    if (text.size() != 4 && text.size() != with_temperature)
        return refuse(0, "\"" + shown(text) + "\" under " + std::to_string(altitude) +
                             " ft is not a group: " +
                             (signless ? "DDff or DDffTT" : "DDff or DDff+TT") + " belongs here");
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (!signless && i == 4) {
            if (text[i] != '+' && text[i] != '-')
                return refuse(4, "\"" + shown(text) + "\" needs + or - before its temperature");
        } else if (!is_digit(text[i])) {
            return refuse(static_cast<int>(i), "\"" + shown(text) + "\" holds \"" +
                                                   shown(text.substr(i, 1)) +
                                                   "\" where a digit belongs");
        }
    }
    const auto two = [&](std::size_t at) { return (text[at] - '0') * 10 + (text[at + 1] - '0'); };
    const int dd = two(0);
    const int ff = two(2);
    WindGroup& g = out.group;
    g.forecast = true;
    if (dd == 99) {
        if (ff != 0)
            return refuse(0,
                          "\"" + shown(text) + "\": direction 99 is only light and variable, 9900");
    } else if (dd <= 36) {
        g.speed = static_cast<int16_t>(ff);
        g.direction = ff == 0 ? 0 : static_cast<int16_t>(dd == 0 ? 360 : dd * 10);
    } else if (dd >= 51 && dd <= 86) {
        // 100 kt or more: 50 added to the direction, 100 taken from the speed;
        // 99 left is the code's ceiling.
        g.direction = static_cast<int16_t>((dd - 50) * 10);
        g.speed = static_cast<int16_t>(ff + 100);
        g.or_more = ff == 99;
    } else {
        return refuse(0,
                      "\"" + shown(text) + "\": direction " + std::to_string(dd) +
                          " is neither tens of degrees (00 to 36) nor 51 to 86 for 100 kt or more");
    }
    if (text.size() > 4) {
        const std::size_t at = signless ? 4 : 5;
        int t = two(at);
        if (signless || text[4] == '-') t = -t;
        if (t < kColdest || t > kWarmest)
            return refuse(static_cast<int>(at), "\"" + shown(text) + "\": a temperature of " +
                                                    std::to_string(t) + " C is outside -70 to +50");
        g.has_temperature = true;
        g.temperature = static_cast<int16_t>(t);
    }
    out.ok = true;
    return out;
}

WindsAloftOutcome wind_aloft(std::string_view bulletin, std::string_view station,
                             int32_t altitude) {
    WindsAloftOutcome out;
    std::vector<Column> columns;
    bool have_ft = false;
    std::string validity;
    int line_no = 0;
    std::string_view line;
    bool found = false;
    int station_line_before_ft = 0;
    // What the table holds, for a station that is not in it.
    int first_ft_line = 0;
    std::vector<std::string> stations;
    for (std::size_t pos = 0; pos <= bulletin.size() && !found;) {
        std::size_t nl = bulletin.find('\n', pos);
        if (nl == std::string_view::npos) nl = bulletin.size();
        line = bulletin.substr(pos, nl - pos);
        pos = nl + 1;
        ++line_no;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (is_ft_line(line)) {
            FtLine ft = read_ft_line(line, line_no);
            if (!ft.ok) {
                out.error = ft.error;
                return out;
            }
            columns = std::move(ft.columns);
            if (!have_ft) first_ft_line = line_no;
            have_ft = true;
        } else if (line.starts_with("VALID")) {
            validity = trim(line);
        } else if (is_station_line(line) && same_station(line, station)) {
            if (have_ft)
                found = true;
            else if (station_line_before_ft == 0)
                station_line_before_ft = line_no;
        } else if (have_ft && is_station_line(line)) {
            // A bulletin in parts names each station once a part.
            std::string other = shown(line.substr(0, 3));
            if (std::find(stations.begin(), stations.end(), other) == stations.end())
                stations.push_back(std::move(other));
        }
    }
    std::string name(station);
    for (char& c : name) c = upper(c);
    if (!have_ft) {
        out.error = {"no FT line gives the altitudes of the bulletin's columns",
                     {},
                     station_line_before_ft,
                     0};
        return out;
    }
    if (!found && station_line_before_ft) {
        out.error = {
            "the station " + name + " comes before any FT line", {}, station_line_before_ft, 0};
        return out;
    }
    if (!found) {
        const std::string table = "its table, from line " + std::to_string(first_ft_line);
        out.error = {"the station " + name + " is not in the bulletin: " + table +
                         (stations.empty() ? ", has no stations" : ", has " + list_text(stations)),
                     {},
                     0,
                     0};
        return out;
    }

    std::vector<Forecast> forecasts;
    std::size_t start = 3;
    for (const Column& c : columns) {
        const std::string_view field =
            start < line.size() ? line.substr(start, c.end + 1 - start) : std::string_view{};
        const std::string_view group = trim(field);
        const std::size_t first = field.find_first_not_of(' ');
        const std::size_t group_at = start + (first == std::string_view::npos ? 0 : first);
        if (group.find(' ') != std::string_view::npos) {
            out.error = {"\"" + shown(group) + "\" under " + std::to_string(c.altitude) +
                             " ft is not one group: a group holds no blanks",
                         {},
                         line_no,
                         column_of(group_at)};
            return out;
        }
        const GroupOutcome g = decode_group(group, c.altitude);
        if (!g.ok) {
            out.error = g.error;
            out.error.line = line_no;
            out.error.column = column_of(group_at) + g.error.column - 1;
            return out;
        }
        if (g.group.forecast) forecasts.push_back({c.altitude, g.group});
        start = c.end + 1;
    }
    const std::size_t beyond = line.find_first_not_of(' ', start);
    if (beyond != std::string_view::npos) {
        out.error = {"\"" + shown(trim(line.substr(beyond))) +
                         "\" lies beyond the last altitude of the FT line",
                     {},
                     line_no,
                     column_of(beyond)};
        return out;
    }

    WindAloft& w = out.wind;
    w.station = std::string(line.substr(0, 3));
    w.validity = validity;
    w.altitude = altitude;
    if (forecasts.empty()) {
        out.error = {"the station " + name + " has no forecast at any altitude", {}, line_no, 0};
        return out;
    }
    if (altitude < forecasts.front().altitude || altitude > forecasts.back().altitude) {
        std::vector<int32_t> feet;
        for (const Forecast& f : forecasts) feet.push_back(f.altitude);
        out.error = {"no forecast at " + std::to_string(altitude) + " ft: " + name + " has " +
                         altitude_list(feet),
                     {},
                     line_no,
                     0};
        return out;
    }
    for (std::size_t i = 0; i < forecasts.size(); ++i) {
        const Forecast& f = forecasts[i];
        if (f.altitude == altitude) {
            w.direction = f.group.direction;
            w.speed = f.group.speed;
            w.or_more = f.group.or_more;
            w.has_temperature = f.group.has_temperature;
            w.temperature = f.group.temperature;
            break;
        }
        if (f.altitude > altitude) {
            interpolate(forecasts[i - 1], f, altitude, w);
            break;
        }
    }
    out.ok = true;
    return out;
}

double fahrenheit(double celsius) {
    return celsius * 9.0 / 5.0 + 32.0;
}

int nearest_cruise_temperature(double celsius) {
    const double f = fahrenheit(celsius);
    int best = 1;
    double best_gap = 0;
    for (int i = 0; tmps[i].str; ++i) {
        const std::string_view text = tmps[i].str;
        int value = 0;
        std::from_chars(text.data(), text.data() + text.size(), value);
        const double gap = std::fabs(value - f);
        // The list runs from cold to warm, so a tie goes to the later entry.
        if (i == 0 || gap <= best_gap) {
            best = i + 1;
            best_gap = gap;
        }
    }
    return best;
}

std::string cruise_temperature_text(int celsius) {
    const int choice = nearest_cruise_temperature(celsius);
    const int f = round_half_away(fahrenheit(celsius));
    const char* choice_text = tmps[choice - 1].str;
    const char* where = " on the Performance Data form";
    if (choice == 1 && f < std::atoi(choice_text)) where = ", the form's coldest";
    if (choice == list_length(tmps) && f > std::atoi(choice_text)) where = ", the form's warmest";
    char buf[160];
    std::snprintf(buf, sizeof buf, "%+d C = %d F: choose cruise temperature %s%s", celsius, f,
                  choice_text, where);
    return buf;
}

}  // namespace route
