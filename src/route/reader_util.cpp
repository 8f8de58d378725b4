#include "route/reader_util.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <pugixml.hpp>

namespace route::detail {

std::string_view trim(std::string_view s) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

RouteRead failure(int line, std::string what) {
    RouteRead r;
    r.error = Refusal{std::move(what), {}, line, 0};
    return r;
}

std::string shown(std::string_view s) {
    if (s.size() <= 40) return std::string(s);
    return std::string(s.substr(0, 40)) + "...";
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

LineIndex::LineIndex(std::string_view bytes) {
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const void* nl = std::memchr(bytes.data() + i, '\n', bytes.size() - i);
        if (nl == nullptr) break;
        i = static_cast<std::size_t>(static_cast<const char*>(nl) - bytes.data());
        newlines_.push_back(static_cast<std::uint32_t>(i));
    }
}

int LineIndex::at(std::ptrdiff_t offset) const {
    if (offset < 0) return 0;
    // The newlines before the offset, and the line after the last of them:
    // a few steps on from the last answer, else a search.
    const auto target = static_cast<std::uint64_t>(offset);
    const auto ahead = [&](std::size_t i) { return i < newlines_.size() && newlines_[i] < target; };
    const bool after_last = last_ == 0 || newlines_[last_ - 1] < target;
    std::size_t steps = 0;
    while (after_last && steps < 4 && ahead(last_)) ++last_, ++steps;
    if (!after_last || ahead(last_))
        last_ = static_cast<std::size_t>(
            std::lower_bound(newlines_.begin(), newlines_.end(), target) - newlines_.begin());
    return 1 + static_cast<int>(last_);
}

int LineIndex::of(const pugi::xml_node& node) const {
    return at(node.offset_debug());
}

bool load_xml(std::string& bytes, pugi::xml_document& doc, LineIndex& lines, RouteRead* fail) {
    // Before the parse: it writes over the bytes.
    lines = LineIndex(bytes);
    // Text is kept in the element that holds it rather than in a node of its
    // own: a long route has a name in every point, and half the nodes go.
    const pugi::xml_parse_result res = doc.load_buffer_inplace(
        bytes.data(), bytes.size(), pugi::parse_default | pugi::parse_embed_pcdata);
    if (res) return true;
    *fail = failure(lines.at(res.offset), std::string("not well-formed XML: ") + res.description());
    return false;
}

pugi::xml_attribute attribute_any_case(const pugi::xml_node& node, std::string_view name) {
    for (const pugi::xml_attribute a : node.attributes()) {
        const std::string_view n = a.name();
        if (n.size() == name.size() &&
            std::equal(n.begin(), n.end(), name.begin(), [](char x, char y) {
                return std::tolower(static_cast<unsigned char>(x)) ==
                       std::tolower(static_cast<unsigned char>(y));
            }))
            return a;
    }
    return {};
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
