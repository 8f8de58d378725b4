#pragma once
// The form objects: list boxes, numeric and text entry fields, push buttons.
// Each is bound to a field of the caller's when it is created: it loads its
// value then, edits only its own state, and writes back when its form ends.
#include <cstdint>
#include <vector>

#include "kit/kit.h"

enum : int {
    VC_LB_SCROLLBAR = 0x1,  // a scroll bar in the list's right border
};

// A bordered list of `visible` rows x `width` columns with its border's
// top-left corner at page (row, col); `selection` holds the 1-based position
// of the highlighted entry.
VcObject* vcListBox(VcWindow* win, int row, int col, int visible, int width,
                    std::vector<const char*> entries, int16_t* selection, int flags,
                    const VcScheme* scheme, const char* status);

// A right-aligned signed number of at most strlen(mask) cells ("#####", "999").
VcObject* vcNumField(VcWindow* win, int row, int col, const char* mask, int16_t* value,
                     const VcScheme* scheme, const char* status);

// strlen(mask) character positions ("XXXXXX"); letters become capitals. On
// form end all positions are copied into `text` (which holds one more byte
// for the terminating zero), padded with blanks.
VcObject* vcTextField(VcWindow* win, int row, int col, const char* mask, char* text,
                      const VcScheme* scheme, const char* status);

// A push button showing `label` as it stands; Enter, or a mouse press and
// release on it, calls `fn` with the button.
VcObject* vcPushButton(VcWindow* win, int row, int col, const char* label, VcButtonFn fn,
                       const VcScheme* scheme, const char* status);
