// PRINT on the real planner: a flight typed through the forms and calculated, then its log
// form written to TRIP.LOG, to a FIFO named by CORVALO_LPT1, through a command named by
// CORVALO_LPT2, and to a device that takes nothing.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "corvalo_version.h"
#include "expect.h"
#include "forms_e2e.h"
#include "harness.h"
#include "screens/colour_roles.h"
#include "support/data_files.h"
#include "support/files.h"
#include "support/printed_form.h"
#include "support/route.h"

namespace e2e::forms {
namespace {

constexpr int kPrintButton = 2, kCalcButton = 3;

// Every record of the Cessna 172's four data files the same: the form's figures then follow
// from this record and the typed flight alone.
void write_data(const std::string& dir) {
    const fltdata record = make_record(120, 8.5, 600, 75, 65);
    for (const char* name : {"n172pf.dat", "a172pf.dat", "b172pf.dat", "c172d.dat"})
        write_data_file(dir + "/" + name, 120, record);
}

// The form for the flight of PrintSession::enter_flight, its date stamp left out. Names are
// stored as the worksheet holds them, 30 characters; ground speeds 110, 140 and 120 kt; the
// leg times cut to whole minutes, the fuel rounded to tenths; 4000 ft of climb at 600 ft/min
// and one mile a minute (110 kt in whole miles a minute) adds 6.7 minutes, 6.7 NM and
// 0.94 of fuel; the descent at 500 ft/min and 2 miles a minute needs 16 NM.
const std::vector<std::string> kForm = with_form_tail({
    "",
    "",
    "Corvalo v" CORVALO_VERSION "     Time Off ___:___         ",  // the date stamp follows
    "",
    "",
    " Segment                        NM  RD  MC  WD  WS WC  MH  GS  ETE   ETR  EFC",
    "------------------------------------------------------------------------------",
    "KJOT TO DPA                     40  50  90  90  10  0  90 110   :21   :22 3.1",
    "DPA TO RFD                      30  20 180 360  20  0 180 140   :12   :09 1.8",
    "RFD TO KTOK                     20   0 270 270   0  0 270 120   :10   :00 1.4",
    "------------------------------------------------------------------------------",
    "Totals    ->>                   90                              :50       7.3",
    "------------------------------------------------------------------------------",
    "Aircraft \"CESSNA 172\"                                 Frequencies",
    "Cruise TAS 120  Power: 65% /2400/  0          Departure              Arrival",
    "Altitude    5000 Average GrdSpeed     122   Atis _____             Atis _____",
    "",
    "Standard Temperature (c):Takeoff       15   CD   _____             App  _____",
    "",
    "Degrees +/- Standard: Takeoff           0   Grd  _____             Twr  _____",
    "",
    "Density Altitude: Takeoff            1000   Twr  _____             Grd  _____",
    "",
    "Standard Temperature (c):Cruise         5   Dep  _____             Fss  _____",
    "",
    "Degrees +/- Standard: Cruise           -1   Fss  _____",
    "",
    "                                         Flight Service       1-800-992-7433",
    "Density Altitude: Cruise             4879   ----------------------------------",
    "",
    "Departure Climb Air Speed     (Vy)     75   Atis Report:          Atis Report:",
    "",
    "At Departure Rate Of Climb            600   Information _______   _______",
    "",
    "(Vy) Speed at   5000 feet              75   Clouds ____________  ____________",
    "",
    "At Cruise Rate Of Climb               600   Visibility ________   ________",
    "",
    "Cruise Fuel Consumption               8.5   TmpDp  _____ /_____  _____ /_____",
    "",
    "Distance Required For Climb             7   WdWs _______ /_____  _____ /_____",
    "",
    "Distance Required For Descent          16   Altimeter ________    _______",
});

std::string stamp(std::time_t t) {
    char buf[32];
    std::tm tm{};
    localtime_r(&t, &tm);
    std::strftime(buf, sizeof buf, "%a %b %d %H:%M:%S %Y", &tm);  // the C locale's names
    return buf;
}

// Empty when `page` is the form, stamped at a second from `from` to `to`.
std::string form_problem(const std::string& page, std::time_t from, std::time_t to) {
    std::string want;
    const std::size_t n = kForm.size();
    for (std::size_t i = 0; i < n; ++i) {
        want += kForm[i];
        if (i == 2) want += "@";
        want += i + 1 < n ? "\r\n" : "\f";
    }
    for (std::time_t t = from; t <= to; ++t) {
        std::string w = want;
        w.replace(w.find('@'), 1, stamp(t));
        if (page == w) return "";
    }
    std::string w = want;
    w.replace(w.find('@'), 1, stamp(to));
    // Line by line, to show where they part.
    std::size_t at = 0;
    while (at < page.size() && at < w.size() && page[at] == w[at]) ++at;
    const std::size_t line =
        static_cast<std::size_t>(std::count(w.begin(), w.begin() + static_cast<long>(at), '\n'));
    return "the page differs from byte " + std::to_string(at) + " (line " +
           std::to_string(line + 1) +
           ")\n  want: " + testing::PrintToString(w.substr(at > 40 ? at - 40 : 0, 100)) +
           "\n  got:  " + testing::PrintToString(page.substr(at > 40 ? at - 40 : 0, 100));
}

class PrintSession : public FormSession {
   protected:
    void start(std::vector<std::pair<std::string, std::string>> env = {},
               std::vector<std::string> argv = {"./talvern"}) {
        Options options;
        options.copy_from = run_dir();
        options.env = {{"CORVALO_ALARM_MS", "0"}};
        options.env.insert(options.env.end(), env.begin(), env.end());
        t_ = std::make_unique<Terminal>(std::move(argv), std::move(options));
        ASSERT_EQ(t_->error(), "");
        write_data(t_->dir());
        ASSERT_TRUE(EventuallyFocused(*t_, performance_objects()[kAircraft], kStartTimeout));
        t_->settle();
    }
    void SetUp() override {}

    std::string dir() const { return t_->dir(); }

    void choose(int entry) {
        t().key(Key::Home);
        keys(Key::Down, entry);
        t().key(Key::Tab);
    }
    void field(const std::string& text) {
        t().type(text);
        t().key(Key::Tab);
    }

    // A Cessna 172 at 2400 rpm and 5000 ft on a standard day, trip TRIP, three legs
    // against, with and without the wind; calculated, with the focus left on CALC.
    void enter_flight() {
        choose(1);
        choose(4);
        choose(0);
        choose(3);
        choose(8);
        choose(6);
        field("1000");
        field("1000");
        t().key(Key::Tab);  // past the altimeter setting
        ASSERT_TRUE(EventuallyFocused(t(), performance_objects()[kTripName]));
        field("trip");
        keys(Key::Tab, kContinue - kTripName - 1);
        ASSERT_TRUE(EventuallyFocused(t(), performance_objects()[kContinue]));
        t().key(Key::Enter);
        ASSERT_TRUE(EventuallyFocused(t(), worksheet_objects()[kGetTrip]));
        type_legs(t(), kThreeLegRoute);
        keys(Key::Tab, kDone - nav_field(3, 0));
        ASSERT_TRUE(EventuallyFocused(t(), worksheet_objects()[kDone]));
        t().key(Key::Enter);
        ASSERT_TRUE(EventuallyFocused(t(), flight_log_objects()[kLogNew]));
        keys(Key::Tab, kCalcButton);
        ASSERT_TRUE(EventuallyFocused(t(), flight_log_objects()[kCalcButton]));
        t().key(Key::Enter);
        const At at = log_at(3, 1);
        ASSERT_TRUE(t().wait_for_text(at.row, at.col, "SEGMENT", kStepTimeout))
            << t().screen_text();
        t().settle();
    }

    // PRINT, and the selection typed into its window; the help line's messages follow.
    void print(const char* selection) {
        const FormObject& button = flight_log_objects()[kPrintButton];
        if (!focus_problem(t(), button, true).empty()) {  // from CALC
            t().key(Key::Tab, kShift);
            ASSERT_TRUE(EventuallyFocused(t(), button));
        }
        t().key(Key::Enter);
        ASSERT_TRUE(t().wait_for_text(12, 34, "selection ->", kStepTimeout)) << t().screen_text();
        ASSERT_TRUE(
            help_shows(t(), "Make Selection and Press <enter> \"Q\" returns to Flight Log Window"));
        t().type(selection);
        ASSERT_TRUE(t().wait_for_text(12, 48, selection, kStepTimeout)) << t().screen_text();
        t().key(Key::Enter);
    }

    // PRINT to a printer port ("a" or "b"): the status check rings, a key readies the
    // printer, and the page is under way to it.
    void send_page(const char* selection) {
        ASSERT_NO_FATAL_FAILURE(print(selection));
        ASSERT_TRUE(help_becomes("Printer status - ATTACHED - ready the printer and press any key",
                                 attr_of(ColourRole::HelpError)));
        t().type(" ");
        ASSERT_TRUE(
            help_becomes(std::string("Log sent to: LPT") + (*selection == 'a' ? "1" : "2")));
        t().settle();
    }

    // The flight printed on LPT1, a FIFO that has not taken up the page: it is full of an
    // earlier one (`queued` bytes), and `reader` is its reading end, not yet read from. The
    // page is under way when this returns.
    void print_to_full_fifo(int& reader, std::size_t& queued) {
        ASSERT_NO_FATAL_FAILURE(start({{"CORVALO_LPT1", "printer.fifo"}}));
        const std::string fifo = dir() + "/printer.fifo";
        ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
        reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
        ASSERT_GE(reader, 0);
        const int filler = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
        ASSERT_GE(filler, 0);
        const std::string earlier(4096, 'e');
        queued = 0;
        for (ssize_t n; (n = ::write(filler, earlier.data(), earlier.size())) > 0;)
            queued += static_cast<std::size_t>(n);
        ::close(filler);
        ASSERT_NO_FATAL_FAILURE(enter_flight());
        ASSERT_NO_FATAL_FAILURE(send_page("a"));
    }

    // Rows 1 to 23: the Flight Log window.
    std::vector<std::string> window_rows() const {
        std::vector<std::string> rows;
        for (int r = 1; r <= 23; ++r) rows.push_back(t_->row_text(r));
        return rows;
    }

    // Waits for the help line to show `text` in `attr`.
    testing::AssertionResult help_becomes(const std::string& text,
                                          int attr = attr_of(ColourRole::Help)) {
        if (t().wait_until([&] { return help_shows(t(), text, attr); }, kStepTimeout))
            return testing::AssertionSuccess();
        return testing::AssertionFailure() << "help line want |" << text << "|\n"
                                           << t().screen_text();
    }

    // Ctrl+Z while a print command runs: the planner stops as asked, the command (in a
    // process group of its own, which the terminal's Ctrl+Z does not reach) puts the page
    // out meanwhile, and nothing of the command is left stopped, nor the planner waiting
    // on it.
    void ctrl_z_while_printing(const std::string& command) {
        Options options;
        options.copy_from = run_dir();
        options.env = {{"CORVALO_ALARM_MS", "0"}, {"PS1", "prompt> "}, {"CORVALO_LPT2", command}};
        // A shell with job control, so that Ctrl+Z does stop the job.
        t_ = std::make_unique<Terminal>(
            std::vector<std::string>{"/bin/bash", "--norc", "--noprofile", "-i"},
            std::move(options));
        ASSERT_EQ(t().error(), "");
        write_data(dir());
        ASSERT_TRUE(t().wait_for_text(0, 0, "prompt> ", kStartTimeout)) << t().screen_text();
        t().type("./talvern\r");
        ASSERT_TRUE(EventuallyFocused(t(), performance_objects()[kAircraft], kStartTimeout));
        t().settle();
        ASSERT_NO_FATAL_FAILURE(enter_flight());
        const std::time_t before = std::time(nullptr);
        ASSERT_NO_FATAL_FAILURE(send_page("b"));
        t().type("\x1a");
        t().settle();
        std::ofstream(dir() + "/go") << "";
        ASSERT_TRUE(t().wait_until(
            [&] { return t().screen_text().find("Stopped") != std::string::npos; }, kStepTimeout))
            << "the planner did not stop:\n"
            << t().screen_text();
        const std::string page_end = "total fuel!\f";
        ASSERT_TRUE(t().wait_until([&] {
            const std::string page = slurp(dir() + "/printed.txt");
            return page.size() >= page_end.size() &&
                   page.compare(page.size() - page_end.size(), page_end.size(), page_end) == 0;
        })) << "the page never went out";
        const std::time_t after = std::time(nullptr);
        EXPECT_EQ(form_problem(slurp(dir() + "/printed.txt"), before, after), "");
        t().type("fg\r");
        ASSERT_TRUE(help_becomes("OK"));
        t().key(Key::Esc);
        ASSERT_TRUE(t().wait_until([&] { return at_shell_prompt(t(), "prompt> "); }, kExitTimeout))
            << t().screen_text();
        t().type("exit\r");
        EXPECT_TRUE(t().wait_exit(kExitTimeout)) << t().screen_text();
    }
};

TEST_F(PrintSession, SelectionWindowAndTheWaysBackBeforeAnyCalc) {
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_NO_FATAL_FAILURE(open_worksheet());
    ASSERT_NO_FATAL_FAILURE(open_flight_log());
    const std::vector<std::string> before_print = window_rows();
    keys(Key::Tab, kPrintButton);
    ASSERT_TRUE(EventuallyFocused(t(), flight_log_objects()[kPrintButton]));
    t().key(Key::Enter);
    ASSERT_TRUE(t().wait_for_text(12, 34, "selection ->", kStepTimeout)) << t().screen_text();
    t().settle();
    // Rows 6 to 17, columns 17 to 62 in white on blue, no border, a shadow, the text cursor.
    ExpectedScreen window;
    window.top = 6;
    window.left = 17;
    window.keys = {{'w', attr_of(ColourRole::Help)}, {'s', attr_of(ColourRole::Shadow)}, {'?', 0}};
    const std::string blank(46, ' ');
    auto line = [&blank](int col, const std::string& text) {
        std::string r = blank;
        r.replace(static_cast<std::size_t>(col), text.size(), text);
        return r;
    };
    window.text = {blank,
                   blank,
                   line(4, "<Enter> A -> SEND TO LPT1"),
                   line(4, "<Enter> B -> SEND TO LPT2"),
                   line(4, "<Enter> F -> SEND TO FILE"),
                   line(4, "<Enter> Q -> RETURN TO FLIGHT LOG"),
                   line(17, "selection ->  ")};
    for (int r = 0; r < 12; ++r) window.attrs.push_back(std::string(46, 'w') + (r ? "ss" : "??"));
    window.attrs.push_back("??" + std::string(46, 's'));
    EXPECT_TRUE(Shows(t(), window));
    EXPECT_TRUE(t().cursor_visible());
    EXPECT_TRUE(
        help_shows(t(), "Make Selection and Press <enter> \"Q\" returns to Flight Log Window"));

    // Q: back to the window as it was, the prompt left on the help line.
    t().type("q");
    ASSERT_TRUE(t().wait_for_text(12, 48, "q", kStepTimeout));
    t().key(Key::Enter);
    ASSERT_TRUE(t().wait_until([&] { return window_rows() == before_print; })) << t().screen_text();
    t().settle();
    EXPECT_TRUE(
        help_shows(t(), "Make Selection and Press <enter> \"Q\" returns to Flight Log Window"));

    // ESC and Enter, sent together as a quick hand sends them: back the same way.
    t().key(Key::Enter);
    ASSERT_TRUE(t().wait_for_text(12, 34, "selection ->", kStepTimeout)) << t().screen_text();
    t().write_raw("\x1b\r");
    ASSERT_TRUE(t().wait_until([&] { return window_rows() == before_print; })) << t().screen_text();
    t().settle();
    EXPECT_TRUE(
        help_shows(t(), "Make Selection and Press <enter> \"Q\" returns to Flight Log Window"));

    // F before any CALC: nothing to print, no file.
    ASSERT_NO_FATAL_FAILURE(print("F"));
    ASSERT_TRUE(help_becomes("Nothing Calculated"));
    for (const auto& e : std::filesystem::directory_iterator(dir()))
        EXPECT_FALSE(e.path().filename().string().ends_with(".LOG")) << e.path();
    EXPECT_EQ(t().bells(), 0);
}

// A terminal of eight colours draws the window's shadow dark grey, as bold black, not in its
// own foreground colour made bright.
TEST_F(PrintSession, ShadowStaysDarkOnAnEightColourTerminal) {
    // The focus colours are not told apart here: the help line shows where the focus is.
    Options options;
    options.env = {{"CORVALO_ALARM_MS", "0"}, {"TERM", "linux"}};
    t_ = start_talvern(options);
    ASSERT_EQ(t_->error(), "");
    ASSERT_TRUE(t().wait_for_text(24, 0, " select an aircraft for your flight", kStartTimeout));
    keys(Key::Tab, kContinue);
    t().settle();
    t().key(Key::Enter);
    t().settle();
    keys(Key::Tab, kDone);
    t().settle();
    t().key(Key::Enter);
    ASSERT_TRUE(t().wait_for_text(24, 0, "Start from beginning", kStepTimeout))
        << t().screen_text();
    keys(Key::Tab, kPrintButton);
    ASSERT_TRUE(t().wait_for_text(24, 0, "Save or Print Flight Log", kStepTimeout));
    t().key(Key::Enter);
    ASSERT_TRUE(t().wait_for_text(12, 34, "selection ->", kStepTimeout)) << t().screen_text();
    t().settle();
    for (const auto& [row, col] : {std::pair{10, 63}, {7, 64}, {18, 19}, {18, 64}}) {
        SCOPED_TRACE(testing::Message() << "shadow at " << row << "," << col);
        EXPECT_EQ(t().attr(row, col), 0x00);  // black on black, made bright: dark grey
        EXPECT_TRUE(t().style(row, col) & kBold);
    }
    EXPECT_EQ(t().attr(10, 62), 0x17);  // the window itself: white on blue, bold for bright
}

TEST_F(PrintSession, FileNamedAfterTheTrip) {
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_NO_FATAL_FAILURE(enter_flight());
    const std::vector<std::string> before_print = window_rows();
    const std::time_t before = std::time(nullptr);
    ASSERT_NO_FATAL_FAILURE(print("f"));
    ASSERT_TRUE(help_becomes("OK"));
    const std::time_t after = std::time(nullptr);
    EXPECT_EQ(form_problem(slurp(dir() + "/TRIP.LOG"), before, after), "");
    // The selection window is gone; the Flight Log window shows again, unchanged.
    EXPECT_TRUE(window_rows() == before_print) << t().screen_text();

    // A second time the file is there: the question, and N keeps it.
    std::ofstream(dir() + "/TRIP.LOG") << "kept";
    ASSERT_NO_FATAL_FAILURE(print("F"));
    ASSERT_TRUE(
        help_becomes("The File you wish to save already exists!", attr_of(ColourRole::HelpError)));
    EXPECT_TRUE(t().wait_for_text(9, 36, "TRIP.LOG", kStepTimeout)) << t().screen_text();
    t().settle();
    // Rows 7 to 13, columns 20 to 60: a single line in light cyan on blue with its title, the
    // texts in white on blue, and a shadow.
    ExpectedScreen question;
    question.top = 7;
    question.left = 20;
    question.keys = {{'b', attr_of(ColourRole::FormText)},
                     {'w', attr_of(ColourRole::Help)},
                     {'s', attr_of(ColourRole::Shadow)},
                     {'?', 0}};
    auto repeat = [](const char* piece, int n) {
        std::string r;
        for (int i = 0; i < n; ++i) r += piece;
        return r;
    };
    auto inside = [](int col, const std::string& text) {
        std::string r(39, ' ');
        r.replace(static_cast<std::size_t>(col), text.size(), text);
        return "\u2502" + r + "\u2502";
    };
    question.text = {"\u250C" + repeat("\u2500", 15) + "Warning!" + repeat("\u2500", 16) + "\u2510",
                     inside(10, "File Already Exists!"),
                     inside(15, "TRIP.LOG"),
                     inside(7, "Do you wish to OVERWRITE ?"),
                     inside(0, ""),
                     inside(13, "Press Y or N ! "),
                     "\u2514" + repeat("\u2500", 39) + "\u2518"};
    question.attrs = {std::string(16, 'b') + std::string(8, 'w') + std::string(17, 'b') + "??"};
    for (int r = 1; r <= 5; ++r) question.attrs.push_back("b" + std::string(39, 'w') + "bss");
    question.attrs.push_back(std::string(41, 'b') + "ss");
    question.attrs.push_back("??" + std::string(41, 's'));
    EXPECT_TRUE(Shows(t(), question));
    t().type("n");
    ASSERT_TRUE(t().wait_until([&] { return t().text(8, 31, 20) != "File Already Exists!"; }));
    t().settle();
    EXPECT_EQ(slurp(dir() + "/TRIP.LOG"), "kept");
}

// A log file that is there but cannot be replaced is never asked about: no answer could be
// honoured, so "Can't open file" shows at once and the entry stays as it was.
TEST_F(PrintSession, LogFileThatCannotBeReplacedIsNotAskedAbout) {
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_NO_FATAL_FAILURE(enter_flight());
    const std::string log = dir() + "/TRIP.LOG";
    struct Case {
        const char* what;
        void (*make)(const std::string& path);
        void (*remove)(const std::string& path);
    };
    const Case cases[] = {
        {"a read-only file",
         [](const std::string& p) {
             std::ofstream(p) << "kept";
             ::chmod(p.c_str(), 0444);
         },
         [](const std::string& p) { ::unlink(p.c_str()); }},
        {"a directory", [](const std::string& p) { ::mkdir(p.c_str(), 0755); },
         [](const std::string& p) { ::rmdir(p.c_str()); }},
        {"a FIFO", [](const std::string& p) { ::mkfifo(p.c_str(), 0644); },
         [](const std::string& p) { ::unlink(p.c_str()); }},
        {"a dangling link", [](const std::string& p) { ::symlink("nowhere/TRIP.LOG", p.c_str()); },
         [](const std::string& p) { ::unlink(p.c_str()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.make(log);
        struct stat before {};
        ASSERT_EQ(::lstat(log.c_str(), &before), 0);
        ASSERT_NO_FATAL_FAILURE(print("f"));
        bool asked = false;
        EXPECT_TRUE(t().wait_until([&] {
            asked = asked || t().text(8, 31, 20) == "File Already Exists!";
            return asked || help_shows(t(), "Can't open file");
        })) << t().screen_text();
        t().settle();
        EXPECT_FALSE(asked) << t().screen_text();
        if (asked) t().type("n");
        EXPECT_TRUE(help_shows(t(), "Can't open file")) << t().screen_text();
        struct stat after {};
        ASSERT_EQ(::lstat(log.c_str(), &after), 0);
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_mode, before.st_mode);
        c.remove(log);
    }
}

// A log that outgrows the file-size limit (ulimit -f) is a write error like a
// full disk: reported, nothing left behind, and the planner runs on.
TEST_F(PrintSession, FileSizeLimitIsAWriteError) {
    ASSERT_NO_FATAL_FAILURE(start({}, {"/bin/sh", "-c", "ulimit -f 1 && exec ./talvern"}));
    ASSERT_NO_FATAL_FAILURE(enter_flight());
    ASSERT_NO_FATAL_FAILURE(print("f"));
    ASSERT_TRUE(help_becomes("Log NOT written - write error", attr_of(ColourRole::HelpError)));
    for (const auto& entry : std::filesystem::directory_iterator(dir()))
        EXPECT_EQ(entry.path().filename().string().find("TRIP"), std::string::npos) << entry.path();
    t().key(Key::Esc);
    auto st = t().wait_exit(kExitTimeout);
    ASSERT_TRUE(st) << t().screen_text();
    EXPECT_TRUE(st->exited && st->code == 0) << st->describe();
    EXPECT_TRUE(Restored(t()));
}

TEST_F(PrintSession, FifoOnTheFirstPort) {
    const std::time_t before = std::time(nullptr);
    int reader = -1;
    std::size_t queued = 0;
    ASSERT_NO_FATAL_FAILURE(print_to_full_fifo(reader, queued));
    EXPECT_TRUE(help_shows(t(), "Log sent to: LPT1"));  // the page waits for the printer

    std::string page;
    auto take = [&] {
        char buf[4096];
        for (ssize_t n; (n = ::read(reader, buf, sizeof buf)) > 0;)
            page.append(buf, static_cast<std::size_t>(n));
    };
    ASSERT_TRUE(t().wait_until([&] {
        take();
        return help_shows(t(), "OK");
    })) << t().screen_text();
    const std::time_t after = std::time(nullptr);
    take();
    ::close(reader);
    ASSERT_GE(page.size(), queued);
    EXPECT_EQ(page.substr(0, queued), std::string(queued, 'e'));
    EXPECT_EQ(form_problem(page.substr(queued), before, after), "");
}

TEST_F(PrintSession, CommandOnTheSecondPort) {
    // The command takes its time (until the test says go): its page is under way meanwhile.
    ASSERT_NO_FATAL_FAILURE(
        start({{"CORVALO_LPT2", "|cat > printed.txt; while [ ! -e go ]; do sleep 0.02; done"}}));
    ASSERT_NO_FATAL_FAILURE(enter_flight());
    const std::time_t before = std::time(nullptr);
    ASSERT_NO_FATAL_FAILURE(send_page("b"));
    EXPECT_TRUE(help_shows(t(), "Log sent to: LPT2"));
    std::ofstream(dir() + "/go") << "";
    ASSERT_TRUE(help_becomes("OK"));
    const std::time_t after = std::time(nullptr);
    EXPECT_EQ(form_problem(slurp(dir() + "/printed.txt"), before, after), "");
}

// The command waits for the test's go, then takes the page.
TEST_F(PrintSession, CtrlZWhileACommandPrintsLeavesNothingStopped) {
    ctrl_z_while_printing("|while [ ! -e go ]; do sleep 0.02; done; cat > printed.txt");
}

// The command's own shell takes Ctrl+Z (a trap), so only what it started would stop: nobody
// would continue that, and the planner would wait for ever. A shell caught between vfork and
// exec, as the loop above can be, is left the same way.
TEST_F(PrintSession, CtrlZStopsNothingThatAPrintCommandStarted) {
    ctrl_z_while_printing(
        "|trap : TSTP; sh -c 'while [ ! -e go ]; do sleep 0.02; done; "
        "cat > printed.txt'");
}

// A printer that holds the page (a full FIFO nobody reads) must not hold the
// planner: Ctrl+C still ends it, with the terminal given back.
TEST_F(PrintSession, CtrlCEndsThePlannerWhileThePrinterHoldsThePage) {
    int reader = -1;
    std::size_t queued = 0;
    ASSERT_NO_FATAL_FAILURE(print_to_full_fifo(reader, queued));
    t().type("\x03");
    auto st = t().wait_exit(kExitTimeout);
    ::close(reader);
    ASSERT_TRUE(st) << "Ctrl+C did not end the planner\n" << t().screen_text();
    EXPECT_TRUE(st->signaled && st->signal == SIGINT) << st->describe();
    EXPECT_TRUE(Restored(t()));
}

// A print command that never finishes: a shell that starts a sleep in its process group and
// waits for it, with the sleep's pid in a file, so that the test sees the whole group end.
constexpr const char* kEndlessPrint = "|sleep 3333 & echo $! > sleeper; wait";

class EndlessPrint : public PrintSession {
   protected:
    void TearDown() override {
        if (sleeper_ > 0) ::kill(sleeper_, SIGKILL);  // what a failed mend leaves behind
    }

    // PRINT to LPT1, the page under way to the command, and the sleep's pid known.
    void send_endless_page() {
        ASSERT_NO_FATAL_FAILURE(start({{"CORVALO_LPT1", kEndlessPrint}}));
        ASSERT_NO_FATAL_FAILURE(enter_flight());
        ASSERT_NO_FATAL_FAILURE(send_page("a"));
        ASSERT_TRUE(t().wait_until([&] {
            std::ifstream in(dir() + "/sleeper");
            return static_cast<bool>(in >> sleeper_) && sleeper_ > 0;
        })) << "the command never started";
    }

    // The sleep has ended: gone, or a zombie nobody has reaped yet.
    bool sleeper_ended() {
        return t().wait_until([&] {
            std::ifstream stat("/proc/" + std::to_string(sleeper_) + "/stat");
            std::string pid, name, state;
            return !(stat >> pid >> name >> state) || state == "Z";
        });
    }

    std::string clock() { return t().text(kTitleRow, kClockCol, kClockLen); }

    pid_t sleeper_ = -1;
};

// While the page goes out the planner keeps reading keys and the clock runs; ESC abandons
// the print, ending the command's whole process group, and the planner goes on.
TEST_F(EndlessPrint, EscAbandonsAPrintThatNeverFinishes) {
    ASSERT_NO_FATAL_FAILURE(send_endless_page());
    const std::string shown = clock();
    EXPECT_TRUE(t().wait_until([&] { return clock() != shown; })) << "the clock stood still";
    t().key(Key::Esc);
    ASSERT_TRUE(help_becomes("Log NOT printed - cancelled", attr_of(ColourRole::HelpError)))
        << t().screen_text();
    EXPECT_TRUE(sleeper_ended()) << "the command's process group is still there";
    sleeper_ = -1;
    // The ESC went to the print alone: the planner is still there, and a second ESC ends it.
    t().settle();
    EXPECT_FALSE(t().closed());
    t().key(Key::Esc);
    auto st = t().wait_exit(kExitTimeout);
    ASSERT_TRUE(st) << t().screen_text();
    EXPECT_TRUE(st->exited && st->code == 0) << st->describe();
}

// SIGTERM and SIGHUP end the planner promptly while a print command runs: the command's
// process group goes too, the terminal is given back, and the planner ends by the signal.
TEST_F(EndlessPrint, TerminateAndHangUpEndThePlannerAndTheCommand) {
    for (int sig : {SIGTERM, SIGHUP}) {
        SCOPED_TRACE(strsignal(sig));
        ASSERT_NO_FATAL_FAILURE(send_endless_page());
        ASSERT_TRUE(t().send_signal(sig));
        auto st = t().wait_exit(kExitTimeout);
        ASSERT_TRUE(st) << "the signal was held\n" << t().screen_text();
        EXPECT_TRUE(st->signaled && st->signal == sig) << st->describe();
        EXPECT_TRUE(Restored(t()));
        EXPECT_TRUE(sleeper_ended()) << "the command's process group is still there";
        if (sleeper_ > 0) ::kill(sleeper_, SIGKILL);
        sleeper_ = -1;
    }
}

TEST_F(PrintSession, DeviceThatTakesNothingIsNeverOk) {
    ASSERT_NO_FATAL_FAILURE(start({{"CORVALO_LPT1", "/dev/full"}}));
    ASSERT_NO_FATAL_FAILURE(enter_flight());
    ASSERT_NO_FATAL_FAILURE(print("A"));
    ASSERT_TRUE(help_becomes("Printer status - ATTACHED - ready the printer and press any key",
                             attr_of(ColourRole::HelpError)));
    t().type(" ");
    bool ok_seen = false;
    ASSERT_TRUE(t().wait_until([&] {
        ok_seen = ok_seen || help_shows(t(), "OK");
        return help_shows(t(), "Log NOT printed - write error", attr_of(ColourRole::HelpError));
    })) << t().screen_text();
    t().settle();
    EXPECT_FALSE(ok_seen);
    EXPECT_FALSE(help_shows(t(), "OK"));
}

}  // namespace
}  // namespace e2e::forms
