// The two buttons that leave the planner for a while: Files runs the trip
// lister, System the command processor. The child gets the terminal with a
// blank screen; afterwards every window comes back as it was.
#include <string>

#include "kit/kit.h"
#include "platform/command.h"
#include "screens/operations.h"
#include "screens/ready_notice.h"
#include "screens/screens.h"
#include "screens/theme.h"

namespace {

// The lister is always the one in the current directory, never one found on
// the search path.
constexpr const char* kLister = "morvik";
constexpr const char* kListerCommand = "./morvik";

void run_child(const std::string& processor, const char* command) {
    vcSuspendConsole();
    platform::run_processor(processor, command);
    vcResumeConsole();
}

}  // namespace

int CheckForMorvik() {
    return platform::is_executable_file(kLister) ? 0 : -1;
}

int NoExe() {
    VcWindow* w = vcWinOpenX(8, 10, 12, 70, vcBorderFromID(kBorderNone), "Error", VC_WF_SHADOW,
                             vcColorFromID(kSchemeError));
    vcAtSay(w, 0, 1, "             Could not Find: \"morvik\"");
    vcAtSay(w, 1, 1, "      ...This program and the Trip files (if any)");
    vcAtSay(w, 2, 1, "      Must be in Corvalo's Directory! Use the");
    vcAtSay(w, 3, 1, "   \"System\" Push Button to make changes. Then type Exit.");
    vcAtSay(w, 4, 1, "           Press any keyboard key to continue...");
    vcStatSay("                                    Error", attr_of(ColourRole::HelpError));
    vcUpdateVIO();
    get_a_key();
    vcWinClose(w);
    return 0;
}

int pbSystem(VcObject*) {
    int floppy = 0;
    ReadAorB(&floppy);
    if (floppy == 0) return 0;
    const std::string processor = platform::command_processor();
    if (processor.empty()) {
        vcBell();
        return 0;
    }
    if (CheckForMorvik() == 0) {
        run_child(processor, kListerCommand);
    } else {
        // The notice stands on a blank screen, as the lister would have; the
        // help line stays free for its message.
        VcWindow* blank = vcWinOpenX(0, 0, 23, 79, vcBorderFromID(kBorderNone), nullptr, 0,
                                     vcColorFromID(kSchemePlain));
        NoExe();
        vcWinClose(blank);
        vcUpdateVIO();
    }
    return 0;
}

int pbshell(VcObject*) {
    const std::string processor = platform::command_processor();
    if (processor.empty()) {
        vcBell();
        return 0;
    }
    run_child(processor, nullptr);
    return 0;
}
