// The calculation over damaged performance data files: each kind of damage
// ends either in the default record (flagged on the log) or in the data-file
// dialog, never in another input's error, a nonsense log or a hang.
#include <sys/stat.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "calc_faults.h"
#include "core/flight_calc.h"
#include "core_fixture.h"
#include "support/route.h"

namespace {

using Calls = std::vector<std::string>;

constexpr const char* kN = "n172pf.dat";
constexpr const char* kD = "c172d.dat";
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

const fltdata kGood = make_record(110, 8.5, 700, 70, 65);
const fltdata kGoodDefault = make_record(95, 7.0, 600, 66, 60);

void write_bytes(const char* name, const std::string& bytes) {
    std::FILE* f = std::fopen(name, "wb");
    ASSERT_NE(f, nullptr) << name;
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

std::string records(int count, const fltdata& r) {
    std::string out;
    unsigned char buf[kRecordSize];
    encode_record(r, buf);
    for (int i = 0; i < count; ++i) out.append(reinterpret_cast<const char*>(buf), kRecordSize);
    return out;
}

std::string random_bytes(std::size_t n, unsigned seed) {
    std::mt19937 gen(seed);
    std::string out(n, '\0');
    for (char& c : out) c = static_cast<char>(gen() & 0xFF);
    return out;
}

// Every N record of the 172 (the departure reads record 5, the cruise 14) is `r`.
void n_file_of(const fltdata& r) {
    write_data_file(kN, 108, r);
}
void d_file_of(const fltdata& r) {
    write_data_file(kD, 11, r);
}

enum class Outcome { own_records, defaults, data_error };

struct FaultCase {
    const char* name;
    std::function<void()> damage;  // applied over good N and D files
    Outcome outcome;
    Calls reports = {};  // for data_error; empty: the dialog alone
};

void PrintTo(const FaultCase& c, std::ostream* os) {
    *os << c.name;
}

const Calls kDialogOnly{"file_error"};

const FaultCase kFaults[] = {
    {"NFileMissing",
     [] { std::remove(kN); },
     Outcome::data_error,
     {"status:can't open normal takeoff file", "file_error"}},
    {"DFileMissing",
     [] { std::remove(kD); },
     Outcome::data_error,
     {"status:can't open default file", "file_error"}},
    {"NFileEmpty", [] { write_bytes(kN, ""); }, Outcome::defaults},
    {"NAndDFilesEmpty",
     [] {
         write_bytes(kN, "");
         write_bytes(kD, "");
     },
     Outcome::data_error},
    {"NFileShort", [] { write_bytes(kN, records(3, kGood)); }, Outcome::defaults},
    {"NFileCutInsideTheClimbRecord",
     [] { write_bytes(kN, records(4, kGood) + records(1, kGood).substr(0, 7)); },
     Outcome::defaults},
    {"DFileCutInsideItsFirstRecord",
     [] {
         write_bytes(kN, "");
         write_bytes(kD, records(1, kGoodDefault).substr(0, 19));
     },
     Outcome::data_error},
    {"NFileRandomBytes", [] { write_bytes(kN, random_bytes(108 * kRecordSize, 1)); },
     Outcome::defaults},
    {"NAndDFilesRandomBytes",
     [] {
         write_bytes(kN, random_bytes(108 * kRecordSize, 2));
         write_bytes(kD, random_bytes(11 * kRecordSize, 3));
     },
     Outcome::data_error},
    {"DFileRandomBytesNotNeeded", [] { write_bytes(kD, random_bytes(11 * kRecordSize, 4)); },
     Outcome::own_records},
    {"FuelFlowNaN", [] { n_file_of(make_record(110, kNaN, 700, 70)); }, Outcome::defaults},
    {"FuelFlowInfinite", [] { n_file_of(make_record(110, kInf, 700, 70)); }, Outcome::defaults},
    {"FuelFlowMinusInfinity", [] { n_file_of(make_record(110, -kInf, 700, 70)); },
     Outcome::defaults},
    {"FuelFlowNegative", [] { n_file_of(make_record(110, -8.5, 700, 70)); }, Outcome::defaults},
    {"FuelFlowZero", [] { n_file_of(make_record(110, 0, 700, 70)); }, Outcome::defaults},
    {"FuelFlowHuge", [] { n_file_of(make_record(110, 1e308, 700, 70)); }, Outcome::defaults},
    {"FuelFlow100", [] { n_file_of(make_record(110, 100, 700, 70)); }, Outcome::defaults},
    {"FuelFlowJustBelow100", [] { n_file_of(make_record(110, 99.9, 700, 70)); },
     Outcome::own_records},
    {"FuelFlowNaNInBoth",
     [] {
         n_file_of(make_record(110, kNaN, 700, 70));
         d_file_of(make_record(95, kNaN, 600, 66));
     },
     Outcome::data_error},
    {"ClimbRateLowest", [] { n_file_of(make_record(110, 8.5, -32768, 70)); }, Outcome::defaults},
    {"ClimbRateZero", [] { n_file_of(make_record(110, 8.5, 0, 70)); }, Outcome::defaults},
    {"ClimbSpeedZero", [] { n_file_of(make_record(110, 8.5, 700, 0)); }, Outcome::defaults},
    {"SpeedHighest", [] { n_file_of(make_record(32767, 8.5, 700, 70)); }, Outcome::defaults},
    {"SpeedLowest", [] { n_file_of(make_record(-32768, 8.5, 700, 70)); }, Outcome::defaults},
    {"DefaultSpeedNegative",
     [] {
         n_file_of(fltdata{});
         d_file_of(make_record(-100, 7.0, 600, 66));
     },
     Outcome::data_error},
    {"DefaultClimbRateLowest",
     [] {
         n_file_of(fltdata{});
         d_file_of(make_record(95, 7.0, -32768, 66));
     },
     Outcome::data_error},
    {"HighestIntegersEverywhere",
     [] {
         fltdata r{32767, 1e308, 32767, 32767, 32767, 32767, 32767};
         n_file_of(r);
         d_file_of(r);
     },
     Outcome::data_error},
    {"NFileIsAFifo",
     [] {
         std::remove(kN);
         ASSERT_EQ(mkfifo(kN, 0600), 0);
     },
     Outcome::data_error,
     {"status:can't open normal takeoff file", "file_error"}},
    {"DFileIsAFifo",
     [] {
         std::remove(kD);
         ASSERT_EQ(mkfifo(kD, 0600), 0);
     },
     Outcome::data_error,
     {"status:can't open default file", "file_error"}},
    {"NFileIsADirectory",
     [] {
         std::remove(kN);
         ASSERT_EQ(mkdir(kN, 0700), 0);
     },
     Outcome::data_error,
     {"status:can't open normal takeoff file", "file_error"}},
};

class DataFileFault : public CoreTest, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(DataFileFault, DefaultRecordOrDataFileDialog) {
    const FaultCase& c = GetParam();
    FlightInputs in;
    in.num1 = 2;  // "CESSNA 172"; the other choices as the form starts
    in.depart_elev = 500;
    in.arriv_elev = 1000;
    set_segment(in.segment[0], {"LEG 1", 60, 90, 90, 0});
    set_segment(in.segment[1], {"LEG 2", 60, 180, 90, 10});
    n_file_of(kGood);
    d_file_of(kGoodDefault);
    c.damage();

    const CalcResult result = calc_flight(in);
    const FlightState& log = result.log;
    const Calls got = fault_calls(result);
    switch (c.outcome) {
        case Outcome::own_records:
        case Outcome::defaults: {
            const bool dflt = c.outcome == Outcome::defaults;
            ASSERT_EQ(got, Calls{});
            EXPECT_EQ(log.climbdefault, dflt ? 1 : 0);
            EXPECT_EQ(log.d, dflt ? 1 : 0);
            EXPECT_EQ(log.cruise_tas, dflt ? 95 : 110);
            EXPECT_EQ(log.depart_rc, dflt ? 600 : 700);
            EXPECT_TRUE(std::isfinite(log.totalfuel) && log.totalfuel > 0) << log.totalfuel;
            break;
        }
        case Outcome::data_error:
            EXPECT_EQ(got, c.reports.empty() ? kDialogOnly : c.reports);
            EXPECT_EQ(log.r, 1);
            break;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, DataFileFault, ::testing::ValuesIn(kFaults),
                         [](const auto& test) { return std::string(test.param.name); });

// The shipped data never trips the rule: wherever a record is valid, its
// other figures are ones an aircraft has.
TEST(ShippedData, EveryValidRecordIsUsable) {
    int valid = 0;
    for (const auto& entry : std::filesystem::directory_iterator(CORVALO_RUN_DIR)) {
        if (entry.path().extension() != ".dat") continue;
        std::FILE* f = std::fopen(entry.path().c_str(), "rb");
        ASSERT_NE(f, nullptr) << entry.path();
        unsigned char buf[kRecordSize];
        for (int n = 1; std::fread(buf, 1, kRecordSize, f) == kRecordSize; ++n) {
            const fltdata r = decode_record(buf);
            if (!record_valid(r)) continue;
            ++valid;
            EXPECT_TRUE(record_usable(r)) << entry.path().filename() << " record " << n;
        }
        std::fclose(f);
    }
    EXPECT_GT(valid, 0);
}

}  // namespace
