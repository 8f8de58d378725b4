// Colour schemes and border styles, found by number in the program's theme.
#include "kit/internal.h"

namespace {

constexpr VcScheme kUnthemed{kAttrNormal, kAttrNormal, kAttrNormal, kAttrNormal,
                             kAttrNormal, kAttrNormal, kAttrNormal};
constexpr VcBorder kFrameless{0, ' ', ' ', ' ', ' ', ' ', ' '};

// Constant-initialised, and kept by vcStart and vcEnd.
constinit const VcTheme* theme = nullptr;

// The entry of `entries` under `id`, else the one under `fallback`, else `none`.
template <typename Entry, typename Value>
const Value* find(std::span<const Entry> entries, Value Entry::*value, int id, int fallback,
                  const Value* none) {
    const Value* found = none;
    for (const Entry& e : entries) {
        if (e.id == id) return &(e.*value);
        if (e.id == fallback) found = &(e.*value);
    }
    return found;
}

}  // namespace

void vcSetTheme(const VcTheme* t) {
    theme = t;
}

const VcScheme* vcColorFromID(int id) {
    if (!theme) return &kUnthemed;
    return find(theme->schemes, &VcSchemeEntry::scheme, id, theme->window_scheme, &kUnthemed);
}

const VcBorder* vcBorderFromID(int id) {
    if (!theme) return &kFrameless;
    return find(theme->borders, &VcBorderEntry::border, id, theme->no_border, &kFrameless);
}

const VcScheme* kit_scheme(int VcTheme::*which) {
    return vcColorFromID(theme ? theme->*which : 0);
}

const VcBorder* kit_border(int VcTheme::*which) {
    return vcBorderFromID(theme ? theme->*which : 0);
}
