#include "core/flight_state.h"

#include <cstring>

void reset_flight_state(FlightState& s) {
    std::memset(&s, 0, sizeof s);
    s.num1 = 1;   // "CESSNA 152"
    s.num2 = 4;   // "2300"
    s.num3 = 1;   // "0"
    s.num4 = 2;   // "3000"
    s.num5 = 11;  // "80"
    s.num6 = 9;   // "60"
    s.num9 = 95;  // "29.92" (29.29 is not offered)
}
