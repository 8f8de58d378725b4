#include <cstdio>
#include <cstring>

#include "corvalo_version.h"
#include "kit/kit.h"
#include "kit/term/ncurses_backend.h"
#include "launch/launcher.h"
#include "platform/printer.h"
#include "screens/screens.h"

namespace {

constexpr const char* kUsage =
    "Usage: talvern [--version | --help]\n"
    "The Corvalo flight-log planner. Start it in the directory that holds the\n"
    "aircraft data files, or start it with corvalo.\n";

}  // namespace

int main(int argc, char** argv) {
    // Started as `corvalo`, the launcher's link: its command line first, and with none the
    // working directory set up and entered. The data path and the linked programs come from the
    // install rules.
    if (argc >= 1 && launch::started_as_launcher(argv[0])) {
        const launch::Outcome launched = launch::run_launcher(
            argv, {CORVALO_VERSION, CORVALO_DATA_FROM_LIBEXEC, CORVALO_LINKED_PROGRAMS});
        if (!launched.run_planner) return launched.status;
        argc = 1;
    }
    if (argc == 1) {
        vcSetBackend(terminal_backend("Corvalo needs a terminal of 80 x 25 or larger"));
        set_ending_hook(platform::end_print_command);
        return run_talvern();
    }
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("talvern (Corvalo) %s\n", CORVALO_VERSION);
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    std::fprintf(stderr, "talvern: unrecognised argument '%s'\n%s", argv[1], kUsage);
    return 2;
}
