#pragma once
// What the log calculation needs from the layers above it: the error dialogs,
// the diskette readiness check, the help-line message for a missing file and
// the drawing of the finished log. The program puts its screens in at start;
// a test puts in a recorder. Until then every service is inert.

struct CalcServices {
    // The error dialogs; each answers 0.
    int (*no_mp)();
    int (*no_airp)();
    int (*course_err)();
    int (*AltitudeError)();
    int (*ElevationError)();
    int (*no_data)();
    int (*BadMilage)();
    int (*file_error)();

    // Writes the non-zero "go ahead" answer, or 0 after its own notice.
    int (*ReadAorB)(int* floppy);

    // Puts `msg` on the help line as an error and brings the screen up to date.
    void (*calc_status_error)(const char* msg);

    // Draws the finished log from `fs` into the Flight Log window.
    void (*draw_flight_log)();
};

// Replaces the services (nullptr restores the inert ones: no dialog, no
// drawing, and the diskette check always answers "go ahead").
void set_calc_services(const CalcServices* services);
const CalcServices& calc_services();
