#pragma once
// Every attribute byte the program writes, by the role it plays on screen:
// one enum of roles and one table of their bytes, background * 16 +
// foreground, + 128 to blink. The colour schemes of the screens' theme, the
// screens, the Flight Log and the tests all name a colour by its role, so a
// colour changes here or nowhere. Two roles may share a byte and still mean
// different things (a list's highlight and the Exit button).
#include <cstddef>
#include <cstdint>

enum class ColourRole : uint8_t {
    // The screen around the windows.
    Plain,
    Blank,
    Shadow,
    Backdrop,
    Title,
    Help,
    HelpError,
    Heading,
    // Windows and their objects, as the theme's colour schemes use them.
    NoticeBorder,
    NoticeText,
    NoticeBlink,
    FormText,
    Entry,
    Focus,
    Highlight,
    ExitButton,
    ErrorBorder,
    ErrorText,
    ListBorder,
    ListBorderBright,
    // The flight log.
    LogNotice,
    LogAlert,
    LogName,
    LogRow,
    LogTotal,
    LogSummary,
    LogReminder,
    LogWarning,
    Count
};

struct RoleColour {
    ColourRole role;
    uint8_t attr;
};

// Indexed by role: each entry names the role it is for.
inline constexpr RoleColour kColourRoles[] = {
    {ColourRole::Plain, 0x07},         // light grey on black: the screen, the Flight Log's text
    {ColourRole::Blank, 0x00},         // black on black: the log's notices and warnings wiped
    {ColourRole::Shadow, 0x08},        // dark grey: a shadow keeps the characters under it
    {ColourRole::Backdrop, 0x17},      // light grey on blue: the pattern behind the forms
    {ColourRole::Title, 0x5E},         // yellow on magenta: the title line and the clock
    {ColourRole::Help, 0x1F},          // white on blue: help line, results, notes, status lines
    {ColourRole::HelpError, 0x9F},     // blinking white on blue: errors on the help line
    {ColourRole::Heading, 0x1E},       // yellow on blue: the Navigation headings, Update's notes
    {ColourRole::NoticeBorder, 0x31},  // blue on cyan: a notice's frame
    {ColourRole::NoticeText, 0x30},    // black on cyan: a notice's text
    {ColourRole::NoticeBlink, 0xB0},   // blinking black on cyan: the drive letter to insert
    {ColourRole::FormText, 0x1B},      // light cyan on blue: a form window's frame and labels
    {ColourRole::Entry, 0x70},         // black on light grey: entry fields, buttons, list entries
    {ColourRole::Focus, 0x4F},         // white on red: the object holding the focus
    {ColourRole::Highlight, 0x71},     // blue on light grey: a list's entry without the focus
    {ColourRole::ExitButton, 0x71},    // blue on light grey: the Performance Data form's Exit
    {ColourRole::ErrorBorder, 0x4E},   // yellow on red: an error dialog's frame
    {ColourRole::ErrorText, 0x4F},     // white on red: an error dialog's title and text
    {ColourRole::ListBorder, 0x17},    // light grey on blue: a list box's frame
    {ColourRole::ListBorderBright, 0x1F},  // white on blue: the frame of a list that stands out
    {ColourRole::LogNotice, 0x89},         // blinking light blue: default data was used
    {ColourRole::LogAlert, 0x8C},          // blinking light red: the marker over the warnings
    {ColourRole::LogName, 0x0E},           // yellow: a segment's name
    {ColourRole::LogRow, 0x02},            // green: a segment's numbers
    {ColourRole::LogTotal, 0x0A},          // light green: the totals
    {ColourRole::LogSummary, 0x0B},        // light cyan: aircraft, airspeed, altitude, power
    {ColourRole::LogReminder, 0x0E},       // yellow: the reminder to add taxi and takeoff fuel
    {ColourRole::LogWarning, 0x0C},        // light red: the warnings at the foot of the log
};

constexpr uint8_t attr_of(ColourRole role) {
    return kColourRoles[static_cast<std::size_t>(role)].attr;
}

namespace colour_roles_detail {
constexpr bool every_role_once_in_order() {
    constexpr auto count = static_cast<std::size_t>(ColourRole::Count);
    if (sizeof kColourRoles / sizeof kColourRoles[0] != count) return false;
    for (std::size_t i = 0; i < count; ++i)
        if (static_cast<std::size_t>(kColourRoles[i].role) != i) return false;
    return true;
}
}  // namespace colour_roles_detail
static_assert(colour_roles_detail::every_role_once_in_order(),
              "kColourRoles lists every role once, in the order of the enum");
