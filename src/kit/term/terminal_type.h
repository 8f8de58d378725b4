#pragma once
// What the terminal named by TERM can do, read from its description before
// curses is set up: curses, given a type it does not know, fails and keeps
// what it had allocated for the screen.

enum class TerminalType {
    usable,
    unknown,             // no description (a typo, a name too long for any)
    cannot_move_cursor,  // it would show nothing of the screen (dumb)
};

TerminalType terminal_type();
