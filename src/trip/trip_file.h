#pragma once
// The route rows a trip file holds, as Get Trip finds them before it reads:
// the file's bytes are laid over cleared rows (trip/trip_store.h).

#include "core/nav.h"

// Route rows 0 to 7 to blank names and zero numbers.
int ClearTripArray(nav rows[kRouteRows]);
