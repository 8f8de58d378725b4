// Colour schemes and border styles, indexed by number.
#include "kit/kit.h"

namespace {

struct SchemeEntry {
    int id;
    VcScheme scheme;
};

constexpr VcScheme scheme(ColourRole border, ColourRole title, ColourRole text, ColourRole normal,
                          ColourRole focus, ColourRole select, ColourRole select_focus) {
    return VcScheme{attr_of(border), attr_of(title),  attr_of(text),        attr_of(normal),
                    attr_of(focus),  attr_of(select), attr_of(select_focus)};
}

using enum ColourRole;

// border, title, text, normal, focus, select, select_focus
constexpr SchemeEntry kSchemes[] = {
    {kSchemePlain, scheme(Plain, Plain, Plain, Plain, Entry, Entry, Plain)},
    {kSchemeNotice, scheme(NoticeBorder, Help, NoticeText, NoticeText, Help, Help, Help)},
    {kSchemeStatus, scheme(Help, Help, Help, Help, Help, Help, Help)},
    {kSchemeForm, scheme(FormText, Help, FormText, FormText, Focus, Help, Focus)},
    {kSchemeExitButton,
     scheme(ExitButton, ExitButton, ExitButton, ExitButton, Focus, ExitButton, Focus)},
    {kSchemeQuestion, scheme(FormText, Help, Help, Help, Focus, Help, Focus)},
    {kSchemeError,
     scheme(ErrorBorder, ErrorText, ErrorText, ErrorText, ErrorText, ErrorText, ErrorText)},
    {kSchemeTextField, scheme(Entry, Entry, Entry, Entry, Focus, Entry, Focus)},
    {kSchemeButton, scheme(Entry, Entry, Entry, Entry, Focus, Entry, Focus)},
    {kSchemeListBright,
     scheme(ListBorderBright, ListBorderBright, Entry, Entry, Focus, Highlight, Focus)},
    {kSchemeList, scheme(ListBorder, ListBorder, Entry, Entry, Focus, Highlight, Focus)},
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
