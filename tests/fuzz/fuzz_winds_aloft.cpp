// The winds-aloft bulletin: any bytes, any station, any altitude give either a
// wind that the worksheet can take or a refusal that points into the text.
// The first three bytes are the station, the next two the altitude in
// hundreds of feet; the rest is the bulletin.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/lists.h"
#include "route/winds_aloft.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size < 5) return 0;
    const std::string_view station(reinterpret_cast<const char*>(data), 3);
    const int32_t altitude = (data[3] | data[4] << 8) * 100 - 1000;
    const std::string_view text(reinterpret_cast<const char*>(data + 5), size - 5);
    const auto out = route::wind_aloft(text, station, altitude);
    if (out.ok) {
        const auto& w = out.wind;
        if (w.direction < 0 || w.direction > 360 || w.speed < 0 || w.speed > 199) std::abort();
        if ((w.direction == 0) != (w.speed == 0)) std::abort();
        if (w.has_temperature && (w.temperature < -70 || w.temperature > 50)) std::abort();
        if (w.altitude != altitude || w.station.size() != 3) std::abort();
        const int choice = route::nearest_cruise_temperature(w.temperature);
        if (choice < 1 || choice > list_length(tmps)) std::abort();
    } else {
        const auto lines = std::count(text.begin(), text.end(), '\n') + 1;
        if (out.error.message.empty() || out.error.line < 0 || out.error.line > lines ||
            out.error.column < 0)
            std::abort();
    }
    // Every slice decodes or is refused at a character of its own.
    for (std::size_t n = 0; n <= 8 && n <= text.size(); ++n) {
        const auto g = route::decode_group(text.substr(0, n), altitude);
        if (!g.ok &&
            (g.offset < 0 || static_cast<std::size_t>(g.offset) >= std::max<std::size_t>(n, 1)))
            std::abort();
    }
    return 0;
}
