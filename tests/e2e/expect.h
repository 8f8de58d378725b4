// GoogleTest assertions over the harness.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <string_view>

#include "harness.h"
#include "support/screen_expect.h"

namespace e2e {

using ::Shows;

// Keeps reading the terminal until it shows `want`, then reports as Shows does.
inline testing::AssertionResult EventuallyShows(Terminal& term, const ExpectedScreen& want,
                                                milliseconds timeout = kDefaultTimeout) {
    term.wait_until([&] { return term.compare(want).empty(); }, timeout);
    return Shows(term, want);
}

// A shell waits for a line: `prompt` stands alone on the cursor's row, the cursor after it.
// A program seen leaving the alternate screen may still hold the terminal in its own modes
// (curses switches the screen first): what is typed then is read in those modes.
inline bool at_shell_prompt(const Terminal& term, std::string_view prompt) {
    int row = 0, col = 0;
    term.cursor_pos(&row, &col);
    std::string want(prompt);
    want.resize(static_cast<std::size_t>(term.cols()), ' ');
    return !term.altscreen() && col == static_cast<int>(prompt.size()) &&
           term.row_text(row) == want;
}

inline testing::AssertionResult Restored(const Terminal& term) {
    std::string problems = term.restore_problems();
    if (problems.empty()) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "terminal not given back: " << problems;
}

}  // namespace e2e
