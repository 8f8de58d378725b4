#include "route/number.h"

#include <charconv>
#include <cmath>

#include "route/reader_util.h"

namespace route {

bool parse_number(std::string_view text, double* out) {
    text = detail::trim(text);
    // One sign at most: after a '+', from_chars would take a '-' of its own.
    const bool plus = !text.empty() && text.front() == '+';
    if (plus) text.remove_prefix(1);
    if (text.empty() || (plus && text.front() == '-')) return false;
    // from_chars takes "inf" and "nan" too: a coordinate is digits.
    const char c0 = text.front() == '-' && text.size() > 1 ? text[1] : text.front();
    if (!((c0 >= '0' && c0 <= '9') || c0 == '.')) return false;
    double v = 0;
    const auto [end, ec] =
        std::from_chars(text.data(), text.data() + text.size(), v, std::chars_format::fixed);
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v)) return false;
    *out = v;
    return true;
}

}  // namespace route
