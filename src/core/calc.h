#pragma once
// The log calculation behind the CALC button: decodes the choices, works out
// the atmosphere, reads the aircraft's performance, checks the route, runs
// wind, time and fuel for every segment, the climb, descent, totals and
// remaining values, and draws the log when nothing went wrong. Errors come
// up as dialogs and set `fs.r`.
#include "core/flight_state.h"

// Always 0.
int Calc();
