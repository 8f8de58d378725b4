#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "calc_faults.h"
#include "calc_harness.h"
#include "core/perf_record.h"

namespace {

std::vector<uint8_t> records(int count, const fltdata& r) {
    std::vector<uint8_t> out(static_cast<std::size_t>(count) * kRecordSize);
    for (std::size_t i = 0; i < static_cast<std::size_t>(count); ++i)
        encode_record(r, out.data() + i * kRecordSize);
    return out;
}

// A CESSNA 172 at its start choices over two plain legs, with every file
// present and `data` in each.
CalcInput plain_input(std::vector<uint8_t> data) {
    CalcInput in;
    const uint8_t sel[7] = {2, 4, 1, 2, 11, 9, 95};
    std::memcpy(in.selections, sel, sizeof sel);
    in.depart_elev = 500;
    in.arriv_elev = 1000;
    in.route[0][0] = 100;
    in.route[0][1] = 90;
    in.route[1][0] = 100;
    in.route[1][1] = 180;
    in.route[1][2] = 200;
    in.route[1][3] = 15;
    in.files = 0x0F;
    in.data = std::move(data);
    return in;
}

fltdata record(int16_t tas, double fc, int16_t rc) {
    fltdata r{};
    r.tas = tas;
    r.fc = fc;
    r.rc = rc;
    r.cs = 70;
    r.bhp = 65;
    return r;
}

CalcResult run(const std::vector<uint8_t>& bytes) {
    return run_calc_on_bytes(bytes.data(), bytes.size());
}

TEST(CalcReplay, SaneInputMakesTheLog) {
    const CalcResult r = run(encode_calc_input(plain_input(records(108, record(110, 8.5, 700)))));
    EXPECT_TRUE(r.ok());
    EXPECT_EQ(r.log.n, 2);
}

TEST(CalcReplay, AllOnesAndEmptyInputs) {
    EXPECT_FALSE(run(std::vector<uint8_t>(400, 0xFF)).ok());
    EXPECT_FALSE(run({}).ok());
    EXPECT_FALSE(run(std::vector<uint8_t>(3, 0x80)).ok());
}

// No usable record anywhere: the data-file dialog, never a log of nonsense.
TEST(CalcReplay, FuelFlowNoAircraftHasIsDamagedData) {
    for (double fc : {std::numeric_limits<double>::quiet_NaN(),
                      std::numeric_limits<double>::infinity(), -1e300, 1e300}) {
        EXPECT_EQ(
            fault_calls(run(encode_calc_input(plain_input(records(108, record(110, fc, 700)))))),
            std::vector<std::string>{"file_error"})
            << fc;
    }
}

TEST(CalcReplay, ExtremeRecordsAndRoutes) {
    // Invalid, and so is the default: damaged data, whatever the figures.
    for (const fltdata& r :
         {record(32767, 8.0, 32767), record(-32768, -8.0, -700), record(200, 8.0, -700)}) {
        EXPECT_EQ(fault_calls(run(encode_calc_input(plain_input(records(108, r))))),
                  std::vector<std::string>{"file_error"})
            << r.tas;
    }

    CalcInput extreme = plain_input(records(108, record(250, 8.0, 1)));
    for (int i = 0; i < 8; ++i) {
        extreme.route[i][0] = 32767;
        extreme.route[i][1] = static_cast<int16_t>(i % 2 ? 360 : 1);
        extreme.route[i][2] = static_cast<int16_t>(i % 2 ? 0 : 360);
        extreme.route[i][3] = 32767;
    }
    extreme.depart_elev = -32768;
    extreme.arriv_elev = 32767;
    EXPECT_FALSE(run(encode_calc_input(extreme)).ok());
}

TEST(CalcReplay, ShortAndMissingFiles) {
    CalcInput in = plain_input(std::vector<uint8_t>(13, 0x41));
    // Every record lies past the end, the default one too: no data to fly by.
    EXPECT_EQ(fault_calls(run(encode_calc_input(in))), std::vector<std::string>{"file_error"});
    in.files = 0x07;  // no D file
    EXPECT_EQ(fault_calls(run(encode_calc_input(in))),
              (std::vector<std::string>{"status:can't open default file", "file_error"}));
}

}  // namespace
