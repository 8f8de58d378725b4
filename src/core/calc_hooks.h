#pragma once
// What the log calculation needs from the layers above it: the error dialogs,
// the diskette readiness check, the help-line message for a missing file and
// the drawing of the finished log. Each is a plain function defined by the
// program (or by a test that records the calls).

int no_mp();
int no_airp();
int course_err();
int AltitudeError();
int ElevationError();
int no_data();
int BadMilage();
int file_error();

// Writes the non-zero "go ahead" answer, or 0 after its own notice.
int ReadAorB(int* floppy);

// Puts `msg` on the help line as an error (blinking white on blue) and brings
// the screen up to date.
void calc_status_error(const char* msg);

// Draws the finished log into the Flight Log window.
void draw_flight_log();
