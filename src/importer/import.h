#pragma once
// One run of corvalo-import after its options are read: the route read, its
// legs worked out, the table printed and the trips written.
#include <cstdio>

#include "importer/options.h"

namespace importer {

// Exit statuses.
constexpr int kWritten = 0;
constexpr int kRefused = 1;  // bad input, or a write refused or failed
constexpr int kUsage = 2;

int run_import(const Options& o, std::FILE* out, std::FILE* err);

// The route file's bytes, at most route::kMaxRouteBytes; false with `error`
// set when it cannot be read or is larger.
bool read_route_file(const std::string& path, std::string* bytes, std::string* error);

}  // namespace importer
