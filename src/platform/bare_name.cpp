#include "platform/bare_name.h"

namespace platform {

bool is_bare_name(std::string_view name) {
    if (name.empty() || name.front() == '.') return false;
    bool blank = true;
    for (char c : name) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x20 || b == 0x7F || c == '/' || c == '\\') return false;
        if (c != ' ') blank = false;
    }
    return !blank;
}

}  // namespace platform
