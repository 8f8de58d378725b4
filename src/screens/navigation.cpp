// The Navigation worksheet, where the route is typed, and the moves between
// the three form windows.
#include <string>

#include "core/flight_state.h"
#include "kit/forms.h"
#include "screens/operations.h"
#include "screens/screen_state.h"
#include "screens/screens.h"
#include "screens/theme.h"

namespace {

// Hides the Flight Log window if it exists and is shown.
void hide_flight_log() {
    scr.win = vcWinFromID(kFlightLogWin);
    if (scr.win && scr.HideDisplayWinCounter == 0) {
        vcWinHide(scr.win);
        scr.HideDisplayWinCounter = 1;
    }
}

void build_worksheet() {
    scr.win =
        vcCreateWin(nullptr, 2, 5, 23, 60, vcBorderFromID(kBorderSingle), " Navigational Data ",
                    VC_WF_CURSOR, 0, 0, vcColorFromID(kSchemeForm), kNavigationWin, winfilter);
    VcWindow* w = scr.win;
    const VcScheme* buttons = vcColorFromID(kSchemeButton);
    vcPushButton(w, 0, 17, "Get Trip", GetTrip, buttons,
                 "Get Trip From File then select NAV to change Winds");
    for (int i = 0; i < kRouteRows; ++i) {
        const int row = 3 + 2 * i;
        nav& s = fs.segment[i];
        scr.obj1[i] = vcTextField(w, row, 1, "XXXXXXXXXXXXXXXXXXXXXXXXXXXXXX", s.name, nullptr,
                                  "DESCRIBE segment..  CHANGE SEGMENT when WIND or HEADING CHANGE");
        scr.obj2[i] =
            vcNumField(w, row, 33, "999", &s.magnetic_crs, nullptr,
                       "enter MAGNETIC COURSE (INCLUDE VARIATION AND DEVIATION) use 360 for 0");
        scr.obj3[i] = vcNumField(w, row, 38, "999", &s.distc, nullptr,
                                 "enter the DISTANCE for segment in NAUTICAL miles");
        scr.obj4[i] = vcNumField(w, row, 43, "999", &s.wind_dir, nullptr,
                                 "enter the WIND DIRECTION use 360 for 0");
        scr.obj5[i] =
            vcNumField(w, row, 48, "99", &s.wind_spd, nullptr, "enter the WIND SPEED for segment");
    }
    const uint8_t head = attr_of(ColourRole::Heading);
    vcAtSayX(w, 1, 8, "Segment Name ", head);
    vcAtSayX(w, 1, 33, "Crs ", head);
    vcAtSayX(w, 1, 39, "NM ", head);
    vcAtSayX(w, 1, 43, "WndD ", head);
    vcAtSayX(w, 1, 48, "WndS ", head);
    vcAtSayX(w, 2, 0, std::string(54, '-').c_str(), head);
    vcAtSayX(w, 19, 2, "Leave Blank and select OK if Loading Trip File", head);
    vcPushButton(w, 0, 1, " DONE  ", cont4, buttons,
                 "Push OK when finished entering or Editing route information");
    vcPushButton(w, 0, 9, "  NEW  ", SaveData, buttons, "Return to beginning");
    vcPushButton(w, 0, 26, "UPpdate Form", UpdateNavForm, buttons,
                 "Be sure to select DONE then Get Trip, followed by NAV before Updating Form");
}

}  // namespace

int RecallCont3() {
    scr.win = vcWinFromID(kNavigationWin);
    vcSendMsg(scr.win, VC_STARTFORM, 0, 0, 0);
    return 0;
}

int cont3(VcObject* obj) {
    hide_flight_log();
    scr.win = vcWinFromID(kNavigationWin);
    if (scr.win)
        RecallCont3();
    else
        build_worksheet();
    vcStartForm(scr.win, nullptr);
    vcEndForm(obj ? obj->win : nullptr);
    return 0;
}

int SaveData(VcObject* obj) {
    vcEndForm(obj ? obj->win : nullptr);
    hide_flight_log();
    scr.win = vcWinFromID(kPerformanceWin);
    vcMouSetCapture(scr.win, 0);
    vcSendMsg(scr.win, VC_STARTFORM, 0, 0, 0);
    return 0;
}

void show_route_rows() {
    if (!scr.obj1[0]) return;  // no worksheet yet
    for (int i = 0; i < kRouteRows; ++i) {
        const nav& s = fs.segment[i];
        char name[sizeof s.name + 1] = {};
        for (std::size_t k = 0; k < sizeof s.name && s.name[k]; ++k) name[k] = s.name[k];
        VcObject* fields[] = {scr.obj1[i], scr.obj2[i], scr.obj3[i], scr.obj4[i], scr.obj5[i]};
        const std::string values[] = {name, std::to_string(s.magnetic_crs), std::to_string(s.distc),
                                      std::to_string(s.wind_dir), std::to_string(s.wind_spd)};
        for (int f = 0; f < 5; ++f) {
            vcPutFldBuf(fields[f], values[f].c_str());
            vcPostMsg(fields[f], VC_REDRAW, 0, 0, 0);
        }
    }
}

int UpdateNavForm(VcObject*) {
    if (fs.segment[0].distc == 0) {
        vcStatSay("Nothing to Update", attr_of(ColourRole::Heading));
        return 0;
    }
    show_route_rows();
    vcStatSay("Finished", attr_of(ColourRole::Heading));
    return 0;
}
