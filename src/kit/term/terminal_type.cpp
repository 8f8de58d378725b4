// Kept apart from the backend: term.h defines macros named like ordinary
// words (bell, lines, columns).
#include "kit/term/terminal_type.h"

#include <ncursesw/curses.h>
#include <ncursesw/term.h>
#include <unistd.h>

TerminalType terminal_type() {
    int err = 0;
    if (setupterm(nullptr, STDOUT_FILENO, &err) != OK) return TerminalType::unknown;
    const char* cup = tigetstr("cup");
    const bool moves = cup != nullptr && cup != reinterpret_cast<const char*>(-1);
    del_curterm(cur_term);
    return moves ? TerminalType::usable : TerminalType::cannot_move_cursor;
}
