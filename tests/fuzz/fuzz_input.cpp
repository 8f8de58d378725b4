// Terminal input: any bytes, in any split, decode without fault and leave
// nothing pending once the escape delay has passed.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "kit/term/input_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    InputDecoder d;
    std::vector<InputEvent> out;
    const std::size_t cut = data[0] % size;
    const char* bytes = reinterpret_cast<const char*>(data) + 1;
    const std::size_t n = size - 1;
    const std::size_t first = cut < n ? cut : n;
    d.feed(bytes, first, 0, out);
    d.feed(bytes + first, n - first, 10, out);
    d.flush(1000, out);
    if (d.pending_ms(1000) != -1) std::abort();
    for (const auto& e : out)
        if (e.kind == InputEvent::mouse && (e.row < 0 || e.col < 0)) std::abort();
    return 0;
}
