#pragma once
// What the route readers share: numbers as the files write them, line numbers
// from byte offsets, and the checks every waypoint passes.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "route/route.h"

namespace pugi {
class xml_document;
class xml_node;
}  // namespace pugi

namespace route::detail {

// A decimal number with optional sign and surrounding blanks, finite; no
// locale, no hexadecimal, no "nan".
bool parse_number(std::string_view text, double* out);

std::string_view trim(std::string_view s);

// The 1-based line holding byte `offset` of `bytes`.
int line_of(std::string_view bytes, std::ptrdiff_t offset);

RouteRead failure(int line, std::string what);

std::string number_text(double v);

// Empty when lat and lon are in range; else what is wrong.
std::string position_fault(double lat, double lon);

// Parses a latitude and a longitude written as text; on a fault `why` says
// which and why.
bool parse_position(std::string_view lat_text, bool has_lat, std::string_view lon_text,
                    bool has_lon, double* lat, double* lon, std::string* why);

// A shown form of outside text in a message: printable ASCII only, cut short.
std::string shown(std::string_view s);

// Parses `bytes` into `doc`; on failure the refusal naming the line.
bool load_xml(std::string_view bytes, pugi::xml_document& doc, RouteRead* fail);

// Lines of offsets that mostly come in file order, as a reader walks the
// elements: each is counted on from the one before, so a long file is not
// counted again from its start for every waypoint.
class LineCounter {
   public:
    explicit LineCounter(std::string_view bytes) : bytes_(bytes) {}
    int at(std::ptrdiff_t offset);
    int of(const pugi::xml_node& node);

   private:
    std::string_view bytes_;
    std::size_t pos_ = 0;
    int line_ = 1;
};

// The file's lines without their ends ("\n", "\r\n" or "\r").
std::vector<std::string_view> split_lines(std::string_view bytes);

}  // namespace route::detail
