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

// One text of the log at a page position, in a PC attribute byte.
struct LogText {
    int row, col;
    std::string_view text;
    uint8_t attr;
};

// Gives `put` the texts of the log of `s` in drawing order, each valid only
// during its call; `plain` is the window's own text attribute.
void log_view(const FlightState& s, uint8_t plain, const std::function<void(const LogText&)>& put);
