// Masked numbers are formatted in integers; they must give what printf's
// "%.6f" gives for every value, the halfway cases included.
#include "format/mask.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace {

std::string printf_six(double v) {
    char buf[512];
    std::snprintf(buf, sizeof buf, "%.6f", v);
    return buf;
}

// |v| in millionths as printf's "%.6f" rounds it: its digits without sign and point.
uint64_t printf_millionths(double v) {
    uint64_t q = 0;
    for (char c : printf_six(std::fabs(v)))
        if (c != '.') q = q * 10 + static_cast<uint64_t>(c - '0');
    return q;
}

TEST(MaskedNumbers, RightAlignedInTheMaskOrStarsWhenTooWide) {
    struct Case {
        double value;
        const char* mask;
        const char* shown;
    } cases[] = {
        {0, "###", "  0"},
        {-5, "###", " -5"},
        {1.93, "##", " 1"},
        {12.96, "###.#", " 12.9"},
        {4.9999996, "##", " 5"},
        {4.99999, "##", " 4"},
        {-0.5, "##", " 0"},
        {59.5, "##", "59"},
        {123, "##", "**"},
        {3573, "#####", " 3573"},
        {7, "#", "7"},
        // Too wide for the mask, however wide: the mask's width in stars.
        {1e63, "###.#", "*****"},
        {-1e63, "###.#", "*****"},
        {1e308, "###.#", "*****"},
        {-1e308, "##", "**"},
        {1e20, "#####", "*****"},
        {999.95, "###.#", "999.9"},
        {1000, "###.#", "*****"},
        {-99.9, "###.#", "-99.9"},
        {-100, "###.#", "*****"},
    };
    for (const auto& c : cases) EXPECT_EQ(vcFormatMask(c.value, c.mask), c.shown) << c.value;
}

TEST(SixDecimals, SameAsPrintf) {
    std::vector<double> values = {
        0.0,
        -0.0,
        1.0,
        -1.0,
        0.5,
        1.0 / 128,
        -1.0 / 128,
        3.0 / 128,
        0.0000005,
        0.0000015,
        0.0000025,
        2.5e-7,
        4.9999996,
        4.99999949999,
        59.5,
        999999999.999999,
        -999999999.4,
        123.456789,
        1e-300,
        -1e-300,
        5e-324,
        0.1,
        0.7,
        12.96,
        32767,
        -32768,
        1.0 / 3,
        std::nextafter(1e9, 0.0),
        std::nextafter(0.0000005, 1.0),
        std::nextafter(0.0000005, 0.0),
    };
    // Exact halfway cases: odd multiples of 2^-7 .. 2^-20 at six decimals.
    for (int k = 7; k <= 20; ++k)
        for (int odd = 1; odd < 40; odd += 2) values.push_back(std::ldexp(odd, -k) + odd % 7);
    std::mt19937_64 rng(14);
    std::uniform_real_distribution<double> unit(-1, 1);
    for (int i = 0; i < 100000; ++i)
        values.push_back(unit(rng) * std::pow(10.0, static_cast<int>(rng() % 16) - 6));
    for (double v : values) {
        uint64_t q = 0;
        if (!vcMillionths(v, &q)) {
            EXPECT_GE(std::fabs(v), 1e9) << v;
            continue;
        }
        ASSERT_EQ(q, printf_millionths(v)) << std::hexfloat << v;
    }
}

// What a masked number shows, worked out the plain way from printf's text.
std::string cut_printf_text(double v, const std::string& mask) {
    const std::size_t width = mask.size();
    const std::size_t dot = mask.find('.');
    const std::size_t decimals = dot == std::string::npos ? 0 : width - dot - 1;
    if (!std::isfinite(v)) return std::string(width, '*');
    std::string s = printf_six(v);
    const std::size_t point = s.find('.');
    s = s.substr(0, decimals ? point + 1 + decimals : point);
    if (s[0] == '-' && s.find_first_not_of("-0.") == std::string::npos) s.erase(0, 1);
    if (s.size() > width) return std::string(width, '*');
    return std::string(width - s.size(), ' ') + s;
}

TEST(MaskedNumbers, ShowWhatCuttingPrintfsTextShows) {
    const char* masks[] = {"#",    "##",     "###",         "#####",     "##.#", "###.#",
                           "#.##", "##.###", "###########", "#.#######", ".#",   "#."};
    std::vector<double> values = {
        0.0,    -0.0,     -0.04,    -0.5,  0.99999949, 0.9999995, 9.95,   -9.95,
        999.95, 1e9,      -1e9,     2.5e9, 1e63,       -1e300,    5e-324, std::nextafter(1e9, 0.0),
        NAN,    INFINITY, -INFINITY};
    std::mt19937_64 rng(6);
    std::uniform_real_distribution<double> unit(-1, 1);
    for (int i = 0; i < 20000; ++i) {
        values.push_back(unit(rng) * std::pow(10.0, static_cast<int>(rng() % 14) - 4));
        values.push_back(std::round(unit(rng) * 40000) / 8);  // whole numbers and eighths
    }
    for (double v : values)
        for (const char* m : masks)
            ASSERT_EQ(vcFormatMask(v, m), cut_printf_text(v, m)) << std::hexfloat << v << " " << m;
}

TEST(SixDecimals, LeavesLargeValuesToPrintf) {
    uint64_t q = 0;
    EXPECT_FALSE(vcMillionths(1e9, &q));
    EXPECT_FALSE(vcMillionths(-1e300, &q));
    EXPECT_EQ(vcFormatMask(1e63, "###.#"), "*****");
    EXPECT_EQ(vcFormatMask(-2e9, "###########"), "-2000000000");
}

}  // namespace
