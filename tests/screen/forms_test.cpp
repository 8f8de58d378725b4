// The three form windows on the headless backend: field binding, the moves
// between windows and the editing rules, read from FlightState and the cells.
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/flight_state.h"
#include "screens/screen_state.h"
#include "screens/screens.h"
#include "support/kit_fixture.h"
#include "support/run_program.h"
#include "support/scratch_dir.h"

namespace {

class Forms : public KitTest {
   protected:
    void SetUp() override {
        KitTest::SetUp();
        reset_flight_state(fs);
        reset_screen_state(scr);
        open_main_screen();
    }
    // Queues keys and runs the event loop until they are used up.
    void run() { vcProcessEvents(); }
    void tabs(int n) {
        for (int i = 0; i < n; ++i) backend.key(VK_TAB);
    }
    VcWindow* win(int id) { return vcWinFromID(id); }
    // Performance Data objects: 6 elevation, 9 trip name, 12 Continue (0-based).
    void to_object(int index) { tabs(index); }
    std::string help() { return text(24, 0, 41); }
};

TEST_F(Forms, FieldsReachTheRecordOnlyWhenTheFormEnds) {
    backend.key(VK_DOWN);
    backend.key(VK_DOWN);
    to_object(6);
    backend.keys("35");
    tabs(3);
    backend.keys("ab1 x");
    run();
    EXPECT_EQ(fs.num1, 1);
    EXPECT_EQ(fs.depart_elev, 0);
    EXPECT_STREQ(fs.Tfilename, "");
    EXPECT_EQ(text(15, 4 + 1, 5), "   35");
    EXPECT_EQ(text(13, 4 + 36, 6), "AB1 X ");

    tabs(3);  // Continue
    backend.key(VK_ENTER);
    run();
    EXPECT_EQ(fs.num1, 3);
    EXPECT_EQ(fs.depart_elev, 35);
    EXPECT_STREQ(fs.Tfilename, "AB1 X ");
    EXPECT_EQ(vcCurrentWin(), win(kNavigationWin));
}

TEST_F(Forms, EmptyTripNameStoresSixBlanks) {
    tabs(12);
    backend.key(VK_ENTER);
    run();
    EXPECT_STREQ(fs.Tfilename, "      ");
    EXPECT_EQ(fs.num2, 4);
    EXPECT_EQ(fs.num9, 95);
}

TEST_F(Forms, EscapeEndsWithoutStoringTheFieldBeingEdited) {
    to_object(6);
    backend.keys("123");
    backend.key(VK_ESC);
    backend.keys("9");  // never read: the program has ended
    run();
    EXPECT_EQ(fs.depart_elev, 0);
    EXPECT_EQ(backend.input.size(), 1u);
}

TEST_F(Forms, NumericEntryRules) {
    struct Case {
        const char* keys;
        int16_t stored;
    } cases[] = {
        {"35", 35},        {"35-", -35},     {"35--", 35},    {"123456", 12345}, {"-9999", -9999},
        {"-10000", -1000}, {"32767", 32767}, {"32768", 3276}, {"-32768", -3276}, {"+7", 7},
        {"7-+", 7},        {"0-", 0},        {"a5", 5},
    };
    for (const auto& c : cases) {
        reset_flight_state(fs);
        reset_screen_state(scr);
        vcEnd();
        vcStart(0);
        open_main_screen();
        to_object(6);
        backend.keys(c.keys);
        tabs(6);  // Continue
        backend.key(VK_ENTER);
        run();
        EXPECT_EQ(fs.depart_elev, c.stored) << c.keys;
    }
}

// The first key after the focus arrives replaces the whole value shown, its
// sign too.
TEST_F(Forms, FirstKeyReplacesTheValueWithItsSign) {
    struct Case {
        int16_t shown;
        const char* keys;
        int16_t stored;
    } cases[] = {
        {-500, "-500", -500}, {-500, "500", 500}, {-500, "+5", 5},
        {500, "-5", -5},      {-500, "-", 0},     {-500, "\b7", -507},
    };
    for (const auto& c : cases) {
        reset_flight_state(fs);
        reset_screen_state(scr);
        fs.depart_elev = c.shown;
        vcEnd();
        vcStart(0);
        open_main_screen();
        to_object(6);
        backend.keys(c.keys);
        tabs(6);  // Continue
        backend.key(VK_ENTER);
        run();
        EXPECT_EQ(fs.depart_elev, c.stored) << c.shown << " then " << c.keys;
    }
}

TEST_F(Forms, FirstCharacterReplacesLaterOnesEdit) {
    to_object(7);
    backend.keys("12");
    backend.key(VK_BACKSPACE);
    backend.keys("4");
    tabs(1);
    backend.key(VK_SHIFT_TAB);
    backend.keys("9");  // focus came back: replaces 14
    tabs(5);            // Continue
    backend.key(VK_ENTER);
    run();
    EXPECT_EQ(fs.arriv_elev, 9);
}

TEST_F(Forms, TextFieldCapitalisesAndRefusesWhenFull) {
    to_object(9);
    backend.keys("abcdefg");
    tabs(3);
    backend.key(VK_ENTER);
    run();
    EXPECT_STREQ(fs.Tfilename, "ABCDEF");
    EXPECT_EQ(backend.bells, 1);
}

// A letter of the PC's upper half (an accented one, as a terminal's UTF-8 é
// arrives) is a character no field holds: the text field refuses it with the
// bell, the number field without one, and neither loses what it had.
TEST_F(Forms, CharactersOfTheUpperHalfAreRefused) {
    to_object(6);  // departure elevation
    backend.keys("12");
    backend.key(0x82);
    backend.keys("3");
    tabs(3);  // trip name
    backend.keys("ab");
    backend.key(0x82);
    backend.key(0xC4);
    backend.keys("c");
    tabs(3);
    backend.key(VK_ENTER);
    run();
    EXPECT_EQ(fs.depart_elev, 123);
    EXPECT_STREQ(fs.Tfilename, "ABC   ");
    EXPECT_EQ(backend.bells, 2);
}

// The capitals are the ASCII ones whatever the user's locale: a Turkish one
// leaves "i" small, as there is no one-byte capital of it in UTF-8.
TEST_F(Forms, TextFieldCapitalsDoNotFollowTheLocale) {
    ScratchDir dir(ScratchDir::Cwd::stay);
    if (run_program({"localedef", "-i", "tr_TR", "-f", "UTF-8", dir.path() + "/tr_TR.UTF-8"})
            .status != 0)
        GTEST_SKIP() << "no Turkish locale can be made here";
    setenv("LOCPATH", dir.path().c_str(), 1);
    const std::string was = std::setlocale(LC_CTYPE, nullptr);
    const bool turkish = std::setlocale(LC_CTYPE, "tr_TR.UTF-8") != nullptr;
    to_object(9);
    backend.keys("kjoti");
    tabs(3);
    backend.key(VK_ENTER);
    if (turkish) run();
    std::setlocale(LC_CTYPE, was.c_str());
    unsetenv("LOCPATH");
    ASSERT_TRUE(turkish);
    EXPECT_STREQ(fs.Tfilename, "KJOTI ");
}

TEST_F(Forms, RestartingAFormDoesNotReloadItsFields) {
    to_object(6);
    backend.keys("35");
    tabs(6);
    backend.key(VK_ENTER);  // Continue
    run();
    fs.depart_elev = 999;
    tabs(42);  // worksheet: Get Trip, 40 fields, DONE, then NEW
    backend.key(VK_ENTER);
    run();
    EXPECT_EQ(vcCurrentWin(), win(kPerformanceWin));
    EXPECT_EQ(text(15, 5, 5), "   35");
    EXPECT_EQ(help(), std::string(" select an aircraft for your flight") + "      ");
}

TEST_F(Forms, WorksheetStoresTheRouteOnDone) {
    tabs(12);
    backend.key(VK_ENTER);  // Continue
    tabs(1);
    backend.keys("left base");
    tabs(1);
    backend.keys("90");
    tabs(1);
    backend.keys("50");
    tabs(1);
    backend.keys("180");
    tabs(1);
    backend.keys("15");
    run();
    EXPECT_EQ(fs.segment[0].distc, 0);
    tabs(36);  // DONE
    backend.key(VK_ENTER);
    run();
    const nav& s = fs.segment[0];
    EXPECT_EQ(std::string(s.name), "LEFT BASE" + std::string(21, ' '));
    EXPECT_EQ(s.magnetic_crs, 90);
    EXPECT_EQ(s.distc, 50);
    EXPECT_EQ(s.wind_dir, 180);
    EXPECT_EQ(s.wind_spd, 15);
    EXPECT_EQ(std::string(fs.segment[1].name), std::string(30, ' '));
    EXPECT_EQ(vcCurrentWin(), win(kFlightLogWin));
    EXPECT_EQ(help(), "Start from beginning" + std::string(21, ' '));
}

TEST_F(Forms, UpdateNavFormReloadsTheFieldsFromTheRoute) {
    tabs(12);
    backend.key(VK_ENTER);
    backend.key(VK_SHIFT_TAB);  // UPpdate Form
    backend.key(VK_ENTER);
    run();
    EXPECT_EQ(text(24, 0, 18), "Nothing to Update ");
    EXPECT_EQ(attr(24, 0), attr_of(ColourRole::Heading));

    fs.segment[0] = nav{"KJOT", 42, 270, 300, 25};
    fs.segment[1] = nav{"", 7, 10, 0, 0};
    backend.key(VK_ENTER);
    run();
    EXPECT_EQ(text(24, 0, 9), "Finished ");
    EXPECT_EQ(text(3 + 3, 6 + 1, 4), "KJOT");
    EXPECT_EQ(text(3 + 3, 6 + 33, 3), "270");
    EXPECT_EQ(text(3 + 3, 6 + 38, 3), " 42");
    EXPECT_EQ(text(3 + 5, 6 + 38, 3), "  7");
    tabs(42);  // from UPpdate Form round to DONE
    backend.key(VK_ENTER);
    run();
    EXPECT_EQ(fs.segment[0].distc, 42);
    EXPECT_EQ(fs.segment[1].magnetic_crs, 10);
}

// A loaded value wider than its field (a trip file may hold any number) shows
// as stars, never as its last digits, and goes back into the route unchanged.
TEST_F(Forms, ValuesWiderThanTheirFieldShowStarsAndStayWhole) {
    tabs(12);
    backend.key(VK_ENTER);
    backend.key(VK_SHIFT_TAB);  // UPpdate Form
    fs.segment[0] = nav{"WIDE", 32767, -32768, 0, 0};
    fs.segment[1] = nav{"FITS", 999, -99, 0, 0};
    backend.key(VK_ENTER);
    run();
    EXPECT_EQ(text(3 + 3, 6 + 33, 3), "***");
    EXPECT_EQ(text(3 + 3, 6 + 38, 3), "***");
    EXPECT_EQ(text(3 + 5, 6 + 33, 3), "-99");
    EXPECT_EQ(text(3 + 5, 6 + 38, 3), "999");
    tabs(42);  // round to DONE
    backend.key(VK_ENTER);
    run();
    EXPECT_EQ(fs.segment[0].distc, 32767);
    EXPECT_EQ(fs.segment[0].magnetic_crs, -32768);
    EXPECT_EQ(fs.segment[1].magnetic_crs, -99);
}

TEST_F(Forms, FlightLogHiddenByNavAndNewShownByDone) {
    tabs(12);
    backend.key(VK_ENTER);  // Continue
    backend.key(VK_SHIFT_TAB);
    backend.key(VK_SHIFT_TAB);
    backend.key(VK_SHIFT_TAB);  // DONE
    backend.key(VK_ENTER);
    run();
    VcWindow* log = win(kFlightLogWin);
    ASSERT_NE(log, nullptr);
    EXPECT_TRUE(log->visible);

    tabs(1);  // NAV
    backend.key(VK_ENTER);
    run();
    EXPECT_FALSE(log->visible);
    EXPECT_EQ(scr.HideDisplayWinCounter, 1);
    EXPECT_EQ(vcCurrentWin(), win(kNavigationWin));

    tabs(42);  // NEW
    backend.key(VK_ENTER);
    run();
    EXPECT_EQ(vcCurrentWin(), win(kPerformanceWin));
    tabs(12);
    backend.key(VK_ENTER);  // Continue: stays hidden
    run();
    EXPECT_FALSE(log->visible);
    EXPECT_EQ(scr.HideDisplayWinCounter, 1);

    tabs(41);  // DONE
    backend.key(VK_ENTER);
    run();
    EXPECT_TRUE(log->visible);
    EXPECT_EQ(scr.HideDisplayWinCounter, 0);
    EXPECT_EQ(vcWinFromID(kFlightLogWin), log);  // created once
}

TEST_F(Forms, ButtonPressedByMouseOnlyWhenReleasedOnIt) {
    // Continue lies at window (17, 38): screen (19, 42).
    backend.mouse(VC_MOUSE_PRESS, 19, 42);
    backend.mouse(VC_MOUSE_RELEASE, 19, 30);
    run();
    EXPECT_EQ(vcCurrentWin(), win(kPerformanceWin));
    EXPECT_EQ(attr(19, 42), attr_of(ColourRole::Focus));  // the press gave it the focus
    backend.click(19, 50);
    run();
    EXPECT_EQ(vcCurrentWin(), win(kNavigationWin));
}

TEST_F(Forms, ClickOutsideTheCurrentWindowRingsAndChangesNothing) {
    const ScreenBuffer before = screen();
    backend.click(0, 10);
    backend.click(24, 10);
    backend.click(5, 70);
    run();
    EXPECT_EQ(backend.bells, 6);
    EXPECT_TRUE(before.cells == screen().cells);
}

TEST_F(Forms, ListHighlightByKeysAndMouse) {
    // The aircraft list has the focus: entries on screen rows 4..11, columns 6..25.
    EXPECT_EQ(attr(4, 6), attr_of(ColourRole::Focus));
    EXPECT_EQ(attr(5, 6), attr_of(ColourRole::Entry));
    backend.key(VK_PGDN);
    run();
    EXPECT_EQ(attr(11, 6), attr_of(ColourRole::Focus));  // entry 9, on the last visible row
    EXPECT_EQ(text(11, 6, 10), "CESSNA T21");
    backend.key(VK_END);
    run();
    EXPECT_EQ(text(11, 6, 11), "BONANZA A36");
    EXPECT_EQ(attr(11, 6), attr_of(ColourRole::Focus));
    backend.click(5, 10);  // second visible row: entry 14 of 13..20
    run();
    EXPECT_EQ(attr(5, 6), attr_of(ColourRole::Focus));
    EXPECT_EQ(text(5, 6, 12), "PIPER ARCHER");
    backend.key(VK_TAB);
    run();
    EXPECT_EQ(attr(5, 6), attr_of(ColourRole::Highlight));  // highlight without the focus
    tabs(11);
    backend.key(VK_ENTER);
    run();
    EXPECT_EQ(fs.num1, 14);
}

}  // namespace
