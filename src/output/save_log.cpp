#include "output/save_log.h"

#include <sys/stat.h>

#include <cstdint>
#include <string>

#include "core/flight_state.h"
#include "kit/names.h"
#include "output/log_form.h"
#include "platform/bare_name.h"
#include "platform/printer.h"
#include "platform/replace_file.h"
#include "trip/ready.h"
#include "trip/trip_store.h"

namespace {

constexpr const char* device[] = {"LPT1", "LPT2"};
constexpr const char* ext = ".LOG";

// The selection window's interior and what it says.
constexpr int kPromptRow = 6, kPromptCol = 17;
constexpr const char kPrompt[] = "selection ->  ";
constexpr int kEchoCol = kPromptCol + sizeof kPrompt - 1;
constexpr int kAltEnter = 0x1C00;

struct Say {
    int row, col;
    const char* text;
};
constexpr Say kChoices[] = {
    {2, 4, "<Enter> A -> SEND TO LPT1"}, {3, 4, "<Enter> B -> SEND TO LPT2"},
    {4, 4, "<Enter> F -> SEND TO FILE"}, {5, 4, "<Enter> Q -> RETURN TO FLIGHT LOG"},
    {kPromptRow, kPromptCol, kPrompt},
};

constexpr SaveLogServices kInert{};
const SaveLogServices* services = &kInert;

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

// The trip's own name, and the extension.
std::string log_file_name() {
    return trip_name(fs.Tfilename, sizeof fs.Tfilename) + ext;
}

bool floppy_ready() {
    int floppy = 0;
    ReadAorB(&floppy);
    return floppy != 0;
}

void save_to_file() {
    if (!floppy_ready()) return;
    const std::string savefile = log_file_name();
    // A blank trip name, or one that would reach outside the current
    // directory or make a hidden file, cannot be opened.
    if (!platform::is_bare_name(savefile)) {
        say("Can't open file", attr_of(ColourRole::Help));
        return;
    }
    struct stat st {};
    const bool exists = ::lstat(savefile.c_str(), &st) == 0;
    if (exists) {
        const int replace = services->AlreadyExists ? services->AlreadyExists(savefile.c_str()) : 0;
        if (replace == 0) return;
    }
    // The old log goes only when the new one is wholly written.
    platform::ReplacingFile media;
    if (platform::replace_refused(savefile.c_str()) ||
        !platform::replace_begin(media, savefile.c_str())) {
        say("Can't open file", attr_of(ColourRole::Help));
        return;
    }
    WriteLogForm(media.stream);
    if (platform::replace_commit(media))
        say("OK", attr_of(ColourRole::Help));
    else
        say("Log NOT written - write error", attr_of(ColourRole::HelpError));
}

void send_to_printer(int port) {
    platform::PrinterPort printer(port);
    const uint8_t status = printer.status();
    if (status & platform::kPrinterIoError) {
        vcStatSay("Printer status - NOT READY - press <Enter>", attr_of(ColourRole::HelpError));
        vcMouShow();
        vcUpdateVIO();
        return;
    }
    if (status & platform::kPrinterOutOfPaper) {
        vcStatSay("Printer status - NO POWER - press <Enter>", attr_of(ColourRole::HelpError));
        vcMouShow();
        vcUpdateVIO();
        return;
    }
    if (!(status & platform::kPrinterNotBusy)) return;  // busy: the user tries again
    say("Printer status - ATTACHED - ready the printer and press any key",
        attr_of(ColourRole::HelpError));
    get_a_key();
    vcMouShow();

    if (!floppy_ready()) return;
    std::FILE* media = printer.open();
    if (!media) {
        say((std::string("Log NOT printed - can't open ") + device[port]).c_str(),
            attr_of(ColourRole::HelpError));
        return;
    }
    say((std::string("Log sent to: ") + device[port]).c_str(), attr_of(ColourRole::Help));
    WriteLogForm(media);
    switch (printer.close()) {
        case platform::PrintResult::ok:
            say("OK", attr_of(ColourRole::Help));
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

void set_save_log_services(const SaveLogServices* s) {
    services = s ? s : &kInert;
}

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
