#pragma once
// Names for the code page 437 glyphs the kit and the screens draw with. The
// colour schemes and border styles are the program's, by number (its theme,
// VcTheme in kit/kit.h).
#include <cstdint>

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
