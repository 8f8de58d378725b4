#pragma once
// What the route readers share: numbers as the files write them, line numbers
// from byte offsets, and the checks every waypoint passes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "route/number.h"
#include "route/route.h"

namespace pugi {
class xml_attribute;
class xml_document;
class xml_node;
}  // namespace pugi

namespace route::detail {

// The international foot.
constexpr double kMetresPerFoot = 0.3048;

std::string_view trim(std::string_view s);

RouteRead failure(int line, std::string what);

std::string number_text(double v);

// Empty when lat and lon are in range; else what is wrong.
std::string position_fault(double lat, double lon);

// Parses a latitude and a longitude written as text; on a fault `why` says
// which and why.
bool parse_position(std::string_view lat_text, bool has_lat, std::string_view lon_text,
                    bool has_lon, double* lat, double* lon, std::string* why);

// Outside text quoted in a message, cut short; the message is made safe for
// the terminal where it is printed.
std::string shown(std::string_view s);

// Where a file's lines begin, noted before a parser writes over its bytes:
// the 1-based line of any byte offset. The readers ask in the file's order,
// so the search starts where the last one ended.
class LineIndex {
   public:
    LineIndex() = default;
    explicit LineIndex(std::string_view bytes);
    // 0 for a negative offset (a node the parser could not place).
    int at(std::ptrdiff_t offset) const;
    int of(const pugi::xml_node& node) const;

   private:
    std::vector<std::uint32_t> newlines_;  // offsets of '\n'; a route file is under 4 GiB
    mutable std::size_t last_ = 0;         // newlines before the offset asked last
};

// Notes the lines of `bytes` in `lines`, then parses them into `doc` where
// they lie (they are the parser's from then on); on failure the refusal
// naming the line.
bool load_xml(std::string& bytes, pugi::xml_document& doc, LineIndex& lines, RouteRead* fail);

// An attribute whatever the case of its name ("Lat" or "lat"); empty if
// there is none.
pugi::xml_attribute attribute_any_case(const pugi::xml_node& node, std::string_view name);

// The file's lines without their ends ("\n", "\r\n" or "\r").
std::vector<std::string_view> split_lines(std::string_view bytes);

}  // namespace route::detail
