// The lister's name rule: any bytes are judged without fault, and a name it
// lists never holds a dot or a character that would steer the terminal,
// judged here by the C library's own UTF-8 decoder.
#include <clocale>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cwchar>
#include <string_view>

#include "lister/trip_names.h"

namespace {

bool is_control(uint32_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || (c >= 0x202A && c <= 0x202E) ||
           (c >= 0x2066 && c <= 0x2069);
}

// Every byte is a character.
void check_eight_bit(const uint8_t* data, std::size_t size) {
    for (std::size_t i = 0; i < size; ++i)
        if (data[i] == '.' || is_control(data[i])) std::abort();
}

// A byte in no well-formed sequence is a character of its own.
void check_utf8(std::string_view name) {
    static const bool have_locale = std::setlocale(LC_CTYPE, "C.UTF-8") != nullptr;
    if (!have_locale) return;
    std::size_t i = 0;
    while (i < name.size()) {
        std::mbstate_t state{};
        wchar_t wc = 0;
        std::size_t n = std::mbrtowc(&wc, name.data() + i, name.size() - i, &state);
        uint32_t c = static_cast<unsigned char>(name[i]);
        if (n == 0) n = 1;  // a NUL
        if (n <= 4) {
            if (c >= 0x80) c = static_cast<uint32_t>(wc);
        } else {
            n = 1;
        }
        if (c == '.' || is_control(c)) std::abort();
        i += n;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string_view name(reinterpret_cast<const char*>(data), size);
    for (bool utf8 : {true, false}) {
        if (!lister::is_trip_name(name, utf8)) continue;
        if (size < 1 || size > 8) std::abort();
        if (utf8)
            check_utf8(name);
        else
            check_eight_bit(data, size);
    }
    return 0;
}
