#pragma once
// Text from a file, an argument or a file name, made fit to print on a
// terminal: nothing in it can move the cursor, change colours, retitle the
// window or turn the line's direction round.
#include <string>
#include <string_view>

namespace format {

// The text as UTF-8 with every C0 and C1 control, DEL and bidirectional
// override or isolate (U+202A to U+202E, U+2066 to U+2069) replaced by one
// '?', and every byte that is not part of a well-formed UTF-8 sequence
// (a stray continuation, a cut or overlong sequence, a surrogate, beyond
// U+10FFFF) replaced by a '?' of its own. Everything else is kept as it is.
std::string terminal_safe(std::string_view text);

}  // namespace format
