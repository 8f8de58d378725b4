#pragma once
// Names from route files in the ASCII a trip row holds: letters with accents
// lose them through ICU's Latin-ASCII transform (Zürich is Zurich, Straße
// Strasse); a character with no ASCII form is one '?', as is a byte that is
// not UTF-8. Control characters stay: the callers show them as '?' too.
#include <string>
#include <string_view>

namespace route {

std::string ascii_name(std::string_view utf8);

}  // namespace route
