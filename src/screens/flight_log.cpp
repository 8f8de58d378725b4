// The Flight Log window: its six buttons above a page larger than the
// screen, where the calculated log is painted, and the screens' side of the
// calculation behind its CALC button.
#include <cstring>

#include "core/calc.h"
#include "core/calc_services.h"
#include "core/flight_state.h"
#include "core/log_view.h"
#include "kit/forms.h"
#include "output/save_log.h"
#include "screens/dialogs.h"
#include "screens/operations.h"
#include "screens/screens.h"
#include "trip/ready.h"

int RecallCont4() {
    fs.win = vcWinFromID(kFlightLogWin);
    if (fs.HideDisplayWinCounter == 1) {
        vcWinShow(fs.win);
        fs.HideDisplayWinCounter = 0;
    }
    vcMouSetCapture(fs.win, 0);
    vcSendMsg(fs.win, VC_STARTFORM, 0, 0, 0);
    return 0;
}

int cont4(VcObject* obj) {
    fs.win = vcWinFromID(kFlightLogWin);
    if (fs.win) {
        RecallCont4();
    } else {
        fs.win = vcCreateWin(nullptr, 1, 0, 23, 79, vcBorderFromID(kBorderSingle), " Flight Log ",
                             VC_WF_VSCROLL | VC_WF_HSCROLL, 50, 90, vcColorFromID(kSchemePlain),
                             kFlightLogWin, winfilter);
        vcMouSetCapture(fs.win, 0);
        const VcScheme* b = vcColorFromID(kSchemeButton);
        VcWindow* w = fs.win;
        vcPushButton(w, 0, 1, "  NEW  ", SaveData, b, "Start from beginning");
        vcPushButton(w, 0, 9, "  NAV  ", cont3, b, "Enter New Trip Data or Edit Trip Data");
        vcPushButton(w, 0, 17, " PRINT ", SaveLog, b, "Save or Print Flight Log");
        vcPushButton(w, 0, 25, " CALC  ", Calc, b, "Calculate the Flight Log");
        vcPushButton(w, 2, 9, " Save Trip ", SaveTrip, b, "Save Trip segment info to File");
        vcPushButton(w, 2, 22, " Exit ", myEnd, b, "Quit program");
    }
    vcWinRefresh(fs.win);
    vcStartForm(fs.win, nullptr);
    vcEndForm(obj ? obj->win : nullptr);
    return 0;
}

int ClearOldData() {
    VcWindow* w = fs.win;
    if (!w) return 0;
    auto blanks = [w](int row, int col, std::size_t count, uint8_t attr) {
        for (int c = col; c < col + static_cast<int>(count) && c < w->page_cols; ++c)
            if (w->on_page(row, c)) w->cell(row, c) = Cell{' ', attr};
    };
    blanks(0, kLogNoticeCol, std::strlen(kDefaultClimbNotice), kAttrBlank);
    blanks(1, kLogNoticeCol, std::strlen(kDefaultCruiseNotice), kAttrBlank);
    for (int r = 3; r <= 47; ++r) blanks(r, 0, static_cast<std::size_t>(w->page_cols), kAttrPlain);
    vcWinRefresh(w);
    return 0;
}

void draw_flight_log() {
    VcWindow* w = fs.win;
    if (!w) return;
    vcWinSuspend(w);
    ClearOldData();
    for (const LogText& t : log_view(fs, w->scheme->text))
        vcAtSayX(w, t.row, t.col, t.text.c_str(), t.attr);
    vcWinResume(w);
}

void calc_status_error(const char* msg) {
    vcStatSay(msg, kAttrHelpError);
    vcUpdateVIO();
}

void use_screen_calc_services() {
    static constexpr CalcServices kScreens{
        .no_mp = no_mp,
        .no_airp = no_airp,
        .course_err = course_err,
        .AltitudeError = AltitudeError,
        .ElevationError = ElevationError,
        .no_data = no_data,
        .BadMilage = BadMilage,
        .file_error = file_error,
        .ReadAorB = ReadAorB,
        .calc_status_error = calc_status_error,
        .draw_flight_log = draw_flight_log,
    };
    set_calc_services(&kScreens);
}
