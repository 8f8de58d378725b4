#pragma once
// The finished flight log as it shows on the Flight Log window's page (50 x
// 90): the segment table with its totals, the summary of aircraft,
// atmosphere, departure, cruise and climb/descent, the reminder and the
// warnings. Only the layout is worked out here, in drawing order; the window
// paints it. Nothing is computed but what to show.
#include <cstdint>
#include <functional>
#include <string_view>

#include "core/flight_state.h"

// The notices above the log, at this column of rows 0 and 1.
constexpr int kLogNoticeCol = 36;
constexpr const char kDefaultClimbNotice[] = "Default Climb Out Data Used!";
constexpr const char kDefaultCruiseNotice[] = "Default Cruise Data Used!";

// What a text of the log is, for the window to colour it: the window's own
// text, blanks over a warning no longer due, or a part that stands out.
enum class LogStyle : uint8_t {
    Plain,
    Wiped,
    Notice,    // default data was used
    Alert,     // the marker over the warnings
    Name,      // a segment's name
    Row,       // a segment's numbers
    Total,     // the totals
    Summary,   // aircraft, airspeed, altitude, power
    Reminder,  // add taxi and takeoff fuel
    Warning,   // the warnings at the foot of the log
};

// One text of the log at a page position.
struct LogText {
    int row, col;
    std::string_view text;
    LogStyle style;
};

// Every value of the state the log shows, and nothing else. The layout sees
// only these, so two equal LogFacts always give the same log, and a caller
// can tell that a log it drew is still the right one.
struct LogFacts {
    int16_t n, climbdefault, d;
    nav segment[kRouteRows];
    int16_t rem_distc[kRouteRows], correction[kRouteRows], course[kRouteRows],
        groundspeed[kRouteRows];
    float leghours[kRouteRows], legminutes[kRouteRows], rem_hours[kRouteRows],
        rem_minutes[kRouteRows], legfuel[kRouteRows];
    int16_t totaldistance;
    int32_t grdspeedavg;
    float totalhours, totalminutes, totalfuel;
    char aircrft[20];
    int16_t cruise_tas, crz_alt, bhp;  // bhp: of the default record when d is 1
    int16_t takeoff_stand_temp, temp_difference_takeoff, takeoff_density_alt;
    int16_t cruise_stand_temp, temp_difference_cruise, cruise_density_alt;
    int16_t depart_cs, depart_rc, cruise_rc, cruise_cs;
    double cruise_fc;
    float climb_distance, descent_distance;

    bool operator==(const LogFacts&) const = default;
};

LogFacts log_facts(const FlightState& s);

// Gives `put` the texts of the log in drawing order, each valid only during
// its call.
void log_view(const LogFacts& f, const std::function<void(const LogText&)>& put);
