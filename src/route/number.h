#pragma once
#include <string_view>

namespace route {

// A decimal number as route files and the command line write one: an
// optional sign, surrounding blanks, finite; no locale, no exponent, no
// hexadecimal, no "nan" or "inf".
bool parse_number(std::string_view text, double* out);

}  // namespace route
