#pragma once
// GoogleTest's side of screen_reader.h: one assertion for every kind of screen.
#include <gtest/gtest.h>

#include <string>

#include "support/screen_reader.h"

// The screen shows `want`; on failure, where it differs and the whole screen.
template <class Screen>
testing::AssertionResult Shows(const ScreenReader<Screen>& screen, const ExpectedScreen& want) {
    const std::string diff = screen.compare(want);
    if (diff.empty()) return testing::AssertionSuccess();
    return testing::AssertionFailure() << diff << "whole screen:\n" << screen.screen_text();
}
