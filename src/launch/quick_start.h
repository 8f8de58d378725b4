#pragma once
// The installed launcher `corvalo` is a link to the planner. Started under that name, the
// planner first sees whether the user's working directory is as the last full check of its
// links left it, and if so simply goes on there: one exec and one load for the whole start.
// Anything else (an argument, a change since the last check, a failed call) is left to the
// setup script installed beside the planner, which does the whole job and starts the planner
// by its own name. Plain libc calls only: this runs before anything else of the program.
#include <string>

namespace launch {

// The name the planner is started by to act as the launcher.
constexpr const char* kLauncherName = "corvalo";
// The setup script, beside the planner.
constexpr const char* kSetupName = "corvalo-setup";
// The stamp the setup script writes into the working directory after every full check.
constexpr const char* kStampName = ".corvalo-links";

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

// The installed tree, as the running planner finds it from its own place.
struct Installed {
    std::string libexec;  // the planner's own directory, canonical
    std::string data;     // the aircraft data directory
};
// From /proc/self/exe, never from the environment. `data_path` is the data directory as the
// build configured it: absolute, or relative to the planner's directory. False when the
// planner's own path cannot be read.
bool find_installed(const char* data_path, Installed& out);

// The stamp's first line, as the setup script writes it: the version, the canonical libexec
// directory and the programs linked beside the data, separated by spaces.
std::string stamp_key(const char* version, const std::string& libexec, const char* programs);

// True when the regular file kStampName in the directory open as `dir` starts with the line
// `key` and its modification time is in a later whole second than those of `dir` itself and
// of the installed data and libexec directories. A change in the same second as the stamp
// counts as a change.
bool links_current(int dir, const std::string& key, const Installed& installed);

// Enters the working directory when links_current says its links stand, and sets PWD to it as
// a shell's cd would for the planner's own commands. False leaves the process as it was, so
// the setup script finds the caller's directory and environment.
bool enter_if_current(const Env& env, const std::string& key, const Installed& installed);

// Replaces the process with the setup script beside the planner, passing on argv[1] onwards.
// Returns only when that fails, with the exit status to end with, having said why.
int exec_setup(const Installed& installed, char* const* argv);

}  // namespace launch
