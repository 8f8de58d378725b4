#pragma once
// Reading the human-readable aircraft source (data/aircraft/aircraft.txt):
// one section per type, in catalogue order, each fitted to the model as read.
#include <string>
#include <vector>

#include "perf_model.h"

namespace acmodel {

// Parses and fits every type. On failure returns false with "file:line: what"
// or "type: what" in `error`.
bool load_aircraft(const std::string& path, std::vector<Aircraft>* fleet, std::string* error);

}  // namespace acmodel
