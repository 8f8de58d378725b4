// corvalo-import: a route from another planner becomes a Corvalo trip file.
#include <cstdio>

#include "corvalo_version.h"
#include "importer/import.h"
#include "importer/options.h"

int main(int argc, char** argv) {
    importer::Options o;
    std::string error;
    switch (importer::parse_options(argc, argv, &o, &error)) {
        case importer::Parsed::help:
            std::fputs(importer::usage_text().c_str(), stdout);
            return 0;
        case importer::Parsed::version:
            std::printf("corvalo-import (Corvalo) %s\n", CORVALO_VERSION);
            return 0;
        case importer::Parsed::usage_error:
            importer::report(stderr, route::Refusal{error, {}, 0, 0});
            std::fputs(importer::kTryHelp, stderr);
            return importer::kUsage;
        case importer::Parsed::run:
            break;
    }
    return importer::run_import(o, stdout, stderr);
}
