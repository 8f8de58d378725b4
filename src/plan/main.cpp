// corvalo-plan: the flight log of a trip or a route from the command line.
#include <cstdio>

#include "corvalo_version.h"
#include "plan/options.h"
#include "plan/plan_run.h"

int main(int argc, char** argv) {
    plan::PlanOptions o;
    std::string error, text;
    switch (plan::parse_options(argc, argv, &o, &error)) {
        case plan::Parsed::help:
            std::fputs(plan::usage_text().c_str(), stdout);
            return 0;
        case plan::Parsed::version:
            std::printf("corvalo-plan (Corvalo) %s\n", CORVALO_VERSION);
            return 0;
        case plan::Parsed::usage_error:
            std::fprintf(stderr, "corvalo-plan: %s\nTry 'corvalo-plan --help'.\n", error.c_str());
            return plan::kUsage;
        case plan::Parsed::list:
            if (!plan::list_text(o, &text, &error)) {
                std::fprintf(stderr, "corvalo-plan: %s\n", error.c_str());
                return plan::kUsage;
            }
            std::fputs(text.c_str(), stdout);
            return std::fflush(stdout) == 0 ? 0 : plan::kRefused;
        case plan::Parsed::run:
            break;
    }
    return plan::run_plan(o, stdout, stderr);
}
