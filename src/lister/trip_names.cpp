#include "lister/trip_names.h"

#include <cstddef>

namespace lister {
namespace {

// What a terminal takes for a control rather than a character: the C0 and C1
// controls and DEL, and the bidirectional overrides and isolates, which turn
// round the text that follows them.
bool is_control(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || (c >= 0x202A && c <= 0x202E) ||
           (c >= 0x2066 && c <= 0x2069);
}

bool continuation(unsigned char b) {
    return (b & 0xC0) == 0x80;
}

// The length of the well-formed UTF-8 sequence that `s` starts with, and its
// code point; 0 for anything else (a stray, cut or overlong sequence, a
// surrogate, past U+10FFFF).
std::size_t utf8_sequence(std::string_view s, char32_t* cp) {
    const auto b0 = static_cast<unsigned char>(s[0]);
    std::size_t len = 0;
    char32_t c = 0, min = 0;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        len = 2, c = b0 & 0x1Fu, min = 0x80;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        len = 3, c = b0 & 0x0Fu, min = 0x800;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        len = 4, c = b0 & 0x07u, min = 0x10000;
    } else {
        return 0;
    }
    if (s.size() < len) return 0;
    for (std::size_t i = 1; i < len; ++i) {
        const auto b = static_cast<unsigned char>(s[i]);
        if (!continuation(b)) return 0;
        c = (c << 6) | (b & 0x3Fu);
    }
    if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return 0;
    *cp = c;
    return len;
}

}  // namespace

bool is_trip_name(std::string_view name, bool utf8) {
    if (name.empty() || name.size() > 8) return false;
    for (std::size_t i = 0; i < name.size();) {
        // A byte that starts no well-formed sequence is a character of its own,
        // as an 8-bit terminal takes every byte.
        char32_t c = static_cast<unsigned char>(name[i]);
        std::size_t len = 1;
        if (utf8 && c >= 0x80) {
            char32_t decoded = 0;
            if (const std::size_t n = utf8_sequence(name.substr(i), &decoded)) {
                c = decoded;
                len = n;
            }
        }
        if (c == '.' || is_control(c)) return false;
        i += len;
    }
    return true;
}

bool is_trip_file(const struct stat& st) {
    return S_ISREG(st.st_mode) && (st.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH)) == 0;
}

}  // namespace lister
