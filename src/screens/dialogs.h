#pragma once
// The alarm, the eight error dialogs of the calculation and the question
// whether an existing log file may be replaced. Each error dialog sounds the
// alarm, blanks the log area, names the input at fault, leaves its text on
// the help line and waits for a key; none touches the flight state.

// Three falling tones (or the terminal bell and a pause as long).
void err_noise();

// The calculation's error dialogs; each returns 0.
int no_mp();
int no_airp();
int course_err();
int AltitudeError();
int ElevationError();
int no_data();
int BadMilage();
int file_error();

// Shows `savefile` and reads one key: 1 for "Y" or "y" (replace), 0 for any other.
int AlreadyExists(const char* savefile);
