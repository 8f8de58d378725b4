// Trip files, the lister and the two buttons that leave the planner, on the real programs:
// a route saved, the planner restarted and the route loaded back into the same log; morvik's
// listing in a directory with every kind of entry; Files and System handing the terminal to
// a child and taking it back.
#include <sys/stat.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "expect.h"
#include "forms_e2e.h"
#include "harness.h"
#include "processes.h"
#include "screens/colour_roles.h"
#include "support/run_program.h"

namespace e2e::forms {
namespace {

namespace fs = std::filesystem;

constexpr int kFiles = 10, kSystem = 11;
constexpr int kSaveTrip = 4;

void write_file(const fs::path& p, const std::string& bytes, fs::perms perms = fs::perms(0644)) {
    std::ofstream(p, std::ios::binary) << bytes;
    fs::permissions(p, perms);
}

void script(const fs::path& p, const std::string& body) {
    write_file(p, "#!/bin/sh\n" + body + "\n", fs::perms(0755));
}

// The planner run in a directory of the test's own, which outlives one run of it.
class TripSession : public testing::Test {
   protected:
    void SetUp() override { ASSERT_EQ(dir_.error(), ""); }

    fs::path dir() const { return dir_.path(); }

    void start(std::vector<std::pair<std::string, std::string>> env = {}) {
        Options o;
        o.cwd = dir_.path();
        o.env = {{"CORVALO_ALARM_MS", "0"}};
        for (auto& e : env) o.env.push_back(e);
        o.unset_env = {"COMSPEC"};
        t_ = std::make_unique<Terminal>(std::vector<std::string>{"./talvern"}, o);
        ASSERT_EQ(t_->error(), "");
        ASSERT_TRUE(EventuallyFocused(*t_, performance_objects()[kAircraft], kStartTimeout));
        t_->settle();
    }

    void quit() {
        t_->key(Key::Esc);
        auto st = t_->wait_exit(kExitTimeout);
        ASSERT_TRUE(st.has_value());
        EXPECT_TRUE(st->exited && st->code == 0) << st->describe();
        t_.reset();
    }

    Terminal& t() { return *t_; }
    void keys(Key k, int n, int mods = kNoMod) {
        for (int i = 0; i < n; ++i) t_->key(k, mods);
    }
    void focus(const FormObject& o) { ASSERT_TRUE(EventuallyFocused(*t_, o)); }

    // From the start screen: TABs to the Performance Data object `index`.
    void to_performance(int index) {
        keys(Key::Tab, index);
        focus(performance_objects()[static_cast<size_t>(index)]);
    }

    // The help line at the moment the button was pressed is left out: the buttons' notices
    // may write theirs.
    static Snapshot without_help_line(Snapshot s) {
        s.resize(s.size() - 80);
        return s;
    }

    bool child_screen_shows(int row, const std::string& text) {
        return t_->wait_until([&] { return t_->row_text(row).rfind(text, 0) == 0; }, kStepTimeout);
    }

    // What the planner shows before a button leaves it: the screen, the text cursor, the
    // mouse reporting it asked the terminal for, and how many mouse mode changes were seen.
    struct Scene {
        Snapshot cells;
        bool cursor;
        int mouse;
        std::size_t mouse_changes;
    };
    Scene remember() {
        return {snapshot(*t_), t_->cursor_visible(), t_->mouse_mode(), t_->mouse_modes().size()};
    }

    // System pressed with SHELL=/bin/sh: the interactive shell at its prompt "prompt> ".
    // `before` is the planner's screen as System left it.
    void into_shell(Scene& before) {
        ASSERT_NO_FATAL_FAILURE(start({{"SHELL", "/bin/sh"}, {"PS1", "prompt> "}}));
        ASSERT_NO_FATAL_FAILURE(to_performance(kSystem));
        before = remember();
        t().key(Key::Enter);
        ASSERT_TRUE(child_screen_shows(0, "prompt> ")) << t().screen_text();
    }

    // Since `before`: mouse reporting went off (the terminal handed to the child) and came
    // on again (taken back). Until then an unchanged screen only means nothing happened yet.
    bool handed_over_and_back(const Scene& before) const {
        const auto& m = t_->mouse_modes();
        std::size_t i = before.mouse_changes;
        while (i < m.size() && m[i] != 0) ++i;
        while (i < m.size() && m[i] == 0) ++i;
        return i < m.size();
    }

    enum class Child { ran, none };

    // The planner's own screen again, exactly as before; after a child, only once the
    // terminal was given to it and taken back.
    testing::AssertionResult back_as_before(const Scene& before, Child child = Child::ran) {
        const Snapshot want = without_help_line(before.cells);
        const bool ok = t_->wait_until(
            [&] {
                return (child == Child::none || handed_over_and_back(before)) &&
                       without_help_line(snapshot(*t_)) == want;
            },
            kStepTimeout);
        t_->settle();
        if (!ok || without_help_line(snapshot(*t_)) != want)
            return testing::AssertionFailure() << "screen not restored\n" << t_->screen_text();
        if (t_->cursor_visible() != before.cursor)
            return testing::AssertionFailure() << "cursor visible " << t_->cursor_visible();
        if (!t_->altscreen()) return testing::AssertionFailure() << "not on the planner's screen";
        if (t_->mouse_mode() != before.mouse)
            return testing::AssertionFailure()
                   << "mouse mode " << t_->mouse_mode() << ", was " << before.mouse;
        return testing::AssertionSuccess();
    }

    ScratchDir dir_{ScratchDir::Cwd::stay, run_dir()};
    std::unique_ptr<Terminal> t_;
};

// ---- Save Trip, a new run, Get Trip and UPpdate Form give the same log

const std::vector<Leg> kLegs = {{"KLAX TO SMO", 15, 290, 250, 12},
                                {"SMO TO KSBA", 70, 285, 270, 18}};

class TripRoundTrip : public TripSession {
   protected:
    void choose(int entry) { forms::choose(t(), entry); }
    void type_number(int v) { forms::type_number(t(), v); }
    // Cessna 172, 2400 rpm, 5000 ft, 60 and 40 °F, 1000 ft at both ends; trip "KLAX";
    // then Continue.
    void fill_performance_form() {
        for (int entry : {1, 4, 0, 3, 8, 6}) choose(entry);
        type_number(1000);
        type_number(1000);
        t().key(Key::Tab);
        focus(performance_objects()[kTripName]);
        t().type("klax");
        keys(Key::Tab, kContinue - kTripName);
        focus(performance_objects()[kContinue]);
        t().key(Key::Enter);
        focus(worksheet_objects()[kGetTrip]);
    }
    void calc_from_worksheet_done() {
        focus(worksheet_objects()[kDone]);
        t().key(Key::Enter);
        focus(flight_log_objects()[kLogNew]);
        keys(Key::Tab, 3);
        focus(flight_log_objects()[3]);
        t().key(Key::Enter);
        const At at = log_at(3, 1);
        ASSERT_TRUE(t().wait_for_text(at.row, at.col, "SEGMENT", kStepTimeout))
            << t().screen_text();
        t().settle();
    }
    // The log area: page rows 3 to 20 as shown.
    std::vector<std::pair<std::string, std::vector<int>>> log_rows() {
        std::vector<std::pair<std::string, std::vector<int>>> rows;
        for (int r = 3; r <= 20; ++r) {
            std::vector<int> attrs;
            for (int c = 1; c <= 78; ++c) attrs.push_back(t().attr(r + 2, c));
            rows.emplace_back(t().text(r + 2, 1, 78), attrs);
        }
        return rows;
    }
    bool message_shows(int row, const std::string& text) {
        return t().wait_for_text(16 + row, 3 + 1, text, kStepTimeout) &&
               t().attr(16 + row, 4) == attr_of(ColourRole::NoticeText);
    }
};

TEST_F(TripRoundTrip, SavedRouteComesBackInANewRunWithTheSameLog) {
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_NO_FATAL_FAILURE(fill_performance_form());
    type_legs(t(), kLegs);
    keys(Key::Tab, kDone - nav_field(2, 0));
    ASSERT_NO_FATAL_FAILURE(calc_from_worksheet_done());
    const auto log_before = log_rows();

    t().key(Key::Tab);
    focus(flight_log_objects()[kSaveTrip]);
    t().key(Key::Enter);
    ASSERT_TRUE(message_shows(1, "Trip KLAX   Saved...press any key")) << t().screen_text();
    t().type(" ");
    ASSERT_TRUE(EventuallyFocused(t(), flight_log_objects()[kSaveTrip]));
    EXPECT_EQ(fs::file_size(dir() / "KLAX"), 312u);
    ASSERT_NO_FATAL_FAILURE(quit());

    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_NO_FATAL_FAILURE(fill_performance_form());
    t().key(Key::Enter);  // Get Trip
    ASSERT_TRUE(message_shows(1, "Trip KLAX   Loaded...press any key")) << t().screen_text();
    EXPECT_TRUE(message_shows(2, "To Display Current Data-Select Update"));
    t().type(" ");
    focus(worksheet_objects()[kGetTrip]);
    t().key(Key::Tab, kShift);
    focus(worksheet_objects()[kUpdate]);
    t().key(Key::Enter);
    for (int i = 0; i < 2; ++i) {
        const Leg& l = kLegs[static_cast<std::size_t>(i)];
        const int r = 3 + 2 * i;
        std::string name = l.name;
        name.resize(30, ' ');
        char nums[32];
        std::snprintf(nums, sizeof nums, "%3d  %3d  %3d  %2d", l.course, l.nm, l.wind_dir,
                      l.wind_speed);
        const At at = nav_at(r, 1), numbers = nav_at(r, 33);
        EXPECT_TRUE(t().wait_until(
            [&] {
                return t().text(at.row, at.col, 30) == name &&
                       t().text(numbers.row, numbers.col, 17) == nums;
            },
            kStepTimeout))
            << t().screen_text();
    }
    t().key(Key::Tab, kShift);
    t().key(Key::Tab, kShift);
    ASSERT_NO_FATAL_FAILURE(calc_from_worksheet_done());
    EXPECT_TRUE(log_rows() == log_before) << t().screen_text();
    ASSERT_NO_FATAL_FAILURE(quit());
}

// A trip file of `legs` as Save Trip writes it: eight records of a 30-character name
// (blank padded), a NUL and four 16-bit little-endian numbers; rows after the legs cleared.
std::string trip_bytes(const std::vector<Leg>& legs) {
    std::string bytes;
    for (std::size_t i = 0; i < 8; ++i) {
        const Leg l = i < legs.size() ? legs[i] : Leg{"", 0, 0, 0, 0};
        std::string name = l.name;
        name.resize(30, ' ');
        bytes += name + '\0';
        for (int16_t v : {l.nm, l.course, l.wind_dir, l.wind_speed}) {
            bytes += static_cast<char>(v & 0xFF);
            bytes += static_cast<char>((v >> 8) & 0xFF);
        }
    }
    return bytes;
}

// Another trip loaded over a route typed and calculated: the worksheet shows the loaded rows
// as soon as the message has gone, and DONE, CALC and Save Trip work on them, not on the
// route typed before.
TEST_F(TripRoundTrip, TripLoadedOverATypedRouteIsTheOneCalculatedAndSaved) {
    const std::vector<Leg> loaded = {{"KSBA TO KSMX", 50, 300, 270, 10},
                                     {"KSMX TO KPRB", 40, 330, 280, 15}};
    write_file(dir() / "KLAX", trip_bytes(loaded));
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_NO_FATAL_FAILURE(fill_performance_form());
    type_legs(t(), kLegs);
    keys(Key::Tab, kDone - nav_field(2, 0));
    ASSERT_NO_FATAL_FAILURE(calc_from_worksheet_done());
    const At first_leg = log_at(5, 0);
    ASSERT_EQ(t().text(first_leg.row, first_leg.col, 11), "KLAX TO SMO");

    t().key(Key::Tab, kShift);
    t().key(Key::Tab, kShift);
    focus(flight_log_objects()[kLogNav]);
    t().key(Key::Enter);
    focus(worksheet_objects()[kGetTrip]);
    t().key(Key::Enter);
    ASSERT_TRUE(message_shows(1, "Trip KLAX   Loaded...press any key")) << t().screen_text();
    t().type(" ");
    focus(worksheet_objects()[kGetTrip]);
    auto shows_loaded_rows = [&] {
        for (int i = 0; i < kRouteRows; ++i) {
            const Leg l = i < 2 ? loaded[static_cast<std::size_t>(i)] : Leg{"", 0, 0, 0, 0};
            if (!worksheet_row_shows(t(), i, l)) return false;
        }
        return true;
    };
    EXPECT_TRUE(t().wait_until(shows_loaded_rows, kStepTimeout)) << t().screen_text();

    for (int i = 0; i < 3; ++i) t().key(Key::Tab, kShift);
    ASSERT_NO_FATAL_FAILURE(calc_from_worksheet_done());
    EXPECT_EQ(t().text(first_leg.row, first_leg.col, 12), "KSBA TO KSMX") << t().screen_text();
    EXPECT_EQ(t().text(first_leg.row + 1, first_leg.col, 12), "KSMX TO KPRB");

    t().key(Key::Tab);
    focus(flight_log_objects()[kSaveTrip]);
    t().key(Key::Enter);
    ASSERT_TRUE(message_shows(1, "Trip KLAX   Saved...press any key")) << t().screen_text();
    t().type(" ");
    focus(flight_log_objects()[kSaveTrip]);
    std::ifstream in(dir() / "KLAX", std::ios::binary);
    const std::string saved{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_EQ(saved, trip_bytes(loaded));
    ASSERT_NO_FATAL_FAILURE(quit());
}

TEST_F(TripRoundTrip, GetTripOfATripNotThereSaysSoInTheMessageWindow) {
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_NO_FATAL_FAILURE(fill_performance_form());
    t().key(Key::Enter);  // Get Trip, with no file KLAX in the directory
    ASSERT_TRUE(
        message_shows(2, "Can't Open File: KLAX   ...Press any key-Then Start again from New"))
        << t().screen_text();
    t().settle();
    EXPECT_EQ(t().attr(19, 78), attr_of(ColourRole::Shadow));  // its shadow
    t().type(" ");
    focus(worksheet_objects()[kGetTrip]);
    EXPECT_TRUE(t().wait_until([&] { return t().text(18, 4, 16) != "Can't Open File:"; }));
    ASSERT_NO_FATAL_FAILURE(quit());
}

// ---- morvik on its own

TEST(Lister, ListsExactlyTheTripFilesAndEndsOnAKey) {
    ScratchDir d(ScratchDir::Cwd::stay, run_dir());
    ASSERT_EQ(d.error(), "");
    const fs::path p = d.path();
    ASSERT_TRUE(fs::exists(p / "talvern") && fs::exists(p / "morvik"));
    write_file(p / "KLAX", std::string(312, '\0'));
    write_file(p / "KSBA", std::string(312, 'x'));
    write_file(p / "OLDTRIP", std::string(39, 'y'), fs::perms(0444));
    write_file(p / "KLAX.LOG", "log\r\n\f");
    write_file(p / ".hidden", "");
    write_file(p / "LONGNAME9", "");
    fs::create_directory(p / "SUBDIR");
    fs::create_directory_symlink(p / "SUBDIR", p / "DIRLINK");

    Options o;
    o.cwd = p;
    Terminal t({"./morvik"}, o);
    ASSERT_EQ(t.error(), "");
    ASSERT_TRUE(t.wait_for_text(6, 0, "Press a key to return to Corvalo")) << t.screen_text();
    EXPECT_EQ(t.row_text(0).substr(0, 31), "Directory listing Trips flown: ");
    EXPECT_EQ(t.row_text(1), std::string(80, ' '));
    std::set<std::string> names;
    for (int r = 2; r <= 4; ++r) {
        const std::string row = t.row_text(r);
        EXPECT_EQ(row.substr(0, 2), "  ");
        names.insert(row.substr(2, row.find(' ', 2) - 2));
    }
    EXPECT_EQ(names, (std::set<std::string>{"KLAX", "KSBA", "OLDTRIP"}));
    EXPECT_EQ(t.row_text(5), std::string(80, ' '));
    EXPECT_EQ(t.row_text(7), std::string(80, ' '));
    // The key is not echoed, and ends the lister with code 0.
    t.type("q");
    auto st = t.wait_exit();
    ASSERT_TRUE(st.has_value());
    EXPECT_TRUE(st->exited && st->code == 0) << st->describe();
    EXPECT_EQ(t.row_text(7), std::string(80, ' '));
}

// A key pressed before the lister has shown its prompt still ends it.
TEST(Lister, AKeyTypedAheadIsNotLost) {
    ScratchDir d(ScratchDir::Cwd::stay, run_dir());
    Options o;
    o.cwd = d.path();
    Terminal t({"./morvik"}, o);
    ASSERT_EQ(t.error(), "");
    t.type("q");
    auto st = t.wait_exit();
    ASSERT_TRUE(st.has_value()) << t.screen_text();
    EXPECT_TRUE(st->exited && st->code == 0) << st->describe();
}

TEST(Lister, EmptyDirectoryAndInputThatIsNotATerminal) {
    ScratchDir d(ScratchDir::Cwd::stay);
    fs::copy_file(fs::path(run_dir()) / "morvik", fs::path(d.path()) / "morvik");
    fs::permissions(fs::path(d.path()) / "morvik", fs::perms(0755));
    const ProgramRun r = run_program({"./morvik"}, d.path());
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "Directory listing Trips flown:\n\n\nPress a key to return to Corvalo\n");
}

// ---- Files and System

TEST_F(TripSession, FilesShowsTheListingOnABlankScreenAndComesBack) {
    write_file(dir() / "KLAX", std::string(312, '\0'));
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_NO_FATAL_FAILURE(to_performance(kFiles));
    const Scene before = remember();
    t().key(Key::Enter);
    ASSERT_TRUE(child_screen_shows(0, "Directory listing Trips flown:")) << t().screen_text();
    ASSERT_TRUE(child_screen_shows(4, "Press a key to return to Corvalo")) << t().screen_text();
    EXPECT_EQ(t().row_text(2).substr(0, 7), "  KLAX ");
    for (int r = 5; r < 25; ++r) EXPECT_EQ(t().row_text(r), std::string(80, ' ')) << r;
    for (int c = 0; c < 80; ++c) EXPECT_EQ(t().attr(10, c), attr_of(ColourRole::Plain));
    EXPECT_FALSE(t().altscreen());
    EXPECT_EQ(t().mouse_mode(), 0);
    t().type("x");
    EXPECT_TRUE(back_as_before(before));
    EXPECT_TRUE(EventuallyFocused(t(), performance_objects()[kFiles]));
    ASSERT_NO_FATAL_FAILURE(quit());
}

// Flow control is the terminal's own while a child has it: a Ctrl+S typed then stops the
// output. The planner must not wait on that when it takes the terminal back; its screen comes
// back without a Ctrl+Q, and the keys typed meanwhile (echoed, as the child's mode says) do not
// hold it either.
TEST_F(TripSession, OutputStoppedWhileAChildRanDoesNotHoldThePlannerBack) {
    write_file(dir() / "morvik", "#!/bin/sh\n: > started\nsleep 1\n");
    fs::permissions(dir() / "morvik", fs::perms::owner_all);
    ASSERT_NO_FATAL_FAILURE(start({{"SHELL", "/bin/sh"}}));
    ASSERT_NO_FATAL_FAILURE(to_performance(kFiles));
    t().key(Key::Enter);
    ASSERT_TRUE(t().wait_until([&] { return fs::exists(dir() / "started"); })) << t().screen_text();
    t().write_raw(std::string(1, '\x13') + "abc");  // Ctrl+S, then keys
    EXPECT_TRUE(EventuallyFocused(t(), performance_objects()[kFiles], kStartTimeout))
        << t().screen_text();
    ASSERT_NO_FATAL_FAILURE(quit());
}

// Keys that come in one burst with the Enter on Files go where they go when typed one by one:
// the first key to the lister, which it ends, the TAB after it to the planner. A cursor key
// is one key to the lister, all its bytes and no more.
TEST_F(TripSession, KeysTypedAheadOfTheListerGoWhereTheyGoTypedSlowly) {
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_NO_FATAL_FAILURE(to_performance(kFiles));
    const struct {
        const char* name;
        const char* key;
    } cases[] = {{"a letter", "x"}, {"Down", "\x1b[B"}, {"F5", "\x1b[15~"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Scene before = remember();
        t().write_raw(std::string("\r") + c.key + "\t");
        EXPECT_TRUE(t().wait_until(
            [&] {
                return handed_over_and_back(before) &&
                       focus_on(t(), performance_objects()[kSystem]);
            },
            kStepTimeout))
            << t().screen_text();
        t().key(Key::Tab, kShift);
        ASSERT_TRUE(EventuallyFocused(t(), performance_objects()[kFiles]));
    }
    ASSERT_NO_FATAL_FAILURE(quit());
}

// The mouse reports that come with the click on Files (the pointer moved on, a second click)
// were sent before the lister turned reporting off; typed slowly they are never sent. They
// are no key: the listing stays until one comes.
TEST_F(TripSession, MouseReportsAfterTheClickOnFilesLeaveTheListingUp) {
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_NO_FATAL_FAILURE(to_performance(kFiles));
    const char* const after[] = {
        "\x1b[<35;52;14M\x1b[<35;53;15M",  // the pointer moving on
        "\x1b[<0;20;5M\x1b[<0;20;5m",      // a second click
        "\x1b[M#45",                       // a release in the older encoding
    };
    for (const char* reports : after) {
        SCOPED_TRACE(testing::PrintToString(reports));
        const Scene before = remember();
        // Files is at (13, 49); the reports count from 1.
        t().write_raw(std::string("\x1b[<0;51;14M\x1b[<0;51;14m") + reports);
        ASSERT_TRUE(child_screen_shows(3, "Press a key to return to Corvalo")) << t().screen_text();
        t().pump_for(300ms);
        EXPECT_FALSE(handed_over_and_back(before)) << "the lister ended";
        t().type("x");
        EXPECT_TRUE(back_as_before(before));
    }
    ASSERT_NO_FATAL_FAILURE(quit());
}

// Lines typed ahead of the shell, in one burst with the Enter on System, are run by it as
// lines typed at its prompt are: the Enter that ends each one is read as a line end.
TEST_F(TripSession, LinesTypedAheadOfTheShellAreRunByIt) {
    ASSERT_NO_FATAL_FAILURE(start({{"SHELL", "/bin/sh"}}));
    ASSERT_NO_FATAL_FAILURE(to_performance(kSystem));
    const Scene before = remember();
    t().write_raw("\recho typed ahead > ran\rexit\r");
    EXPECT_TRUE(back_as_before(before));
    std::string ran;
    std::getline(std::ifstream(dir() / "ran"), ran);
    EXPECT_EQ(ran, "typed ahead");
    ASSERT_NO_FATAL_FAILURE(quit());
}

// Without a lister in the planner's directory, NoExe explains; one on the search path is not
// used.
TEST_F(TripSession, FilesWithoutTheListerHereShowsNoExe) {
    fs::create_directory(dir() / "bin");
    fs::rename(dir() / "morvik", dir() / "bin" / "morvik");
    const char* path = std::getenv("PATH");
    for (bool on_path : {false, true}) {
        SCOPED_TRACE(on_path ? "morvik on the search path" : "no morvik");
        std::vector<std::pair<std::string, std::string>> env;
        if (on_path) env.emplace_back("PATH", (dir() / "bin").string() + ":" + (path ? path : ""));
        ASSERT_NO_FATAL_FAILURE(start(env));
        ASSERT_NO_FATAL_FAILURE(to_performance(kFiles));
        const Scene before = remember();
        t().key(Key::Enter);
        const std::string first = "             Could not Find: \"morvik\"";
        ASSERT_TRUE(t().wait_until([&] {
            return t().text(8, 11, static_cast<int>(first.size())) == first &&
                   help_text(t()).find("Error") != std::string::npos;
        })) << t().screen_text();
        EXPECT_EQ(t().text(11, 11, 56),
                  "   \"System\" Push Button to make changes. Then type Exit.");
        EXPECT_EQ(t().attr(8, 10), attr_of(ColourRole::ErrorText));
        EXPECT_EQ(t().attr(12, 70), attr_of(ColourRole::ErrorText));
        EXPECT_TRUE(help_shows(t(), std::string(36, ' ') + "Error", attr_of(ColourRole::HelpError)))
            << help_text(t());
        EXPECT_TRUE(Shows(t(), uniform(1, 0, 7, 79, U' ', attr_of(ColourRole::Plain))));
        EXPECT_TRUE(t().altscreen());
        t().type(" ");
        EXPECT_TRUE(back_as_before(before, Child::none));
        ASSERT_NO_FATAL_FAILURE(quit());
    }
}

// The shell gets the terminal and nothing else of the planner's: none of its descriptors.
TEST_F(TripSession, SystemRunsTheShellScriptAndComesBack) {
    script(dir() / "myshell",
           "echo \"shell ran with [$*]\" > ran; echo hello from the shell\n"
           "for fd in /proc/$$/fd/*; do readlink \"$fd\"; done > fds");
    ASSERT_NO_FATAL_FAILURE(start({{"SHELL", (dir() / "myshell").string()}}));
    ASSERT_NO_FATAL_FAILURE(to_performance(kSystem));
    const Scene before = remember();
    t().key(Key::Enter);
    EXPECT_TRUE(back_as_before(before));
    std::string ran;
    std::getline(std::ifstream(dir() / "ran"), ran);
    EXPECT_EQ(ran, "shell ran with []");
    std::ifstream fds(dir() / "fds");
    for (std::string target; std::getline(fds, target);)
        EXPECT_EQ(target.find("pipe:"), std::string::npos) << target;
    EXPECT_TRUE(EventuallyFocused(t(), performance_objects()[kSystem]));
    ASSERT_NO_FATAL_FAILURE(quit());
}

TEST_F(TripSession, SystemGivesAnInteractiveShellUntilExit) {
    Scene before;
    ASSERT_NO_FATAL_FAILURE(into_shell(before));
    t().type("echo typed in the shell\r");
    ASSERT_TRUE(child_screen_shows(1, "typed in the shell")) << t().screen_text();
    t().type("exit\r");
    EXPECT_TRUE(back_as_before(before));
    ASSERT_NO_FATAL_FAILURE(quit());
}

// An interactive shell takes the terminal for a process group of its own. Killed, it never
// hands it back; resized, only it hears of the new size. The planner sees to both itself.
TEST_F(TripSession, AShellKilledWithTheTerminalLeavesThePlannerWorking) {
    Scene before;
    ASSERT_NO_FATAL_FAILURE(into_shell(before));
    t().type("kill -9 $$\r");
    EXPECT_TRUE(back_as_before(before));
    t().key(Key::Tab);
    EXPECT_TRUE(EventuallyFocused(t(), performance_objects()[kContinue]));
    ASSERT_NO_FATAL_FAILURE(quit());
}

TEST_F(TripSession, ATerminalResizedDuringTheShellIsMeasuredOnReturn) {
    Scene before;
    ASSERT_NO_FATAL_FAILURE(into_shell(before));
    t().resize(20, 70);
    t().type("exit\r");
    const std::string too_small = "Corvalo needs a terminal of 80 x 25 or larger";
    EXPECT_TRUE(t().wait_until([&] {
        return handed_over_and_back(before) &&
               t().row_text(10).find(too_small) != std::string::npos;
    })) << t().screen_text();
    t().resize(25, 80);
    EXPECT_TRUE(back_as_before(before));
    ASSERT_NO_FATAL_FAILURE(quit());
}

TEST_F(TripSession, CtrlCDuringTheChildEndsOnlyTheChild) {
    script(dir() / "myshell", "echo waiting; read line; echo not interrupted > ran");
    ASSERT_NO_FATAL_FAILURE(start({{"SHELL", (dir() / "myshell").string()}}));
    ASSERT_NO_FATAL_FAILURE(to_performance(kSystem));
    const Scene before = remember();
    t().key(Key::Enter);
    ASSERT_TRUE(child_screen_shows(0, "waiting")) << t().screen_text();
    t().write_raw("\x03");
    EXPECT_TRUE(back_as_before(before));
    EXPECT_FALSE(fs::exists(dir() / "ran"));
    // The planner still answers.
    t().key(Key::Tab);
    EXPECT_TRUE(EventuallyFocused(t(), performance_objects()[kContinue]));
    ASSERT_NO_FATAL_FAILURE(quit());
}

// The pid written to `file` by the child, once it is there.
pid_t pid_in(const fs::path& file) {
    pid_t pid = 0;
    std::ifstream(file) >> pid;
    return pid;
}

// SIGTERM or SIGHUP while Files or System has a child on the terminal ends the planner at
// once, as it does without one: the child ends with it, and so does what an interactive
// shell runs in the foreground; the terminal is given back.
// A program that ignores the hang-up, run by a shell that does not, is killed after the second
// as well, though the shell it was run by has gone.
TEST_F(TripSession, AnEndingSignalWhileAChildRunsEndsThePlannerAndTheChild) {
    const struct {
        const char* name;
        int button;
        int sig;
        const char* shell;
        const char* command;  // typed at the shell's prompt; writes the pid to watch to `running`
    } cases[] = {
        {"Files, SIGTERM", kFiles, SIGTERM, "/bin/sh", nullptr},
        {"Files, SIGHUP", kFiles, SIGHUP, "/bin/sh", nullptr},
        {"System, SIGTERM", kSystem, SIGTERM, "/bin/sh",
         "sh -c 'echo $$ > running; exec sleep 1000'\r"},
        {"System, SIGHUP", kSystem, SIGHUP, "/bin/sh",
         "sh -c 'echo $$ > running; exec sleep 1000'\r"},
        {"System, SIGTERM, deaf to it", kSystem, SIGTERM, "/bin/bash",
         "bash -c 'trap \"\" HUP TERM; sleep 998 & echo $! > running; wait'\r"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(dir() / "running");
        ASSERT_NO_FATAL_FAILURE(start({{"SHELL", c.shell}, {"PS1", "prompt> "}}));
        ASSERT_NO_FATAL_FAILURE(to_performance(c.button));
        t().key(Key::Enter);
        pid_t child = 0;
        if (c.button == kFiles) {
            ASSERT_TRUE(child_screen_shows(3, "Press a key to return to Corvalo"))
                << t().screen_text();
            child = only_child(t().pid());
        } else {
            // bash's start-up files may set a prompt of their own: wait for the shell instead.
            ASSERT_TRUE(t().wait_until([&] { return only_child(t().pid()) > 0; }))
                << t().screen_text();
            t().type(c.command);
            ASSERT_TRUE(t().wait_until([&] { return pid_in(dir() / "running") > 0; }))
                << t().screen_text();
            child = pid_in(dir() / "running");
        }
        ASSERT_GT(child, 0);
        ASSERT_TRUE(t().send_signal(c.sig));
        // Held, the planner would wait as long as the child does: for ever.
        const auto st = t().wait_exit(10s);
        ASSERT_TRUE(st) << "still running after the signal:\n" << t().screen_text();
        EXPECT_TRUE(st->signaled && st->signal == c.sig) << st->describe();
        EXPECT_TRUE(Restored(t()));
        EXPECT_TRUE(t().wait_until([&] { return ended(child); }, 5s)) << "the child still runs";
        t_.reset();
    }
}

}  // namespace
}  // namespace e2e::forms
