#include "format/mask.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

__extension__ typedef unsigned __int128 vc_u128;

}  // namespace

// Done in integers on the value's own bits: formatting is most of the cost
// of drawing a log.
bool vcMillionths(double value, uint64_t* out) {
    if (!(std::fabs(value) < 1e9)) return false;
    const auto bits = std::bit_cast<uint64_t>(value);
    const int biased = static_cast<int>((bits >> 52) & 0x7FF);
    // |value| = mant / 2^shift; zero, subnormals and anything under 2^-47
    // round to no millionths at all.
    const uint64_t mant = (bits & ((uint64_t{1} << 52) - 1)) | (uint64_t{1} << 52);
    const int shift = 1075 - biased;  // more than 22 below 1e9
    uint64_t q = 0;
    if (biased != 0 && shift < 100) {
        const vc_u128 p = static_cast<vc_u128>(mant) * 1000000u;
        const vc_u128 whole = p >> shift;
        const vc_u128 rem = p - (whole << shift);
        const vc_u128 half = static_cast<vc_u128>(1) << (shift - 1);
        q = static_cast<uint64_t>(whole);
        if (rem > half || (rem == half && (q & 1))) ++q;
    }
    *out = q;
    return true;
}

namespace {

// Cuts printf's "%.6f" text of a value too large for vcMillionths.
std::string vcFormatMaskLarge(double value, std::size_t width, std::size_t decimals) {
    // Sized for the value: a cut buffer would show only its first digits.
    const int len = std::snprintf(nullptr, 0, "%.6f", value);
    if (len <= 0) return std::string(width, '*');
    std::string text(static_cast<std::size_t>(len) + 1, '\0');
    std::snprintf(text.data(), text.size(), "%.6f", value);
    text.resize(static_cast<std::size_t>(len));
    // The point is whatever the locale writes after the digits; a "." is shown.
    const std::size_t point = text.find_first_not_of("-0123456789");
    if (point != std::string::npos) text[point] = '.';
    const std::size_t n = std::min(decimals ? point + 1 + decimals : point, text.size());
    if (n > width) return std::string(width, '*');
    return std::string(width - n, ' ') + text.substr(0, n);
}

}  // namespace

std::string vcFormatMask(double value, const char* mask) {
    std::size_t width = 0, decimals = 0;
    bool point = false;
    for (const char* p = mask; *p; ++p, ++width) {
        if (point)
            ++decimals;
        else if (*p == '.')
            point = true;
    }
    if (!std::isfinite(value)) return std::string(width, '*');
    uint64_t q = 0;
    if (!vcMillionths(value, &q)) return vcFormatMaskLarge(value, width, decimals);

    // The text is built from its right end: the decimals shown (six at
    // most, as printf gives no more), the point, the whole part, the sign.
    static constexpr uint64_t kTens[7] = {1, 10, 100, 1000, 10000, 100000, 1000000};
    const std::size_t shown = std::min<std::size_t>(decimals, 6);
    char text[32];
    char* start = text + sizeof text;
    uint64_t fraction = (q % 1000000) / kTens[6 - shown];
    const bool zero_fraction = fraction == 0;
    if (decimals) {
        for (std::size_t i = 0; i < shown; ++i, fraction /= 10)
            *--start = static_cast<char>('0' + fraction % 10);
        *--start = '.';
    }
    uint64_t whole = q / 1000000;
    const bool zero = whole == 0 && zero_fraction;
    do {
        *--start = static_cast<char>('0' + whole % 10);
        whole /= 10;
    } while (whole);
    // A value cut to zero shows no sign.
    if (std::signbit(value) && !zero) *--start = '-';
    const auto n = static_cast<std::size_t>(text + sizeof text - start);
    if (n > width) return std::string(width, '*');
    std::string out(width, ' ');
    std::memcpy(out.data() + (width - n), start, n);
    return out;
}
