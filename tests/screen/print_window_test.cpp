// PRINT on the headless backend: the selection window, every way out of it,
// and each message the help line shows on the way to a printer or a log file.
#include "screens/print_window.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/flight_state.h"
#include "kit/term/headless.h"
#include "output/log_form.h"
#include "platform/drive.h"
#include "platform/printer.h"
#include "platform/replace_file.h"
#include "platform/speaker.h"
#include "screens/dialogs.h"
#include "screens/screen_state.h"
#include "screens/screens.h"
#include "support/data_files.h"
#include "support/files.h"
#include "support/flight_log_window.h"
#include "support/kit_fixture.h"
#include "support/scratch_dir.h"
#include "support/screen_route.h"

namespace {

using enum ColourRole;

constexpr const char* kPrompt =
    "Make Selection and Press <enter> \"Q\" returns to Flight Log Window";
constexpr const char* kAttached = "Printer status - ATTACHED - ready the printer and press any key";
constexpr const char* kExists = "The File you wish to save already exists!";

struct HelpLine {
    std::string text;
    uint8_t attr;
    bool operator==(const HelpLine&) const = default;
};
std::ostream& operator<<(std::ostream& o, const HelpLine& h) {
    char a[8];
    std::snprintf(a, sizeof a, "0x%02X", h.attr);
    return o << '"' << h.text << "\" " << a;
}

std::string trimmed(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

// Keeps every screen it is shown, so the messages that follow each other on
// the help line can be read back in order.
class RecordingBackend : public HeadlessBackend {
   public:
    InputEvent wait_event(int timeout_ms) override {
        waiting = screen;
        return HeadlessBackend::wait_event(timeout_ms);
    }
    void present(const ScreenBuffer& s) override {
        HeadlessBackend::present(s);
        HelpLine h{trimmed(ScreenView(s).row_text(24)), s.at(24, 0).attr};
        if (help.empty() || !(help.back() == h)) help.push_back(h);
    }
    std::vector<HelpLine> help;
    ScreenBuffer waiting;  // the screen as the last wait for input began
};

uint8_t g_status = 0;
std::vector<int> g_ports_asked;
uint8_t injected_status(int port) {
    g_ports_asked.push_back(port);
    return g_status;
}

struct FakeDrive {
    int drive = 3;
    uint8_t status = 0;
} g_drive;
const platform::DriveServices kFakeDrive{
    [] { return g_drive.drive; },
    [](int, unsigned char*) -> uint8_t { return g_drive.status; },
};

std::FILE* failing_stream(std::FILE* real) {
    std::fclose(real);
    cookie_io_functions_t io{};
    io.write = [](void*, const char*, size_t) -> ssize_t { return -1; };
    return fopencookie(nullptr, "w", io);
}

void clear_dir() {
    for (const auto& e : std::filesystem::directory_iterator(".")) std::filesystem::remove_all(e);
}

std::size_t entries() {
    std::size_t n = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(".")) ++n;
    return n;
}

// The Flight Log window under a calculated flight, the help line, and the
// services the program gives PRINT.
class PrintWindowTest : public testing::Test {
   protected:
    void SetUp() override {
        vcSetBackend(&backend);
        vcSetTheme(&planner_theme());
        vcStart(0);
        platform::speaker_set_wait_ms(0);
        reset_flight_state(fs);
        reset_screen_state(scr);
        fill_page(open_flight_log());
        std::memcpy(fs.Tfilename, "KJOTKO", 7);
        std::strcpy(fs.aircrft, "CESSNA 172");
        set_segment(0, {"KJOT TO DPA", 40, 90, 90, 10});
        fs.calcounter = 1;
        g_status = 0x90;
        g_ports_asked.clear();
        g_drive = FakeDrive{};
        platform::set_drive_services(&kFakeDrive);
        platform::set_printer_status_source(injected_status);
        setenv("CORVALO_LPT1", "lpt1.txt", 1);
        setenv("CORVALO_LPT2", "lpt2.txt", 1);
    }
    void TearDown() override {
        unsetenv("CORVALO_LPT1");
        unsetenv("CORVALO_LPT2");
        platform::set_printer_status_source(nullptr);
        platform::set_drive_services(nullptr);
        platform::set_replace_stream_filter(nullptr);
        platform::speaker_set_wait_ms(-1);
        close_flight_log();
        vcEnd();
        vcSetBackend(nullptr);
        vcSetTheme(nullptr);
    }

    // Types `keys` (and whatever else is queued) into one PRINT, and gives
    // back the help-line messages it showed after the selection prompt.
    std::vector<HelpLine> print(const char* keys) { return print(keys_of(keys)); }
    std::vector<HelpLine> print(const std::vector<InputEvent>& input) {
        backend.input.assign(input.begin(), input.end());
        backend.key('z');  // left over unless something waited for a key
        backend.help.clear();
        EXPECT_EQ(SaveLog(nullptr), 0);
        std::vector<HelpLine> after;
        bool prompted = false;
        for (const HelpLine& h : backend.help) {
            if (prompted) after.push_back(h);
            if (h.text == kPrompt) prompted = true;
        }
        EXPECT_TRUE(prompted);
        return after;
    }
    static std::vector<InputEvent> keys_of(const char* keys) {
        std::vector<InputEvent> v;
        for (; *keys; ++keys)
            v.push_back({InputEvent::key, static_cast<unsigned char>(*keys), 0, 0});
        return v;
    }
    // The key queued after the input is still to be handled: nothing waited for a key and
    // took it. (A page under way reads it, and hands it back once the page is out.)
    bool key_left() {
        const VcMsg m = vcGetOne();
        return m.msg == VC_KEY && (m.p1 & 0xFFFF) == 'z' && backend.input.empty();
    }
    std::string row(int r, int c0, int len, bool waiting = false) const {
        return ScreenView(waiting ? backend.waiting : backend.screen).text(r, c0, len);
    }
    // The form of `fs` as printed at some second since the test began: the one that
    // `got` is, if any, else the form as of now.
    std::string form_like(const std::string& got) const {
        const std::time_t now = std::time(nullptr);
        for (std::time_t t = started_; t <= now; ++t)
            if (log_form_text(fs, t) == got) return got;
        return log_form_text(fs, now);
    }
    const std::time_t started_ = std::time(nullptr);

    RecordingBackend backend;
    ScratchDir dir;
};

TEST_F(PrintWindowTest, SelectionWindowAsItWaits) {
    // No Enter comes: the screen is the one the window showed while it read the line.
    backend.keys("x");
    backend.help.clear();
    SaveLog(nullptr);
    const ScreenBuffer& s = backend.waiting;
    // Rows 6..17, columns 17..62, no border: the interior starts at the corner.
    EXPECT_EQ(row(8, 21, 25, true), "<Enter> A -> SEND TO LPT1");
    EXPECT_EQ(row(9, 21, 25, true), "<Enter> B -> SEND TO LPT2");
    EXPECT_EQ(row(10, 21, 25, true), "<Enter> F -> SEND TO FILE");
    EXPECT_EQ(row(11, 21, 33, true), "<Enter> Q -> RETURN TO FLIGHT LOG");
    EXPECT_EQ(row(12, 34, 15, true), "selection ->  x");
    EXPECT_EQ(row(6, 17, 46, true), std::string(46, ' '));
    EXPECT_EQ(row(17, 17, 46, true), std::string(46, ' '));
    for (int r = 6; r <= 17; ++r) {
        EXPECT_EQ(s.at(r, 17).attr, attr_of(Help)) << r;
        EXPECT_EQ(s.at(r, 62).attr, attr_of(Help)) << r;
    }
    EXPECT_EQ(s.at(12, 48).attr, attr_of(Help));
    EXPECT_EQ(s.at(18, 19).attr,
              attr_of(Shadow));  // drop shadow below and to the right
    EXPECT_EQ(s.at(10, 63).attr, attr_of(Shadow));
    EXPECT_EQ(s.at(5, 17).ch, 'X');  // the Flight Log window around it
    EXPECT_TRUE(s.cursor_visible);   // the text cursor after the echo
    EXPECT_EQ(s.cursor_row, 12);
    EXPECT_EQ(s.cursor_col, 49);
    ASSERT_FALSE(backend.help.empty());
    EXPECT_EQ(backend.help.front(), (HelpLine{kPrompt, attr_of(Help)}));
}

TEST_F(PrintWindowTest, EverythingButABFReturnsSilently) {
    // ESC and TAB give characters: kept first, they hold the line as any other would.
    const InputEvent alt_enter{InputEvent::key, 0x1C00, 0, 0};  // ESC and Enter at once
    std::vector<std::vector<InputEvent>> inputs;
    for (const char* in : {"Q\r", "q\r", "x\r", "\r", "\x1b\r", "1\r", "Qf\r",
                           "\x1b"
                           "a\r",
                           "\tF\r"})
        inputs.push_back(keys_of(in));
    inputs.push_back({alt_enter});
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "input " << i);
        EXPECT_EQ(print(inputs[i]), std::vector<HelpLine>{});
        EXPECT_TRUE(key_left());
        EXPECT_EQ(row(24, 0, 80), trimmed(kPrompt) + std::string(80 - 65, ' '));
        EXPECT_EQ(row(12, 34, 9), "XXXXXXXXX");  // the window is gone
        EXPECT_TRUE(g_ports_asked.empty());
        EXPECT_EQ(entries(), 0u);
    }
}

TEST_F(PrintWindowTest, LineEditing) {
    // Backspace and Left erase the kept character; a second one is ignored;
    // the mouse neither ends the line nor types into it.
    struct Case {
        std::vector<InputEvent> input;
        const char* written;  // the file the choice wrote to
    };
    auto k = [](int code) { return InputEvent{InputEvent::key, code, 0, 0}; };
    const InputEvent press{InputEvent::mouse, VC_MOUSE_PRESS, 12, 48};
    const InputEvent release{InputEvent::mouse, VC_MOUSE_RELEASE, 12, 48};
    const Case cases[] = {
        {{k('q'), k(VK_BACKSPACE), k('f'), k(VK_ENTER)}, "KJOTKO.LOG"},
        {{k('q'), k(VK_LEFT), k('a'), k(VK_ENTER), k('k')}, "lpt1.txt"},
        {{k('b'), k('q'), k(VK_ENTER), k('k')}, "lpt2.txt"},
        {{press, release, k('F'), k(VK_TAB), k(VK_UP), k(VK_ENTER)}, "KJOTKO.LOG"},
        {{k(VK_BACKSPACE), k('B'), k(VK_ENTER), k('k')}, "lpt2.txt"},
        {{k(VK_ESC), k(VK_BACKSPACE), k('f'), k(VK_ENTER)}, "KJOTKO.LOG"},
        {{k('f'), k(0x1C00)}, "KJOTKO.LOG"},  // the ESC of Alt+Enter comes after the f
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.written);
        clear_dir();
        EXPECT_EQ(print(c.input).back(), (HelpLine{"OK", attr_of(Help)}));
        EXPECT_TRUE(key_left());
        const std::string written = slurp(c.written);
        EXPECT_EQ(written, form_like(written));
        EXPECT_EQ(entries(), 1u);
    }
}

TEST_F(PrintWindowTest, NothingCalculatedBeforeTheFirstCalc) {
    fs.calcounter = 0;
    for (const char* in : {"f\r", "A\r", "b\r"}) {
        SCOPED_TRACE(in);
        EXPECT_EQ(print(in), (std::vector<HelpLine>{{"Nothing Calculated", attr_of(Help)}}));
        EXPECT_TRUE(key_left());
        EXPECT_TRUE(g_ports_asked.empty());
        EXPECT_EQ(entries(), 0u);
    }
}

TEST_F(PrintWindowTest, EachPrinterStatus) {
    struct Case {
        uint8_t status;
        std::vector<HelpLine> help;
        bool printed;
    };
    const std::vector<HelpLine> printed = {{kAttached, attr_of(HelpError)},
                                           {"Log sent to: LPT1", attr_of(Help)},
                                           {"OK", attr_of(Help)}};
    const Case cases[] = {
        {0x08, {{"Printer status - NOT READY - press <Enter>", attr_of(HelpError)}}, false},
        {0x28, {{"Printer status - NOT READY - press <Enter>", attr_of(HelpError)}}, false},
        {0x20, {{"Printer status - NO POWER - press <Enter>", attr_of(HelpError)}}, false},
        {0xA0, {{"Printer status - NO POWER - press <Enter>", attr_of(HelpError)}}, false},
        {0x10, {}, false},  // busy: nothing happens
        {0x00, {}, false},
        {0x80, printed, true},
        {0x90, printed, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "status 0x" << std::hex << int{c.status});
        clear_dir();
        g_status = c.status;
        g_ports_asked.clear();
        EXPECT_EQ(print(c.printed ? "a\rk" : "a\r"), c.help);
        EXPECT_TRUE(key_left());  // only ATTACHED waits for a key
        EXPECT_EQ(g_ports_asked, std::vector<int>{0});
        const std::string page = slurp("lpt1.txt");
        EXPECT_EQ(page, c.printed ? form_like(page) : "");
    }
}

TEST_F(PrintWindowTest, SecondPortAndPagesAppended) {
    print("b\rk");
    print("B\rk");
    EXPECT_EQ(g_ports_asked, (std::vector<int>{1, 1}));
    const std::string page = slurp("lpt2.txt");
    const std::size_t size = form_like("").size();
    ASSERT_EQ(page.size() % size, 0u);
    const std::string last = page.substr(page.size() - size);
    EXPECT_EQ(last, form_like(last));
    EXPECT_EQ(backend.help.back(), (HelpLine{"OK", attr_of(Help)}));
}

TEST_F(PrintWindowTest, DisketteCheckFailingAfterAReadyPrinter) {
    g_drive = {1, 0x80};  // A: current, the diskette not ready
    const std::vector<HelpLine> notice = {{kAttached, attr_of(HelpError)},
                                          {"Disk verification required!", attr_of(Help)}};
    EXPECT_EQ(print("a\rkn"), notice);  // one key for ATTACHED, one for the notice
    EXPECT_TRUE(key_left());
    EXPECT_EQ(entries(), 0u);

    EXPECT_EQ(print("f\rn"),
              (std::vector<HelpLine>{{"Disk verification required!", attr_of(Help)}}));
    EXPECT_TRUE(key_left());
    EXPECT_EQ(entries(), 0u);

    g_drive = {1, 0x06};  // diskette changed: the check passes
    EXPECT_EQ(print("f\r").back(), (HelpLine{"OK", attr_of(Help)}));
}

TEST_F(PrintWindowTest, OverwriteQuestion) {
    struct Case {
        const char* answer;
        bool replaced;
    };
    const Case cases[] = {{"Y", true},   {"y", true},  {"N", false},   {"n", false},
                          {"\r", false}, {"x", false}, {"\x1b", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::string(c.answer)));
        std::ofstream("KJOTKO.LOG") << "old log";
        const std::string in = std::string("F\r") + c.answer;
        const std::vector<HelpLine> help = print(in.c_str());
        EXPECT_TRUE(key_left());
        ASSERT_FALSE(help.empty());
        EXPECT_EQ(help.front(), (HelpLine{kExists, attr_of(HelpError)}));
        if (c.replaced) {
            EXPECT_EQ(help.back(), (HelpLine{"OK", attr_of(Help)}));
            const std::string written = slurp("KJOTKO.LOG");
            EXPECT_EQ(written, form_like(written));
        } else {
            EXPECT_EQ(help.size(), 1u);
            EXPECT_EQ(slurp("KJOTKO.LOG"), "old log");
        }
        EXPECT_EQ(entries(), 1u);
    }
    // The question shows the file's full name.
    std::ofstream("KJOTKO.LOG") << "old log";
    backend.input.clear();
    backend.keys("F\r");
    SaveLog(nullptr);  // no answer comes: the screen is the question's
    EXPECT_EQ(row(9, 36, 10, true), "KJOTKO.LOG");
}

TEST_F(PrintWindowTest, NamesThatCannotBeOpened) {
    // Blank, hidden or reaching elsewhere: never looked for, never created.
    const char* names[] = {"      ",
                           "",
                           ".HIDE ",
                           "../UP ",
                           "A/B   ",
                           "A\\B   ",
                           "\x01"
                           "BC   "};
    std::filesystem::create_directory("sub");
    for (const char* name : names) {
        SCOPED_TRACE(testing::PrintToString(std::string(name)));
        std::memset(fs.Tfilename, 0, sizeof fs.Tfilename);
        std::memcpy(fs.Tfilename, name, std::strlen(name));
        EXPECT_EQ(print("f\r"), (std::vector<HelpLine>{{"Can't open file", attr_of(Help)}}));
        EXPECT_TRUE(key_left());
        EXPECT_EQ(entries(), 1u);
        EXPECT_TRUE(std::filesystem::is_empty("sub"));
    }
    EXPECT_FALSE(std::filesystem::exists("../UP.LOG"));
}

TEST_F(PrintWindowTest, OpenFailures) {
    // A directory, a read-only log or a pipe in the file's place: none could be opened for
    // writing, so none is replaced, and no question is asked whose answer could not be
    // honoured.
    std::filesystem::create_directory("KJOTKO.LOG");
    EXPECT_EQ(print("f\r"), (std::vector<HelpLine>{{"Can't open file", attr_of(Help)}}));
    std::filesystem::remove("KJOTKO.LOG");

    std::ofstream("KJOTKO.LOG") << "old log";
    ASSERT_EQ(chmod("KJOTKO.LOG", 0444), 0);
    EXPECT_EQ(print("f\r"), (std::vector<HelpLine>{{"Can't open file", attr_of(Help)}}));
    EXPECT_EQ(slurp("KJOTKO.LOG"), "old log");
    std::filesystem::remove("KJOTKO.LOG");
    ASSERT_EQ(mkfifo("KJOTKO.LOG", 0600), 0);
    EXPECT_EQ(print("f\r"), (std::vector<HelpLine>{{"Can't open file", attr_of(Help)}}));
    EXPECT_TRUE(std::filesystem::is_fifo("KJOTKO.LOG"));
    EXPECT_EQ(entries(), 1u);
    std::filesystem::remove("KJOTKO.LOG");

    // A directory that has gone away holds no new file.
    std::filesystem::create_directory("gone");
    ASSERT_EQ(chdir("gone"), 0);
    std::filesystem::remove("../gone");
    EXPECT_EQ(print("f\r"), (std::vector<HelpLine>{{"Can't open file", attr_of(Help)}}));
    ASSERT_EQ(chdir(".."), 0);

    // A printer destination that cannot be opened although its status said ready.
    setenv("CORVALO_LPT1", "no-such-dir/lpt1.txt", 1);
    EXPECT_EQ(print("a\rk"),
              (std::vector<HelpLine>{{kAttached, attr_of(HelpError)},
                                     {"Log NOT printed - can't open LPT1", attr_of(HelpError)}}));
}

TEST_F(PrintWindowTest, WriteErrorsAreNeverOk) {
    // The log file: the old one stays, no temporary file is left.
    std::ofstream("KJOTKO.LOG") << "old log";
    platform::set_replace_stream_filter(failing_stream);
    EXPECT_EQ(print("f\ry"),
              (std::vector<HelpLine>{{kExists, attr_of(HelpError)},
                                     {"Log NOT written - write error", attr_of(HelpError)}}));
    platform::set_replace_stream_filter(nullptr);
    EXPECT_EQ(slurp("KJOTKO.LOG"), "old log");
    EXPECT_EQ(entries(), 1u);
    std::filesystem::remove("KJOTKO.LOG");
    platform::set_replace_stream_filter(failing_stream);
    EXPECT_EQ(print("f\r"),
              (std::vector<HelpLine>{{"Log NOT written - write error", attr_of(HelpError)}}));
    platform::set_replace_stream_filter(nullptr);
    EXPECT_EQ(entries(), 0u);

    // The printers: a device that takes nothing, a command that fails.
    struct Case {
        const char* destination;
        const char* message;
    };
    const Case cases[] = {
        {"/dev/full", "Log NOT printed - write error"},
        {"|cat > /dev/full", "Log NOT printed - print command failed"},
        {"|exit 1", "Log NOT printed - print command failed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.destination);
        setenv("CORVALO_LPT2", c.destination, 1);
        EXPECT_EQ(print("b\rk"), (std::vector<HelpLine>{{kAttached, attr_of(HelpError)},
                                                        {"Log sent to: LPT2", attr_of(Help)},
                                                        {c.message, attr_of(HelpError)}}));
        EXPECT_TRUE(key_left());
    }
}

// While a page goes out the planner reads on: ESC abandons the page, and what was typed
// before it is handled once the page is done with, in the order it was typed ("z" after
// the "x").
TEST_F(PrintWindowTest, PageUnderWayReadsTheKeys) {
    setenv("CORVALO_LPT2", "|exec sleep 30", 1);
    EXPECT_EQ(print("b\rkx\x1b"),
              (std::vector<HelpLine>{{kAttached, attr_of(HelpError)},
                                     {"Log sent to: LPT2", attr_of(Help)},
                                     {"Log NOT printed - cancelled", attr_of(HelpError)}}));
    const VcMsg typed = vcGetOne();
    EXPECT_EQ(typed.msg, VC_KEY);
    EXPECT_EQ(typed.p1 & 0xFFFF, 'x');
    EXPECT_TRUE(key_left());
}

}  // namespace
