#include <sys/stat.h>

#include <cstring>

#include "core/catalogue.h"
#include "core/flight_state.h"
#include "screens/operations.h"
#include "screens/screen_state.h"
#include "screens/screens.h"
#include "screens/theme.h"

int vcFillWinBg(VcWindow* win, uint8_t ch, uint8_t attr) {
    if (!win) return -1;
    for (auto& c : win->page) c = Cell{ch, attr};
    return 0;
}

int winfilter(int msg, VcElement* to, int32_t p1, int32_t p2, int32_t p3) {
    if (msg == VC_KEY && (p1 & 0xFFFF) == VK_ESC) return vcPostMsg(to, VC_QUIT, p1, p2, p3);
    if ((msg == VC_MOUSE_PRESS || msg == VC_MOUSE_RELEASE) &&
        (!to || to->owner() != vcCurrentWin())) {
        vcBell();
        return 0;
    }
    return vcDefaultWinFilter(msg, to, p1, p2, p3);
}

int myEnd(VcObject* obj) {
    vcEndForm(obj ? obj->win : nullptr);
    vcPostMsg(scr.win, VC_QUIT, 0, 0, 0);
    return VC_QUIT;
}

namespace {

// The title line: 80 characters with the program name and the two key hints.
void write_title(VcWindow* status) {
    char line[kScreenCols + 1];
    std::memset(line, ' ', kScreenCols);
    line[kScreenCols] = '\0';
    auto place = [&line](int col, const char* text) {
        std::memcpy(line + col, text, std::strlen(text));
    };
    place(0, "Corvalo V1.2");
    place(50, "ESC=Quit");
    place(61, "TAB=Select Fields");
    vcStatSay(status, line, attr_of(ColourRole::Title));
}

// Whether any aircraft's data file is here, where CALC will look for it.
bool aircraft_data_here() {
    for (const CatalogueRow& row : catalogue)
        for (const char* name : {row.n_file, row.a_file, row.b_file, row.default_file}) {
            struct stat st {};
            if (stat(name, &st) == 0 && S_ISREG(st.st_mode)) return true;
        }
    return false;
}

}  // namespace

void open_main_screen() {
    VcWindow* background = vcWinOpenX(1, 0, 23, 79, vcBorderFromID(kBorderNone), nullptr, 0,
                                      vcColorFromID(kSchemePlain));
    vcFillWinBg(background, kGlyphRightHalfBlock, attr_of(ColourRole::Backdrop));

    write_title(vcStatOpen(0, 0, 79, nullptr, 0, 0, vcColorFromID(kSchemeStatus)));

    VcWindow* clock = vcWinOpenX(0, 35, 0, 42, vcBorderFromID(kBorderNone), nullptr, 0,
                                 vcColorFromID(kSchemePlain));
    vcClock(clock, 0, 0, attr_of(ColourRole::Title));
    vcSetIdle(vcClockLoop);

    vcStatOpen(24, 0, 79, nullptr, 0, 0, vcColorFromID(kSchemeStatus));
    vcStatSay("", attr_of(ColourRole::Help));

    scr.win =
        vcCreateWin(nullptr, 1, 3, 22, 59, vcBorderFromID(kBorderSingle), " Performance Data ",
                    VC_WF_SHADOW, 0, 0, vcColorFromID(kSchemeForm), kPerformanceWin, winfilter);
    vcMouSetCapture(scr.win, 0);
    build_performance_form(scr.win);
    vcStartForm(scr.win, nullptr);
    // Said at once, not only by CALC's dialog after every value has been typed.
    if (!aircraft_data_here())
        vcStatSay("No aircraft data files here: start with corvalo, or make run (build/run)",
                  attr_of(ColourRole::HelpError));
}

int run_talvern() {
    reset_flight_state(fs);
    reset_screen_state(scr);
    vcSetTheme(&planner_theme());
    if (vcStart(0) != 0) return 1;
    open_main_screen();
    vcProcessEvents();
    vcEnd();
    return 0;
}
