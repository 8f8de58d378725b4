// The alarm, the eight error dialogs and the overwrite question, on the
// headless backend. The dialog's screen is read as the backend last showed
// it while the dialog waited for its key.
#include "screens/dialogs.h"

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/flight_state.h"
#include "platform/speaker.h"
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
        fill_page(open_flight_log());
    }
    void TearDown() override {
        platform::speaker_set_wait_ms(-1);
        close_flight_log();
        KitTest::TearDown();
    }
    // What the dialog showed while it waited.
    const ScreenBuffer& shown() const { return backend.screen; }
};

struct ErrorCase {
    const char* name;
    int (*dialog)();
    int top, left, bottom, right;
    std::vector<std::string> lines;
    const char* help;
};

const std::vector<ErrorCase>& error_cases() {
    static const std::vector<ErrorCase> cases = {
        {"no_mp",
         no_mp,
         7,
         20,
         13,
         60,
         {"An error was encountered with:", "      MANIFOLD PRESSURE",
          "You must use a manifold pressure", "other than zero for this aircraft.",
          "press any key then select EXIT!"},
         kAborted},
        {"no_airp",
         no_airp,
         7,
         20,
         13,
         60,
         {"An error was encountered with:", "      AIRCRAFT SELECTION",
          "You must NOT use a manifold pressure", "other than zero for this aircraft.",
          "Press any key then select EXIT!"},
         kAborted},
        {"course_err",
         course_err,
         7,
         20,
         16,
         65,
         {"An error was encountered with:", "MAGNETIC COURSE / WIND SELECTION", "or WIND SPEED",
          "Use a Course or Wind value between", "1 and 360 degrees.",
          "Wind speeds must be greater than zero.", "Press any key then select EXIT!"},
         kAborted},
        {"AltitudeError",
         AltitudeError,
         7,
         15,
         13,
         65,
         {"An error was encountered with:", "      CRUISE ALTITUDE ERROR",
          "The cruise altitude selected is too high.", "Normal rates of climb and cannot be used.",
          "press any key then select EXIT!"},
         kAborted},
        {"ElevationError",
         ElevationError,
         7,
         10,
         13,
         70,
         {"An error was encountered with:", "      ELEVATION ERROR",
          "The ELEVATION(s) selected for departure or arrival",
          "airport(s) were HIGHER than the desired cruise altitude.",
          "press any key then select EXIT!"},
         kAborted},
        {"no_data",
         no_data,
         7,
         20,
         13,
         60,
         {"An error was encountered:", "AN AIRCRAFT SEGMENT WAS SKIPPED!",
          "You must fill out the segment", "completely AND not skip any segments",
          "Press any key! Program will abort"},
         kAbortedShort},
        {"BadMilage",
         BadMilage,
         7,
         15,
         13,
         65,
         {"An error was encountered:", "INCORRECT VALUE FOR MILAGE IN SEGMENT!",
          "You must use a valid milage when filling", "out a segment with data.",
          "Press any key! Program will abort"},
         kAbortedShort},
        // Rows 5 to 7 (the supplier) are checked on their own below; "" skips a row.
        {"file_error",
         file_error,
         5,
         17,
         20,
         63,
         {"File(s) for that aircraft", "are CORRUPT \\ MISSING \\ DON'T EXIST!",
          "Make sure that files are in", "same directory as main program",
          "Or order the files from:", "", "", "", "Please Specify aircraft type and",
          "enclose $20.00 (check or U.S.", "money order) per aircraft desired.",
          "If this error was preceeded by another", "error then that was most likely the cause.",
          "Press any key then select EXIT!"},
         kAborted},
    };
    return cases;
}

TEST_F(DialogTest, EachErrorDialogShowsItsWindowTextsAndHelpLine) {
    for (const ErrorCase& c : error_cases()) {
        SCOPED_TRACE(c.name);
        const int bells = backend.bells;
        backend.key('x');
        EXPECT_EQ(c.dialog(), 0);
        EXPECT_TRUE(backend.input.empty());
        EXPECT_EQ(backend.bells, bells + 1);  // the alarm's stand-in

        const ScreenBuffer& s = shown();
        EXPECT_EQ(s.at(c.top, c.left).ch, 0xDA);
        EXPECT_EQ(s.at(c.bottom, c.right).ch, 0xD9);
        EXPECT_EQ(s.at(c.top, c.left).attr, attr_of(ColourRole::ErrorBorder));
        EXPECT_EQ(s.at(c.bottom - 1, c.right).attr, attr_of(ColourRole::ErrorBorder));
        // Shadowless: the cells beside the frame are the log window's.
        EXPECT_NE(s.at(c.bottom + 1, c.left + 2).attr, attr_of(ColourRole::Shadow));
        const int width = c.right - c.left + 1;
        const int title_col = c.left + (width - 6) / 2;
        EXPECT_EQ(row_text(s, c.top, title_col, 6), "Error!");
        EXPECT_EQ(s.at(c.top, title_col).attr, attr_of(ColourRole::ErrorText));
        const int interior = c.right - c.left - 1;
        ASSERT_LE(static_cast<int>(c.lines.size()), c.bottom - c.top - 1);
        for (int r = 0; r < static_cast<int>(c.lines.size()); ++r) {
            const std::string& want = c.lines[static_cast<std::size_t>(r)];
            if (want.empty()) continue;
            const std::string padded =
                "  " + want +
                std::string(static_cast<std::size_t>(interior - 2) - want.size(), ' ');
            EXPECT_EQ(row_text(s, c.top + 1 + r, c.left + 1, interior), padded) << "row " << r;
            for (int k = 0; k < interior; ++k)
                ASSERT_EQ(s.at(c.top + 1 + r, c.left + 1 + k).attr, attr_of(ColourRole::ErrorText))
                    << r << "," << k;
        }
        const std::string help = std::string(c.help) + std::string(80 - std::strlen(c.help), ' ');
        EXPECT_EQ(row_text(s, 24, 0, 80), help);
        EXPECT_EQ(s.at(24, 0).attr, attr_of(ColourRole::HelpError));
        EXPECT_EQ(s.at(24, 79).attr, attr_of(ColourRole::HelpError));

        // Gone again, over a blanked log; the help line keeps its text.
        EXPECT_EQ(screen().at(c.top, c.left), (Cell{' ', attr_of(ColourRole::Plain)}));
        EXPECT_EQ(text(24), help);
        EXPECT_EQ(attr(24, 0), attr_of(ColourRole::HelpError));
    }
}

TEST_F(DialogTest, FileErrorNamesWhereTheFilesComeFrom) {
    backend.key('x');
    file_error();
    for (int r = 5; r <= 7; ++r) {
        const std::string line = row_text(shown(), 5 + 1 + r, 18, 45);
        EXPECT_EQ(line.substr(0, 6), "      ") << r;  // column 2, then four blanks
        EXPECT_NE(line[6], ' ') << r;
        EXPECT_EQ(line.back(), ' ') << r;  // fits the window
    }
    std::string all;
    for (int r = 11; r <= 13; ++r) all += row_text(shown(), r, 18, 45);
    EXPECT_NE(all.find("make run"), std::string::npos) << all;
    EXPECT_NE(all.find("README"), std::string::npos) << all;
}

TEST_F(DialogTest, ErrorDialogBlanksTheLogAreaAndHidesTheCursor) {
    // Give the log window a text cursor, with no button holding the focus, so
    // that hiding it shows.
    fs.win->form_active = false;
    fs.win->flags |= VC_WF_CURSOR;
    fs.win->cursor_row = 2;
    fs.win->cursor_col = 5;
    ASSERT_TRUE(screen().cursor_visible);
    backend.key('x');
    no_data();
    EXPECT_FALSE(shown().cursor_visible);
    EXPECT_TRUE(screen().cursor_visible);

    VcWindow* w = fs.win;
    EXPECT_EQ(w->cell(0, 35).ch, 'X');
    for (int c = 36; c < 64; ++c)
        EXPECT_EQ(w->cell(0, c), (Cell{' ', attr_of(ColourRole::Blank)})) << c;
    EXPECT_EQ(w->cell(0, 64).ch, 'X');
    for (int c = 36; c < 61; ++c)
        EXPECT_EQ(w->cell(1, c), (Cell{' ', attr_of(ColourRole::Blank)})) << c;
    EXPECT_EQ(w->cell(1, 61).ch, 'X');
    EXPECT_EQ(w->cell(2, 0).ch, 'X');
    for (int r = 3; r <= 47; ++r)
        for (int c = 0; c < 90; ++c)
            ASSERT_EQ(w->cell(r, c), (Cell{' ', attr_of(ColourRole::Plain)})) << r << "," << c;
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

    const ScreenBuffer& s = shown();
    EXPECT_EQ(s.at(7, 20).ch, 0xDA);
    EXPECT_EQ(s.at(13, 60).ch, 0xD9);
    EXPECT_EQ(s.at(7, 20).attr, attr_of(ColourRole::FormText));
    EXPECT_EQ(row_text(s, 7, 36, 8), "Warning!");
    EXPECT_EQ(s.at(7, 36).attr, attr_of(ColourRole::Help));
    EXPECT_EQ(row_text(s, 8, 21 + 10, 20), "File Already Exists!");
    EXPECT_EQ(row_text(s, 9, 21 + 15, 11), "KJOTKO.LOG ");
    EXPECT_EQ(row_text(s, 10, 21 + 7, 26), "Do you wish to OVERWRITE ?");
    EXPECT_EQ(row_text(s, 12, 21 + 13, 15), "Press Y or N ! ");
    EXPECT_EQ(s.at(9, 36).attr, attr_of(ColourRole::Help));
    EXPECT_EQ(s.at(14, 22).attr, attr_of(ColourRole::Shadow));  // drop shadow
    EXPECT_EQ(s.at(10, 62).attr, attr_of(ColourRole::Shadow));
    EXPECT_EQ(row_text(s, 24, 0, 41), "The File you wish to save already exists!");
    EXPECT_EQ(s.at(24, 0).attr, attr_of(ColourRole::HelpError));

    // It neither blanks the log area nor keeps its window; the help line stays.
    EXPECT_EQ(fs.win->cell(5, 5).ch, 'X');
    EXPECT_EQ(fs.win->cell(0, 40).ch, 'X');
    EXPECT_EQ(text(9, 36, 36), "X");
    EXPECT_EQ(text(24, 0, 40), "The File you wish to save already exists!");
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
    // Not a number: ignored, the tones' own length counts.
    setenv("CORVALO_ALARM_MS", "soon", 1);
    EXPECT_GE(elapsed_ms([] { platform::speaker_wait(40); }), 40);
    unsetenv("CORVALO_ALARM_MS");
}

}  // namespace
