#pragma once
// PRINT: the selection window of the Flight Log File / Print Utility, and
// the messages on the way of the flight log form to the printer on LPT1 or
// LPT2, or into the log file named after the trip (TRIP.LOG).
#include "kit/kit.h"

// PRINT's push-button operation, by the design's name; the button is not
// used. Always 0.
int SaveLog(VcObject* obj);
