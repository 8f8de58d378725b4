// The Performance Data window: the pilot's choices of aircraft, power,
// altitude, temperatures, elevations, altimeter setting and trip name.
#include <vector>

#include "core/flight_state.h"
#include "core/lists.h"
#include "kit/forms.h"
#include "screens/operations.h"
#include "screens/screen_state.h"
#include "screens/screens.h"
#include "screens/theme.h"

std::vector<const char*> list_texts(const ListItem* list) {
    std::vector<const char*> texts;
    for (int i = 0; list[i].str; ++i) texts.push_back(list[i].str);
    return texts;
}

void build_performance_form(VcWindow* w) {
    const VcScheme* lists = vcColorFromID(kSchemeList);
    const VcScheme* text = nullptr;  // the kit's default for the field kind
    const uint8_t label = w->scheme->text;

    vcListBox(w, 1, 1, 8, 20, list_texts(aircraftname), &fs.num1, VC_LB_SCROLLBAR, lists,
              " select an aircraft for your flight");
    vcListBox(w, 1, 24, 8, 4, list_texts(rpm), &fs.num2, 0, lists,
              " select an RPM used for cruise");
    vcListBox(w, 1, 30, 8, 2, list_texts(mp), &fs.num3, VC_LB_SCROLLBAR, lists,
              " MUST USE if aircraft has MANIFOLD PRESSURE GUAGE else leave at \"0\"");
    vcListBox(w, 1, 35, 8, 5, list_texts(cruise_alt), &fs.num4, VC_LB_SCROLLBAR, lists,
              " round off your CRUISE altitude to one of the selections here");
    vcListBox(w, 1, 43, 8, 3, list_texts(tmps), &fs.num5, VC_LB_SCROLLBAR, lists,
              " enter the FAHRENHEIT TEMPERATURE at the DEPARTURE airport");
    vcListBox(w, 1, 48, 8, 3, list_texts(tmps), &fs.num6, VC_LB_SCROLLBAR, lists,
              " enter the FAHRENHEIT TEMPERATURE at the CRUISE altitude");
    vcAtSayX(w, 11, 1, "Departure", label);
    vcAtSayX(w, 12, 1, "Elevation", label);
    vcNumField(w, 13, 1, "#####", &fs.depart_elev, text, " enter the DEPARTURE AIRPORT elevation");
    vcAtSayX(w, 14, 1, "Arrival", label);
    vcAtSayX(w, 15, 1, "Elevation", label);
    vcNumField(w, 16, 1, "#####", &fs.arriv_elev, text, " enter the ARRIVAL AIRPORT elevation");
    vcAtSayX(w, 12, 13, "Altimeter", label);
    vcListBox(w, 13, 13, 5, 5, list_texts(altim), &fs.num9, VC_LB_SCROLLBAR,
              vcColorFromID(kSchemeListBright), " enter the DEPARTURE AIRPORT altimeter setting");
    vcTextField(w, 11, 36, "XXXXXX", fs.Tfilename, text,
                "Enter up to 8 characters for a file name WIHOUT EXTENSION");
    vcPushButton(w, 11, 45, "  Files ", pbSystem, vcColorFromID(kSchemeButton),
                 "Browse Trip Files");
    vcPushButton(w, 17, 28, "  System ", pbshell, vcColorFromID(kSchemeButton), "Shell to Dos");
    vcPushButton(w, 17, 38, "   Continue    ", cont3, vcColorFromID(kSchemeButton),
                 " Move on to the navigation worksheet");
    vcPushButton(w, 19, 38, "     Exit      ", myEnd, vcColorFromID(kSchemeExitButton),
                 " Quit program");

    // Written after the lists, over their top borders.
    struct Label {
        int row, col;
        const char* text;
        uint8_t attr;
    };
    const Label labels[] = {
        {1, 3, "Aircraft Selection", label},
        {1, 25, "Rpm", label},
        {0, 27, "Power", label},
        {1, 31, "Mp", label},
        {0, 37, "Crz", label},
        {1, 37, "Alt", label},
        {0, 46, "Temps", label},
        {1, 44, "Dep", label},
        {1, 49, "Crz", label},
        {11, 13, "Trip File To Get/Make:", label},
        {12, 25, "Note:", attr_of(ColourRole::Help)},
        {13, 25, "When Trip File field is left", label},
        {14, 25, "Blank, Data will be taken", label},
        {15, 25, "from the Route form", label},
    };
    for (const auto& l : labels) vcAtSayX(w, l.row, l.col, l.text, l.attr);
}
