#pragma once
// The log calculation behind the CALC button: decodes the choices, works out
// the atmosphere, reads the aircraft's performance, checks the route, runs
// wind, time and fuel for every segment, the climb, descent, totals and
// remaining values, and draws the log when nothing went wrong. Errors come
// up as dialogs and set `fs.r`.
#include "core/flight_state.h"

// Always 0; the button argument is not used.
int Calc(VcObject* obj);

// Single steps, in the order `Calc` runs them (useful on their own in tests).
// Each returns false where the calculation stops.
void clear_results();         // the values every calculation starts from
void departure_atmosphere();  // pressure/density altitude, table altitude
void cruise_atmosphere();     // the same at cruise altitude
bool check_route();           // empty, skipped and distance-less segments
bool climb_descent_fuel();    // climb, descent, climb fuel, altitude checks
void remaining();             // distance and time left after each segment
