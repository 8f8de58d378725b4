#pragma once
// Names for the numbers the screens hand the kit: the colour schemes in use
// (vcColorFromID keeps taking an int), the border styles and the code page
// 437 glyphs the kit and the screens draw with. Attribute bytes are named by
// their role in format/colour_roles.h.
#include <cstdint>

#include "format/colour_roles.h"

// Colour schemes, by the number vcColorFromID takes.
enum VcSchemeId : int {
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
enum VcBorderId : int {
    kBorderNone = 0,
    kBorderSingle = 1,
};

// Glyphs of code page 437.
constexpr uint8_t kGlyphRightHalfBlock = 0xDE;
constexpr uint8_t kGlyphFullBlock = 0xDB;   // a scroll bar's thumb
constexpr uint8_t kGlyphLightShade = 0xB0;  // a scroll bar's track
constexpr uint8_t kGlyphArrowUp = 0x1E;     // scroll-bar arrows
constexpr uint8_t kGlyphArrowDown = 0x1F;
constexpr uint8_t kGlyphArrowLeft = 0x11;
constexpr uint8_t kGlyphArrowRight = 0x10;
constexpr uint8_t kGlyphBoxTopLeft = 0xDA;  // single-line frame
constexpr uint8_t kGlyphBoxTopRight = 0xBF;
constexpr uint8_t kGlyphBoxBottomLeft = 0xC0;
constexpr uint8_t kGlyphBoxBottomRight = 0xD9;
constexpr uint8_t kGlyphBoxHorizontal = 0xC4;
constexpr uint8_t kGlyphBoxVertical = 0xB3;
