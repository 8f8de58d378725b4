#pragma once
// Whether the terminal curses has just set up can show the screen at all: it
// must be able to move the cursor.

bool terminal_type_usable();
