#pragma once
// Whether the terminal named by TERM can show the screen at all: it must be
// known to terminfo and be able to move the cursor.

bool terminal_type_usable();
