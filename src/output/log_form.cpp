#include "output/log_form.h"

#include <charconv>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string_view>

#include "core/trunc.h"
#include "corvalo_version.h"

namespace {

// One value for a format: an integer, a real or a text.
struct Arg {
    enum Kind { integer, real, text } kind;
    long long i = 0;
    double f = 0;
    std::string_view s;

    Arg(int v) : kind(integer), i(v) {}
    Arg(long v) : kind(integer), i(v) {}
    Arg(double v) : kind(real), f(v) {}
    Arg(const std::string& v) : kind(text), s(v) {}
};

std::string to_text(long long v, int precision) {
    // A precision of zero prints nothing at all for the value 0.
    if (precision == 0 && v == 0) return "";
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, end);
}

std::string to_text(double v, int precision) {
    char buf[400];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, precision);
    if (ec != std::errc()) return "*";
    return std::string(buf, end);
}

// printf's "%d", "%W.d", "%s", "%W.Pf" and "%%", with the C locale's decimal
// point whatever the program's locale is, and reals rounded exactly.
std::string format(std::string_view f, std::initializer_list<Arg> args) {
    std::string out;
    const Arg* next = args.begin();
    for (std::size_t k = 0; k < f.size(); ++k) {
        if (f[k] != '%') {
            out += f[k];
            continue;
        }
        ++k;
        if (f[k] == '%') {
            out += '%';
            continue;
        }
        int width = 0, precision = -1;
        while (f[k] >= '0' && f[k] <= '9') width = width * 10 + (f[k++] - '0');
        if (f[k] == '.') {
            precision = 0;
            while (f[++k] >= '0' && f[k] <= '9') precision = precision * 10 + (f[k] - '0');
        }
        const Arg& a = *next++;
        std::string field;
        switch (f[k]) {
            case 'd':
                field = to_text(a.i, precision);
                break;
            case 'f':
                field = to_text(a.f, precision < 0 ? 6 : precision);
                break;
            default:
                field = std::string(a.s);
                break;
        }
        if (static_cast<int>(field.size()) < width)
            out.append(static_cast<std::size_t>(width) - field.size(), ' ');
        out += field;
    }
    return out;
}

// A text of the flight state as it may go to a printer: up to `max` bytes,
// anything but printable ASCII shown as '?', so no stray byte drives the printer.
std::string printable(const char* text, std::size_t max) {
    std::string s(text, strnlen(text, max));
    for (char& c : s)
        if (c < 0x20 || c > 0x7E) c = '?';
    return s;
}

int whole(float v) {
    return corvalo::trunc16(v);
}

// ":05" or ":45": minutes always in two digits.
std::string minutes(int m) {
    return m < 10 ? format(":0%d", {m}) : format(":%2.d", {m});
}

std::string rule() {
    return std::string(78, '-') + "\n";
}

// The lines written with "\n" reach the page as CR LF.
std::string crlf(const std::string& text) {
    std::string out;
    out.reserve(text.size() + 80);
    for (char c : text) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

std::string route_row(const FlightState& s, int i) {
    const nav& seg = s.segment[i];
    std::string row = format(
        "%s %3d %3d %3d %3d %3d %2d %3d %3d",
        {printable(seg.name, sizeof seg.name - 1), seg.distc, s.rem_distc[i], seg.magnetic_crs,
         seg.wind_dir, seg.wind_spd, s.correction[i], s.course[i], s.groundspeed[i]});
    row += format(" %2.d", {whole(s.leghours[i])}) + minutes(whole(s.legminutes[i]));
    row += format(" %2.d", {whole(s.rem_hours[i])}) + minutes(whole(s.rem_minutes[i]));
    row += format(" %3.1f\n", {static_cast<double>(s.legfuel[i])});
    return row;
}

}  // namespace

std::string date_stamp(std::time_t now) {
    static constexpr const char* days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static constexpr const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                             "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::tm tm{};
    if (!localtime_r(&now, &tm)) return std::string(24, '?');
    char buf[64];
    std::snprintf(buf, sizeof buf, "%s %s %02d %02d:%02d:%02d %04d", days[tm.tm_wday % 7],
                  months[tm.tm_mon % 12], tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec,
                  tm.tm_year + 1900);
    return buf;
}

std::string log_form_text(const FlightState& s, std::time_t now) {
    std::string f;
    // The program's own version; Time Off keeps its column whatever its length.
    std::string heading = "Corvalo v" CORVALO_VERSION " ";
    if (heading.size() < 19) heading.resize(19, ' ');
    f += "\n\n" + heading + "Time Off ___:___         " + date_stamp(now) + "\n\n\n";
    f += " Segment                        NM  RD  MC  WD  WS WC  MH  GS  ETE   ETR  EFC\n";
    f += rule();
    for (int i = 0; i < kSegments && s.segment[i].distc > 0; ++i) f += route_row(s, i);
    f += rule();

    f += format("Totals    ->>%21d", {s.totaldistance});
    f += format("%30.d", {whole(s.totalhours)});
    f += minutes(whole(s.totalminutes));
    f += format("%10.1f\n", {static_cast<double>(s.totalfuel)});
    f += rule();

    if (s.climbdefault != 0) f += "Default Climb Data Used!\n";
    if (s.d != 0) f += "Default Cruise Data Used!\n";
    f += format("Aircraft \"%s\"                                 Frequencies\n",
                {printable(s.aircrft, sizeof s.aircrft)});
    const bool defaults = s.d != 0;
    f += format("Cruise TAS %3d  Power: %2d%% /%4d/%3d          Departure              Arrival\n",
                {s.cruise_tas, defaults ? s.defaults.bhp : s.perform.bhp,
                 defaults ? s.defaults.rpm : s.rpm_value, defaults ? s.defaults.mp : s.m_pressr});
    f += format("Altitude   %5d Average GrdSpeed  %6d   Atis _____             Atis _____\n\n",
                {s.crz_alt, static_cast<long>(s.grdspeedavg)});
    f += format("Standard Temperature (c):Takeoff   %6d   CD   _____             App  _____\n\n",
                {s.takeoff_stand_temp});
    f += format("Degrees +/- Standard: Takeoff      %6d   Grd  _____             Twr  _____\n\n",
                {s.temp_difference_takeoff});
    f += format("Density Altitude: Takeoff          %6d   Twr  _____             Grd  _____\n\n",
                {s.takeoff_density_alt});
    f += format("Standard Temperature (c):Cruise    %6d   Dep  _____             Fss  _____\n\n",
                {s.cruise_stand_temp});
    f += format("Degrees +/- Standard: Cruise       %6d   Fss  _____\n\n",
                {s.temp_difference_cruise});
    f += "                                         Flight Service       1-800-992-7433\n";
    f += format("Density Altitude: Cruise           %6d   ----------------------------------\n\n",
                {s.cruise_density_alt});
    f += format("Departure Climb Air Speed     (Vy) %6d   Atis Report:          Atis Report:\n\n",
                {s.depart_cs});
    f += format("At Departure Rate Of Climb         %6d   Information _______   _______\n\n",
                {s.depart_rc});
    f += format("(Vy) Speed at %6d feet          %6d   Clouds ____________  ____________\n\n",
                {s.crz_alt, s.cruise_cs});
    f += format("At Cruise Rate Of Climb            %6d   Visibility ________   ________\n\n",
                {s.cruise_rc});
    f += format("Cruise Fuel Consumption            %6.1f   TmpDp  _____ /_____  _____ /_____\n\n",
                {s.cruise_fc});
    f += format("Distance Required For Climb        %6.f   WdWs _______ /_____  _____ /_____\n\n",
                {static_cast<double>(s.climb_distance)});
    f += format("Distance Required For Descent      %6.f   Altimeter ________    _______\n\n",
                {static_cast<double>(s.descent_distance)});
    f += "                Instrument Approach In Use ______________      ______________\n\n";
    f += "                       Landing Runway(s)   ______________      ______________\n\n";
    f += "                       Departing Runway(s) ______________      ______________\n\n";
    f += "Notams: Dep.Airp. ___________________________________________________________\n\n";
    f += "        Arr.Airp. ___________________________________________________________\n\n";
    f += "Departure Instructions: _____________________________________________________\n\n";
    f += "Arrival Instructions:   _____________________________________________________\n\n";
    f += "Remember to add the START, TAXI, and TAKEOFF fuel to the total fuel!";
    f += "\f";
    return crlf(f);
}

void WriteLogForm(std::FILE* media, const FlightState& log) {
    const std::string text = log_form_text(log, std::time(nullptr));
    std::fwrite(text.data(), 1, text.size(), media);
}
