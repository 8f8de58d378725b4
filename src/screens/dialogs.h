#pragma once
// The alarm, the eight error dialogs of the calculation and the question
// whether an existing log file may be replaced. Each error dialog sounds the
// alarm, blanks the log area, names the input at fault, leaves its text on
// the help line and waits for a key; none touches the flight state.
#include "core/calc_hooks.h"

// Three falling tones (or the terminal bell and a pause as long).
void err_noise();

// no_mp, no_airp, course_err, AltitudeError, ElevationError, no_data,
// BadMilage and file_error are declared with the calculation's hooks; each returns 0.

// Shows `savefile` and reads one key: 1 for "Y" or "y" (replace), 0 for any other.
int AlreadyExists(const char* savefile);
