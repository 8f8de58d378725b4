#pragma once
// The command processor and running a child program on the planner's
// terminal. The processor is $COMSPEC, else $SHELL, else /bin/sh: the first of
// them that names an executable file.
#include <string>

namespace platform {

// The processor's path; empty when none of the candidates is an executable
// file. `fallback` stands in for /bin/sh.
std::string command_processor(const char* comspec, const char* shell,
                              const char* fallback = "/bin/sh");
// The same, from this process's environment.
std::string command_processor();

// True when `path` is a regular file with an execute permission bit.
bool is_executable_file(const char* path);

// Runs `processor -c command` (or `processor` alone, interactive, when
// `command` is null), with standard input, output and error its only open
// descriptors, in a process group of its own that gets the terminal's
// foreground when the caller had it, and waits for it to end. While it runs
// the caller ignores SIGINT, SIGQUIT and SIGTSTP, so a Ctrl+C meant for the
// child cannot end the caller; a child stopped by Ctrl+Z is continued. An
// ending signal (SIGTERM, SIGHUP) ends the child with the caller (see
// child_group.h). A terminal the caller had in the foreground is its own
// again afterwards, however the child ended. Answers the child's wait
// status, or -1 when it could not be started.
int run_processor(const std::string& processor, const char* command);

}  // namespace platform
