#pragma once
// The finished flight log on screen: the segment table with its totals, the
// summary of aircraft, atmosphere, departure, cruise and climb/descent, the
// reminder and the warnings, drawn from `fs` into the Flight Log window held
// in `fs.win` (a page of 50 x 90). Nothing is computed here but what to show.

void draw_log_view();

// Expected from the screens: blanks the log area of the window in `fs.win`.
int ClearOldData();
