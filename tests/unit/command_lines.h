#pragma once
// A table of corvalo-import command lines and how each must parse: shared by
// the tests of the importer's own options and of the winds-aloft ones.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "importer/options.h"

struct CommandLine {
    std::vector<const char*> argv;  // without the program's name
    importer::Parsed parsed;
    const char* error;  // the start of it
};

inline void expect_parsed_as_told(const CommandLine& c) {
    std::vector<const char*> argv = {"corvalo-import"};
    argv.insert(argv.end(), c.argv.begin(), c.argv.end());
    importer::Options o;
    std::string error;
    EXPECT_EQ(importer::parse_options(static_cast<int>(argv.size()), argv.data(), &o, &error),
              c.parsed)
        << (c.argv.empty() ? "" : c.argv[0]);
    EXPECT_EQ(error.substr(0, std::strlen(c.error)), c.error) << error;
}
