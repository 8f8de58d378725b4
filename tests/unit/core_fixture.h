#pragma once
// Shared ground for the tests of the calculation: a fresh flight state, a
// fresh call recorder, and a scratch directory into which each test writes
// the few records it needs.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>

#include "calc_recorder.h"
#include "core/flight_state.h"
#include "core/perf_record.h"
#include "support/data_files.h"
#include "support/route.h"
#include "support/scratch_dir.h"

class CoreTest : public ::testing::Test {
   protected:
    CoreTest() {
        reset_flight_state(fs);
        calc_recorder::reset();
    }
    ScratchDir dir_;
};
