#include <cstdio>
#include <cstring>

#include "corvalo_version.h"
#include "kit/kit.h"
#include "kit/term/ncurses_backend.h"
#include "launch/quick_start.h"
#include "platform/printer.h"
#include "screens/screens.h"

namespace {

constexpr const char* kUsage =
    "Usage: talvern [--version | --help]\n"
    "The Corvalo flight-log planner. Start it in the directory that holds the\n"
    "aircraft data files, or start it with corvalo.\n";

// Started as `corvalo`, the launcher's link, with no argument: true when the working directory
// is as its last full check left it and has been entered, so the planner goes on there.
// Otherwise the setup script takes over, and `status` is for when it cannot. The data path
// and the linked programs come from the install rules, which write the same into the script.
bool entered_working_dir(char** argv, int& status) {
    launch::Installed installed;
    if (!launch::find_installed(CORVALO_DATA_FROM_LIBEXEC, installed)) {
        std::fputs("corvalo: cannot find where it is installed (/proc/self/exe)\n", stderr);
        status = 1;
        return false;
    }
    const std::string key =
        launch::stamp_key(CORVALO_VERSION, installed.libexec, CORVALO_LINKED_PROGRAMS);
    if (!argv[1] && launch::enter_if_current(launch::environment(), key, installed)) return true;
    status = launch::exec_setup(installed, argv);
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    const bool version = argc == 2 && std::strcmp(argv[1], "--version") == 0;
    // As the launcher, --version is answered as the planner answers it; all else is first the
    // launcher's.
    if (argc >= 1 && launch::started_as_launcher(argv[0]) && !version) {
        int status = 0;
        if (!entered_working_dir(argv, status)) return status;
    }
    if (argc == 1) {
        vcSetBackend(terminal_backend("Corvalo needs a terminal of 80 x 25 or larger"));
        set_ending_hook(platform::end_print_command);
        return run_talvern();
    }
    if (version) {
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
