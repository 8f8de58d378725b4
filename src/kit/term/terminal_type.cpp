// Kept apart from the backend: term.h defines macros named like ordinary
// words (bell, lines, columns).
#include "kit/term/terminal_type.h"

#include <ncursesw/curses.h>
#include <ncursesw/term.h>
#include <unistd.h>

bool terminal_type_usable() {
    const char* cup = tigetstr("cup");
    return cup != nullptr && cup != reinterpret_cast<const char*>(-1);
}
