#include "trip/trip_file.h"

#include "core/flight_state.h"
#include "trip/trip_store.h"

int ClearTripArray() {
    for (int i = 0; i < kRouteRows; ++i) clear_route_row(fs.segment[i]);
    return 0;
}
