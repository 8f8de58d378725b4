#include "screens/print_window.h"

#include <cstdint>
#include <string>
#include <vector>

#include "core/flight_state.h"
#include "output/log_destination.h"
#include "platform/printer.h"
#include "screens/dialogs.h"
#include "screens/ready_notice.h"
#include "screens/screen_state.h"
#include "screens/theme.h"

namespace {

constexpr const char* device[] = {"LPT1", "LPT2"};

// The selection window's interior and what it says.
constexpr int kPromptRow = 6, kPromptCol = 17;
constexpr const char kPrompt[] = "selection ->  ";
constexpr int kEchoCol = kPromptCol + sizeof kPrompt - 1;
constexpr int kAltEnter = 0x1C00;
// How often a page under way is moved on between looks at the input.
constexpr int kPrintStepMs = 20;

struct Say {
    int row, col;
    const char* text;
};
constexpr Say kChoices[] = {
    {2, 4, "<Enter> A -> SEND TO LPT1"}, {3, 4, "<Enter> B -> SEND TO LPT2"},
    {4, 4, "<Enter> F -> SEND TO FILE"}, {5, 4, "<Enter> Q -> RETURN TO FLIGHT LOG"},
    {kPromptRow, kPromptCol, kPrompt},
};

void say(const char* text, uint8_t attr) {
    vcStatSay(text, attr);
    vcUpdateVIO();
}

void put_cursor(VcWindow* w, int col) {
    w->cursor_row = kPromptRow;
    w->cursor_col = col;
    vcUpdateVIO();
}

// The selection: a line of at most one character, read straight from the
// keyboard with echo. 0 for an empty line.
int read_selection(VcWindow* w) {
    int kept = 0;
    put_cursor(w, kEchoCol);
    for (;;) {
        const VcMsg m = vcGetOne();
        if (m.msg == VC_QUIT) return 0;
        if (m.msg != VC_KEY) continue;  // the mouse does not end the line
        const int code = m.p1 & 0xFFFF;
        if (code == VK_ENTER) return kept;
        if (code == VK_BACKSPACE || code == VK_LEFT || code == 0x7F) {
            if (kept) vcAtSayX(w, kPromptRow, kEchoCol, " ", attr_of(ColourRole::Help));
            kept = 0;
            put_cursor(w, kEchoCol);
            continue;
        }
        // A terminal sends ESC pressed just before Enter as Alt+Enter.
        if (code == kAltEnter) {
            if (!kept) kept = VK_ESC;
            return kept;
        }
        // ESC and TAB are characters too: kept, they make a line that is no choice.
        const bool character = code == VK_ESC || code == VK_TAB || (code >= 0x20 && code < 0x7F) ||
                               (code >= 0x80 && code <= 0xFF);
        if (!character || kept) continue;
        kept = code;
        const char echo[] = {static_cast<char>(code), '\0'};
        vcAtSayX(w, kPromptRow, kEchoCol, echo, attr_of(ColourRole::Help));
        put_cursor(w, kEchoCol + 1);
    }
}

bool floppy_ready() {
    int floppy = 0;
    ReadAorB(&floppy);
    return floppy != 0;
}

void save_to_file() {
    if (!floppy_ready()) return;
    const std::string savefile = log_file_name(fs.Tfilename, sizeof fs.Tfilename);
    switch (log_file_state(savefile)) {
        case LogFileState::cannot_open:
            say("Can't open file", attr_of(ColourRole::Help));
            return;
        case LogFileState::exists:
            if (AlreadyExists(savefile.c_str()) == 0) return;
            break;
        case LogFileState::absent:
            break;
    }
    switch (write_log_file(savefile, fs)) {
        case LogWrite::ok:
            say("OK", attr_of(ColourRole::Help));
            break;
        case LogWrite::cannot_open:
            say("Can't open file", attr_of(ColourRole::Help));
            break;
        case LogWrite::write_error:
            say("Log NOT written - write error", attr_of(ColourRole::HelpError));
            break;
    }
}

// While the page goes out the planner goes on reading input, with the clock
// running: ESC abandons the page, anything else waits for it to be out and
// is then handled as if typed after it. Input that has run out (a test's
// queue) leaves the page to go out on its own.
platform::PrintResult page_goes_out(platform::PrinterPort& printer) {
    std::vector<VcMsg> later;
    bool cancelled = false;
    while (!cancelled && !printer.step()) {
        const VcMsg m = vcWaitMsg(kPrintStepMs);
        if (m.msg == 0) continue;
        if (m.msg == VC_QUIT) break;
        if (m.msg == VC_KEY && (m.p1 & 0xFFFF) == VK_ESC)
            cancelled = true;
        else
            later.push_back(m);
    }
    for (const VcMsg& m : later) vcPostMsg(m.to, m.msg, m.p1, m.p2, m.p3);
    return cancelled ? printer.cancel() : printer.finish();
}

void send_to_printer(int port) {
    platform::PrinterPort printer(port);
    switch (printer_verdict(printer.status())) {
        case PrinterVerdict::not_ready:
            vcStatSay("Printer status - NOT READY - press <Enter>", attr_of(ColourRole::HelpError));
            vcMouShow();
            vcUpdateVIO();
            return;
        case PrinterVerdict::no_power:
            vcStatSay("Printer status - NO POWER - press <Enter>", attr_of(ColourRole::HelpError));
            vcMouShow();
            vcUpdateVIO();
            return;
        case PrinterVerdict::busy:
            return;  // the user tries again
        case PrinterVerdict::attached:
            break;
    }
    say("Printer status - ATTACHED - ready the printer and press any key",
        attr_of(ColourRole::HelpError));
    get_a_key();
    vcMouShow();

    if (!floppy_ready()) return;
    if (!start_log_page(printer, fs)) {
        say((std::string("Log NOT printed - can't open ") + device[port]).c_str(),
            attr_of(ColourRole::HelpError));
        return;
    }
    say((std::string("Log sent to: ") + device[port]).c_str(), attr_of(ColourRole::Help));
    switch (page_goes_out(printer)) {
        case platform::PrintResult::ok:
            say("OK", attr_of(ColourRole::Help));
            break;
        case platform::PrintResult::cancelled:
            say("Log NOT printed - cancelled", attr_of(ColourRole::HelpError));
            break;
        case platform::PrintResult::command_failed:
            say("Log NOT printed - print command failed", attr_of(ColourRole::HelpError));
            break;
        default:
            say("Log NOT printed - write error", attr_of(ColourRole::HelpError));
            break;
    }
}

}  // namespace

int SaveLog(VcObject*) {
    VcWindow* w =
        vcWinOpenX(6, 17, 17, 62, vcBorderFromID(kBorderNone), "Flight Log File / Print Utility",
                   VC_WF_SHADOW | VC_WF_CURSOR, vcColorFromID(kSchemeQuestion));
    say("Make Selection and Press <enter> \"Q\" returns to Flight Log Window",
        attr_of(ColourRole::Help));
    for (const Say& s : kChoices) vcAtSayX(w, s.row, s.col, s.text, attr_of(ColourRole::Help));

    const int choice = read_selection(w);
    int port = -1;
    if (choice == 'A' || choice == 'a') port = 0;
    if (choice == 'B' || choice == 'b') port = 1;
    const bool to_file = choice == 'F' || choice == 'f';
    vcWinClose(w);
    if (port < 0 && !to_file) {
        vcMouShow();
        vcUpdateVIO();
        return 0;
    }

    if (fs.calcounter == 0) {
        say("Nothing Calculated", attr_of(ColourRole::Help));
        return 0;
    }
    if (to_file)
        save_to_file();
    else
        send_to_printer(port);
    return 0;
}
