#include "plan/arrival_times.h"

#include <cstring>

#include "core/trunc.h"

namespace plan {

bool parse_departure(const char* text, int* minutes) {
    if (std::strlen(text) != 5 || text[2] != ':') return false;
    for (int i : {0, 1, 3, 4})
        if (text[i] < '0' || text[i] > '9') return false;
    const int h = (text[0] - '0') * 10 + (text[1] - '0');
    const int m = (text[3] - '0') * 10 + (text[4] - '0');
    if (h > 23 || m > 59) return false;
    *minutes = h * 60 + m;
    return true;
}

std::vector<int> arrival_times(const FlightState& s, int departure) {
    const int n = s.n < 0 ? 0 : s.n > kRouteRows ? kRouteRows : s.n;
    std::vector<int> out;
    // The elapsed time is summed as the log sums its total: the leg times in
    // whole minutes, then the climb, so that the last arrival is the
    // departure plus the total time the log shows.
    float legs = 0;
    for (int i = 0; i < n; ++i) {
        legs += s.legtime[i];
        const float whole = static_cast<float>(corvalo::trunc32(legs));
        out.push_back(departure + corvalo::trunc32(whole + s.climb_time));
    }
    return out;
}

}  // namespace plan
