#pragma once
// The real terminal, through ncursesw.
#include "kit/term/backend.h"

// Never fails silently: a terminal that cannot be set up ends the program
// with a message. While the terminal is smaller than the screen it shows
// `too_small_notice` (the program's words) in its middle.
Backend* terminal_backend(const char* too_small_notice);

// Called as a signal (interrupt, terminate, hang-up, quit) ends the program,
// before the terminal is given back: ends what the program started that must
// not outlive it.
void set_ending_hook(void (*hook)());
