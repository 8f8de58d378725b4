// The Flight Log window: its six buttons above a page larger than the
// screen, where the calculated log is drawn.
#include "core/calc.h"
#include "core/flight_state.h"
#include "kit/forms.h"
#include "screens/operations.h"
#include "screens/screens.h"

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
        fs.win = vcCreateWin(nullptr, 1, 0, 23, 79, vcBorderFromID(1), " Flight Log ",
                             VC_WF_VSCROLL | VC_WF_HSCROLL, 50, 90, vcColorFromID(1), kFlightLogWin,
                             winfilter);
        vcMouSetCapture(fs.win, 0);
        const VcScheme* b = vcColorFromID(14);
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
