// Colour schemes and border styles, indexed by number.
#include "kit/kit.h"

namespace {

struct SchemeEntry {
    int id;
    VcScheme scheme;
};

// border, title, text, normal, focus, select, select_focus
constexpr SchemeEntry kSchemes[] = {
    {kSchemePlain, {0x07, 0x07, 0x07, 0x07, 0x70, 0x70, 0x07}},
    {kSchemeNotice, {0x31, 0x1F, 0x30, 0x30, 0x1F, 0x1F, 0x1F}},
    {kSchemeStatus, {0x1F, 0x1F, 0x1F, 0x1F, 0x1F, 0x1F, 0x1F}},
    {kSchemeForm, {0x1B, 0x1F, 0x1B, 0x1B, 0x4F, 0x1F, 0x4F}},
    {kSchemeExitButton, {0x71, 0x71, 0x71, 0x71, 0x4F, 0x71, 0x4F}},
    {kSchemeQuestion, {0x1B, 0x1F, 0x1F, 0x1F, 0x4F, 0x1F, 0x4F}},
    {kSchemeError, {0x4E, 0x4F, 0x4F, 0x4F, 0x4F, 0x4F, 0x4F}},
    {kSchemeTextField, {0x70, 0x70, 0x70, 0x70, 0x4F, 0x70, 0x4F}},
    {kSchemeButton, {0x70, 0x70, 0x70, 0x70, 0x4F, 0x70, 0x4F}},
    {kSchemeListBright, {0x1F, 0x1F, 0x70, 0x70, 0x4F, 0x71, 0x4F}},
    {kSchemeList, {0x17, 0x17, 0x70, 0x70, 0x4F, 0x71, 0x4F}},
};

constexpr VcBorder kNoBorder{0, ' ', ' ', ' ', ' ', ' ', ' '};
constexpr VcBorder kSingle{1,
                           kGlyphBoxTopLeft,
                           kGlyphBoxTopRight,
                           kGlyphBoxBottomLeft,
                           kGlyphBoxBottomRight,
                           kGlyphBoxHorizontal,
                           kGlyphBoxVertical};

}  // namespace

const VcScheme* vcColorFromID(int id) {
    // Windows asking for a scheme the table lacks get the notice colours.
    const VcScheme* fallback = nullptr;
    for (const auto& e : kSchemes) {
        if (e.id == id) return &e.scheme;
        if (e.id == kSchemeNotice) fallback = &e.scheme;
    }
    return fallback;
}

const VcBorder* vcBorderFromID(int id) {
    return id == kBorderSingle ? &kSingle : &kNoBorder;
}
