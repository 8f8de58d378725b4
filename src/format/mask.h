#pragma once
// Masked number output as plain text: "#" is one digit position, "." the
// decimal point. Reals are cut, not rounded, to the mask's decimals, after a
// first rounding to six decimals, so a value a hair below a whole number
// shows that number. A value that does not fit shows as "*"s. It needs no
// window, so both the kit and a layout worked out away from the screen (the
// flight log's) use it.
#include <cstdint>
#include <string>

std::string vcFormatMask(double value, const char* mask);

// |value| in millionths, rounded exactly as printf's "%.6f" rounds it (ties
// to even); false for values it leaves to printf (|value| of 1e9 or more, and
// values that are not finite).
bool vcMillionths(double value, uint64_t* out);
