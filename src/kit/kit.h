#pragma once
// The text-window kit: windows with borders, titles, shadows and pages larger
// than their interior, status lines, a clock, a message queue with event
// filters, and forms of list boxes, entry fields and push buttons. It models
// the PC text screen exactly (kit/cell.h); a terminal backend shows it.
//
// Its vocabulary, as the operations' names use it:
//   VIO      the PC's video output: the 80 x 25 screen the user sees.
//            vcUpdateVIO brings it up to date with the windows.
//   cell     one character (code page 437) and its attribute byte:
//            background * 16 + foreground, + 128 to blink.
//   window   a rectangle of the screen with an optional frame, a centred
//            title, a shadow and scroll bars; windows are stacked, and the
//            root window under them all covers the whole screen.
//   page     the cells a window shows; it may be larger than the window's
//            interior, which then shows the part at the view offset.
//   AtSay    "at (row, col) say text": write text into a window's page.
//   scheme   a window's or an object's colours, one attribute byte for each
//            part (frame, title, text, an object with and without the focus,
//            a list's highlight), picked by number with vcColorFromID.
//   border   a frame style, picked by number with vcBorderFromID.
//   theme    the program's schemes and borders by number (VcTheme), handed
//            to the kit before it starts.
//   object   a form object in a window: list box, entry field, push button
//            (kit/forms.h). A form is a window's objects in tab order, one
//            of them holding the focus.
//   status   a status line: a one-row window; the last one opened is the
//            help line, which shows the focused object's help text.
//   message  a numbered event (a key, a mouse action, start or end of a form)
//            posted or sent to a window or object, seen first by the
//            window's filter.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "kit/cell.h"
#include "kit/names.h"

class Backend;
struct VcWindow;
struct VcObject;

// Message numbers.
enum : int {
    VC_KEY = 1,
    VC_STARTFORM = 110,
    VC_ENDFORM = 111,
    VC_REDRAW = 118,
    VC_QUIT = 999,
    VC_MOUSE_PRESS = 1025,
    VC_MOUSE_RELEASE = 1026,
    VC_MOUSE_DRAG = 1027,
    VC_MOUSE_MOVE = 1028,
    VC_MOUSE_DOUBLE = 1032,
};

// Key codes: ASCII for characters, PC scan code << 8 for the others.
enum : int {
    VK_BACKSPACE = 8,
    VK_TAB = 9,
    VK_ENTER = 13,
    VK_ESC = 27,
    VK_SHIFT_TAB = 0x0F00,
    VK_HOME = 0x4700,
    VK_UP = 0x4800,
    VK_PGUP = 0x4900,
    VK_LEFT = 0x4B00,
    VK_RIGHT = 0x4D00,
    VK_END = 0x4F00,
    VK_DOWN = 0x5000,
    VK_PGDN = 0x5100,
    VK_DELETE = 0x5300,
    VK_F1 = 0x3B00,  // F1 to F10 are 0x3B00 to 0x4400, one apart
    VK_F4 = 0x3E00,
    VK_F5 = 0x3F00,
    VK_F10 = 0x4400,
    VK_F11 = 0x8500,
    VK_F12 = 0x8600,
};
// An Alt key is the PC's code for it: the key's scan code << 8 (Alt+X is
// 0x2D00, Alt+1 0x7800), so no Alt key is ever a character.

// Window flags.
enum : int {
    VC_WF_CURSOR = 0x2,
    VC_WF_SHADOW = 0x8,
    VC_WF_VSCROLL = 0x100,
    VC_WF_HSCROLL = 0x200,
};

// A colour scheme: the attributes of a window and of the objects using it.
struct VcScheme {
    uint8_t border;
    uint8_t title;
    uint8_t text;
    uint8_t normal;        // an object without the focus
    uint8_t focus;         // an object holding the focus
    uint8_t select;        // the highlighted list entry
    uint8_t select_focus;  // the highlighted entry while the list has the focus
};

// A border style: corners, edges, and the scroll bar glyphs (CP437).
struct VcBorder {
    int width;  // 0 none, 1 a frame of one cell
    uint8_t tl, tr, bl, br, horiz, vert;
};

// The program's colour schemes and border styles, each under its number, and
// the numbers the kit takes where it is given none. The kit keeps no table of
// its own: the program hands it one with vcSetTheme before vcStart, and it is
// kept, like the backend, from one start to the next. Without one everything
// is kAttrNormal and frameless.
struct VcSchemeEntry {
    int id;
    VcScheme scheme;
};
struct VcBorderEntry {
    int id;
    VcBorder border;
};
struct VcTheme {
    std::span<const VcSchemeEntry> schemes;
    std::span<const VcBorderEntry> borders;
    int window_scheme;  // a window given none, or asking a number the table lacks
    int screen_scheme;  // the root window, under every other
    int status_scheme;  // a status line given none
    int list_scheme;    // a list box given none
    int text_scheme;    // a text field given none
    int button_scheme;  // a push button or numeric field given none
    int no_border;      // a window given none, or asking a number the table lacks
    int list_border;    // the frame of every list box
};
void vcSetTheme(const VcTheme* theme);  // kept by pointer: it must outlive the kit's runs

const VcScheme* vcColorFromID(int id);
const VcBorder* vcBorderFromID(int id);

// Something a message can be addressed to: a window or an object in it.
struct VcElement {
    virtual ~VcElement() = default;
    virtual VcWindow* owner() = 0;
};

using VcFilter = int (*)(int msg, VcElement* to, int32_t p1, int32_t p2, int32_t p3);
using VcButtonFn = int (*)(VcObject* button);
using VcIdleFn = void (*)();

struct VcMsg {
    int msg = 0;
    VcElement* to = nullptr;
    int32_t p1 = 0, p2 = 0, p3 = 0;
};

// Mouse messages carry the screen row in p2 and the column in p3.

struct VcWindow : VcElement {
    int id = 0;
    int top = 0, left = 0, bottom = 0, right = 0;  // screen corners, inclusive
    const VcBorder* border = nullptr;
    std::string title;
    int flags = 0;
    const VcScheme* scheme = nullptr;
    VcFilter filter = nullptr;

    // The page: what the window shows, possibly larger than its interior.
    int page_rows = 0, page_cols = 0;
    std::vector<Cell> page;
    int view_row = 0, view_col = 0;

    bool visible = true;
    int cursor_row = 0, cursor_col = 0;  // page position of the text cursor

    // The form: objects in creation (tab) order.
    std::vector<std::unique_ptr<VcObject>> objects;
    int focus = -1;
    bool form_active = false;

    VcWindow* owner() override { return this; }

    int interior_top() const { return top + border->width; }
    int interior_left() const { return left + border->width; }
    int interior_rows() const { return bottom - top + 1 - 2 * border->width; }
    int interior_cols() const { return right - left + 1 - 2 * border->width; }
    Cell& cell(int row, int col) { return page[static_cast<std::size_t>(row * page_cols + col)]; }
    bool on_page(int row, int col) const {
        return row >= 0 && col >= 0 && row < page_rows && col < page_cols;
    }
    VcObject* focused() const;
};

// A form object. Objects draw themselves into their window's page.
struct VcObject : VcElement {
    VcWindow* win = nullptr;
    int row = 0, col = 0, rows = 1, cols = 1;  // page rectangle, border included
    const VcScheme* scheme = nullptr;
    std::string status;  // help-line text while focused
    VcButtonFn fn = nullptr;

    VcWindow* owner() override { return win; }
    bool contains(int prow, int pcol) const {
        return prow >= row && prow < row + rows && pcol >= col && pcol < col + cols;
    }
    bool has_focus() const;

    virtual void draw() = 0;
    // Returns 0 when the key was used, -1 to let the form have it.
    virtual int key(int /*code*/) { return -1; }
    // Mouse message at a page position inside the object.
    virtual void mouse(int /*msg*/, int /*prow*/, int /*pcol*/) {}
    virtual void focus_changed(bool /*gained*/) { draw(); }
    virtual void load() {}                          // from the bound field
    virtual void store() {}                         // to the bound field, when the form ends
    virtual void put_text(const char* /*text*/) {}  // replaces the edit text
    // Page position of the text cursor while focused, if the object has one.
    virtual bool cursor(int* /*prow*/, int* /*pcol*/) const { return false; }
};

// --- start and end -------------------------------------------------------
// The kit runs on the backend set before vcStart; the program chooses it.
void vcSetBackend(Backend* backend);
// Each starts the kit afresh: nothing of an earlier run (windows, queued
// messages, a pressed button) is kept, only the backend. vcStart fails
// without a backend. `save_screen` is not used: the backend always gives
// the terminal back as it found it.
int vcStart(int save_screen);  // takes the terminal and shows an empty screen
int vcEnd();                   // gives the terminal back as the user had it

// --- windows ---------------------------------------------------------------
// Opens a window over the others (a message, a notice, the backdrop).
VcWindow* vcWinOpenX(int top, int left, int bottom, int right, const VcBorder* border,
                     const char* title, int flags, const VcScheme* scheme);
// A form window: identifier, event filter and a page of page_rows x page_cols
// (0 for the interior's own size). It becomes the current window. Windows
// have no parents here: `parent` is not used.
VcWindow* vcCreateWin(VcWindow* parent, int top, int left, int bottom, int right,
                      const VcBorder* border, const char* title, int flags, int page_rows,
                      int page_cols, const VcScheme* scheme, int id, VcFilter filter);
int vcWinClose(VcWindow* win);    // removes the window from the screen for good
int vcWinHide(VcWindow* win);     // takes the window off the screen, keeping it
int vcWinShow(VcWindow* win);     // puts a hidden window back on the screen
int vcWinRefresh(VcWindow* win);  // redraws the window and its objects
VcWindow* vcWinFromID(int id);    // the form window of that identifier, if open
VcWindow* vcCurrentWin();         // the window whose form has the keyboard
VcWindow* vcRootWin();            // the whole screen under every window
// Moves the view over the page; it never leaves the page.
int vcWinScroll(VcWindow* win, int view_row, int view_col);
// Holds back screen updates until resumed, so a large drawing in `win` shows
// at once. While any window is suspended no update reaches the display.
int vcWinSuspend(VcWindow* win);
int vcWinResume(VcWindow* win);

// Text into a window's page: in the window's text colour, or in `attr`.
int vcAtSay(VcWindow* win, int row, int col, const char* text);
int vcAtSayX(VcWindow* win, int row, int col, const char* text, uint8_t attr);
// `count` cells into a page row from `col`, clipped to the page; as with text, only the
// cells that change are composed again.
int vcPutCells(VcWindow* win, int row, int col, const Cell* cells, int count);

// Screen-level composition: every changed cell into the screen buffer, and
// the buffer onto the display.
int vcUpdateVIO();               // shows the user what the windows now hold
const ScreenBuffer& vcScreen();  // the screen as last composed
// -1 when screen cell (row, col) of `win` is covered by a window above it.
int vcObsPoint(VcWindow* win, int row, int col);

// --- cursor, mouse, bell ---------------------------------------------------
int vcCurHide();  // hides the text cursor; calls nest
int vcCurShow();  // shows it again once every hide is undone
// The terminal draws the mouse pointer itself, so there is nothing to hide or show.
int vcMouHide();
int vcMouShow();
// Mouse events that reach no filter of their own go to the filter of `win`.
// `flags` is not used.
int vcMouSetCapture(VcWindow* win, int flags);
int vcBell();  // rings the terminal's bell

// --- status lines and the clock --------------------------------------------
// A status line across row `row`; it becomes the help line. `title`,
// `text_row` and `text_col` are not used: status lines here carry no title,
// and their text always starts at their first cell.
VcWindow* vcStatOpen(int row, int left, int right, const char* title, int text_row, int text_col,
                     const VcScheme* scheme);
// Writes `text` on the help line (the last status line opened), blanking the rest.
int vcStatSay(VcWindow* status, const char* text, uint8_t attr);
int vcStatSay(const char* text, uint8_t attr);
// The clock: hh:mm:ss at page (row, col) of `win`, by the backend's clock.
// vcClockLoop shows the second that has begun, when it differs from the one
// on show; the event loop wakes as each second begins.
int vcClock(VcWindow* win, int row, int col, uint8_t attr);
void vcClockLoop();
int vcSetIdle(VcIdleFn fn);  // runs `fn` while the program waits for input

// --- messages and the event loop -------------------------------------------
// Queues a message for later; vcSendMsg delivers it at once.
int vcPostMsg(VcElement* to, int msg, int32_t p1, int32_t p2, int32_t p3);
int vcSendMsg(VcElement* to, int msg, int32_t p1, int32_t p2, int32_t p3);
// Takes the next message: a posted one, else input (waiting, with the idle
// function running between seconds).
VcMsg vcGetOne();
// The same, with the idle function (the clock) running, for at most
// `timeout_ms` (no limit when negative): a message numbered 0 when none came
// in that time.
VcMsg vcWaitMsg(int timeout_ms);
int vcDispatch(const VcMsg& m);  // hands a message to its window's filter
int vcProcessEvents();           // runs the program's input until a quit message
// What a window does with a message its own filter passes on: keys and mouse
// for its form's objects (Tab moves the focus), its scroll bars, redraws,
// the start and end of its form.
int vcDefaultWinFilter(int msg, VcElement* to, int32_t p1, int32_t p2, int32_t p3);
// Waits for a key press, a mouse-button press, a double click or a quit
// message, and consumes it undispatched; moves, drags and releases pass.
// The clock runs on meanwhile.
void get_a_key();

// --- forms ------------------------------------------------------------------
int vcAddObject(VcWindow* win, std::unique_ptr<VcObject> obj);  // puts an object in a form
// Gives the form the keyboard, the focus on `first` (or its first object).
int vcStartForm(VcWindow* win, VcObject* first);
// Ends the form once its message is taken: the objects write their values
// back to their fields.
int vcEndForm(VcWindow* win);
int vcSetFocus(VcWindow* win, int index);  // moves the focus to the object at `index`
// Loads an entry field's edit text (a number is given as its digits).
int vcPutFldBuf(VcObject* field, const char* text);

// --- the console for a child program ----------------------------------------
int vcSuspendConsole();  // blank screen, cursor at the top left, terminal as found
int vcResumeConsole();   // take the terminal back and redraw everything
