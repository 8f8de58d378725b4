#include "trip/trip_file.h"

#include "trip/trip_store.h"

int ClearTripArray(nav rows[kRouteRows]) {
    for (int i = 0; i < kRouteRows; ++i) clear_route_row(rows[i]);
    return 0;
}
