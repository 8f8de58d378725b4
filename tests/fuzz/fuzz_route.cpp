// The route readers: any bytes, through the reader the content picks or
// through each reader directly, give either a refusal (printed without a
// control byte) or a route of at least two waypoints in range; its legs have
// names of at most 30 printable characters and whole numbers in the trip's
// ranges. A first byte of 6 (mod 7) with an even quotient (6, 20, 34, ...)
// reads a winds-aloft bulletin instead: three bytes of station, two of the
// altitude in hundreds of feet, then the bulletin, which gives either a wind
// the worksheet can take or a refusal that points into the text. With an odd
// quotient (13, 27, ...) the bytes are a GRIB file instead: two of the
// altitude in hundreds of feet, one of the departure in half hours from three
// hours before the file's first field, four of a leg, then the file, which
// gives every leg a wind the worksheet can take or a one-line refusal.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "core/lists.h"
#include "route/grib_file.h"
#include "route/grib_winds.h"
#include "route/legs.h"
#include "route/plan.h"
#include "route/refusal.h"
#include "route/route.h"
#include "route/winds_aloft.h"

namespace {

void bulletin(std::string_view bytes, double variation) {
    if (bytes.size() < 5) return;
    const std::string_view station = bytes.substr(0, 3);
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    const int32_t altitude = (byte(3) | byte(4) << 8) * 100 - 1000;
    const std::string_view text = bytes.substr(5);
    const auto out = route::wind_aloft(text, station, altitude);
    if (out.ok) {
        const auto& w = out.wind;
        if (w.direction < 0 || w.direction > 360 || w.speed < 0 || w.speed > 199) std::abort();
        if ((w.direction == 0) != (w.speed == 0)) std::abort();
        if (w.has_temperature && (w.temperature < -70 || w.temperature > 50)) std::abort();
        if (w.altitude != altitude || w.station.size() != 3) std::abort();
        const int choice = route::nearest_cruise_temperature(w.temperature);
        if (choice < 1 || choice > list_length(tmps)) std::abort();
        const route::NavWind nav = route::magnetic_wind(w.direction, w.speed, variation);
        if (nav.speed != w.speed || nav.direction < 0 || nav.direction > 360) std::abort();
        if ((nav.direction == 0) != (nav.speed == 0)) std::abort();
    } else {
        const auto lines = std::count(text.begin(), text.end(), '\n') + 1;
        if (out.error.message.empty() || out.error.line < 0 || out.error.line > lines ||
            out.error.column < 0)
            std::abort();
    }
    // Every slice decodes or is refused at a character of its own.
    for (std::size_t n = 0; n <= 8 && n <= text.size(); ++n) {
        const auto g = route::decode_group(text.substr(0, n), altitude);
        if (!g.ok && (g.error.column < 1 ||
                      static_cast<std::size_t>(g.error.column) > std::max<std::size_t>(n, 1)))
            std::abort();
    }
}

void grib(std::string_view bytes) {
    if (bytes.size() < 7) return;
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    const int32_t altitude = (byte(0) | byte(1) << 8) * 100 - 1000;
    std::string file(bytes.substr(7));
    if (file.empty()) return;
    std::FILE* f = fmemopen(file.data(), file.size(), "rb");
    if (!f) return;
    const route::CatalogueOutcome cat = route::read_catalogue(f);
    const int64_t first =
        cat.ok && !cat.catalogue.fields.empty() ? cat.catalogue.fields[0].valid : 0;
    const int64_t when = first - route::kGribSlackMinutes + byte(2) * 30;
    // A leg of a few miles somewhere on the earth, and one from there on.
    route::GribLegEnds a;
    a.from.lat = (byte(3) - 128) * 0.7;
    a.from.lon = byte(4) * 1.41 - 180;
    a.to.lat = a.from.lat + (byte(5) - 128) * 0.01;
    a.to.lon = a.from.lon + (byte(6) - 128) * 0.01;
    if (std::fabs(a.to.lat) > 90) a.to.lat = a.from.lat;
    route::GribLegEnds b;
    b.from = a.to;
    b.to = a.from;
    const std::vector<route::GribLegEnds> legs{a, b};
    std::rewind(f);
    const route::GribWindsOutcome out = route::grib_winds(f, legs, altitude, when);
    std::fclose(f);
    if (!out.ok) {
        const std::string& why = out.error.message;
        if (why.empty() || out.error.line != 0 || out.error.column != 0) std::abort();
        for (char c : why)
            if (c < 0x20 || c > 0x7E) std::abort();
        return;
    }
    if (out.winds.legs.size() != legs.size()) std::abort();
    for (const route::GribLegWind& w : out.winds.legs) {
        if (w.direction < 0 || w.direction > 360 || w.speed < 0 || w.speed > 999) std::abort();
        if ((w.direction == 0) != (w.speed == 0)) std::abort();
        if (w.points < 2 || !std::isfinite(w.temperature)) std::abort();
    }
    if (out.winds.valid.empty() || out.winds.valid.size() > 2) std::abort();
}

}  // namespace

// ecCodes 2.28 itself leaks a few hundred bytes on some damaged messages
// (a grid section of nonsense); what this program allocates is still checked.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libeccodes.so\n";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    // The variation of every leg: -18 to +18.
    const double variation = (data[0] / 7) - 18.0;
    route::RouteRead r;
    switch (data[0] % 7) {
        case 0:
            r = route::read_route(std::string(bytes));
            break;
        case 1:
            r = route::read_gpx(std::string(bytes));
            break;
        case 2:
            r = route::read_fpl(std::string(bytes));
            break;
        case 3:
            r = route::read_pln(std::string(bytes));
            break;
        case 4:
            r = route::read_fms(bytes);
            break;
        case 5:
            r = route::read_text(bytes);
            break;
        default:
            if (data[0] / 7 % 2 == 1)
                grib(bytes);
            else
                bulletin(bytes, variation);
            return 0;
    }
    if (!r.ok()) {
        if (r.error->message.empty() || r.error->line < 0) std::abort();
        // What the importer prints of it holds no control byte, whatever the file held.
        for (char c : route::refusal_line("fuzz", *r.error))
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) std::abort();
        return 0;
    }
    if (data[0] % 7 == 0 && r.route.points.size() < 2) std::abort();
    for (const route::Waypoint& w : r.route.points) {
        if (!(std::fabs(w.lat) <= 90.0) || !(std::fabs(w.lon) <= 180.0)) std::abort();
        if (w.elevation_ft && !std::isfinite(*w.elevation_ft)) std::abort();
    }
    route::VariationSource v;
    v.fixed = variation;
    const std::vector<route::Waypoint>& points = r.route.points;
    for (const route::Leg& leg : route::make_legs(points, route::thin_route(points), v)) {
        const std::string name = route::segment_name(points, leg.from, leg.to);
        if (name.size() > 30) std::abort();
        for (char c : name)
            if (c < 0x20 || c > 0x7E) std::abort();
        if (leg.distc < 1 || leg.magnetic_crs < 1 || leg.magnetic_crs > 360) std::abort();
        if (!(leg.geometry.true_course >= 0.0 && leg.geometry.true_course < 360.0)) std::abort();
    }
    return 0;
}
