#pragma once
// The kit's masked number output as plain text: "#" is one digit position,
// "." the decimal point. Reals are cut, not rounded, to the mask's decimals,
// after a first rounding to six decimals, so a value a hair below a whole
// number shows that number. A value that does not fit shows as "*"s. It
// needs no window, so a layout worked out away from the screen can use it.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

__extension__ typedef unsigned __int128 vc_u128;

// `value` rounded to six decimals, exactly as printf's "%.6f" writes it,
// into `out`; false for values it leaves to printf (|value| of 1e9 or more).
// Done in integers: formatting is most of the cost of drawing a log.
inline bool vcSixDecimals(double value, char* out, std::size_t size) {
    const double a = std::fabs(value);
    if (!(a < 1e9) || size < 24) return false;
    int e = 0;
    const double m = std::frexp(a, &e);  // a = m * 2^e, m in [0.5, 1)
    const auto mant = static_cast<uint64_t>(std::ldexp(m, 53));
    const int shift = 53 - e;  // a = mant / 2^shift, shift > 23 here
    uint64_t q = 0;
    if (shift < 100) {
        const vc_u128 p = static_cast<vc_u128>(mant) * 1000000u;
        const vc_u128 whole = p >> shift;
        const vc_u128 rem = p - (whole << shift);
        const vc_u128 half = static_cast<vc_u128>(1) << (shift - 1);
        q = static_cast<uint64_t>(whole);
        if (rem > half || (rem == half && (q & 1))) ++q;  // ties to even, as printf
    }
    char digits[24];
    int n = 0;
    for (uint64_t i = q / 1000000; n == 0 || i; i /= 10)
        digits[n++] = static_cast<char>('0' + i % 10);
    std::size_t k = 0;
    if (std::signbit(value)) out[k++] = '-';
    while (n) out[k++] = digits[--n];
    out[k++] = '.';
    uint64_t f = q % 1000000;
    for (int i = 5; i >= 0; --i, f /= 10)
        out[k + static_cast<std::size_t>(i)] = static_cast<char>('0' + f % 10);
    out[k + 6] = '\0';
    return true;
}

inline std::string vcFormatMask(double value, const char* mask) {
    const std::size_t width = std::strlen(mask);
    const char* dot = std::strchr(mask, '.');
    const std::size_t decimals = dot ? std::strlen(dot + 1) : 0;
    if (!std::isfinite(value)) return std::string(width, '*');
    char buf[32];
    std::string large;  // printf's text of a value too large for vcSixDecimals
    const char* s = buf;
    if (!vcSixDecimals(value, buf, sizeof buf)) {
        // Sized for the value: a cut buffer would show only its first digits.
        const int len = std::snprintf(nullptr, 0, "%.6f", value);
        if (len <= 0) return std::string(width, '*');
        large.assign(static_cast<std::size_t>(len) + 1, '\0');
        std::snprintf(large.data(), large.size(), "%.6f", value);
        large.resize(static_cast<std::size_t>(len));
        s = large.c_str();
    }
    // Cut after the mask's decimals, or before the point when it has none.
    const std::size_t point = static_cast<std::size_t>(std::strchr(s, '.') - s);
    std::size_t n = std::min(decimals ? point + 1 + decimals : point, std::strlen(s));
    // A value cut to zero shows no sign.
    if (s[0] == '-' && std::strspn(s, "-0.") >= n) {
        ++s;
        --n;
    }
    if (n > width) return std::string(width, '*');
    std::string out(width - n, ' ');
    out.append(s, n);
    return out;
}
