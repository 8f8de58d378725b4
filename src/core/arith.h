#pragma once
// Integer arithmetic of the flight computation. Sums and differences are
// worked out in a wider type, so no input can overflow them; only where a
// result is stored into a 16- or 32-bit field is it narrowed, and then it
// wraps exactly as the original 16-bit machine arithmetic did (a narrowing
// integral conversion is defined as modular since C++20).
#include <cstdint>

namespace corvalo {

constexpr int16_t wrap16(int32_t v) {
    return static_cast<int16_t>(v);
}
constexpr int32_t wrap32(int64_t v) {
    return static_cast<int32_t>(v);
}

}  // namespace corvalo
