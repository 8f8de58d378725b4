#pragma once
// Screen tests run the real kit on the headless backend and read the
// composed cell buffer.
#include <gtest/gtest.h>

#include <string>

#include "kit/kit.h"
#include "kit/term/headless.h"

class KitTest : public ::testing::Test {
protected:
    void SetUp() override {
        vcSetBackend(&backend);
        vcStart(0);
    }
    void TearDown() override {
        vcEnd();
        vcSetBackend(nullptr);
    }

    // The screen as the display would show it now.
    const ScreenBuffer& screen() {
        vcUpdateVIO();
        return vcScreen();
    }
    // CP437 bytes of row `row`, columns c0..c1 inclusive.
    std::string text(int row, int c0 = 0, int c1 = kScreenCols - 1) {
        std::string s;
        for (int c = c0; c <= c1; ++c) s += static_cast<char>(screen().at(row, c).ch);
        return s;
    }
    uint8_t attr(int row, int col) { return screen().at(row, col).attr; }
    uint8_t ch(int row, int col) { return screen().at(row, col).ch; }

    HeadlessBackend backend;
};
