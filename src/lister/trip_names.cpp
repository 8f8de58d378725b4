#include "lister/trip_names.h"

namespace lister {

bool is_trip_name(std::string_view name) {
    if (name.empty() || name.size() > 8) return false;
    for (char c : name) {
        const auto b = static_cast<unsigned char>(c);
        if (c == '.' || b < 0x20 || b == 0x7F) return false;
    }
    return true;
}

bool is_trip_file(const struct stat& st) {
    return S_ISREG(st.st_mode) && (st.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH)) == 0;
}

}  // namespace lister
