#pragma once
// The planner's theme: its colour schemes and border styles by number, which
// the program hands the kit before it starts (the attribute bytes they are
// made of are named in screens/colour_roles.h).
#include "kit/kit.h"
#include "screens/colour_roles.h"

// Colour schemes, by the number vcColorFromID takes.
enum SchemeId : int {
    kSchemeNone = 0,         // not in the table: a window gets the notice colours
    kSchemePlain = 1,        // light grey on black: the background, the Flight Log
    kSchemeNotice = 2,       // black on cyan: notices and messages
    kSchemeStatus = 3,       // white on blue: status lines
    kSchemeForm = 4,         // the form windows
    kSchemeExitButton = 7,   // the Performance Data form's Exit button
    kSchemeQuestion = 8,     // questions to the user
    kSchemeError = 9,        // white on red: error dialogs
    kSchemeTextField = 13,   // text entry fields
    kSchemeButton = 14,      // push buttons and numeric entry fields
    kSchemeListBright = 17,  // a list box with a bright border
    kSchemeList = 18,        // list boxes
};

// Border styles, by the number vcBorderFromID takes.
enum BorderId : int {
    kBorderNone = 0,
    kBorderSingle = 1,
};

// The schemes and borders above, and which of them the kit takes where it is
// given none (a window without a scheme gets the notice colours). Handed to
// the kit with vcSetTheme before vcStart, by the program and by every test
// that draws its windows.
const VcTheme& planner_theme();
