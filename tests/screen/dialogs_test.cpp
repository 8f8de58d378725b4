// The alarm, the eight error dialogs and the overwrite question, on the
// headless backend. The dialog's screen is read as the backend last showed
// it while the dialog waited for its key.
#include "screens/dialogs.h"

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "core/flight_state.h"
#include "platform/speaker.h"
#include "screens/screen_state.h"
#include "screens/screens.h"
#include "support/flight_log_window.h"
#include "support/kit_fixture.h"
#include "support/messages.h"

namespace {

// The Flight Log window with something in its log area, and the help line.
class DialogTest : public KitTest {
   protected:
    void SetUp() override {
        KitTest::SetUp();
        platform::speaker_set_wait_ms(0);
        reset_flight_state(fs);
        reset_screen_state(scr);
        fill_page(open_flight_log());
    }
    void TearDown() override {
        platform::speaker_set_wait_ms(-1);
        close_flight_log();
        KitTest::TearDown();
    }
    // What the dialog showed while it waited: the screen last presented.
    ScreenView waited() const { return ScreenView(backend.screen); }
};

// The keys of the dialogs' grids: an error's frame and its text, a
// question's frame and its text, a drop shadow, the log window's plain
// colour, the blinking help line, and the yellow of the page's filling.
const std::map<char, int> kKeys = {
    {'e', attr_of(ColourRole::ErrorBorder)}, {'E', attr_of(ColourRole::ErrorText)},
    {'q', attr_of(ColourRole::FormText)},    {'Q', attr_of(ColourRole::Help)},
    {'s', attr_of(ColourRole::Shadow)},      {'.', attr_of(ColourRole::Plain)},
    {'H', attr_of(ColourRole::HelpError)},   {'y', 0x0E}};

// The help line showing `text`.
ExpectedScreen help_line_showing(const std::string& text) {
    return grid(24, 0, kKeys, {text + std::string(80 - text.size(), ' '), std::string(80, 'H')});
}

// Blanks in the log window's colour over the rectangle of `want`.
ExpectedScreen blank_under(const ExpectedScreen& want) {
    ExpectedScreen s = want;
    for (std::size_t i = 0; i < s.text.size(); ++i) {
        s.text[i] = std::string(to_u32(s.text[i]).size(), ' ');
        s.attrs[i] = std::string(s.attrs[i].size(), '.');
    }
    return s;
}

struct ErrorCase {
    const char* name;
    int (*dialog)();
    int top, left;
    // The dialog as it waits for its key, with the row under it and two
    // columns beside it: a shadow would darken them.
    std::vector<std::string> rows;
    const char* help;
};

const std::vector<ErrorCase>& error_cases() {
    static const std::vector<ErrorCase> cases = {
        {"no_mp",
         no_mp,
         7,
         20,
         {
             "┌────────────────Error!─────────────────┐  ",
             "eeeeeeeeeeeeeeeeeEEEEEEeeeeeeeeeeeeeeeeee..",
             "│  An error was encountered with:       │  ",
             "eEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEe..",
             "│        MANIFOLD PRESSURE              │  ",
             "eEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEe..",
             "│  You must use a manifold pressure     │  ",
             "eEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEe..",
             "│  other than zero for this aircraft.   │  ",
             "eEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEe..",
             "│  press any key then select EXIT!      │  ",
             "eEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEe..",
             "└───────────────────────────────────────┘  ",
             "eeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeee..",
             "                                           ",
             "...........................................",
         },
         kAborted},
        {"no_airp",
         no_airp,
         7,
         20,
         {
             "┌────────────────Error!─────────────────┐  ",
             "eeeeeeeeeeeeeeeeeEEEEEEeeeeeeeeeeeeeeeeee..",
             "│  An error was encountered with:       │  ",
             "eEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEe..",
             "│        AIRCRAFT SELECTION             │  ",
             "eEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEe..",
             "│  You must NOT use a manifold pressure │  ",
             "eEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEe..",
             "│  other than zero for this aircraft.   │  ",
             "eEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEe..",
             "│  Press any key then select EXIT!      │  ",
             "eEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEe..",
             "└───────────────────────────────────────┘  ",
             "eeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeee..",
             "                                           ",
             "...........................................",
         },
         kAborted},
        {"course_err",
         course_err,
         7,
         20,
         {
             "┌───────────────────Error!───────────────────┐  ",
             "eeeeeeeeeeeeeeeeeeeeEEEEEEeeeeeeeeeeeeeeeeeeee..",
             "│  An error was encountered with:            │  ",
             "eEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEe..",
             "│  MAGNETIC COURSE / WIND SELECTION          │  ",
             "eEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEe..",
             "│  or WIND SPEED                             │  ",
             "eEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEe..",
             "│  Use a Course or Wind value between        │  ",
             "eEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEe..",
             "│  1 and 360 degrees.                        │  ",
             "eEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEe..",
             "│  Wind speeds must be greater than zero.    │  ",
             "eEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEe..",
             "│  Press any key then select EXIT!           │  ",
             "eEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEe..",
             "│                                            │  ",
             "eEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEe..",
             "└────────────────────────────────────────────┘  ",
             "eeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeee..",
             "                                                ",
             "................................................",
         },
         kAborted},
        {"AltitudeError",
         AltitudeError,
         7,
         15,
         {
             "┌─────────────────────Error!──────────────────────┐  ",
             "eeeeeeeeeeeeeeeeeeeeeeEEEEEEeeeeeeeeeeeeeeeeeeeeeee..",
             "│  An error was encountered with:                 │  ",
             "eEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEe..",
             "│        CRUISE ALTITUDE ERROR                    │  ",
             "eEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEe..",
             "│  The cruise altitude selected is too high.      │  ",
             "eEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEe..",
             "│  Normal rates of climb and cannot be used.      │  ",
             "eEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEe..",
             "│  press any key then select EXIT!                │  ",
             "eEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEe..",
             "└─────────────────────────────────────────────────┘  ",
             "eeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeee..",
             "                                                     ",
             ".....................................................",
         },
         kAborted},
        {"ElevationError",
         ElevationError,
         7,
         10,
         {
             "┌──────────────────────────Error!───────────────────────────┐  ",
             "eeeeeeeeeeeeeeeeeeeeeeeeeeeEEEEEEeeeeeeeeeeeeeeeeeeeeeeeeeeee..",
             "│  An error was encountered with:                           │  ",
             "eEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEe..",
             "│        ELEVATION ERROR                                    │  ",
             "eEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEe..",
             "│  The ELEVATION(s) selected for departure or arrival       │  ",
             "eEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEe..",
             "│  airport(s) were HIGHER than the desired cruise altitude. │  ",
             "eEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEe..",
             "│  press any key then select EXIT!                          │  ",
             "eEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEe..",
             "└───────────────────────────────────────────────────────────┘  ",
             "eeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeee..",
             "                                                               ",
             "...............................................................",
         },
         kAborted},
        {"no_data",
         no_data,
         7,
         20,
         {
             "┌────────────────Error!─────────────────┐  ",
             "eeeeeeeeeeeeeeeeeEEEEEEeeeeeeeeeeeeeeeeee..",
             "│  An error was encountered:            │  ",
             "eEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEe..",
             "│  AN AIRCRAFT SEGMENT WAS SKIPPED!     │  ",
             "eEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEe..",
             "│  You must fill out the segment        │  ",
             "eEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEe..",
             "│  completely AND not skip any segments │  ",
             "eEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEe..",
             "│  Press any key! Program will abort    │  ",
             "eEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEe..",
             "└───────────────────────────────────────┘  ",
             "eeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeee..",
             "                                           ",
             "...........................................",
         },
         kAbortedShort},
        {"BadMilage",
         BadMilage,
         7,
         15,
         {
             "┌─────────────────────Error!──────────────────────┐  ",
             "eeeeeeeeeeeeeeeeeeeeeeEEEEEEeeeeeeeeeeeeeeeeeeeeeee..",
             "│  An error was encountered:                      │  ",
             "eEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEe..",
             "│  INCORRECT VALUE FOR MILAGE IN SEGMENT!         │  ",
             "eEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEe..",
             "│  You must use a valid milage when filling       │  ",
             "eEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEe..",
             "│  out a segment with data.                       │  ",
             "eEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEe..",
             "│  Press any key! Program will abort              │  ",
             "eEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEe..",
             "└─────────────────────────────────────────────────┘  ",
             "eeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeee..",
             "                                                     ",
             ".....................................................",
         },
         kAbortedShort},
        // Where the files come from: the build and the README, not a vendor.
        {"file_error",
         file_error,
         5,
         17,
         {
             "┌───────────────────Error!────────────────────┐  ",
             "eeeeeeeeeeeeeeeeeeeeEEEEEEeeeeeeeeeeeeeeeeeeeee..",
             "│  File(s) for that aircraft                  │  ",
             "eEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEe..",
             "│  are CORRUPT \\ MISSING \\ DON'T EXIST!       │  ",
             "eEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEe..",
             "│  Make sure that files are in                │  ",
             "eEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEe..",
             "│  same directory as main program             │  ",
             "eEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEe..",
             "│  Or order the files from:                   │  ",
             "eEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEe..",
             "│      the Corvalo sources: the build makes   │  ",
             "eEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEe..",
             "│      them, and \"make run\" writes them into  │  ",
             "eEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEe..",
             "│      the run directory. See the README.     │  ",
             "eEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEe..",
             "│  Please Specify aircraft type and           │  ",
             "eEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEe..",
             "│  enclose $20.00 (check or U.S.              │  ",
             "eEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEe..",
             "│  money order) per aircraft desired.         │  ",
             "eEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEe..",
             "│  If this error was preceeded by another     │  ",
             "eEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEe..",
             "│  error then that was most likely the cause. │  ",
             "eEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEe..",
             "│  Press any key then select EXIT!            │  ",
             "eEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEe..",
             "└─────────────────────────────────────────────┘  ",
             "eeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeee..",
             "                                                 ",
             ".................................................",
         },
         kAborted},
    };
    return cases;
}

TEST_F(DialogTest, EachErrorDialogAsItWaitsAndGoneAfterTheKey) {
    for (const ErrorCase& c : error_cases()) {
        SCOPED_TRACE(c.name);
        const int bells = backend.bells;
        backend.key('x');
        EXPECT_EQ(c.dialog(), 0);
        EXPECT_TRUE(backend.input.empty());
        EXPECT_EQ(backend.bells, bells + 1);  // the alarm's stand-in

        const ExpectedScreen window = grid(c.top, c.left, kKeys, c.rows);
        EXPECT_TRUE(::Shows(waited(), window));
        EXPECT_TRUE(::Shows(waited(), help_line_showing(c.help)));

        // Gone again, over a blanked log; the help line keeps its text.
        EXPECT_TRUE(Shows(blank_under(window)));
        EXPECT_TRUE(Shows(help_line_showing(c.help)));
    }
}

TEST_F(DialogTest, ErrorDialogBlanksTheLogAreaAndHidesTheCursor) {
    // Give the log window a text cursor, with no button holding the focus, so
    // that hiding it shows.
    scr.win->form_active = false;
    scr.win->flags |= VC_WF_CURSOR;
    scr.win->cursor_row = 2;
    scr.win->cursor_col = 5;
    ASSERT_TRUE(screen().cursor_visible);
    backend.key('x');
    no_data();
    EXPECT_FALSE(backend.screen.cursor_visible);
    EXPECT_TRUE(screen().cursor_visible);

    VcWindow* w = scr.win;
    EXPECT_EQ(w->cell(0, 35).ch, 'X');
    for (int c = 36; c < 64; ++c) EXPECT_EQ(w->cell(0, c), (Cell{' ', 0x00})) << c;
    EXPECT_EQ(w->cell(0, 64).ch, 'X');
    for (int c = 36; c < 61; ++c) EXPECT_EQ(w->cell(1, c), (Cell{' ', 0x00})) << c;
    EXPECT_EQ(w->cell(1, 61).ch, 'X');
    EXPECT_EQ(w->cell(2, 0).ch, 'X');
    for (int r = 3; r <= 47; ++r)
        for (int c = 0; c < 90; ++c) ASSERT_EQ(w->cell(r, c), (Cell{' ', 0x07})) << r << "," << c;
    EXPECT_EQ(w->cell(48, 0).ch, 'X');
}

TEST_F(DialogTest, KeyOrButtonPressClosesMovesAndReleasesDoNot) {
    struct Case {
        const char* name;
        std::vector<InputEvent> before;  // must not close the dialog
        InputEvent closer;
    };
    const InputEvent move{InputEvent::mouse, VC_MOUSE_MOVE, 3, 3};
    const InputEvent release{InputEvent::mouse, VC_MOUSE_RELEASE, 9, 30};
    const InputEvent press{InputEvent::mouse, VC_MOUSE_PRESS, 9, 30};
    const Case cases[] = {
        {"key", {move, release}, {InputEvent::key, 'a', 0, 0}},
        {"ESC", {release, move}, {InputEvent::key, VK_ESC, 0, 0}},
        {"cursor key", {move}, {InputEvent::key, VK_DOWN, 0, 0}},
        {"button press", {move, release, move}, press},
        {"double click", {}, {InputEvent::mouse, VC_MOUSE_DOUBLE, 9, 30}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        backend.input.clear();
        for (const InputEvent& e : c.before) backend.input.push_back(e);
        backend.input.push_back(c.closer);
        const InputEvent after{InputEvent::key, 'z', 0, 0};
        backend.input.push_back(after);
        course_err();
        ASSERT_EQ(backend.input.size(), 1u);  // everything up to the closer was consumed
        EXPECT_EQ(backend.input.front().code, 'z');
    }
}

TEST_F(DialogTest, DragDoesNotCloseADialog) {
    // A button held down from before the dialog: its moves are drags, its release nothing.
    backend.mouse(VC_MOUSE_PRESS, 2, 2);
    vcGetOne();
    backend.mouse(VC_MOUSE_MOVE, 2, 3);
    backend.mouse(VC_MOUSE_MOVE, 2, 4);
    backend.mouse(VC_MOUSE_RELEASE, 2, 4);
    backend.key('q');
    backend.key('z');
    BadMilage();
    ASSERT_EQ(backend.input.size(), 1u);
    EXPECT_EQ(backend.input.front().code, 'z');
}

// The question as it waits, with its shadow over the page's filling beside
// and under it.
const std::vector<std::string> kQuestionWindow = {
    "┌───────────────Warning!────────────────┐XX", "qqqqqqqqqqqqqqqqQQQQQQQQqqqqqqqqqqqqqqqqqyy",
    "│          File Already Exists!         │XX", "qQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQqss",
    "│               KJOTKO.LOG              │XX", "qQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQqss",
    "│       Do you wish to OVERWRITE ?      │XX", "qQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQqss",
    "│                                       │XX", "qQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQqss",
    "│             Press Y or N !            │XX", "qQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQqss",
    "└───────────────────────────────────────┘XX", "qqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqss",
    "XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX", "yysssssssssssssssssssssssssssssssssssssssss",
};

TEST_F(DialogTest, QuestionDialogWindowAndAnswers) {
    struct Case {
        std::vector<InputEvent> input;
        int answer;
    };
    const InputEvent click_press{InputEvent::mouse, VC_MOUSE_PRESS, 10, 40};
    const InputEvent click_release{InputEvent::mouse, VC_MOUSE_RELEASE, 10, 40};
    auto k = [](int code) { return InputEvent{InputEvent::key, code, 0, 0}; };
    const Case cases[] = {
        {{k('y')}, 1},
        {{k('Y')}, 1},
        {{k('n')}, 0},
        {{k('N')}, 0},
        {{k(VK_ENTER)}, 0},
        {{k(VK_ESC)}, 0},
        {{k(VK_UP)}, 0},
        {{k('x')}, 0},
        // A click answers nothing; the key after it does.
        {{click_press, click_release, k('y')}, 1},
        {{click_press, click_release, k('n')}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "last key " << c.input.back().code);
        backend.input.assign(c.input.begin(), c.input.end());
        backend.key('z');
        const int bells = backend.bells;
        EXPECT_EQ(AlreadyExists("KJOTKO.LOG"), c.answer);
        EXPECT_EQ(backend.bells, bells + 1);
        ASSERT_EQ(backend.input.size(), 1u);
    }

    EXPECT_TRUE(::Shows(waited(), grid(7, 20, kKeys, kQuestionWindow)));
    EXPECT_TRUE(::Shows(waited(), help_line_showing("The File you wish to save already exists!")));

    // It neither blanks the log area nor keeps its window; the help line stays.
    EXPECT_EQ(scr.win->cell(5, 5).ch, 'X');
    EXPECT_EQ(scr.win->cell(0, 40).ch, 'X');
    EXPECT_EQ(text(9, 36, 1), "X");
    EXPECT_TRUE(Shows(help_line_showing("The File you wish to save already exists!")));
}

TEST_F(DialogTest, QuestionDialogWithoutInputLeavesTheFile) {
    // The input ends (the headless backend then reports quit): no answer means keep.
    backend.mouse(VC_MOUSE_PRESS, 10, 40);
    EXPECT_EQ(AlreadyExists("A.LOG"), 0);
}

TEST(Alarm, WaitFollowsTheSetting) {
    using clock = std::chrono::steady_clock;
    auto elapsed_ms = [](auto f) {
        auto t0 = clock::now();
        f();
        return std::chrono::duration_cast<std::chrono::milliseconds>(clock::now() - t0).count();
    };
    // Tones far longer than any setting here: a setting not followed waits seconds,
    // well clear of what a loaded machine adds to a short wait.
    constexpr int kTones = 5000;
    constexpr long kWellShort = 2500;
    platform::speaker_set_wait_ms(0);
    EXPECT_FALSE(platform::speaker_tone(40, 145));  // forced stand-in: the speaker is left alone
    EXPECT_LT(elapsed_ms([] { platform::speaker_wait(kTones); }), kWellShort);
    platform::speaker_set_wait_ms(-1);

    setenv("CORVALO_ALARM_MS", "60", 1);
    EXPECT_FALSE(platform::speaker_tone(40, 145));
    EXPECT_GE(elapsed_ms([] { platform::speaker_wait(kTones); }), 60);
    EXPECT_LT(elapsed_ms([] { platform::speaker_wait(kTones); }), kWellShort);
    setenv("CORVALO_ALARM_MS", "0", 1);
    EXPECT_LT(elapsed_ms([] { platform::speaker_wait(kTones); }), kWellShort);
    // Not a number, or out of range: ignored, the tones' own length counts.
    for (const char* ignored : {"soon", "10001", "99999999999", "-5"}) {
        setenv("CORVALO_ALARM_MS", ignored, 1);
        const auto waited = elapsed_ms([] { platform::speaker_wait(40); });
        EXPECT_GE(waited, 40) << ignored;
        EXPECT_LT(waited, kWellShort) << ignored;
    }
    unsetenv("CORVALO_ALARM_MS");
}

}  // namespace
