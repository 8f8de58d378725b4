#include "screens/theme.h"

namespace {

constexpr VcScheme scheme(ColourRole border, ColourRole title, ColourRole text, ColourRole normal,
                          ColourRole focus, ColourRole select, ColourRole select_focus) {
    return VcScheme{attr_of(border), attr_of(title),  attr_of(text),        attr_of(normal),
                    attr_of(focus),  attr_of(select), attr_of(select_focus)};
}

using enum ColourRole;

// border, title, text, normal, focus, select, select_focus
constexpr VcSchemeEntry kSchemes[] = {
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

constexpr VcBorderEntry kBorders[] = {
    {kBorderNone, VcBorder{0, ' ', ' ', ' ', ' ', ' ', ' '}},
    {kBorderSingle, VcBorder{1, kGlyphBoxTopLeft, kGlyphBoxTopRight, kGlyphBoxBottomLeft,
                             kGlyphBoxBottomRight, kGlyphBoxHorizontal, kGlyphBoxVertical}},
};

constexpr VcTheme kTheme{
    .schemes = kSchemes,
    .borders = kBorders,
    .window_scheme = kSchemeNotice,
    .screen_scheme = kSchemePlain,
    .status_scheme = kSchemeStatus,
    .list_scheme = kSchemeList,
    .text_scheme = kSchemeTextField,
    .button_scheme = kSchemeButton,
    .no_border = kBorderNone,
    .list_border = kBorderSingle,
};

// The kit draws empty cells and shadows in bytes of its own.
static_assert(attr_of(Plain) == kAttrNormal && attr_of(Shadow) == kAttrShadow);

}  // namespace

const VcTheme& planner_theme() {
    return kTheme;
}
