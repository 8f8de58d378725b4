// The printed flight log form, byte for byte, for flights set up field by field.
#include "output/log_form.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "core/flight_state.h"
#include "corvalo_version.h"
#include "support/printed_form.h"
#include "support/sample_flights.h"

namespace {

// Friday, 5 March 1993, 14:07:09 local time.
std::time_t march_1993() {
    std::tm tm{};
    tm.tm_year = 93;
    tm.tm_mon = 2;
    tm.tm_mday = 5;
    tm.tm_hour = 14;
    tm.tm_min = 7;
    tm.tm_sec = 9;
    tm.tm_isdst = -1;
    return std::mktime(&tm);
}

// A three-leg flight with default climb and cruise data: the last leg leaves nothing.
FlightState& three_legs() {
    static FlightState s;
    s = FlightState{};
    three_leg_flight(s);
    return s;
}

// The whole form of three_legs(), as it must reach the page, one text per line.
const std::vector<std::string> kThreeLegsForm = with_form_tail({
    "",
    "",
    // The program's own version, as --version reports it; Time Off in column 19.
    "Corvalo v" CORVALO_VERSION "     Time Off ___:___         Fri Mar 05 14:07:09 1993",
    "",
    "",
    " Segment                        NM  RD  MC  WD  WS WC  MH  GS  ETE   ETR  EFC",
    "------------------------------------------------------------------------------",
    "KJOT TO DPA  40  60  90  90  10  0  90 102   :23   :35 3.6",
    "DPA TO RFD  35  25 180 360  20  0 180 132   :15   :11 2.5",
    "RFD TO KTOK  25   0 270 270   0  0 270 112   :13   :00 2.0",
    "------------------------------------------------------------------------------",
    "Totals    ->>                  100                              :52       8.8",
    "------------------------------------------------------------------------------",
    "Default Climb Data Used!",
    "Default Cruise Data Used!",
    "Aircraft \"CESSNA 172\"                                 Frequencies",
    "Cruise TAS 112  Power: 65% /2400/  0          Departure              Arrival",
    "Altitude    5000 Average GrdSpeed     108   Atis _____             Atis _____",
    "",
    "Standard Temperature (c):Takeoff       13   CD   _____             App  _____",
    "",
    "Degrees +/- Standard: Takeoff          -5   Grd  _____             Twr  _____",
    "",
    "Density Altitude: Takeoff            1234   Twr  _____             Grd  _____",
    "",
    "Standard Temperature (c):Cruise         5   Dep  _____             Fss  _____",
    "",
    "Degrees +/- Standard: Cruise            3   Fss  _____",
    "",
    "                                         Flight Service       1-800-992-7433",
    "Density Altitude: Cruise             5678   ----------------------------------",
    "",
    "Departure Climb Air Speed     (Vy)     73   Atis Report:          Atis Report:",
    "",
    "At Departure Rate Of Climb            645   Information _______   _______",
    "",
    "(Vy) Speed at   5000 feet              70   Clouds ____________  ____________",
    "",
    "At Cruise Rate Of Climb               450   Visibility ________   ________",
    "",
    "Cruise Fuel Consumption               9.3   TmpDp  _____ /_____  _____ /_____",
    "",
    "Distance Required For Climb             8   WdWs _______ /_____  _____ /_____",
    "",
    "Distance Required For Descent          12   Altimeter ________    _______",
});

// Lines joined by CR LF; the last one ends in the form feed instead.
std::string page(const std::vector<std::string>& lines) {
    std::string out;
    for (std::size_t i = 0; i < lines.size(); ++i)
        out += lines[i] + (i + 1 < lines.size() ? "\r\n" : "\f");
    return out;
}

// The form split at CR LF, for readable failures.
std::vector<std::string> lines_of(const std::string& form) {
    std::vector<std::string> out;
    std::size_t at = 0;
    for (std::size_t nl; (nl = form.find("\r\n", at)) != std::string::npos; at = nl + 2)
        out.push_back(form.substr(at, nl - at));
    out.push_back(form.substr(at));
    return out;
}

constexpr std::size_t kFirstRow = 7;

// kThreeLegsForm with its route rows and totals line replaced, and the
// default-data lines left out where the flight has none.
std::vector<std::string> with_route(const std::vector<std::string>& rows, const std::string& totals,
                                    bool climb_default = true, bool cruise_default = true) {
    std::vector<std::string> v(kThreeLegsForm.begin(), kThreeLegsForm.begin() + kFirstRow);
    v.insert(v.end(), rows.begin(), rows.end());
    v.push_back(kThreeLegsForm[10]);
    v.push_back(totals);
    v.push_back(kThreeLegsForm[12]);
    if (climb_default) v.push_back(kThreeLegsForm[13]);
    if (cruise_default) v.push_back(kThreeLegsForm[14]);
    v.insert(v.end(), kThreeLegsForm.begin() + 15, kThreeLegsForm.end());
    return v;
}

void expect_form(const FlightState& s, const std::vector<std::string>& want) {
    const std::string form = log_form_text(s, march_1993());
    EXPECT_EQ(lines_of(form), lines_of(page(want)));
    EXPECT_EQ(form, page(want));
}

TEST(LogForm, DateStampInEnglishWithLeadingZeros) {
    EXPECT_EQ(date_stamp(march_1993()), "Fri Mar 05 14:07:09 1993");
    std::tm tm{};
    tm.tm_year = 126;
    tm.tm_mon = 11;
    tm.tm_mday = 27;
    tm.tm_hour = 0;
    tm.tm_min = 0;
    tm.tm_sec = 0;
    tm.tm_isdst = -1;
    EXPECT_EQ(date_stamp(std::mktime(&tm)), "Sun Dec 27 00:00:00 2026");
}

TEST(LogForm, ThreeLegsWithBothDefaultLines) {
    const std::string form = log_form_text(three_legs(), march_1993());
    EXPECT_EQ(lines_of(form), lines_of(page(kThreeLegsForm)));
    EXPECT_EQ(form, page(kThreeLegsForm));
    EXPECT_EQ(kThreeLegsForm.size(), 56u + 3u + 2u);
    // Every line end is CR LF and nothing else ends a line; the form feed comes last.
    std::size_t lf = 0, crlf = 0;
    for (std::size_t i = 0; i < form.size(); ++i) {
        lf += form[i] == '\n';
        crlf += form[i] == '\n' && i > 0 && form[i - 1] == '\r';
    }
    EXPECT_EQ(lf, crlf);
    EXPECT_EQ(form.back(), '\f');
}

TEST(LogForm, DefaultLinesAndThePowerFigures) {
    struct Case {
        int16_t climbdefault, d;
        bool climb_line, cruise_line;
        const char* cruise;
    };
    const Case cases[] = {
        {1, 1, true, true,
         "Cruise TAS 112  Power: 65% /2400/  0          Departure              Arrival"},
        // Without default cruise data the figures in use: the record's power, the chosen rpm and
        // MP.
        {1, 0, true, false,
         "Cruise TAS 112  Power: 75% /2500/ 23          Departure              Arrival"},
        {0, 1, false, true,
         "Cruise TAS 112  Power: 65% /2400/  0          Departure              Arrival"},
        {0, 0, false, false,
         "Cruise TAS 112  Power: 75% /2500/ 23          Departure              Arrival"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "climbdefault " << c.climbdefault << " d " << c.d);
        FlightState& s = three_legs();
        s.climbdefault = c.climbdefault;
        s.d = c.d;
        std::vector<std::string> want =
            with_route({kThreeLegsForm.begin() + kFirstRow, kThreeLegsForm.begin() + kFirstRow + 3},
                       kThreeLegsForm[11], c.climb_line, c.cruise_line);
        want[kFirstRow + 3 + 3 + c.climb_line + c.cruise_line + 1] = c.cruise;
        expect_form(s, want);
        EXPECT_EQ(want.size(), 56u + 3u + c.climb_line + c.cruise_line);
    }
}

TEST(LogForm, EightLegsCoverEveryRowFormat) {
    FlightState& s = three_legs();
    // ETE and ETR minutes below 10 or not, in every pairing; hours blank when 0.
    set_calculated_legs(
        s, {{{"KJOT TO DPA", 120, 90, 90, 10}, 380, 0, 90, 102, 1.08f, 5.9f, 3.7f, 45.2f, 10.9f},
            {{"DPA", 1, 100, 200, 5}, 379, -2, 98, 110, 0, 0.5f, 3.2f, 3.0f, 0.1f},
            {{"RFD", 22, 200, 30, 15}, 357, 3, 203, 127, 0, 10.4f, 2.9f, 9.9f, 1.6f},
            {{"RFD TO MSN", 60, 340, 330, 25}, 297, -4, 336, 88, 0, 40.9f, 2.0f, 0, 6.3f},
            {{"MSN TO LNR", 55, 300, 320, 12}, 242, 2, 302, 101, 0, 32.6f, 1.6f, 27.4f, 4.8f},
            {{"LNR TO OVS", 47, 250, 250, 0}, 195, 0, 250, 112, 0, 25.1f, 1.1f, 2.3f, 3.9f},
            {{"OVS TO PDC", 95, 280, 100, 30}, 100, 1, 281, 142, 0, 40.1f, 0, 42.2f, 6.2f},
            {{"PDC TO KJOT KUNKEL STRIP 12345", 100, 160, 340, 10},
             0,
             0,
             160,
             122,
             0,
             49.1f,
             0,
             0,
             7.6f}});
    s.totaldistance = 500;
    s.totalhours = 4.1f;
    s.totalminutes = 6.7f;
    s.totalfuel = 41.44f;
    const std::vector<std::string> rows = {
        "KJOT TO DPA 120 380  90  90  10  0  90 102  1:05  3:45 10.9",
        "DPA   1 379 100 200   5 -2  98 110   :00  3:03 0.1",
        "RFD  22 357 200  30  15  3 203 127   :10  2:09 1.6",
        "RFD TO MSN  60 297 340 330  25 -4 336  88   :40  2:00 6.3",
        "MSN TO LNR  55 242 300 320  12  2 302 101   :32  1:27 4.8",
        "LNR TO OVS  47 195 250 250   0  0 250 112   :25  1:02 3.9",
        "OVS TO PDC  95 100 280 100  30  1 281 142   :40   :42 6.2",
        "PDC TO KJOT KUNKEL STRIP 12345 100   0 160 340  10  0 160 122   :49   :00 7.6",
    };
    const std::string totals =
        "Totals    ->>                  500                             4:06      41.4";
    expect_form(s, with_route(rows, totals));
}

TEST(LogForm, NoRowsWhenTheFirstDistanceIsZero) {
    FlightState& s = three_legs();
    s.segment[0].distc = 0;  // the later segments are never looked at
    expect_form(s, with_route({}, kThreeLegsForm[11]));
    EXPECT_EQ(with_route({}, kThreeLegsForm[11]).size(), 56u + 2u);
}

TEST(LogForm, TotalTimeHoursBlankUnderAnHour) {
    struct Case {
        float hours, minutes;
        const char* totals;
    };
    const Case cases[] = {
        {2.0f, 0.0f,
         "Totals    ->>                  100                             2:00       8.8"},
        {0.0f, 45.9f,
         "Totals    ->>                  100                              :45       8.8"},
        {0.99f, 0.2f,
         "Totals    ->>                  100                              :00       8.8"},
        {12.5f, 30.0f,
         "Totals    ->>                  100                            12:30       8.8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.totals);
        FlightState& s = three_legs();
        s.totalhours = c.hours;
        s.totalminutes = c.minutes;
        expect_form(s, with_route({kThreeLegsForm.begin() + kFirstRow,
                                   kThreeLegsForm.begin() + kFirstRow + 3},
                                  c.totals));
    }
}

TEST(LogForm, WideValuesWidenTheirLine) {
    FlightState& s = three_legs();
    set_calculated_legs(s, {{{"ABCDEFGHIJKLMNOPQRSTUVWXYZABCD", 1000, 360, 360, 150},
                             12345,
                             -45,
                             315,
                             1500,
                             25.0f,
                             59.0f,
                             100.0f,
                             10.0f,
                             1234.5f}});
    s.totaldistance = -32768;
    s.totalhours = 1000.0f;
    s.totalminutes = 5.0f;
    s.totalfuel = 123456.78f;
    s.cruise_tas = 1000;
    s.d = 0;
    s.perform.bhp = 100;
    s.rpm_value = 12000;
    s.m_pressr = 1000;
    s.grdspeedavg = 1234567;
    s.temp_difference_takeoff = -32768;
    std::vector<std::string> want = with_route(
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZABCD 1000 12345 360 360 150 -45 315 1500 25:59 100:10 1234.5"},
        "Totals    ->>               -32768                          1000:05  123456.8", true,
        false);
    want[13] = "Cruise TAS 1000  Power: 100% /12000/1000          Departure              Arrival";
    want[14] = "Altitude    5000 Average GrdSpeed  1234567   Atis _____             Atis _____";
    want[18] = "Degrees +/- Standard: Takeoff      -32768   Grd  _____             Twr  _____";
    expect_form(s, want);
}

TEST(LogForm, TextsCarryOnlyPrintableCharacters) {
    FlightState& s = three_legs();
    std::memcpy(s.segment[0].name,
                "A\x1b"
                "B\x0c"
                "C\x80",
                7);
    std::memset(s.aircrft, 'X', sizeof s.aircrft);  // no terminating zero
    std::vector<std::string> want = kThreeLegsForm;
    want[kFirstRow] = "A?B?C?  40  60  90  90  10  0  90 102   :23   :35 3.6";
    want[15] = "Aircraft \"XXXXXXXXXXXXXXXXXXXX\"                                 Frequencies";
    expect_form(s, want);
}

TEST(LogForm, WriteLogFormStampsNow) {
    const FlightState& s = three_legs();
    std::FILE* f = std::tmpfile();
    ASSERT_NE(f, nullptr);
    const std::time_t before = std::time(nullptr);
    WriteLogForm(f, s);
    const std::time_t after = std::time(nullptr);
    std::string got(static_cast<std::size_t>(std::ftell(f)), '\0');
    std::rewind(f);
    ASSERT_EQ(std::fread(got.data(), 1, got.size(), f), got.size());
    std::fclose(f);
    bool stamped = false;
    for (std::time_t t = before; t <= after; ++t) stamped |= got == log_form_text(s, t);
    EXPECT_TRUE(stamped);
}

}  // namespace
