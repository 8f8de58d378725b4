#include "screens/dialogs.h"

#include <cstddef>

#include "kit/kit.h"
#include "platform/speaker.h"
#include "screens/screens.h"
#include "screens/theme.h"

namespace {

// Where a user without the aircraft data files gets them. They are built
// with the program, so the lines point at the build rather than a vendor.
constexpr char kSupplierName[] = "the Corvalo sources: the build makes";
constexpr char kSupplierStreet[] = "them, and \"make run\" writes them into";
constexpr char kSupplierTown[] = "the run directory. See the README.";

// A supplier line as the dialog shows it: after four blanks.
template <std::size_t N>
struct Indented {
    char text[N + 4]{};
    constexpr explicit Indented(const char (&line)[N]) {
        for (std::size_t i = 0; i < 4; ++i) text[i] = ' ';
        for (std::size_t i = 0; i < N; ++i) text[i + 4] = line[i];
    }
};
constexpr Indented kSupplierLine1{kSupplierName};
constexpr Indented kSupplierLine2{kSupplierStreet};
constexpr Indented kSupplierLine3{kSupplierTown};

struct Tone {
    int hz, ms;
};
constexpr Tone kAlarm[] = {{40, 145}, {24, 100}, {19, 75}};

constexpr const char* kAborted =
    "Program Aborted! - Press any key to reset then Exit to try again ! ";
constexpr const char* kAbortedShort = "Program Aborted! - Press any key! ";

constexpr int kMaxLines = 14;

struct ErrorDialog {
    int top, left, bottom, right;  // screen corners, inclusive
    const char* lines[kMaxLines];  // from interior row 0, at column 2
    const char* help;
};

constexpr ErrorDialog kNoMp{
    7,
    20,
    13,
    60,
    {"An error was encountered with:", "      MANIFOLD PRESSURE",
     "You must use a manifold pressure", "other than zero for this aircraft.",
     "press any key then select EXIT!"},
    kAborted};

constexpr ErrorDialog kNoAirp{
    7,
    20,
    13,
    60,
    {"An error was encountered with:", "      AIRCRAFT SELECTION",
     "You must NOT use a manifold pressure", "other than zero for this aircraft.",
     "Press any key then select EXIT!"},
    kAborted};

constexpr ErrorDialog kCourseErr{
    7,
    20,
    16,
    65,
    {"An error was encountered with:", "MAGNETIC COURSE / WIND SELECTION", "or WIND SPEED",
     "Use a Course or Wind value between", "1 and 360 degrees.",
     "Wind speeds must be greater than zero.", "Press any key then select EXIT!"},
    kAborted};

constexpr ErrorDialog kAltitudeError{
    7,
    15,
    13,
    65,
    {"An error was encountered with:", "      CRUISE ALTITUDE ERROR",
     "The cruise altitude selected is too high.", "Normal rates of climb and cannot be used.",
     "press any key then select EXIT!"},
    kAborted};

constexpr ErrorDialog kElevationError{
    7,
    10,
    13,
    70,
    {"An error was encountered with:", "      ELEVATION ERROR",
     "The ELEVATION(s) selected for departure or arrival",
     "airport(s) were HIGHER than the desired cruise altitude.", "press any key then select EXIT!"},
    kAborted};

constexpr ErrorDialog kNoData{
    7,
    20,
    13,
    60,
    {"An error was encountered:", "AN AIRCRAFT SEGMENT WAS SKIPPED!",
     "You must fill out the segment", "completely AND not skip any segments",
     "Press any key! Program will abort"},
    kAbortedShort};

constexpr ErrorDialog kBadMilage{
    7,
    15,
    13,
    65,
    {"An error was encountered:", "INCORRECT VALUE FOR MILAGE IN SEGMENT!",
     "You must use a valid milage when filling", "out a segment with data.",
     "Press any key! Program will abort"},
    kAbortedShort};

constexpr ErrorDialog kFileError{
    5,
    17,
    20,
    63,
    {"File(s) for that aircraft", "are CORRUPT \\ MISSING \\ DON'T EXIST!",
     "Make sure that files are in", "same directory as main program",
     "Or order the files from:", kSupplierLine1.text, kSupplierLine2.text, kSupplierLine3.text,
     "Please Specify aircraft type and", "enclose $20.00 (check or U.S.",
     "money order) per aircraft desired.", "If this error was preceeded by another",
     "error then that was most likely the cause.", "Press any key then select EXIT!"},
    kAborted};

int show_error(const ErrorDialog& d) {
    err_noise();
    ClearOldData();
    VcWindow* w = vcWinOpenX(d.top, d.left, d.bottom, d.right, vcBorderFromID(kBorderSingle),
                             "Error!", 0, vcColorFromID(kSchemeError));
    vcCurHide();
    for (int row = 0; row < kMaxLines && d.lines[row]; ++row) vcAtSay(w, row, 2, d.lines[row]);
    vcStatSay(d.help, attr_of(ColourRole::HelpError));
    vcUpdateVIO();
    get_a_key();
    vcCurShow();
    vcWinClose(w);
    return 0;
}

// One key straight from the input, not dispatched: mouse events do not answer.
int read_yes() {
    for (;;) {
        const VcMsg m = vcGetOne();
        if (m.msg == VC_QUIT) return 0;
        if (m.msg != VC_KEY) continue;
        const int code = m.p1 & 0xFFFF;
        return code == 'Y' || code == 'y' ? 1 : 0;
    }
}

}  // namespace

void err_noise() {
    int unsounded_ms = 0;
    for (const Tone& t : kAlarm)
        if (!platform::speaker_tone(t.hz, t.ms)) unsounded_ms += t.ms;
    if (unsounded_ms > 0) {
        vcBell();
        platform::speaker_wait(unsounded_ms);
    }
}

int no_mp() {
    return show_error(kNoMp);
}
int no_airp() {
    return show_error(kNoAirp);
}
int course_err() {
    return show_error(kCourseErr);
}
int AltitudeError() {
    return show_error(kAltitudeError);
}
int ElevationError() {
    return show_error(kElevationError);
}
int no_data() {
    return show_error(kNoData);
}
int BadMilage() {
    return show_error(kBadMilage);
}
int file_error() {
    return show_error(kFileError);
}

int AlreadyExists(const char* savefile) {
    err_noise();
    vcMouHide();
    VcWindow* w = vcWinOpenX(7, 20, 13, 60, vcBorderFromID(kBorderSingle), "Warning!",
                             VC_WF_SHADOW | VC_WF_CURSOR, vcColorFromID(kSchemeQuestion));
    vcAtSay(w, 0, 10, "File Already Exists!");
    vcAtSay(w, 1, 15, savefile ? savefile : "");
    vcAtSay(w, 2, 7, "Do you wish to OVERWRITE ?");
    vcAtSay(w, 4, 13, "Press Y or N ! ");
    vcStatSay("The File you wish to save already exists!", attr_of(ColourRole::HelpError));
    vcUpdateVIO();
    const int answer = read_yes();
    vcMouShow();
    vcWinClose(w);
    return answer;
}
