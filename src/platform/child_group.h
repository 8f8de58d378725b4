#pragma once
// A child program's process group that ends with the program. An ending
// signal (SIGTERM, SIGHUP) must end the planner promptly even while it waits
// for a child (Files, System, a print command), and must not leave the
// child running on a terminal nobody watches any more.
//
// While an EndsWithProgram lives, SIGTERM and SIGHUP are caught here first:
// the group, and a group the child made the terminal's foreground (a
// program an interactive shell runs), are sent SIGHUP and SIGCONT at once,
// as a hang-up of the terminal would; the signal is noted; then the handler
// found before is called (the terminal backend's, which gives the terminal
// back and ends the program the next time its event loop waits). The
// handler restarts nothing, so a wait for the child wakes. One lives at a
// time.
#include <sys/types.h>

namespace platform {

class EndsWithProgram {
   public:
    // `pgid`: the child's own process group (never the program's), or 0 when
    // the child is not started yet: catching before the fork leaves no
    // moment in which an ending signal would wait for the child.
    explicit EndsWithProgram(pid_t pgid = 0);
    // The group, once started; an ending signal that came before is passed
    // on to it now.
    void group(pid_t pgid);
    // The handlers found before again. With no handler of its own before
    // (the default action), an ending signal that came is raised again.
    ~EndsWithProgram();
    EndsWithProgram(const EndsWithProgram&) = delete;
    EndsWithProgram& operator=(const EndsWithProgram&) = delete;
};

// The ending signal that came since the last EndsWithProgram began, or 0.
int ending_signal();

// Waits for the child `pid` and answers its wait status, or -1 when there is
// nothing to wait for. A stopped child is continued: nobody else can. Once
// an ending signal has come, the child's group, and the group it had put in
// the terminal's foreground, have a second to end on the hang-up; then what
// is left of them is killed, even when the child itself has gone.
int wait_child(pid_t pid);

}  // namespace platform
