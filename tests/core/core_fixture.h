#pragma once
// Shared ground for the tests of the calculation's parts: a fresh flight
// state and a scratch directory, made current, into which each test writes
// the few records it needs.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>

#include "core/flight_state.h"
#include "core/perf_record.h"
#include "support/data_files.h"
#include "support/scratch_dir.h"

class CoreTest : public ::testing::Test {
   protected:
    CoreTest() { reset_flight_state(fs); }
    ScratchDir dir_;
    FlightState fs;
};
