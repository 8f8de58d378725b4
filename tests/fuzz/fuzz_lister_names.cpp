// The lister's name rule: any bytes are judged without fault, and a name it
// lists never holds a dot or a byte that would steer the terminal.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "lister/trip_names.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string_view name(reinterpret_cast<const char*>(data), size);
    if (!lister::is_trip_name(name)) return 0;
    if (size < 1 || size > 8) std::abort();
    for (std::size_t i = 0; i < size; ++i)
        if (data[i] == '.' || data[i] < 0x20 || data[i] == 0x7F) std::abort();
    return 0;
}
