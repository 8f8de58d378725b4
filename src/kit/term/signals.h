#pragma once
// The signals that must give the terminal back. Their handlers only note
// the signal in a pipe that the backend's wait polls, and a crash writes the
// terminal's reset straight to it before the crash goes on; what each noted
// signal means for the terminal is the backend's to do.

// Keeps the terminal's modes for a crash to put back, and opens the pipe.
// Ctrl+Z is caught at once: curses, set up next, finds a handler there and
// leaves it alone.
void signals_prepare();
// Catches the ending signals, job control, resize and the crashes; a
// broken pipe and an outgrown size limit become write errors.
void signals_catch();
// The default handling again, and the crash handlers found before ours.
void signals_release();
// The end of the pipe that is readable while signals wait to be handled.
int signals_fd();
// Stops the program here as Ctrl+Z asks, until the shell continues it. True
// when a continue ended the stop; false when no stop came (nobody could
// continue the program).
bool signals_stop_here();
