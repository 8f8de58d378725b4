// GoogleTest assertions over the harness.
#pragma once

#include <gtest/gtest.h>

#include "harness.h"

namespace e2e {

inline testing::AssertionResult Shows(const Terminal& term, const ExpectedScreen& want) {
    std::string diff = compare_screen(term, want);
    if (diff.empty()) return testing::AssertionSuccess();
    return testing::AssertionFailure() << diff << "whole screen:\n" << term.screen_text();
}

// Keeps reading the terminal until it shows `want`, then reports as Shows does.
inline testing::AssertionResult EventuallyShows(Terminal& term, const ExpectedScreen& want,
                                                milliseconds timeout = kDefaultTimeout) {
    term.wait_until([&] { return compare_screen(term, want).empty(); }, timeout);
    return Shows(term, want);
}

inline testing::AssertionResult Restored(const Terminal& term) {
    std::string problems = term.restore_problems();
    if (problems.empty()) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "terminal not given back: " << problems;
}

}  // namespace e2e
