#pragma once
// One run of corvalo-import after its options are read: the route read, its
// legs worked out, the trips written and the table printed.
#include <cstdio>
#include <optional>
#include <string>

#include "importer/options.h"
#include "route/refusal.h"

namespace importer {

// Exit statuses.
constexpr int kWritten = 0;
constexpr int kRefused = 1;  // bad input, or a write refused or failed
constexpr int kUsage = 2;
constexpr int kNotShown = 3;  // the trips were written, their table could not be shown

// The program's name in what it prints.
constexpr const char* kProgram = "corvalo-import";

// Prints the refusal's one line on `err`.
void report(std::FILE* err, const route::Refusal& r);

int run_import(const Options& o, std::FILE* out, std::FILE* err);

}  // namespace importer
