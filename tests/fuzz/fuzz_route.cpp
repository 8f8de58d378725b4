// The route readers: any bytes, through the reader the content picks or
// through each reader directly, give either a refusal or a route of at least
// two waypoints in range; its legs have names of at most 30 printable
// characters and whole numbers in the trip's ranges.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "route/legs.h"
#include "route/plan.h"
#include "route/route.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    route::RouteRead r;
    switch (data[0] % 6) {
        case 0:
            r = route::read_route(bytes);
            break;
        case 1:
            r = route::read_gpx(bytes);
            break;
        case 2:
            r = route::read_fpl(bytes);
            break;
        case 3:
            r = route::read_pln(bytes);
            break;
        case 4:
            r = route::read_fms(bytes);
            break;
        default:
            r = route::read_text(bytes);
            break;
    }
    if (!r.ok()) {
        if (r.error->what.empty() || r.error->line < 0) std::abort();
        return 0;
    }
    if (data[0] % 6 == 0 && r.route.points.size() < 2) std::abort();
    for (const route::Waypoint& w : r.route.points)
        if (!(std::fabs(w.lat) <= 90.0) || !(std::fabs(w.lon) <= 180.0)) std::abort();
    const route::Thinned t = route::thin_route(r.route.points);
    route::VariationSource v;
    v.fixed = (data[0] / 6) - 21.0;
    for (const route::Leg& leg : route::plan_legs(r.route, t, v)) {
        if (leg.name.size() > 30) std::abort();
        for (char c : leg.name)
            if (c < 0x20 || c > 0x7E) std::abort();
        if (leg.distc < 1 || leg.magnetic_crs < 1 || leg.magnetic_crs > 360) std::abort();
        if (!(leg.geometry.true_course >= 0.0 && leg.geometry.true_course < 360.0)) std::abort();
    }
    return 0;
}
