#pragma once
// Trip, log and data files live in the current directory and are opened by
// their bare name. A name typed by the user must never reach a file anywhere
// else, nor create a hidden one.
#include <string_view>

namespace platform {

// True when `name` names a file of the current directory and nothing else:
// not blank, no '/' or '\\', no leading '.', no control character.
bool is_bare_name(std::string_view name);

}  // namespace platform
