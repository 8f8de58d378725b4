#include "core/catalogue.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/lists.h"
#include "core_fixture.h"

namespace {

TEST(Catalogue, NamesMatchTheFormListAndEachHasOneRule) {
    ASSERT_EQ(list_length(aircraftname), kCatalogueRows);
    for (int i = 0; i < kCatalogueRows; ++i) EXPECT_STREQ(catalogue[i].name, aircraftname[i].str);
    std::set<const CatalogueRow*> rows(std::begin(npa), std::end(npa));
    rows.insert(std::begin(hpa), std::end(hpa));
    EXPECT_EQ(rows.size(), 20u);
    std::set<std::string> without_mp;
    for (const CatalogueRow* row : npa) without_mp.insert(row->name);
    EXPECT_EQ(without_mp, (std::set<std::string>{"CESSNA 152", "CESSNA 172", "PIPER TOMAHAWK",
                                                 "PIPER WARRIOR II", "PIPER ARCHER"}));
}

// Every key of the manifold-pressure files' table, the ones no record has
// and those outside the table included.
TEST(PerformanceTable, HoldsOneRecordPerCombinationInKeyOrder) {
    int expected = 1;
    for (int key = -32768; key <= 32767; ++key) {
        const int16_t v = performance_record(static_cast<int16_t>(key));
        if (v == 0) continue;
        EXPECT_EQ(v, expected) << "key " << key;
        ++expected;
    }
    EXPECT_EQ(expected - 1, 2200);
    for (int a = 2000; a <= 12000; a += 1000)
        for (int r = 2000; r <= 2700; r += 100)
            for (int m = 16; m <= 40; ++m)
                ASSERT_EQ(performance_record(static_cast<int16_t>(r + m + a)),
                          1 + 200 * (a / 1000 - 2) + 25 * ((r - 2000) / 100) + (m - 16))
                    << r << " rpm " << m << " inHg " << a << " ft";
}

TEST(PerformanceTable, KnownKeysAndGuardedLookups) {
    const struct {
        int16_t key, record;
    } cases[] = {
        {14740, 2200}, {4016, 1},   {4040, 25}, {4041, 0},  {4015, 0}, {4116, 26}, {5016, 201},
        {9523, 1133},  {4423, 108}, {0, 0},     {14741, 0}, {-1, 0},   {32767, 0}, {-32768, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(performance_record(c.key), c.record) << c.key;
}

TEST(RecordNumbers, NormalDefaultAndKeys) {
    EXPECT_EQ(get_normal_record(2300, 3000), 14);
    EXPECT_EQ(get_normal_record(2400, 2000), 5);
    EXPECT_EQ(get_normal_record(2000, 2000), 1);
    EXPECT_EQ(get_normal_record(2700, 12000), 108);
    EXPECT_EQ(default_record(2000), 1);
    EXPECT_EQ(default_record(3000), 2);
    EXPECT_EQ(default_record(12000), 11);
    EXPECT_EQ(get_hp_record(2500, 23, 7000), 9523);
    EXPECT_EQ(get_hp_record(2700, 40, 12000), 14740);
    EXPECT_EQ(get_hp_record(32767, 40, 12000), static_cast<int16_t>(32767 + 12040 - 65536));
}

TEST(ChooseFile, TemperatureBands) {
    const struct {
        int16_t diff;
        const char* file;
    } cases[] = {{18, "N"}, {19, "A"}, {40, "A"}, {-18, "N"}, {-19, "B"}, {-40, "B"}, {0, "N"}};
    for (const auto& c : cases) {
        char current[20] = "stale";
        choosefile("A", "B", "N", c.diff, current);
        EXPECT_STREQ(current, c.file) << c.diff;
    }
}

class UseFiles : public CoreTest {};

TEST_F(UseFiles, ManifoldPressureRule) {
    const struct {
        const char* aircraft;
        int16_t mp;
        std::optional<CalcFault> fault;
        const char* n_file;  // what the N buffer holds afterwards
    } cases[] = {
        {"CESSNA 152", 0, {}, "n152pf.dat"},
        {"CESSNA 152", 28, CalcFault::no_airp, "old"},
        {"PIPER ARCHER", 16, CalcFault::no_airp, "old"},
        {"BONANZA A36", 0, CalcFault::no_mp, "old"},
        {"BONANZA A36", 23, {}, "nba36.dat"},
        {"PIPER ARROW", 40, {}, "nparr.dat"},
        {"cessna 152", 0, {}, "old"},  // not a catalogue name: nothing set
    };
    for (const auto& c : cases) {
        char n[20] = "old", a[20] = "old", b[20] = "old", d[20] = "old";
        const std::optional<CalcFault> fault = use_files(c.aircraft, n, a, b, d, c.mp);
        EXPECT_EQ(fault, c.fault) << c.aircraft << " " << c.mp;
        EXPECT_STREQ(n, c.n_file) << c.aircraft << " " << c.mp;
    }
    char n[20], a[20], b[20], d[20];
    use_files("CESSNA CARDINAL RG", n, a, b, d, 25);
    EXPECT_STREQ(n, "ncarg.dat");
    EXPECT_STREQ(a, "acarg.dat");
    EXPECT_STREQ(b, "bcarg.dat");
    EXPECT_STREQ(d, "cargd.dat");
}

// Departure and cruise lookups for a CESSNA 172 at 2300 rpm, 3000 ft,
// departing from 500 ft (table altitude 2000).
class Lookup : public CoreTest {
   protected:
    Lookup() {
        std::strcpy(fs.aircrft, "CESSNA 172");
        use_files(fs.aircrft, fs.n_file, fs.a_file, fs.b_file, fs.default_file, 0);
        fs.rpm_value = 2300;
        fs.crz_alt = 3000;
        fs.new_depart_elev = 2000;
    }
    void write_n(const std::map<int, fltdata>& records) {
        write_data_file("n172pf.dat", 108, fltdata{}, records);
    }
    void write_d() {
        write_data_file(
            "c172d.dat", 11, fltdata{},
            {{1, make_record(90, 7.0, 600, 65, 60)}, {2, make_record(95, 7.5, 550, 66, 61)}});
    }
};

TEST_F(Lookup, ReadsTheAddressedRecords) {
    write_n({{5, make_record(100, 8.0, 700, 70)}, {14, make_record(110, 8.5, 500, 75, 65)}});
    write_d();
    departure_file_and_record(fs);
    EXPECT_STREQ(fs.takeoffile, "n172pf.dat");
    EXPECT_EQ(fs.record_normal, 5);
    ASSERT_FALSE(departure_records(fs, "."));
    EXPECT_EQ(fs.depart_rc, 700);
    EXPECT_EQ(fs.depart_cs, 70);
    EXPECT_EQ(fs.climbdefault, 0);
    EXPECT_EQ(fs.defaults.rc, 600);  // D record 1 read all the same

    ASSERT_FALSE(cruise_lookup(fs, "."));
    EXPECT_EQ(fs.record_normal, 14);
    EXPECT_EQ(fs.cruise_tas, 110);
    EXPECT_DOUBLE_EQ(fs.cruise_fc, 8.5);
    EXPECT_EQ(fs.cruise_rc, 500);
    EXPECT_EQ(fs.cruise_cs, 75);
    EXPECT_EQ(fs.cruise_bhp, 65);
    EXPECT_EQ(fs.d, 0);
    EXPECT_EQ(fs.defaults.rc, 550);  // D record 2
}

TEST_F(Lookup, InvalidOrMissingRecordsFallBackToTheDefaultFile) {
    const struct {
        bool present;  // false: the N file is too short to hold the record
        int16_t tas;
        bool use_default;
    } cases[] = {{true, 50, true},  {true, 51, false}, {true, 250, false},
                 {true, 251, true}, {true, 0, true},   {false, 0, true}};
    write_d();
    for (const auto& c : cases) {
        if (c.present)
            write_n(
                {{5, make_record(c.tas, 9.0, 800, 72)}, {14, make_record(c.tas, 9.0, 450, 77)}});
        else
            write_data_file("n172pf.dat", 3, make_record(100, 9.0, 800, 72));
        fs.climbdefault = 0;
        fs.d = 0;
        departure_file_and_record(fs);
        ASSERT_FALSE(departure_records(fs, "."));
        ASSERT_FALSE(cruise_lookup(fs, "."));
        EXPECT_EQ(fs.climbdefault, c.use_default ? 1 : 0) << c.tas;
        EXPECT_EQ(fs.depart_rc, c.use_default ? 600 : 800) << c.tas;
        EXPECT_EQ(fs.d, c.use_default ? 1 : 0) << c.tas;
        EXPECT_EQ(fs.cruise_rc, c.use_default ? 550 : 450) << c.tas;
        EXPECT_EQ(fs.cruise_tas, c.use_default ? 95 : c.tas) << c.tas;
    }
}

TEST_F(Lookup, ManifoldPressureRecordsGoThroughTheTable) {
    std::strcpy(fs.aircrft, "PIPER ARROW");
    use_files(fs.aircrft, fs.n_file, fs.a_file, fs.b_file, fs.default_file, 23);
    fs.m_pressr = 23;
    fs.rpm_value = 2500;
    fs.crz_alt = 7000;
    write_data_file(
        "nparr.dat", 2200, fltdata{},
        {{108, make_record(120, 9.0, 900, 80)}, {1133, make_record(140, 10.5, 400, 85)}});
    write_data_file("parrd.dat", 11, fltdata{});
    departure_file_and_record(fs);
    EXPECT_EQ(fs.record_hp, 4423);
    ASSERT_FALSE(departure_records(fs, "."));
    EXPECT_EQ(fs.depart_rc, 900);
    ASSERT_FALSE(cruise_lookup(fs, "."));
    EXPECT_EQ(fs.record_hp, 9523);
    EXPECT_EQ(fs.cruise_tas, 140);
    EXPECT_EQ(fs.cruise_rc, 400);
}

struct MissingFileCase {
    int16_t mp;
    bool departure;          // the departure half fails; else the cruise half
    bool have_nab;           // the N file is there
    bool drop_d_for_cruise;  // the D file goes missing between the two halves
    const char* message;
};
void PrintTo(const MissingFileCase& c, std::ostream* os) {
    *os << c.message;
}

class MissingFile : public Lookup, public ::testing::WithParamInterface<MissingFileCase> {};

TEST_P(MissingFile, ReportsOnceAndStops) {
    const MissingFileCase& c = GetParam();
    fs.m_pressr = c.mp;
    if (c.have_nab) write_n({});
    if (!c.departure) write_d();  // a departure without N file fails before it
    departure_file_and_record(fs);
    std::optional<FaultReport> fault = departure_records(fs, ".");
    if (!c.departure) {
        ASSERT_FALSE(fault);
        if (c.drop_d_for_cruise)
            std::remove("c172d.dat");
        else
            fs.temp_difference_cruise = 25;  // asks for the A file, which is not there
        fault = cruise_lookup(fs, ".");
    }
    ASSERT_TRUE(fault);
    EXPECT_EQ(fault->fault, CalcFault::file_error);
    EXPECT_STREQ(fault->status, c.message);
}

// Named by the message, in CamelCase: "CantOpenNormalTakeoffFile".
std::string missing_file_name(const ::testing::TestParamInfo<MissingFileCase>& info) {
    std::string name;
    bool upper = true;
    for (const char* p = info.param.message; *p; ++p) {
        const char ch = *p;
        if (std::isalnum(static_cast<unsigned char>(ch))) {
            name += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(ch))) : ch;
            upper = false;
        } else if (ch == ' ') {
            upper = true;
        }
    }
    return name;
}

INSTANTIATE_TEST_SUITE_P(
    Messages, MissingFile,
    ::testing::Values(
        MissingFileCase{0, true, false, false, "can't open normal takeoff file"},
        MissingFileCase{25, true, false, false, "can't open high performance takeoff file"},
        MissingFileCase{0, true, true, false, "can't open default file"},
        MissingFileCase{0, false, true, false, "can't open Normal Cruise file"},
        MissingFileCase{25, false, true, false, "can't open cruise High Performance file"},
        MissingFileCase{0, false, true, true, "can't open Cruise Default file"}),
    missing_file_name);

}  // namespace
