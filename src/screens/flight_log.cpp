// The Flight Log window: its six buttons above a page larger than the
// screen, where the calculated log is painted, and the screens' side of the
// calculation behind its CALC button.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "core/flight_calc.h"
#include "core/flight_state.h"
#include "core/log_view.h"
#include "kit/forms.h"
#include "screens/dialogs.h"
#include "screens/operations.h"
#include "screens/print_window.h"
#include "screens/ready_notice.h"
#include "screens/screen_state.h"
#include "screens/screens.h"
#include "screens/theme.h"

namespace {

// The Performance Data choices and the route as the forms left them; the
// data files are the current directory's.
FlightInputs flight_inputs(const FlightState& s) {
    FlightInputs in;
    in.num1 = s.num1;
    in.num2 = s.num2;
    in.num3 = s.num3;
    in.num4 = s.num4;
    in.num5 = s.num5;
    in.num6 = s.num6;
    in.num9 = s.num9;
    in.depart_elev = s.depart_elev;
    in.arriv_elev = s.arriv_elev;
    std::copy_n(s.segment, kRouteRows, in.segment);
    return in;
}

void show_dialog(CalcFault fault) {
    switch (fault) {
        case CalcFault::no_mp:
            no_mp();
            break;
        case CalcFault::no_airp:
            no_airp();
            break;
        case CalcFault::course_err:
            course_err();
            break;
        case CalcFault::AltitudeError:
            AltitudeError();
            break;
        case CalcFault::ElevationError:
            ElevationError();
            break;
        case CalcFault::no_data:
            no_data();
            break;
        case CalcFault::BadMilage:
            BadMilage();
            break;
        case CalcFault::file_error:
            file_error();
            break;
    }
}

// The log becomes what the forms show, all but the trip name, which is the
// form's own.
void keep_log(const FlightState& log) {
    char trip[sizeof fs.Tfilename];
    std::memcpy(trip, fs.Tfilename, sizeof trip);
    fs = log;
    std::memcpy(fs.Tfilename, trip, sizeof trip);
}

}  // namespace

int Calc() {
    int floppy = 0;
    ReadAorB(&floppy);
    if (floppy == 0) return 0;  // the check has shown its own notice
    const CalcResult result = calc_flight(flight_inputs(fs));
    for (const FaultReport& f : result.faults) {
        if (f.status) calc_status_error(f.status);
        show_dialog(f.fault);
    }
    keep_log(result.log);
    if (result.ok()) draw_flight_log();
    return 0;
}

int pbCalc(VcObject*) {
    return Calc();
}

namespace {

// Every Flight Log button's help line also names the keys that move the page,
// at its right end, clear of the longest help text.
constexpr int kScrollKeysCol = 47;
constexpr char kScrollKeys[] = "PgUp PgDn Home End arrows: scroll";
static_assert(kScrollKeysCol + sizeof kScrollKeys - 1 == kScreenCols);

std::string with_scroll_keys(const char* help) {
    std::string line(help);
    line.resize(kScrollKeysCol, ' ');
    return line + kScrollKeys;
}

}  // namespace

int RecallCont4() {
    scr.win = vcWinFromID(kFlightLogWin);
    if (scr.HideDisplayWinCounter == 1) {
        vcWinShow(scr.win);
        scr.HideDisplayWinCounter = 0;
    }
    vcMouSetCapture(scr.win, 0);
    vcSendMsg(scr.win, VC_STARTFORM, 0, 0, 0);
    return 0;
}

int cont4(VcObject* obj) {
    scr.win = vcWinFromID(kFlightLogWin);
    if (scr.win) {
        RecallCont4();
    } else {
        scr.win = vcCreateWin(nullptr, 1, 0, 23, 79, vcBorderFromID(kBorderSingle), " Flight Log ",
                              VC_WF_VSCROLL | VC_WF_HSCROLL, 50, 90, vcColorFromID(kSchemePlain),
                              kFlightLogWin, winfilter);
        vcMouSetCapture(scr.win, 0);
        const VcScheme* b = vcColorFromID(kSchemeButton);
        VcWindow* w = scr.win;
        vcPushButton(w, 0, 1, "  NEW  ", SaveData, b,
                     with_scroll_keys("Start from beginning").c_str());
        vcPushButton(w, 0, 9, "  NAV  ", cont3, b,
                     with_scroll_keys("Enter New Trip Data or Edit Trip Data").c_str());
        vcPushButton(w, 0, 17, " PRINT ", SaveLog, b,
                     with_scroll_keys("Save or Print Flight Log").c_str());
        vcPushButton(w, 0, 25, " CALC  ", pbCalc, b,
                     with_scroll_keys("Calculate the Flight Log").c_str());
        vcPushButton(w, 2, 9, " Save Trip ", SaveTrip, b,
                     with_scroll_keys("Save Trip segment info to File").c_str());
        vcPushButton(w, 2, 22, " Exit ", myEnd, b, with_scroll_keys("Quit program").c_str());
    }
    vcWinRefresh(scr.win);
    vcStartForm(scr.win, nullptr);
    vcEndForm(obj ? obj->win : nullptr);
    return 0;
}

namespace {

// The byte of a text of the log, in a window whose own text is `plain`.
uint8_t attr_of_log(LogStyle style, uint8_t plain) {
    switch (style) {
        case LogStyle::Plain:
            return plain;
        case LogStyle::Wiped:
            return attr_of(ColourRole::Blank);
        case LogStyle::Notice:
            return attr_of(ColourRole::LogNotice);
        case LogStyle::Alert:
            return attr_of(ColourRole::LogAlert);
        case LogStyle::Name:
            return attr_of(ColourRole::LogName);
        case LogStyle::Row:
            return attr_of(ColourRole::LogRow);
        case LogStyle::Total:
            return attr_of(ColourRole::LogTotal);
        case LogStyle::Summary:
            return attr_of(ColourRole::LogSummary);
        case LogStyle::Reminder:
            return attr_of(ColourRole::LogReminder);
        case LogStyle::Warning:
            return attr_of(ColourRole::LogWarning);
    }
    return plain;
}

// The page rows a log may have used below the notices.
constexpr int kLogFirstRow = 3, kLogLastRow = 47;

// The log's part of the page as it is wiped: the notices above the log and
// the rows from kLogFirstRow to kLogLastRow. `fill(row, col, count, cell)` writes `count` cells of
// one row, already cut to the page.
template <typename Fill>
void blank_log_area(const VcWindow& w, Fill fill) {
    auto blanks = [&](int row, int col, std::size_t count, uint8_t attr) {
        const int end = std::min(col + static_cast<int>(count), w.page_cols);
        if (row >= 0 && row < w.page_rows && col < end) fill(row, col, end - col, Cell{' ', attr});
    };
    blanks(0, kLogNoticeCol, std::strlen(kDefaultClimbNotice), attr_of(ColourRole::Blank));
    blanks(1, kLogNoticeCol, std::strlen(kDefaultCruiseNotice), attr_of(ColourRole::Blank));
    for (int r = kLogFirstRow; r <= kLogLastRow; ++r)
        blanks(r, 0, static_cast<std::size_t>(w.page_cols), attr_of(ColourRole::Plain));
}

}  // namespace

int ClearOldData() {
    VcWindow* w = scr.win;
    if (!w) return 0;
    blank_log_area(*w, [w](int row, int col, int count, Cell cell) {
        std::fill_n(&w->cell(row, col), count, cell);
    });
    vcWinRefresh(w);
    return 0;
}

namespace {

// The Flight Log window's state between calculations: its page as last laid
// (the wiped page with the log over it) and what it was laid from. When that
// is the same and the page still holds the copy, the page already shows the
// log.
struct LaidLog {
    std::vector<Cell> page;
    const VcWindow* win = nullptr;
    int cols = 0;
    uint8_t plain = 0;
    LogFacts facts{};
};

LaidLog flight_log_laid;

// The log is laid over a wiped copy of the page, and only the rows that
// differ go to the page: the same log drawn again changes nothing.
void lay_log(VcWindow* w, LaidLog& laid) {
    std::vector<Cell>& next = laid.page;
    const int rows = w->page_rows, cols = w->page_cols;
    // Where a cell of the page lies in the copy (rows and columns are never negative here).
    const auto index = [cols](int r, int c) { return static_cast<std::size_t>(r * cols + c); };
    const uint8_t plain = w->scheme->text;
    const LogFacts facts = log_facts(fs);
    static_assert(sizeof(Cell) == 2, "a page compares as bytes");
    if (laid.win == w && laid.cols == cols && laid.plain == plain && laid.facts == facts &&
        next.size() == w->page.size() &&
        std::memcmp(next.data(), w->page.data(), next.size() * sizeof(Cell)) == 0)
        return;
    laid.win = w;
    laid.cols = cols;
    laid.plain = plain;
    laid.facts = facts;
    next.resize(w->page.size());
    for (int r = 0; r < rows; ++r)  // the rows the wipe replaces whole need no copy
        if (r < kLogFirstRow || r > kLogLastRow)
            std::copy_n(&w->cell(r, 0), cols, &next[index(r, 0)]);
    const std::vector<Cell> plain_row(static_cast<std::size_t>(cols),
                                      Cell{' ', attr_of(ColourRole::Plain)});
    blank_log_area(*w, [&](int row, int col, int count, Cell cell) {
        Cell* at = &next[index(row, col)];
        if (cell == plain_row[0])
            std::copy_n(plain_row.begin(), count, at);  // a copy, where a fill goes cell by cell
        else
            std::fill_n(at, count, cell);
    });
    log_view(facts, [&](const LogText& t) {
        if (t.row < 0 || t.row >= rows) return;
        const char* text = t.text.data();
        const uint8_t attr = attr_of_log(t.style, plain);
        Cell* line = &next[index(t.row, 0)];
        const int end = std::min(t.col + static_cast<int>(t.text.size()), cols);
        for (int c = std::max(t.col, 0); c < end; ++c)
            line[c] = Cell{static_cast<uint8_t>(text[c - t.col]), attr};
    });
    for (int r = 0; r < rows; ++r) {
        const Cell* row = &next[index(r, 0)];
        if (std::memcmp(row, &w->cell(r, 0), static_cast<std::size_t>(cols) * sizeof(Cell)) != 0)
            vcPutCells(w, r, 0, row, cols);
    }
}

}  // namespace

void draw_flight_log() {
    VcWindow* w = scr.win;
    if (!w) return;
    for (const auto& o : w->objects) o->draw();
    lay_log(w, flight_log_laid);
}

void calc_status_error(const char* msg) {
    vcStatSay(msg, attr_of(ColourRole::HelpError));
    vcUpdateVIO();
}
