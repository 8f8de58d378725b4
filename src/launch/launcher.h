#pragma once
// The installed launcher `corvalo` is a link to the planner. Started under that name, the
// planner first acts as the launcher: it finds the user's working directory (making it on
// first use), sees from the stamp there whether the links are as the last full check left
// them, makes that check itself when not, and then goes on as the planner in that directory;
// or it answers --version and --help, or hands `corvalo import` to the route importer beside
// it. Plain system calls only: this runs before anything else of the program, and a start
// with nothing changed runs no other program at all.
#include <string>

#include "launch/links.h"

namespace launch {

// The name the planner is started by to act as the launcher.
constexpr const char* kLauncherName = "corvalo";

// True when the last component of argv[0] is kLauncherName.
bool started_as_launcher(const char* argv0);

// The variables that choose the working directory, as getenv gives them (null when unset).
struct Env {
    const char* corvalo_home = nullptr;
    const char* xdg_data_home = nullptr;
    const char* home = nullptr;
};
Env environment();

// CORVALO_HOME when it is not empty; else $XDG_DATA_HOME/corvalo when that is absolute (a
// relative one counts as unset); else $HOME/.local/share/corvalo. Empty when that needs HOME
// and HOME is unset or empty.
std::string working_dir(const Env& env);

// From /proc/self/exe, never from the environment. `data_path` is the data directory as the
// build configured it: absolute, or relative to the planner's directory. False when the
// planner's own path cannot be read.
bool find_installed(const char* data_path, Installed& out);

// What the build wrote into the planner: its version, where the data lies from the libexec
// directory, and the programs linked beside the data.
struct Build {
    const char* version;
    const char* data_path;
    const char* programs;
};

// Makes the working directory when it is missing and puts its links right; with `enter`, enters
// it, setting PWD as a shell's cd would for the planner's own commands. False when it cannot,
// having said why on standard error once ("corvalo: cannot set up DIR: REASON"); the stamp is then
// gone, so what was made counts for nothing at the next start.
bool set_up(const Env& env, const Installed& installed, const Build& build, bool enter,
            std::string& work);

struct Outcome {
    bool run_planner = false;  // go on as the planner, in the working directory
    int status = 0;            // else the exit status
};

// The launcher's command line: none (the planner, in the working directory), --version,
// --help, or `import ...`, which sets the working directory up and then runs the importer
// with `--into` it. --help and --version, the importer's too, touch nothing on disk.
Outcome run_launcher(char** argv, const Build& build);

}  // namespace launch
