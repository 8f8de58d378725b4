#pragma once
// The kit's masked number output as plain text: "#" is one digit position,
// "." the decimal point. Reals are cut, not rounded, to the mask's decimals,
// after a first rounding to six decimals, so a value a hair below a whole
// number shows that number. A value that does not fit shows as "*"s. It
// needs no window, so a layout worked out away from the screen can use it.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

inline std::string vcFormatMask(double value, const char* mask) {
    const std::size_t width = std::strlen(mask);
    const char* dot = std::strchr(mask, '.');
    const std::size_t decimals = dot ? std::strlen(dot + 1) : 0;
    if (!std::isfinite(value)) return std::string(width, '*');
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.6f", value);
    std::string s = buf;
    std::size_t point = s.find('.');
    s = decimals ? s.substr(0, point + 1 + decimals) : s.substr(0, point);
    // A value cut to zero shows no sign.
    if (s[0] == '-' && s.find_first_not_of("-0.") == std::string::npos) s.erase(0, 1);
    if (s.size() > width) return std::string(width, '*');
    return std::string(width - s.size(), ' ') + s;
}
