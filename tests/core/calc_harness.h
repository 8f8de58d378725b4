#pragma once
// One calculation driven by raw bytes, shared by the fuzz target and by the
// unit test that replays the nastiest inputs. The bytes choose the
// selections, the elevations and the route (any 16-bit values, as a loaded
// trip may hold), which data files exist, and what those files contain.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/flight_calc.h"

struct CalcInput {
    uint8_t selections[7] = {};  // num1..num6, num9: byte % (list length + 2)
    int16_t depart_elev = 0, arriv_elev = 0;
    int16_t route[8][4] = {};   // distc, magnetic_crs, wind_dir, wind_spd
    uint8_t files = 0;          // bit 0..3: the N, A, B, D file is written
    std::vector<uint8_t> data;  // the content of every file written
};

// The byte layout the harness reads; missing bytes read as 0.
std::vector<uint8_t> encode_calc_input(const CalcInput& in);

// Runs the calculation on the decoded input over data files in a scratch
// directory. Aborts if a whole log comes back with figures no aircraft can
// have, or a log with faults is not flagged as such.
CalcResult run_calc_on_bytes(const uint8_t* data, std::size_t size);
