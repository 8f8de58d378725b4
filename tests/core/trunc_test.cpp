#include "core/trunc.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

struct TruncCase {
    double in;
    int16_t out16;
    int32_t out32;
};

TEST(Trunc, TowardZeroAndSaturating) {
    const double inf = std::numeric_limits<double>::infinity();
    const TruncCase cases[] = {
        {0.0, 0, 0},
        {1.999, 1, 1},
        {-1.999, -1, -1},
        {32767.9, 32767, 32767},
        {32768.0, 32767, 32768},
        {-32769.5, -32768, -32769},
        {1e12, 32767, 2147483647},
        {-1e12, -32768, -2147483647 - 1},
        {inf, 32767, 2147483647},
        {-inf, -32768, -2147483647 - 1},
        {std::numeric_limits<double>::quiet_NaN(), 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(corvalo::trunc16(c.in), c.out16) << c.in;
        EXPECT_EQ(corvalo::trunc32(c.in), c.out32) << c.in;
    }
}

}  // namespace
