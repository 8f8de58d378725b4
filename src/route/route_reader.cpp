// Which reader a file is for, from its first bytes: XML by its root element,
// an X-Plane plan by its first two lines, a plain text route by a first
// waypoint line of a name and two numbers.
#include <algorithm>
#include <cstring>
#include <pugixml.hpp>
#include <utility>

#include "route/reader_util.h"

namespace route {

using namespace detail;

namespace {

enum class Kind { gpx, fpl, pln, lnmpln, fgfp, fms, text, doctype, unknown };

std::string_view without_bom(std::string_view b) {
    if (b.substr(0, 3) == "\xEF\xBB\xBF") b.remove_prefix(3);
    return b;
}

// The root element's name, read by hand only to choose the parser: the reader
// itself then parses the whole file with pugixml. A DOCTYPE before it stops
// the search, its offset in `doctype`.
std::string_view root_name(std::string_view b, std::size_t* doctype) {
    std::size_t i = 0;
    while (i < b.size()) {
        while (i < b.size() && (b[i] == ' ' || b[i] == '\t' || b[i] == '\r' || b[i] == '\n')) ++i;
        if (i >= b.size() || b[i] != '<') return {};
        if (b.substr(i, 4) == "<!--") {
            const std::size_t end = b.find("-->", i + 4);
            if (end == std::string_view::npos) return {};
            i = end + 3;
        } else if (b.substr(i, 9) == "<!DOCTYPE") {
            *doctype = i;
            return {};
        } else if (b.substr(i, 2) == "<?" || b.substr(i, 2) == "<!") {
            const std::size_t end = b.find('>', i);
            if (end == std::string_view::npos) return {};
            i = end + 1;
        } else {
            std::size_t j = i + 1;
            while (j < b.size() && std::strchr(" \t\r\n/>", b[j]) == nullptr) ++j;
            return b.substr(i + 1, j - i - 1);
        }
    }
    return {};
}

bool is_text(std::string_view b) {
    for (char c : b) {
        const auto u = static_cast<unsigned char>(c);
        if ((u < 0x20 && c != '\t' && c != '\r' && c != '\n') || u == 0x7F) return false;
    }
    return true;
}

// A field that is meant as a number, though perhaps a bad one ("-", "1e400",
// "nan"): enough to take the line for a waypoint and name what is wrong.
bool meant_as_number(std::string_view f) {
    if (f.empty()) return false;
    if (std::strchr("0123456789+-.", f.front()) != nullptr) return true;
    const auto starts = [&](const char* word) {
        if (f.size() < 3) return false;
        for (std::size_t i = 0; i < 3; ++i)
            if ((f[i] | 0x20) != word[i]) return false;
        return true;
    };
    return starts("nan") || starts("inf");
}

Kind detect(std::string_view b, std::size_t* doctype) {
    const std::string_view t = trim(b);
    if (!t.empty() && t.front() == '<') {
        std::size_t at = std::string_view::npos;
        const std::string_view root = root_name(t, &at);
        if (at != std::string_view::npos) {
            *doctype = static_cast<std::size_t>(t.data() - b.data()) + at;
            return Kind::doctype;
        }
        if (root == "gpx") return Kind::gpx;
        if (root == "flight-plan") return Kind::fpl;
        if (root == "SimBase.Document") return Kind::pln;
        if (root == "LittleNavmap") return Kind::lnmpln;
        if (root == "PropertyList") return Kind::fgfp;
        return Kind::unknown;
    }
    if (!is_text(b)) return Kind::unknown;
    const std::vector<std::string_view> lines = split_lines(b);
    std::size_t i = 0;
    while (i < lines.size() && trim(lines[i]).empty()) ++i;
    if (i < lines.size() && (trim(lines[i]) == "I" || trim(lines[i]) == "A")) return Kind::fms;
    // The first line that is not blank or a comment looks like a waypoint.
    for (; i < lines.size(); ++i) {
        const std::string_view line = trim(lines[i].substr(0, lines[i].find('#')));
        if (line.empty()) continue;
        const std::size_t cut = line.find_last_of(" \t");
        if (cut == std::string_view::npos) return Kind::unknown;
        const std::string_view rest = trim(line.substr(0, cut));
        const std::size_t cut2 = rest.find_last_of(" \t");
        if (cut2 == std::string_view::npos) return Kind::unknown;
        return meant_as_number(rest.substr(cut2 + 1)) ? Kind::text : Kind::unknown;
    }
    return Kind::unknown;
}

}  // namespace

RouteRead read_route(std::string bytes) {
    if (bytes.size() > kMaxRouteBytes) return failure(0, "larger than 16 MiB");
    // The XML parser reads a byte-order mark itself; the others are given
    // the text after it.
    const std::string_view text = without_bom(bytes);
    RouteRead r;
    std::size_t doctype = 0;
    switch (detect(text, &doctype)) {
        case Kind::gpx:
            r = read_gpx(std::move(bytes));
            break;
        case Kind::fpl:
            r = read_fpl(std::move(bytes));
            break;
        case Kind::pln:
            r = read_pln(std::move(bytes));
            break;
        case Kind::lnmpln:
            r = read_lnmpln(std::move(bytes));
            break;
        case Kind::fgfp:
            r = read_fgfp(std::move(bytes));
            break;
        case Kind::fms:
            r = read_fms(text);
            break;
        case Kind::text:
            r = read_text(text);
            break;
        case Kind::doctype:
            // No route format has one, and pugixml would leave its entities
            // unexpanded: refused rather than read half right.
            return failure(
                1 + static_cast<int>(std::count(text.begin(), text.begin() + doctype, '\n')),
                "a DOCTYPE declaration, which no route file has: the file is not read");
        case Kind::unknown:
            return failure(0,
                           "not a route file: neither GPX, a Garmin flight plan (.fpl), a flight "
                           "simulator plan (.pln), a Little Navmap plan (.lnmpln), a FlightGear "
                           "route (.fgfp), an X-Plane plan (.fms) nor a plain text route");
    }
    if (r.ok() && r.route.points.size() < 2)
        return failure(0, std::string("a ") + r.route.format + " route of " +
                              std::to_string(r.route.points.size()) +
                              (r.route.points.size() == 1 ? " waypoint" : " waypoints") +
                              ": a route needs at least two");
    return r;
}

}  // namespace route
