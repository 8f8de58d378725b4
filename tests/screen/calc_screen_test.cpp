// CALC from start to end on the headless backend: the calculation with its
// dialogs, help-line messages, diskette check and log, over small data files
// written into a scratch directory.
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "core/flight_state.h"
#include "core/perf_record.h"
#include "platform/drive.h"
#include "platform/speaker.h"
#include "screens/screen_state.h"
#include "screens/screens.h"
#include "support/data_files.h"
#include "support/flight_log_window.h"
#include "support/kit_fixture.h"
#include "support/messages.h"
#include "support/scratch_dir.h"
#include "support/screen_route.h"

namespace {

// Keeps every screen shown, and the screen at each wait for input.
class RecordingBackend : public HeadlessBackend {
   public:
    void present(const ScreenBuffer& s) override {
        HeadlessBackend::present(s);
        shows.push_back(s);
    }
    InputEvent wait_event(int timeout_ms) override {
        waits.push_back(screen);
        return HeadlessBackend::wait_event(timeout_ms);
    }
    std::vector<ScreenBuffer> shows, waits;
};

// Which dialog a screen shows, by a text only that dialog has.
std::string dialog_on(const ScreenBuffer& s) {
    for (int r = 0; r < kScreenRows - 1; ++r) {
        const std::string row = ScreenView(s).row_text(r);
        for (const DialogMark& m : kDialogMarks)
            if (row.find(m.line) != std::string::npos) return m.name;
        if (row.find("Notice!") != std::string::npos) return "ReadyDrive";
    }
    return "none";
}

const fltdata kCruise = make_record(110, 8.0, 700, 75, 65);

// Cessna 172 at 2400 rpm, 5000 ft; 60 °F at departure, 40 °F at cruise (the
// N file both times); departure record 5, cruise record 35, default records
// 1 (departure) and 4 (cruise).
class CalcScreenTest : public KitTest {
   protected:
    void SetUp() override {
        KitTest::SetUp();
        vcSetBackend(&rec);
        platform::speaker_set_wait_ms(0);

        dir_ = std::make_unique<ScratchDir>();
        reset_flight_state(fs);
        reset_screen_state(scr);
        fill_page(open_flight_log());
        vcStatSay("CALC", attr_of(ColourRole::Help));

        fs.num1 = 2;   // CESSNA 172
        fs.num2 = 5;   // 2400
        fs.num3 = 1;   // 0
        fs.num4 = 4;   // 5000
        fs.num5 = 9;   // 60
        fs.num6 = 7;   // 40
        fs.num9 = 95;  // 29.92
        fs.depart_elev = 500;
        fs.arriv_elev = 500;
        set_segment(0, {"KJOT TO KTOK", 100, 90, 0, 0});
        for (const char* f : {"n172pf.dat", "a172pf.dat", "b172pf.dat", "c172d.dat"})
            write_data_file(f, 120, kCruise);
    }
    void TearDown() override {
        dir_.reset();
        platform::speaker_set_wait_ms(-1);
        platform::set_drive_services(nullptr);
        close_flight_log();
        KitTest::TearDown();
    }

    // Runs CALC with one key for each dialog expected; answers the dialogs raised.
    std::vector<std::string> calc(int keys) {
        rec.waits.clear();
        rec.shows.clear();
        rec.input.clear();
        for (int k = 0; k < keys; ++k) rec.key(' ');
        EXPECT_EQ(Calc(), 0);
        EXPECT_TRUE(rec.input.empty()) << rec.input.size() << " keys left";
        std::vector<std::string> raised;
        for (const ScreenBuffer& s : rec.waits) raised.push_back(dialog_on(s));
        return raised;
    }

    std::string page(int row, int col, int len) const {
        return PageView(scr.win).text(row, col, len);
    }
    bool log_blank() const {
        for (int r = 3; r <= 47; ++r)
            if (page(r, 0, 90) != std::string(90, ' ')) return false;
        return true;
    }
    std::string help() { return row_text(24); }
    static std::string help_line(const char* msg) {
        return msg + std::string(80 - std::strlen(msg), ' ');
    }

    RecordingBackend rec;
    std::unique_ptr<ScratchDir> dir_;
};

using Raised = std::vector<std::string>;

TEST_F(CalcScreenTest, SuccessfulCalculationDrawsTheLog) {
    EXPECT_EQ(calc(0), Raised{});
    EXPECT_EQ(fs.r, 0);
    EXPECT_EQ(fs.calcounter, 1);
    EXPECT_EQ(rec.bells, 0);
    EXPECT_EQ(page(3, 0, 9), " SEGMENT ");
    EXPECT_EQ(page(5, 0, 12), "KJOT TO KTOK");
    // 100 NM at 110 kt without wind: 54 minutes, 7.2 of fuel.
    EXPECT_EQ(page(5, 27, 47), "100      90   0   0  0  90 110   :54        7.2");
    EXPECT_EQ(page(7, 16, 10), "TOTALS ->>");
    EXPECT_EQ(page(9, 1, 10), "CESSNA 172");
    EXPECT_EQ(page(0, 36, 28), std::string(28, ' '));  // no default data
    EXPECT_EQ(help(), help_line("CALC"));
    // Page row 5 is screen row 7.
    EXPECT_EQ(text(7, 1, 12), "KJOT TO KTOK");
}

TEST_F(CalcScreenTest, ManifoldPressureMissingOnTheFirstCalculation) {
    fs.num1 = 3;  // CESSNA 172RG: needs a manifold pressure; 0 is chosen
    EXPECT_EQ(calc(2), (Raised{"no_mp", "file_error"}));
    EXPECT_EQ(rec.bells, 2);
    EXPECT_EQ(fs.r, 1);
    EXPECT_TRUE(log_blank());
    EXPECT_EQ(help(), help_line(kAborted));
    // Both windows are gone.
    EXPECT_EQ(dialog_on(screen()), "none");

    // Between the two, the missing file was named on the help line in 0x9F.
    bool named = false;
    for (const ScreenBuffer& s : rec.shows)
        if (ScreenView(s).row_text(24) == help_line("can't open normal takeoff file") &&
            s.at(24, 0).attr == attr_of(ColourRole::HelpError) && dialog_on(s) == "none")
            named = true;
    EXPECT_TRUE(named);
}

// Each CALC starts from nothing: a log drawn before leaves no file names for
// the faulty choice to run on.
TEST_F(CalcScreenTest, ManifoldPressureFaultAfterALogIsAsOnTheFirstCalculation) {
    EXPECT_EQ(calc(0), Raised{});
    fs.num1 = 3;  // CESSNA 172RG with 0 inHg
    EXPECT_EQ(calc(2), (Raised{"no_mp", "file_error"}));
    EXPECT_EQ(fs.r, 1);
    EXPECT_TRUE(log_blank());
}

TEST_F(CalcScreenTest, ManifoldPressureNotAllowed) {
    fs.num3 = 2;  // 16 inHg on an aircraft without the gauge
    EXPECT_EQ(calc(2), (Raised{"no_airp", "file_error"}));
    EXPECT_EQ(help(), help_line(kAborted));
}

TEST_F(CalcScreenTest, RouteErrors) {
    struct Case {
        const char* name;
        void (*route)();
        Raised raised;
        const char* help;
    };
    const Case cases[] = {
        {"nothing entered",
         [] {
             set_segment(0, {"", 0, 0, 0, 0});
         },
         {"no_data"},
         kAbortedShort},
        {"skipped segment",
         [] {
             set_segment(1, {"", 0, 0, 0, 0});
             set_segment(2, {"B", 50, 90, 0, 0});
         },
         {"no_data"},
         kAbortedShort},
        {"course without distance",
         [] {
             set_segment(1, {"B", 0, 90, 0, 0});
         },
         {"BadMilage"},
         kAbortedShort},
        {"first segment without distance",
         [] {
             set_segment(0, {"A", -5, 0, 0, 0});
         },
         {"no_data"},
         kAbortedShort},
        {"two bad courses",
         [] {
             set_segment(0, {"A", 100, 0, 0, 0});
             set_segment(1, {"B", 100, 0, 0, 0});
         },
         {"course_err", "course_err"},
         kAborted},
        {"negative wind speed",
         [] {
             set_segment(0, {"A", 100, 90, 0, -3});
         },
         {"course_err"},
         kAborted},
        {"route too short for the climb and descent",
         [] {
             set_segment(0, {"A", 10, 90, 0, 0});
         },
         {"AltitudeError"},
         kAborted},
        {"arrival above the cruise altitude",
         [] { fs.arriv_elev = 6000; },
         {"ElevationError"},
         kAborted},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        set_segment(0, {"KJOT TO KTOK", 100, 90, 0, 0});
        for (int i = 1; i < kRouteRows; ++i) set_segment(i, {"", 0, 0, 0, 0});
        fs.arriv_elev = 500;
        for (int r = 3; r < 48; ++r) vcAtSayX(scr.win, r, 0, "X", 0x0E);
        c.route();
        const int bells = rec.bells;
        EXPECT_EQ(calc(static_cast<int>(c.raised.size())), c.raised);
        EXPECT_EQ(rec.bells - bells, static_cast<int>(c.raised.size()));
        EXPECT_EQ(fs.r, 1);
        EXPECT_TRUE(log_blank());
        EXPECT_EQ(help(), help_line(c.help));
    }
}

TEST_F(CalcScreenTest, MissingDataFiles) {
    struct Case {
        const char* missing;
        const char* message;
    };
    const Case cases[] = {
        {"n172pf.dat", "can't open normal takeoff file"},
        {"c172d.dat", "can't open default file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.missing);
        std::filesystem::remove(c.missing);
        EXPECT_EQ(calc(1), Raised{"file_error"});
        EXPECT_EQ(help(), help_line(kAborted));
        bool named = false;
        for (const ScreenBuffer& s : rec.shows)
            named |= ScreenView(s).row_text(24) == help_line(c.message);
        EXPECT_TRUE(named);
        write_data_file(c.missing, 120, kCruise);
    }
}

TEST_F(CalcScreenTest, CruiseFileMissingAfterTheDeparture) {
    // Departure from the N file, cruise in the cold band (B file), which is missing.
    fs.num6 = 1;  // -20 °F at cruise
    std::filesystem::remove("b172pf.dat");
    EXPECT_EQ(calc(1), Raised{"file_error"});
    bool named = false;
    for (const ScreenBuffer& s : rec.shows)
        named |= ScreenView(s).row_text(24) == help_line("can't open Normal Cruise file");
    EXPECT_TRUE(named);
}

TEST_F(CalcScreenTest, DisketteNotReadyStopsSilently) {
    static const platform::DriveServices drive_b{
        [] { return 2; }, [](int, unsigned char*) -> uint8_t { return 0x80; }};
    platform::set_drive_services(&drive_b);
    EXPECT_EQ(calc(1), Raised{"ReadyDrive"});
    EXPECT_EQ(rec.bells, 0);
    EXPECT_EQ(fs.r, 0);
    EXPECT_EQ(page(5, 0, 1), "X");  // the log area as it was
    EXPECT_EQ(help(), help_line("Disk verification required!"));
}

TEST_F(CalcScreenTest, DefaultClimbDataNoticeThenWipedByTheNextLog) {
    write_data_file("n172pf.dat", 120, kCruise, {{5, make_record(0, 0, 0, 0, 0)}});
    write_data_file("c172d.dat", 120, make_record(100, 7.0, 600, 70, 60));
    EXPECT_EQ(calc(0), Raised{});
    EXPECT_EQ(fs.climbdefault, 1);
    EXPECT_EQ(page(0, 36, 28), "Default Climb Out Data Used!");
    EXPECT_EQ(scr.win->cell(0, 36).attr, attr_of(ColourRole::LogNotice));
    EXPECT_EQ(page(1, 36, 25), std::string(25, ' '));
    EXPECT_EQ(page(19, 1, 10), "  600  dep");  // departure rate of climb from the default

    write_data_file("n172pf.dat", 120, kCruise, {{35, make_record(0, 0, 0, 0, 0)}});
    EXPECT_EQ(calc(0), Raised{});
    EXPECT_EQ(page(0, 36, 28), std::string(28, ' '));
    EXPECT_EQ(page(1, 36, 25), "Default Cruise Data Used!");

    write_data_file("n172pf.dat", 120, kCruise);
    EXPECT_EQ(calc(0), Raised{});
    EXPECT_EQ(page(0, 36, 28), std::string(28, ' '));
    EXPECT_EQ(scr.win->cell(0, 36).attr, attr_of(ColourRole::Blank));
    EXPECT_EQ(page(1, 36, 25), std::string(25, ' '));
}

TEST_F(CalcScreenTest, CalculatingAgainGivesTheSameLog) {
    calc(0);
    std::vector<Cell> first = scr.win->page;
    calc(0);
    EXPECT_TRUE(first == scr.win->page);
}

// Each log replaces the one before it whole, on the page and on the screen:
// the page as a log drawn on a fresh page leaves it, the screen as a whole
// composition shows it.
TEST_F(CalcScreenTest, EachLogReplacesTheOneBeforeOnThePageAndOnTheScreen) {
    const std::vector<Leg> three = {{"KJOT TO KTOK", 100, 90, 0, 0},
                                    {"KTOK TO KDPA", 40, 180, 270, 15},
                                    {"KDPA TO KORD", 30, 45, 0, 0}};
    const std::vector<Leg> one = {{"KJOT TO KORD", 120, 60, 0, 0}};
    for (const std::vector<Leg>* route : {&three, &one, &three}) {
        set_route(*route);
        screen();  // shown: only what the calculation changes is left to compose
        EXPECT_EQ(calc(0), Raised{});
        const std::vector<Cell> drawn = scr.win->page;
        // Below the log's last line (its second density warning) nothing of a longer one.
        const int n = static_cast<int>(route->size());
        for (int r = n + 32; r <= 47; ++r)
            for (int c = 0; c < scr.win->page_cols; ++c)
                ASSERT_EQ(scr.win->cell(r, c), (Cell{' ', attr_of(ColourRole::Plain)}))
                    << r << ", " << c;
        const ScreenBuffer shown = screen();
        vcWinRefresh(scr.win);
        EXPECT_TRUE(shown.cells == screen().cells) << route->size() << " legs";

        fill_page(scr.win);
        EXPECT_EQ(calc(0), Raised{});
        EXPECT_TRUE(drawn == scr.win->page) << route->size() << " legs";
    }
}

}  // namespace
