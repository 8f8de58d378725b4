#pragma once
#include <string>

namespace route {

// The folder of the magnetic model: beside the program in the run directory,
// or in the installed data directory relative to the program's own place.
// Never found through the current directory.
std::string magnetic_model_dir();

}  // namespace route
