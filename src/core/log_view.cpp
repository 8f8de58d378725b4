#include "core/log_view.h"

#include <algorithm>

#include "format/mask.h"

namespace {

using enum LogStyle;

constexpr int16_t kExtremeDeviation = 30;  // °C from standard, either way
constexpr int16_t kDensityLimit = 13999;   // ft, the top of the performance data

constexpr const char* kHeader =
    " SEGMENT                    NM  RD  MC  WD  WS WC  MH  GS  ETE   ETR   EFC";
// Rules and blanks are cut from these, so no text of the log is built on the heap.
constexpr std::string_view kDashes =
    "--------------------------------------------------------------------------------------";
constexpr std::string_view kSpaces =
    "                                                                ";

constexpr const char* kWarnMarker = " WARNING: SEE BOTTOM OF THIS PAGE ";
constexpr std::string_view kInaccurate = "WARNING: Performance Data WILL NOT be accurate!";
// The warnings at the foot of the log, two lines each.
constexpr std::string_view kTemperatureWarning[] = {
    kInaccurate, "Due to Extreme Temperature, Flight is NOT recommended!!!"};
constexpr std::string_view kDensityWarning[] = {
    kInaccurate, "Density Altitude Exceeds Limits of Performance Data"};
static_assert(kDashes.size() == 86 && kSpaces.size() >= kTemperatureWarning[1].size() &&
              kSpaces.size() >= kDensityWarning[1].size());

// A value at column 1 and its label at column 8, or (without a value) a
// section rule at column 1.
struct SummaryRow {
    const char* text;
    const int16_t LogFacts::*value;
};

// A text field of the state, cut at its size even when it lacks its end.
template <std::size_t N>
std::string_view text_of(const char (&field)[N]) {
    return std::string_view(field,
                            static_cast<std::size_t>(std::find(field, field + N, '\0') - field));
}

class Layout {
   public:
    Layout(const LogFacts& s, const std::function<void(const LogText&)>& put) : s_(s), put_(put) {}

    void run() {
        const int n = s_.n < 0 ? 0 : s_.n > kRouteRows ? kRouteRows : s_.n;
        if (s_.climbdefault == 1) say(0, kLogNoticeCol, kDefaultClimbNotice, Notice);
        if (s_.d == 1) say(1, kLogNoticeCol, kDefaultCruiseNotice, Notice);
        say(3, 0, kHeader);
        say(4, 0, kDashes.substr(0, 80));
        if (extreme_temperature() || density_beyond_data()) say(4, 22, kWarnMarker, Alert);
        for (int i = 0; i < n; ++i) segment_row(i);
        say(n + 5, 0, kDashes);
        totals_row(n + 6);
        summary(n);
        warnings(n);
    }

   private:
    void say(int row, int col, std::string_view text) { say(row, col, text, Plain); }
    void say(int row, int col, std::string_view text, LogStyle style) {
        put_(LogText{row, col, text, style});
    }
    void num(int row, int col, double value, const char* mask, LogStyle style) {
        say(row, col, vcFormatMask(value, mask), style);
    }
    void plain_num(int row, int col, double value, const char* mask) {
        num(row, col, value, mask, Plain);
    }

    // Minutes after the hours at columns col..col+2: ":05", ":40". Whether a
    // leading zero is needed is decided on the minutes as they show.
    void minutes(int row, int col, float value, LogStyle style) {
        const std::string shown = vcFormatMask(value, "##");
        if (shown[0] == ' ') {  // one digit, which is also what "#" shows
            say(row, col, ":0", style);
            say(row, col + 2, std::string_view(shown).substr(1), style);
        } else {
            say(row, col, ":", style);
            say(row, col + 1, shown, style);
        }
    }

    bool extreme_temperature() const {
        auto extreme = [](int16_t dev) {
            return dev >= kExtremeDeviation || dev <= -kExtremeDeviation;
        };
        return extreme(s_.temp_difference_takeoff) || extreme(s_.temp_difference_cruise);
    }

    bool density_beyond_data() const {
        return s_.takeoff_density_alt > kDensityLimit || s_.cruise_density_alt > kDensityLimit;
    }

    void segment_row(int i) {
        const int row = 5 + i;
        const nav& g = s_.segment[i];
        say(row, 0, text_of(g.name), Name);
        num(row, 27, g.distc, "###", Row);
        if (s_.rem_distc[i] > 0) num(row, 31, s_.rem_distc[i], "###", Row);
        num(row, 35, g.magnetic_crs, "###", Row);
        num(row, 39, g.wind_dir, "###", Row);
        num(row, 44, g.wind_spd, "##", Row);
        num(row, 46, s_.correction[i], "###", Row);
        num(row, 50, s_.course[i], "###", Row);
        num(row, 54, s_.groundspeed[i], "###", Row);
        if (s_.leghours[i] >= 1) num(row, 58, s_.leghours[i], "##", Row);
        if (s_.legminutes[i] >= 1) minutes(row, 60, s_.legminutes[i], Row);
        if (s_.rem_hours[i] >= 1) num(row, 64, s_.rem_hours[i], "##", Row);
        if (s_.rem_minutes[i] >= 1) minutes(row, 66, s_.rem_minutes[i], Row);
        num(row, 69, s_.legfuel[i], "###.#", Row);
    }

    void totals_row(int row) {
        say(row, 0, "                TOTALS ->>");
        num(row, 27, s_.totaldistance, "###", Total);
        num(row, 54, s_.grdspeedavg, "###", Total);
        if (s_.totalhours >= 1) num(row, 58, s_.totalhours, "##", Total);
        minutes(row, 60, s_.totalminutes, Total);
        num(row, 69, s_.totalfuel, "###.#", Total);
    }

    void summary(int n) {
        say(n + 7, 1, "AIRCRAFT SELECTION");
        say(n + 7, 22, "TRUE AIRSPEED");
        say(n + 7, 37, "CRUISE ALTITUDE");
        say(n + 7, 54, " % POWER (BHP)");

        say(n + 8, 1, kSpaces.substr(0, 16), Summary);
        say(n + 8, 1, text_of(s_.aircrft), Summary);
        num(n + 8, 25, s_.cruise_tas, "#####", Summary);
        num(n + 8, 41, s_.crz_alt, "#####", Summary);
        num(n + 8, 60, s_.bhp, "###", Summary);

        static constexpr SummaryRow kRows[] = {
            {"---------------ATMOSPHERIC DATA---------------", nullptr},
            {"is standard temperature (celcius): for takeoff", &LogFacts::takeoff_stand_temp},
            {"actual degrees above/below standard: for takeoff",
             &LogFacts::temp_difference_takeoff},
            {"density altitude: at departure airport", &LogFacts::takeoff_density_alt},
            {"is standard temperature (celcius): for cruise", &LogFacts::cruise_stand_temp},
            {"actual degrees above/below standard: for cruise", &LogFacts::temp_difference_cruise},
            {"density altitude: at cruise altitude", &LogFacts::cruise_density_alt},
            {"---------------DEPART DATA---------------", nullptr},
            {"recommended departure climb speed", &LogFacts::depart_cs},
            {"departure rate of climb", &LogFacts::depart_rc},
            {"---------------CRUISE DATA---------------", nullptr},
            {"at cruise rate of climb", &LogFacts::cruise_rc},
            {"at cruise climb speed", &LogFacts::cruise_cs},
            {"at cruise true airspeed", &LogFacts::cruise_tas},
        };
        int row = n + 9;
        for (const SummaryRow& r : kRows) {
            if (r.value) {
                plain_num(row, 1, s_.*r.value, "#####");
                say(row, 8, r.text);
            } else {
                say(row, 1, r.text);
            }
            ++row;
        }
        plain_num(n + 23, 1, s_.cruise_fc, "###.#");
        say(n + 23, 8, "at cruise fuel consumption");
        say(n + 24, 1, "--------------------CLIMB/DESCENT DATA---------------");
        say(n + 25, 1, "Required climb distance ->");
        plain_num(n + 25, 28, s_.climb_distance, "###");
        say(n + 25, 32, "NM using takeoff rate of climb");
        say(n + 26, 1, "Required descent distance ->");
        plain_num(n + 26, 30, s_.descent_distance, "###");
        say(n + 26, 34, "NM using a 500 FPM descent rate");
    }

    void warnings(int n) {
        say(n + 27, 1, "Don't forget to add the START TAXI and TAKEOFF fuel to the total fuel",
            Reminder);
        // Blanks as long as each warning line wipe those of an earlier log.
        for (int k = 0; k < 2; ++k) {
            say(n + 28 + k, 1, kSpaces.substr(0, kTemperatureWarning[k].size()), Wiped);
            say(n + 30 + k, 1, kSpaces.substr(0, kDensityWarning[k].size()), Wiped);
        }
        for (int k = 0; k < 2; ++k) {
            if (extreme_temperature()) say(n + 28 + k, 1, kTemperatureWarning[k], Warning);
            if (density_beyond_data()) say(n + 30 + k, 1, kDensityWarning[k], Warning);
        }
    }

    const LogFacts& s_;
    const std::function<void(const LogText&)>& put_;
};

}  // namespace

LogFacts log_facts(const FlightState& s) {
    LogFacts f{};
    f.n = s.n;
    f.climbdefault = s.climbdefault;
    f.d = s.d;
    const int rows = s.n < 0 ? 0 : s.n > kRouteRows ? kRouteRows : s.n;
    for (int i = 0; i < rows; ++i) {  // rows past n never show
        f.segment[i] = s.segment[i];
        f.rem_distc[i] = s.rem_distc[i];
        f.correction[i] = s.correction[i];
        f.course[i] = s.course[i];
        f.groundspeed[i] = s.groundspeed[i];
        f.leghours[i] = s.leghours[i];
        f.legminutes[i] = s.legminutes[i];
        f.rem_hours[i] = s.rem_hours[i];
        f.rem_minutes[i] = s.rem_minutes[i];
        f.legfuel[i] = s.legfuel[i];
    }
    f.totaldistance = s.totaldistance;
    f.grdspeedavg = s.grdspeedavg;
    f.totalhours = s.totalhours;
    f.totalminutes = s.totalminutes;
    f.totalfuel = s.totalfuel;
    std::copy(std::begin(s.aircrft), std::end(s.aircrft), f.aircrft);
    f.cruise_tas = s.cruise_tas;
    f.crz_alt = s.crz_alt;
    f.bhp = s.d == 1 ? s.defaults.bhp : s.perform.bhp;
    f.takeoff_stand_temp = s.takeoff_stand_temp;
    f.temp_difference_takeoff = s.temp_difference_takeoff;
    f.takeoff_density_alt = s.takeoff_density_alt;
    f.cruise_stand_temp = s.cruise_stand_temp;
    f.temp_difference_cruise = s.temp_difference_cruise;
    f.cruise_density_alt = s.cruise_density_alt;
    f.depart_cs = s.depart_cs;
    f.depart_rc = s.depart_rc;
    f.cruise_rc = s.cruise_rc;
    f.cruise_cs = s.cruise_cs;
    f.cruise_fc = s.cruise_fc;
    f.climb_distance = s.climb_distance;
    f.descent_distance = s.descent_distance;
    return f;
}

void log_view(const LogFacts& f, const std::function<void(const LogText&)>& put) {
    Layout(f, put).run();
}
