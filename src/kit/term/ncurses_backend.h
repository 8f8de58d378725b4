#pragma once
// The real terminal, through ncursesw.
#include "kit/term/backend.h"

// Never fails silently: a terminal that cannot be set up ends the program
// with a message.
Backend* terminal_backend();
