#include "route/reader_util.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <pugixml.hpp>

namespace route::detail {

std::string_view trim(std::string_view s) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

bool parse_number(std::string_view text, double* out) {
    text = trim(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return false;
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

int line_of(std::string_view bytes, std::ptrdiff_t offset) {
    if (offset < 0) return 0;
    LineCounter lines(bytes);
    return lines.at(offset);
}

RouteRead failure(int line, std::string what) {
    RouteRead r;
    r.error = RouteReadError{line, std::move(what)};
    return r;
}

std::string shown(std::string_view s) {
    std::string out;
    for (char c : s.substr(0, 40)) {
        const auto b = static_cast<unsigned char>(c);
        out.push_back(b >= 0x20 && b < 0x7F ? c : '?');
    }
    if (s.size() > 40) out += "...";
    return out;
}

std::string number_text(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.10g", v);
    return buf;
}

std::string position_fault(double lat, double lon) {
    if (!(lat >= -90.0 && lat <= 90.0))
        return "latitude " + number_text(lat) + " is outside -90 to 90";
    if (!(lon >= -180.0 && lon <= 180.0))
        return "longitude " + number_text(lon) + " is outside -180 to 180";
    return {};
}

bool parse_position(std::string_view lat_text, bool has_lat, std::string_view lon_text,
                    bool has_lon, double* lat, double* lon, std::string* why) {
    if (!has_lat) {
        *why = "no latitude";
        return false;
    }
    if (!has_lon) {
        *why = "no longitude";
        return false;
    }
    if (!parse_number(lat_text, lat)) {
        *why = "latitude '" + shown(lat_text) + "' is not a number";
        return false;
    }
    if (!parse_number(lon_text, lon)) {
        *why = "longitude '" + shown(lon_text) + "' is not a number";
        return false;
    }
    *why = position_fault(*lat, *lon);
    return why->empty();
}

bool load_xml(std::string_view bytes, pugi::xml_document& doc, RouteRead* fail) {
    const pugi::xml_parse_result res = doc.load_buffer(bytes.data(), bytes.size());
    if (res) return true;
    *fail = failure(line_of(bytes, res.offset),
                    std::string("not well-formed XML: ") + res.description());
    return false;
}

int LineCounter::at(std::ptrdiff_t offset) {
    if (offset < 0) return 0;
    const std::size_t end = std::min(bytes_.size(), static_cast<std::size_t>(offset));
    if (end < pos_) {
        pos_ = 0;
        line_ = 1;
    }
    line_ += static_cast<int>(std::count(bytes_.begin() + static_cast<std::ptrdiff_t>(pos_),
                                         bytes_.begin() + static_cast<std::ptrdiff_t>(end), '\n'));
    pos_ = end;
    return line_;
}

int LineCounter::of(const pugi::xml_node& node) {
    return at(node.offset_debug());
}

std::vector<std::string_view> split_lines(std::string_view bytes) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\n' || bytes[i] == '\r') {
            lines.push_back(bytes.substr(start, i - start));
            if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
            start = i + 1;
        }
    }
    if (start < bytes.size()) lines.push_back(bytes.substr(start));
    return lines;
}

}  // namespace route::detail
