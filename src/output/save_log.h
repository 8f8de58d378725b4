#pragma once
// PRINT: the flight log form to the printer on LPT1 or LPT2, or into the
// log file named after the trip (TRIP.LOG) in the current directory.
#include "kit/kit.h"

// The push-button operation; the button is not used. Always 0.
int SaveLog(VcObject* obj);

// What PRINT asks of the screens above it: the question whether an existing
// log file may be replaced (1 to replace). The program puts its dialog in at
// start; nullptr restores the inert answer, which keeps the file.
struct SaveLogServices {
    int (*AlreadyExists)(const char* savefile);
};
void set_save_log_services(const SaveLogServices* services);
