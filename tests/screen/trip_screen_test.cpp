// Save Trip, Get Trip and the Files and System buttons on the headless
// backend: the message windows as they show, what is read and written, and
// the screen coming back after a child program.
#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "core/flight_state.h"
#include "platform/drive.h"
#include "platform/replace_file.h"
#include "screens/operations.h"
#include "screens/screen_state.h"
#include "screens/screens.h"
#include "support/files.h"
#include "support/kit_fixture.h"
#include "support/scratch_dir.h"
#include "support/screen_route.h"
#include "trip/trip_store.h"

namespace {

// A diskette drive A: whose diskette does not answer.
const platform::DriveServices kDriveNotReady{
    [] { return 1; },
    [](int, unsigned char*) -> uint8_t { return 0x80; },
};

// Sets an environment variable for one test.
class EnvVar {
   public:
    EnvVar(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~EnvVar() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

   private:
    const char* name_;
    std::optional<std::string> old_;
};

// Keeps the screen as it was shown when input was waited for.
class RecordingBackend : public HeadlessBackend {
   public:
    InputEvent wait_event(int timeout_ms) override {
        at_wait = screen;
        return HeadlessBackend::wait_event(timeout_ms);
    }
    ScreenBuffer at_wait;
};

class TripScreen : public KitTest {
   protected:
    void SetUp() override {
        KitTest::SetUp();
        vcSetBackend(&rec);
        reset_flight_state(fs);
        reset_screen_state(scr);
        vcStatOpen(24, 0, 79, nullptr, 0, 0, vcColorFromID(3));
        vcStatSay("before", attr_of(ColourRole::Help));
        vcUpdateVIO();
    }
    void TearDown() override {
        platform::set_drive_services(nullptr);
        platform::set_replace_stream_filter(nullptr);
        KitTest::TearDown();
    }
    void name_trip(const char* name) {
        std::memset(fs.Tfilename, ' ', 6);
        std::memcpy(fs.Tfilename, name, std::strlen(name));
        fs.Tfilename[6] = '\0';
    }
    // Runs `op` with one key waiting for its message window; true when the
    // window took the key.
    bool press(int (*op)(VcObject*)) {
        rec.input.clear();
        rec.key('k');
        EXPECT_EQ(op(nullptr), 0);
        return rec.input.empty();
    }
    // What the display showed while the operation waited for its key.
    std::string shown(int row, int col, int len) const {
        return ScreenView(rec.at_wait).text(row, col, len);
    }
    const Cell& shown_cell(int row, int col) const { return rec.at_wait.at(row, col); }
    // Message window row `r`, from window column 0, as shown.
    std::string message_row(int r) const { return shown(16 + r, 3, 74); }
    static std::string at_col(int col, const std::string& text) {
        std::string s(74, ' ');
        s.replace(static_cast<std::size_t>(col), text.size(), text);
        return s;
    }
    void expect_message_window() const {
        for (int r = 16; r <= 20; ++r)
            for (int c = 3; c <= 76; ++c)
                ASSERT_EQ(rec.at_wait.at(r, c).attr, attr_of(ColourRole::NoticeText))
                    << r << "," << c;
        EXPECT_EQ(rec.at_wait.at(21, 10).attr, attr_of(ColourRole::Shadow));  // the shadow
        EXPECT_EQ(rec.at_wait.at(18, 78).attr, attr_of(ColourRole::Shadow));
    }
    RecordingBackend rec;
    ScratchDir dir;
};

TEST_F(TripScreen, SavedShowsTheNameInTheGap) {
    set_segment(0, {"KLAX TO KSBA", 80, 290, 270, 12});
    name_trip("KLAX");
    ASSERT_TRUE(press(SaveTrip));
    expect_message_window();
    EXPECT_EQ(message_row(0), std::string(74, ' '));
    EXPECT_EQ(message_row(1), at_col(1, "Trip KLAX   Saved...press any key"));
    EXPECT_EQ(message_row(2), std::string(74, ' '));
    EXPECT_EQ(std::filesystem::file_size("KLAX"), kTripFileSize);
    // Closed after the key.
    EXPECT_EQ(attr(17, 10), attr_of(ColourRole::Plain));
}

TEST_F(TripScreen, LoadedAsksForUpdate) {
    set_segment(0, {"KLAX TO KSBA", 80, 290, 270, 12});
    name_trip("ABCDEF");
    ASSERT_EQ(write_trip("ABCDEF", fs.segment), TripResult::ok);
    set_segment(0, {"OTHER", 1, 2, 3, 4});
    ASSERT_TRUE(press(GetTrip));
    expect_message_window();
    EXPECT_EQ(message_row(1), at_col(1, "Trip ABCDEF Loaded...press any key"));
    EXPECT_EQ(message_row(2), at_col(1, "To Display Current Data-Select Update"));
    EXPECT_STREQ(fs.segment[0].name, "KLAX TO KSBA");
    EXPECT_EQ(fs.segment[0].distc, 80);
    EXPECT_EQ(fs.segment[0].wind_spd, 12);
}

// Every failure to open shows the same three texts on row 2; Get Trip has
// cleared the rows, Save Trip has written nothing.
TEST_F(TripScreen, OpenFailuresOfBothButtons) {
    std::filesystem::create_directory("DIR");
    const std::string cleared_name = std::string(30, ' ');
    const struct {
        const char* name;
        int (*op)(VcObject*);
    } cases[] = {
        {"NOSUCH", GetTrip}, {"", GetTrip},    {"", SaveTrip},   {"../X", SaveTrip},
        {"A/B", GetTrip},    {".X", SaveTrip}, {"DIR", GetTrip},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.op == GetTrip ? "Get Trip " : "Save Trip ") + '"' + c.name +
                     '"');
        set_segment(0, {"KEEP", 10, 20, 30, 40});
        name_trip(c.name);
        ASSERT_TRUE(press(c.op));
        expect_message_window();
        EXPECT_EQ(message_row(1), std::string(74, ' '));
        std::string want = at_col(1, "Can't Open File:");
        want.replace(18, std::strlen(c.name), c.name);
        want.replace(25, 42, "...Press any key-Then Start again from New");
        EXPECT_EQ(message_row(2), want);
        if (c.op == GetTrip) {
            EXPECT_EQ(std::string(fs.segment[0].name), cleared_name);
            EXPECT_EQ(fs.segment[0].distc, 0);
        } else {
            EXPECT_EQ(fs.segment[0].distc, 10);
        }
    }
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."),
                            std::filesystem::directory_iterator()),
              1);
}

std::FILE* full_disk(std::FILE* real) {
    std::fclose(real);
    return std::fopen("/dev/full", "wb");
}

TEST_F(TripScreen, WriteErrorIsReportedAndTheOldFileKept) {
    set_segment(0, {"OLD", 1, 1, 1, 1});
    ASSERT_EQ(write_trip("TRIP", fs.segment), TripResult::ok);
    const std::string before = slurp("TRIP");
    set_segment(0, {"NEW", 2, 2, 2, 2});
    name_trip("TRIP");
    platform::set_replace_stream_filter(full_disk);
    ASSERT_TRUE(press(SaveTrip));
    expect_message_window();
    EXPECT_EQ(message_row(1), at_col(1, "Trip TRIP   NOT saved - write error...press any key"));
    EXPECT_EQ(slurp("TRIP"), before);
}

// A diskette that is not ready: the notice alone. Get Trip has cleared the
// rows all the same; Save Trip leaves the disk untouched.
TEST_F(TripScreen, DriveNotReady) {
    platform::set_drive_services(&kDriveNotReady);
    set_segment(0, {"KLAX TO KSBA", 80, 290, 270, 12});
    ASSERT_EQ(write_trip("KLAX", fs.segment), TripResult::ok);
    const std::string before = slurp("KLAX");
    name_trip("KLAX");
    set_segment(0, {"NEWER", 81, 1, 1, 1});

    ASSERT_TRUE(press(SaveTrip));
    EXPECT_EQ(shown(7, 13 + 24, 7), "Notice!");
    EXPECT_EQ(rec.at_wait.at(17, 10).attr, attr_of(ColourRole::Plain));  // no message window
    EXPECT_EQ(slurp("KLAX"), before);

    ASSERT_TRUE(press(GetTrip));
    EXPECT_EQ(shown(7, 13 + 24, 7), "Notice!");
    EXPECT_EQ(std::string(fs.segment[0].name), std::string(30, ' '));
    EXPECT_EQ(fs.segment[0].distc, 0);
    EXPECT_EQ(text(24, 0, 27), "Disk verification required!");
}

void script(const char* name, const char* body) {
    std::ofstream(name) << "#!/bin/sh\n" << body << "\n";
    chmod(name, 0755);
}

class ShellScreen : public TripScreen {
   protected:
    void SetUp() override {
        TripScreen::SetUp();
        open_main_screen();
        vcUpdateVIO();
        before_ = rec.screen;
    }
    bool same_as_before() const {
        for (int r = 0; r < kScreenRows; ++r)
            for (int c = 0; c < kScreenCols; ++c)
                if (!(rec.screen.at(r, c) == before_.at(r, c))) return false;
        return rec.screen.cursor_visible == before_.cursor_visible &&
               rec.screen.cursor_row == before_.cursor_row &&
               rec.screen.cursor_col == before_.cursor_col;
    }
    ScreenBuffer before_;
};

TEST_F(ShellScreen, FilesWithoutTheListerShowsNoExeOnABlankScreen) {
    EnvVar comspec("COMSPEC", "/bin/sh");
    ASSERT_TRUE(press(pbSystem));
    EXPECT_EQ(rec.suspends, 0);
    const char* lines[] = {
        "             Could not Find: \"morvik\"",
        "      ...This program and the Trip files (if any)",
        "      Must be in Corvalo's Directory! Use the",
        "   \"System\" Push Button to make changes. Then type Exit.",
        "           Press any keyboard key to continue...",
    };
    for (int r = 0; r < 5; ++r) {
        std::string want(61, ' ');
        want.replace(1, std::strlen(lines[r]), lines[r]);
        EXPECT_EQ(shown(8 + r, 10, 61), want) << r;
        EXPECT_EQ(rec.at_wait.at(8 + r, 10).attr, attr_of(ColourRole::ErrorText));
        EXPECT_EQ(rec.at_wait.at(8 + r, 70).attr, attr_of(ColourRole::ErrorText));
    }
    EXPECT_EQ(rec.at_wait.at(13, 12).attr, attr_of(ColourRole::Shadow));
    // Blank everywhere else but the help line.
    for (int r = 0; r < 24; ++r)
        for (int c = 0; c < 80; ++c) {
            const bool notice = r >= 8 && r <= 13 && c >= 10 && c <= 72;
            if (notice) continue;
            ASSERT_EQ(rec.at_wait.at(r, c), (Cell{' ', attr_of(ColourRole::Plain)}))
                << r << "," << c;
        }
    EXPECT_EQ(shown(24, 0, 80), std::string(36, ' ') + "Error" + std::string(39, ' '));
    EXPECT_EQ(rec.at_wait.at(24, 40).attr, attr_of(ColourRole::HelpError));
    EXPECT_FALSE(rec.at_wait.cursor_visible);

    // Everything back after the key, the help line keeping its message.
    vcUpdateVIO();
    for (int c = 0; c < 80; ++c)
        before_.cells[static_cast<std::size_t>(24 * kScreenCols + c)] = rec.screen.at(24, c);
    EXPECT_TRUE(same_as_before());
}

TEST_F(ShellScreen, FilesRunsTheListerOfThisDirectoryAndComesBack) {
    EnvVar comspec("COMSPEC", "/bin/sh");
    script("morvik", "echo listed > ran");
    rec.input.clear();
    EXPECT_EQ(pbSystem(nullptr), 0);
    EXPECT_EQ(rec.suspends, 1);
    EXPECT_EQ(slurp("ran"), "listed\n");
    EXPECT_TRUE(same_as_before());
}

TEST_F(ShellScreen, ANonExecutableListerIsMissing) {
    EnvVar comspec("COMSPEC", "/bin/sh");
    std::ofstream("morvik") << "not a program";
    std::filesystem::create_directory("sub");
    EXPECT_EQ(CheckForMorvik(), -1);
    ASSERT_TRUE(press(pbSystem));
    EXPECT_EQ(rec.suspends, 0);
    EXPECT_EQ(shown(8, 11, 40), "             Could not Find: \"morvik\"   ");
}

TEST_F(ShellScreen, SystemRunsTheProcessorAloneAndComesBack) {
    script("proc", "echo \"[$*]\" > ran");
    const std::string proc = std::filesystem::current_path().string() + "/proc";
    EnvVar comspec("COMSPEC", nullptr);
    EnvVar shell("SHELL", proc.c_str());
    rec.input.clear();
    EXPECT_EQ(pbshell(nullptr), 0);
    EXPECT_EQ(rec.suspends, 1);
    EXPECT_EQ(slurp("ran"), "[]\n");
    EXPECT_TRUE(same_as_before());
    EXPECT_EQ(rec.bells, 0);
}

// A processor that cannot start or fails: the screen comes back all the same.
TEST_F(ShellScreen, AFailingChildChangesNothing) {
    script("proc", "exit 1");
    const std::string proc = std::filesystem::current_path().string() + "/proc";
    EnvVar comspec("COMSPEC", proc.c_str());
    script("morvik", "exit 1");
    EXPECT_EQ(pbSystem(nullptr), 0);
    EXPECT_EQ(pbshell(nullptr), 0);
    EXPECT_EQ(rec.suspends, 2);
    EXPECT_TRUE(same_as_before());
}

TEST_F(ShellScreen, FilesOnADisketteThatIsNotReadyStartsNothing) {
    platform::set_drive_services(&kDriveNotReady);
    EnvVar comspec("COMSPEC", "/bin/sh");
    script("morvik", "echo listed > ran");
    ASSERT_TRUE(press(pbSystem));
    EXPECT_EQ(rec.suspends, 0);
    EXPECT_FALSE(std::filesystem::exists("ran"));
    EXPECT_EQ(shown(7, 13 + 24, 7), "Notice!");
}

}  // namespace
