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
    // Sized for the value: a cut buffer would show only its first digits.
    const int len = std::snprintf(nullptr, 0, "%.6f", value);
    if (len <= 0) return std::string(width, '*');
    std::string s(static_cast<std::size_t>(len) + 1, '\0');
    std::snprintf(s.data(), s.size(), "%.6f", value);
    s.resize(static_cast<std::size_t>(len));
    std::size_t point = s.find('.');
    s = decimals ? s.substr(0, point + 1 + decimals) : s.substr(0, point);
    // A value cut to zero shows no sign.
    if (s[0] == '-' && s.find_first_not_of("-0.") == std::string::npos) s.erase(0, 1);
    if (s.size() > width) return std::string(width, '*');
    return std::string(width - s.size(), ' ') + s;
}
