#pragma once
// The one way a real number becomes an integer in this program: truncation
// toward zero, defined for every input. NaN gives 0; infinities and values
// beyond the target's range saturate at its limits.
#include <cmath>
#include <cstdint>
#include <limits>

namespace corvalo {

template <typename Int>
constexpr Int trunc_to(double v) {
    if (std::isnan(v)) return 0;
    constexpr double lo = static_cast<double>(std::numeric_limits<Int>::min());
    constexpr double hi = static_cast<double>(std::numeric_limits<Int>::max());
    if (v <= lo) return std::numeric_limits<Int>::min();
    if (v >= hi) return std::numeric_limits<Int>::max();
    return static_cast<Int>(v);
}

constexpr int16_t trunc16(double v) {
    return trunc_to<int16_t>(v);
}
constexpr int32_t trunc32(double v) {
    return trunc_to<int32_t>(v);
}

}  // namespace corvalo
