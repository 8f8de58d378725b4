#pragma once
// The alarm, the eight error dialogs of the calculation and the question
// whether an existing log file may be replaced. Each error dialog sounds the
// alarm, blanks the log area, names the input at fault, leaves its text on
// the help line and waits for a key; none touches the flight state.

// Three falling tones (or the terminal bell and a pause as long).
void err_noise();

// The calculation's error dialogs; each returns 0.
int no_mp();           // this aircraft needs a manifold pressure other than zero
int no_airp();         // this aircraft takes no manifold pressure
int course_err();      // a course or wind outside 1 to 360, or no wind speed
int AltitudeError();   // the cruise altitude is beyond the climb data
int ElevationError();  // an airport lies higher than the cruise altitude
int no_data();         // a route segment was skipped or left half filled
int BadMilage();       // a segment without a valid distance
int file_error();      // the aircraft's data files are missing or damaged

// Shows `savefile` and reads one key: 1 for "Y" or "y" (replace), 0 for any other.
int AlreadyExists(const char* savefile);
