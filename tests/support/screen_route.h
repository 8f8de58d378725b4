#pragma once
// Routes set straight into the screens' flight plan `fs`, as the worksheet
// would leave them.
#include <vector>

#include "screens/screen_state.h"
#include "support/route.h"

// Segment `i` of `fs` becomes `leg`.
inline void set_segment(int i, const Leg& leg) {
    set_segment(fs, i, leg);
}

// The route of `fs` becomes `legs`, the rows after them empty.
inline void set_route(const std::vector<Leg>& legs) {
    set_route(fs.segment, legs);
}
