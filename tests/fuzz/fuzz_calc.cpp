// The log calculation on arbitrary selections, elevations, routes and data
// file contents: it must never trap, overflow or read out of bounds.
#include <cstddef>
#include <cstdint>

#include "calc_harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    run_calc_on_bytes(data, size);
    return 0;
}
