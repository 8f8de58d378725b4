// The shipped aircraft performance files, read back through the planner's own
// record reader and held against the catalogue, the model that made them and
// the published figures the model was fitted to.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "aircraft_source.h"
#include "core/lists.h"
#include "core/perf_record.h"
#include "fit_report.h"
#include "perf_model.h"

namespace {

using acmodel::Aircraft;
using acmodel::Band;

struct CatalogueRow {
    const char* name;
    const char* files[4];  // N, A, B, D
    bool uses_mp;
};

const CatalogueRow kCatalogue[] = {
    {"CESSNA 152", {"n152pf.dat", "a152pf.dat", "b152pf.dat", "c152d.dat"}, false},
    {"CESSNA 172", {"n172pf.dat", "a172pf.dat", "b172pf.dat", "c172d.dat"}, false},
    {"CESSNA 172RG", {"n172rgpf.dat", "a172rgpf.dat", "b172rgpf.dat", "c172rgd.dat"}, true},
    {"CESSNA CARDINAL", {"ncar.dat", "acar.dat", "bcar.dat", "cardd.dat"}, true},
    {"CESSNA CARDINAL RG", {"ncarg.dat", "acarg.dat", "bcarg.dat", "cargd.dat"}, true},
    {"CESSNA 182", {"n182.dat", "a182.dat", "b182.dat", "182d.dat"}, true},
    {"CESSNA 182RG", {"n182rg.dat", "a182rg.dat", "b182rg.dat", "182rgd.dat"}, true},
    {"CESSNA 210", {"n210.dat", "a210.dat", "b210.dat", "210d.dat"}, true},
    {"CESSNA T210", {"nt210.dat", "at210.dat", "bt210.dat", "t210d.dat"}, true},
    {"CESSNA P210", {"np210.dat", "ap210.dat", "bp210.dat", "p210d.dat"}, true},
    {"CESSNA 310", {"n310.dat", "a310.dat", "b310.dat", "310d.dat"}, true},
    {"PIPER TOMAHAWK", {"nptom.dat", "aptom.dat", "bptom.dat", "ptomd.dat"}, false},
    {"PIPER WARRIOR II", {"np2816pf.dat", "ap2816pf.dat", "bp2816pf.dat", "pa28wd.dat"}, false},
    {"PIPER ARCHER", {"nparc.dat", "aparc.dat", "bparc.dat", "parcd.dat"}, false},
    {"PIPER ARROW", {"nparr.dat", "aparr.dat", "bparr.dat", "parrd.dat"}, true},
    {"PIPER AZTEC", {"npazt.dat", "apazt.dat", "bpazt.dat", "paztd.dat"}, true},
    {"PIPER SENECA I", {"npsen1.dat", "apsen1.dat", "bpsen1.dat", "psen1d.dat"}, true},
    {"PIPER SENECA II", {"npsen2.dat", "apsen2.dat", "bpsen2.dat", "psen2d.dat"}, true},
    {"PIPER SENECA III", {"npsen3.dat", "apsen3.dat", "bpsen3.dat", "psen3d.dat"}, true},
    {"BONANZA A36", {"nba36.dat", "aba36.dat", "bba36.dat", "ba36d.dat"}, true},
};
constexpr int kTypes = 20;

const Band kBands[3] = {Band::normal, Band::above, Band::below};
const char* const kBandNames[3] = {"N", "A", "B"};

const std::vector<Aircraft>& fleet() {
    static const std::vector<Aircraft> loaded = [] {
        std::vector<Aircraft> f;
        std::string error;
        if (!acmodel::load_aircraft(AIRCRAFT_SOURCE_FILE, &f, &error)) {
            ADD_FAILURE() << error;
            f.clear();
        }
        return f;
    }();
    return loaded;
}

std::string run_file(const std::string& name) {
    return std::string(CORVALO_RUN_DIR) + "/" + name;
}

// Record numbers as the planner computes them.
long record_without_mp(int alt, int rpm) {
    return rpm / 100 + alt / 100 - 39;
}
long record_with_mp(int alt, int rpm, int mp) {
    return 1 + 200L * (alt / 1000 - 2) + 25L * ((rpm - 2000) / 100) + (mp - 16);
}

// One setting of a file, with the record the file holds for it.
struct Entry {
    int alt, rpm, mp;
    fltdata rec;
};

// Every addressed setting of one N, A or B file, in file order; each file is
// read once per run.
const std::vector<Entry>& read_band_file(const Aircraft& ac, int band) {
    static std::map<std::string, std::vector<Entry>> cache;
    auto [it, fresh] = cache.try_emplace(ac.files[band]);
    std::vector<Entry>& out = it->second;
    if (!fresh) return out;
    const std::string path = run_file(ac.files[band]);
    for (int alt = acmodel::kFirstAlt; alt <= acmodel::kLastAlt; alt += 1000) {
        for (int rpm = acmodel::kFirstRpm; rpm <= acmodel::kLastRpm; rpm += 100) {
            const int mp_lo = ac.uses_mp ? acmodel::kFirstMp : 0;
            const int mp_hi = ac.uses_mp ? acmodel::kLastMp : 0;
            for (int mp = mp_lo; mp <= mp_hi; ++mp) {
                const long n =
                    ac.uses_mp ? record_with_mp(alt, rpm, mp) : record_without_mp(alt, rpm);
                Entry e{alt, rpm, mp, {}};
                EXPECT_EQ(read_record(path.c_str(), n, &e.rec), ReadResult::ok) << path;
                out.push_back(e);
            }
        }
    }
    return out;
}

bool same(const fltdata& a, const fltdata& b) {
    return a.tas == b.tas && a.fc == b.fc && a.rc == b.rc && a.cs == b.cs && a.bhp == b.bhp &&
           a.rpm == b.rpm && a.mp == b.mp;
}

bool all_zero(const fltdata& r) {
    return same(r, fltdata{});
}

std::string describe(const Aircraft& ac, int band, const Entry& e) {
    std::ostringstream s;
    s << ac.name << " " << kBandNames[band] << " " << e.alt << " ft " << e.rpm << " rpm " << e.mp
      << " in: tas " << e.rec.tas << " fc " << e.rec.fc << " rc " << e.rec.rc << " bhp "
      << e.rec.bhp;
    return s.str();
}

class AircraftData : public ::testing::Test {
   protected:
    void SetUp() override { ASSERT_EQ(fleet().size(), static_cast<std::size_t>(kTypes)); }
};

TEST_F(AircraftData, SourceMatchesTheCatalogueAndTheAircraftList) {
    ASSERT_EQ(list_length(aircraftname), kTypes);
    for (int i = 0; i < kTypes; ++i) {
        const CatalogueRow& row = kCatalogue[i];
        const Aircraft& ac = fleet()[static_cast<std::size_t>(i)];
        EXPECT_EQ(ac.name, row.name);
        EXPECT_STREQ(aircraftname[i].str, row.name);
        EXPECT_EQ(ac.uses_mp, row.uses_mp) << row.name;
        for (int f = 0; f < 4; ++f) EXPECT_EQ(ac.files[f], row.files[f]) << row.name;
    }
}

TEST_F(AircraftData, AllEightyFilesHaveTheirSizes) {
    for (const CatalogueRow& row : kCatalogue) {
        const std::uintmax_t band_size = row.uses_mp ? 2200 * kRecordSize : 110 * kRecordSize;
        for (int f = 0; f < 4; ++f) {
            std::error_code ec;
            const std::uintmax_t size = std::filesystem::file_size(run_file(row.files[f]), ec);
            EXPECT_FALSE(ec) << row.files[f];
            EXPECT_EQ(size, f == 3 ? 11 * kRecordSize : band_size) << row.files[f];
        }
    }
}

TEST_F(AircraftData, RecordsHoldTheModelAndAreValidExactlyWhereFlyable) {
    for (const Aircraft& ac : fleet()) {
        for (int band = 0; band < 3; ++band) {
            int valid = 0, invalid = 0;
            std::vector<std::string> faults;
            for (const Entry& e : read_band_file(ac, band)) {
                const bool fly = acmodel::flyable(ac, kBands[band], e.alt, e.rpm, e.mp);
                const fltdata want = acmodel::cruise_record(ac, kBands[band], e.alt, e.rpm, e.mp);
                (record_valid(e.rec) ? valid : invalid)++;
                if (record_valid(e.rec) != fly || !same(e.rec, want) ||
                    (fly && (e.rec.rpm != e.rpm || e.rec.mp != e.mp)) || (!fly && !all_zero(e.rec)))
                    faults.push_back(describe(ac, band, e));
            }
            EXPECT_TRUE(faults.empty()) << faults.size() << " faults, first: " << faults.front();
            // Neither everything nor nothing: the model must actually decide.
            EXPECT_GT(valid, ac.uses_mp ? 200 : 25) << ac.name << " " << kBandNames[band];
            EXPECT_GT(invalid, 0) << ac.name << " " << kBandNames[band];
        }
    }
}

TEST_F(AircraftData, UnaddressedRecordsOfFilesWithoutManifoldPressureAreZero) {
    for (const Aircraft& ac : fleet()) {
        if (ac.uses_mp) continue;
        for (int band = 0; band < 3; ++band) {
            for (long block = 0; block < 11; ++block) {
                for (long n : {block * 10 + 9, block * 10 + 10}) {
                    fltdata r{};
                    ASSERT_EQ(read_record(run_file(ac.files[band]).c_str(), n, &r), ReadResult::ok);
                    EXPECT_TRUE(all_zero(r)) << ac.files[band] << " record " << n;
                }
            }
        }
    }
}

TEST_F(AircraftData, DefaultRecordsAreValidTypicalCruiseAndClimb) {
    for (const Aircraft& ac : fleet()) {
        const std::string path = run_file(ac.files[3]);
        int previous_rc = 1 << 30;
        for (int alt = acmodel::kFirstAlt; alt <= acmodel::kLastAlt; alt += 1000) {
            fltdata d{};
            ASSERT_EQ(read_record(path.c_str(), alt / 1000 - 1, &d), ReadResult::ok);
            EXPECT_TRUE(record_valid(d)) << path << " " << alt;
            EXPECT_GE(d.bhp, 50) << path << " " << alt;
            EXPECT_LE(d.bhp, 80) << path << " " << alt;
            EXPECT_GT(d.fc, 0) << path << " " << alt;
            EXPECT_GT(d.cs, 40) << path << " " << alt;
            EXPECT_GT(d.rc, 0) << path << " " << alt;
            EXPECT_LT(d.rc, previous_rc) << path << " " << alt;
            previous_rc = d.rc;
            // It is a standard-day setting the aircraft flies, as the N file has it.
            EXPECT_TRUE(same(d, acmodel::cruise_record(ac, Band::normal, alt, d.rpm, d.mp)))
                << path << " " << alt;
        }
    }
}

TEST_F(AircraftData, SpeedAndFuelFlowRiseWithPowerAtEachAltitude) {
    for (const Aircraft& ac : fleet()) {
        for (int band = 0; band < 3; ++band) {
            const std::vector<Entry>& entries = read_band_file(ac, band);
            for (int alt = acmodel::kFirstAlt; alt <= acmodel::kLastAlt; alt += 1000) {
                std::vector<fltdata> block;
                for (const Entry& e : entries) {
                    if (e.alt == alt && record_valid(e.rec)) block.push_back(e.rec);
                }
                if (block.size() < 2) continue;
                std::sort(block.begin(), block.end(), [](const fltdata& a, const fltdata& b) {
                    return a.bhp != b.bhp ? a.bhp < b.bhp : a.tas < b.tas;
                });
                for (std::size_t i = 1; i < block.size(); ++i) {
                    const fltdata& lo = block[i - 1];
                    const fltdata& hi = block[i];
                    EXPECT_LE(lo.tas, hi.tas) << ac.name << " " << kBandNames[band] << " " << alt;
                    if (lo.bhp < hi.bhp) {
                        EXPECT_LE(lo.fc, hi.fc) << ac.name << " " << kBandNames[band] << " " << alt;
                    }
                }
                // Full throttle may stand at two list rpms with the same power.
                if (block.front().bhp == block.back().bhp) continue;
                EXPECT_LT(block.front().tas, block.back().tas) << ac.name << " " << alt;
                EXPECT_LT(block.front().fc, block.back().fc) << ac.name << " " << alt;
            }
        }
    }
}

TEST_F(AircraftData, ClimbFallsWithAltitudeForEverySetting) {
    for (const Aircraft& ac : fleet()) {
        for (int band = 0; band < 3; ++band) {
            const std::vector<Entry>& entries = read_band_file(ac, band);
            const std::size_t per_alt = entries.size() / 11;
            int pairs = 0;
            for (std::size_t i = 0; i + per_alt < entries.size(); ++i) {
                const Entry& low = entries[i];
                const Entry& high = entries[i + per_alt];
                ASSERT_EQ(high.alt, low.alt + 1000);
                if (!record_valid(low.rec) || !record_valid(high.rec)) continue;
                ++pairs;
                EXPECT_LT(high.rec.rc, low.rec.rc) << describe(ac, band, high);
                EXPECT_LE(high.rec.cs, low.rec.cs) << describe(ac, band, high);
            }
            EXPECT_GT(pairs, 0) << ac.name << " " << kBandNames[band];
        }
    }
}

TEST_F(AircraftData, HotDaysGiveLessPowerAndClimbColdDaysMore) {
    for (const Aircraft& ac : fleet()) {
        const std::vector<Entry>& n = read_band_file(ac, 0);
        const std::vector<Entry>& a = read_band_file(ac, 1);
        const std::vector<Entry>& b = read_band_file(ac, 2);
        int compared = 0;
        for (std::size_t i = 0; i < n.size(); ++i) {
            if (!record_valid(n[i].rec)) continue;
            if (record_valid(a[i].rec)) {
                ++compared;
                EXPECT_LT(a[i].rec.bhp, n[i].rec.bhp) << describe(ac, 1, a[i]);
                EXPECT_LT(a[i].rec.rc, n[i].rec.rc) << describe(ac, 1, a[i]);
            }
            if (record_valid(b[i].rec)) {
                ++compared;
                EXPECT_GT(b[i].rec.bhp, n[i].rec.bhp) << describe(ac, 2, b[i]);
                EXPECT_GT(b[i].rec.rc, n[i].rec.rc) << describe(ac, 2, b[i]);
            }
        }
        EXPECT_GT(compared, 20) << ac.name;
    }
}

TEST_F(AircraftData, NoRecordAsksMoreThanTheEngineHas) {
    // Standard pressure at 2000, 3000, ... 12000 ft, inHg.
    const double ambient[11] = {27.82, 26.82, 25.84, 24.89, 23.98, 23.09,
                                22.22, 21.39, 20.58, 19.79, 19.03};
    for (const Aircraft& ac : fleet()) {
        for (int band = 0; band < 3; ++band) {
            for (const Entry& e : read_band_file(ac, band)) {
                if (!record_valid(e.rec)) continue;
                EXPECT_LE(e.rpm, ac.rated_rpm.value) << describe(ac, band, e);
                EXPECT_GE(e.rec.bhp, 40) << describe(ac, band, e);
                EXPECT_LE(e.rec.bhp, 100) << describe(ac, band, e);
                // Full throttle may read as the nearest whole inch; continuous
                // settings are not far over square (the Seneca II's rating,
                // 40 in at 2575 rpm, is the fleet's most).
                if (ac.turbo) {
                    EXPECT_LE(e.mp, ac.max_mp) << describe(ac, band, e);
                    EXPECT_LE(e.mp, e.rpm / 100 + 15) << describe(ac, band, e);
                } else if (ac.uses_mp) {
                    EXPECT_LE(e.mp, ambient[(e.alt - 2000) / 1000] + 0.5) << describe(ac, band, e);
                    EXPECT_LE(e.mp, e.rpm / 100 + 4) << describe(ac, band, e);
                }
            }
        }
    }
}

TEST_F(AircraftData, CommonDepartureSettingsNeedNoDefaults) {
    // The departure record is read at 2400 rpm with the cruise manifold pressure:
    // for the usual cruise pressures it should be one the aircraft can fly.
    for (const Aircraft& ac : fleet()) {
        for (int alt = 2000; alt <= 5000; alt += 1000) {
            const std::vector<int> mps = !ac.uses_mp ? std::vector<int>{0}
                                         : ac.turbo  ? std::vector<int>{28, 29, 30, 31}
                                                     : std::vector<int>{21, 22, 23, 24};
            for (int mp : mps) {
                const long n =
                    ac.uses_mp ? record_with_mp(alt, 2400, mp) : record_without_mp(alt, 2400);
                fltdata r{};
                ASSERT_EQ(read_record(run_file(ac.files[0]).c_str(), n, &r), ReadResult::ok);
                EXPECT_TRUE(record_valid(r)) << ac.name << " " << alt << " ft " << mp << " in";
            }
        }
    }
}

TEST_F(AircraftData, TurbochargedCruisePressuresHaveTheirClimbOutRecord) {
    // A turbocharged cruise up to the maximum pressure reads its departure climb at 2400 rpm
    // and that pressure, on any day; only the Seneca II's 40 in is beyond 15 in over square
    // there.
    for (const Aircraft& ac : fleet()) {
        if (!ac.turbo) continue;
        for (int band = 0; band < 3; ++band) {
            for (int alt = 2000; alt <= 5000; alt += 1000) {
                for (int mp = 24; mp <= std::min<int>(static_cast<int>(ac.max_mp), 39); ++mp) {
                    fltdata r{};
                    ASSERT_EQ(read_record(run_file(ac.files[band]).c_str(),
                                          record_with_mp(alt, 2400, mp), &r),
                              ReadResult::ok);
                    EXPECT_TRUE(record_usable(r)) << ac.name << " " << kBandNames[band] << " "
                                                  << alt << " ft " << mp << " in";
                }
            }
        }
    }
}

TEST_F(AircraftData, FiguresMatchThoseTheModelWasFittedTo) {
    int published = 0;
    for (const Aircraft& ac : fleet()) {
        for (const acmodel::FitRow& r : acmodel::fit_rows(ac)) {
            const std::string what = r.type + " " + r.where + " " + r.setting;
            published += r.published ? 1 : 0;
            if (r.pub_ktas > 0) {
                ASSERT_GT(r.gen_ktas, 0) << what;
                EXPECT_LE(std::fabs(acmodel::diff_percent(r.pub_ktas, r.gen_ktas)), 5.0) << what;
            }
            if (r.pub_gph > 0) {
                ASSERT_GT(r.gen_gph, 0) << what;
                EXPECT_LE(std::fabs(acmodel::diff_percent(r.pub_gph, r.gen_gph)), 5.0) << what;
            }
            if (r.pub_roc > 0) {
                EXPECT_LE(std::fabs(acmodel::diff_percent(r.pub_roc, r.gen_roc)), 10.0) << what;
            }
            if (r.pub_power > 0) {
                EXPECT_LE(std::fabs(acmodel::diff_percent(r.pub_power, r.gen_power)), 5.0) << what;
            }
        }
    }
    EXPECT_GT(published, 40);
}

// The N-file record of a setting, as read back.
const fltdata& normal_record_of(const Aircraft& ac, int alt, int rpm, int mp) {
    for (const Entry& e : read_band_file(ac, 0)) {
        if (e.alt == alt && e.rpm == rpm && e.mp == mp) return e.rec;
    }
    static const fltdata none{};
    ADD_FAILURE() << ac.name << " has no setting " << alt << " ft " << rpm << " rpm " << mp;
    return none;
}

// The highest list rpm the engine may turn.
int top_rpm(const Aircraft& ac) {
    return std::min(acmodel::kLastRpm, static_cast<int>(ac.rated_rpm.value) / 100 * 100);
}

TEST_F(AircraftData, PublishedPointsAreFlownFromValidRecords) {
    int flown = 0;
    for (const Aircraft& ac : fleet()) {
        const std::vector<acmodel::FitRow> rows = acmodel::fit_rows(ac);
        ASSERT_GE(rows.size(), ac.points.size());
        for (std::size_t i = 0; i < ac.points.size(); ++i) {
            const acmodel::Point& p = ac.points[i];
            const acmodel::FitRow& r = rows[i];
            if (!p.published()) continue;
            const std::string what = r.type + " " + r.where + " " + r.setting;
            ASSERT_TRUE(r.flown) << what;
            ++flown;
            // Within 3 points of power; behind a fixed-pitch propeller the list's
            // 100-rpm steps lie up to 9 points apart, so within half a step there.
            EXPECT_LE(r.power_tolerance, ac.fixed_pitch ? 5.0 : 3.0) << what;
            if (p.power > 0) {
                EXPECT_LE(std::fabs(r.flown_power - p.power), r.power_tolerance)
                    << what << " flown at " << r.flown_power;
            }
            if (p.ktas > 0) {
                EXPECT_LE(std::fabs(acmodel::diff_percent(p.ktas, r.flown_ktas)), 5.0)
                    << what << " flown at " << r.flown_ktas << " kt";
            }
            if (p.kind == acmodel::Point::Kind::setting) {
                EXPECT_LT(std::abs(r.flown_rpm - static_cast<int>(p.rpm)), 100) << what;
            }
            // At a table altitude on a standard day it is a record of the N file.
            const int alt = static_cast<int>(p.alt);
            if (p.dev == 0 && alt == p.alt && alt % 1000 == 0 && alt >= acmodel::kFirstAlt &&
                alt <= acmodel::kLastAlt) {
                const fltdata& rec = normal_record_of(ac, alt, r.flown_rpm, r.flown_mp);
                EXPECT_TRUE(record_valid(rec)) << what;
                EXPECT_EQ(rec.bhp, static_cast<int>(r.flown_power)) << what;
                if (p.ktas > 0) {
                    EXPECT_EQ(rec.tas, r.flown_ktas) << what;
                }
            }
        }
    }
    EXPECT_GT(flown, 25);
}

TEST_F(AircraftData, SeventyFivePercentIsNearlyReachedAtTheUsualAltitude) {
    // 75 % is flown at 7000 to 8000 ft without a turbocharger, anywhere in the
    // table with one; full throttle there gives 72 % or more.
    for (const Aircraft& ac : fleet()) {
        for (int alt = acmodel::kFirstAlt; alt <= acmodel::kLastAlt; alt += 1000) {
            if (!ac.turbo && alt != 7000 && alt != 8000) continue;
            int best = 0;
            for (const Entry& e : read_band_file(ac, 0)) {
                if (e.alt == alt && record_valid(e.rec)) best = std::max<int>(best, e.rec.bhp);
            }
            EXPECT_GE(best, 72) << ac.name << " " << alt << " ft";
        }
    }
}

TEST_F(AircraftData, FullThrottleToTheNearestInchIsValid) {
    // The gauge at full throttle reads between two inches of the list; the
    // nearest must not send the planner to the defaults. A turbocharged engine
    // is held at its limit, set to the inch below it.
    for (const Aircraft& ac : fleet()) {
        if (!ac.uses_mp) continue;
        for (int alt = acmodel::kFirstAlt; alt <= acmodel::kLastAlt; alt += 1000) {
            const double full = acmodel::mp_available(ac, alt);
            const int mp = ac.turbo && full >= ac.max_mp ? static_cast<int>(std::floor(full))
                                                         : static_cast<int>(std::lround(full));
            std::vector<int> rpms{top_rpm(ac)};
            if (!ac.turbo && rpms[0] > 2400) rpms.push_back(2400);
            for (int rpm : rpms) {
                EXPECT_TRUE(record_valid(normal_record_of(ac, alt, rpm, mp)))
                    << ac.name << " " << alt << " ft " << rpm << " rpm " << mp << " in (full "
                    << full << ")";
            }
        }
    }
}

TEST_F(AircraftData, TurbochargedMaximumContinuousIsValidInAllBands) {
    for (const Aircraft& ac : fleet()) {
        if (!ac.turbo) continue;
        const int rpm = top_rpm(ac);
        const int mp = static_cast<int>(std::floor(ac.max_mp));
        for (int band = 0; band < 3; ++band) {
            for (const Entry& e : read_band_file(ac, band)) {
                if (e.rpm != rpm || e.mp != mp) continue;
                EXPECT_TRUE(record_valid(e.rec)) << describe(ac, band, e);
                if (band == 2) {
                    EXPECT_EQ(e.rec.bhp, 100) << describe(ac, band, e);
                }
            }
        }
    }
}

TEST_F(AircraftData, LittleClimbLeavesOnlySettingsNearFullPower) {
    // Near the ceiling the full-power climb is what is left to spare: with
    // under 100 ft/min no setting far below full power can hold level flight.
    // Every type climbs at least 9 ft/min per point of power to spare.
    int checked = 0;
    for (const Aircraft& ac : fleet()) {
        for (int band = 0; band < 3; ++band) {
            for (int alt = acmodel::kFirstAlt; alt <= acmodel::kLastAlt; alt += 1000) {
                std::vector<Entry> block;
                for (const Entry& e : read_band_file(ac, band)) {
                    if (e.alt == alt && record_valid(e.rec)) block.push_back(e);
                }
                if (block.empty() || block.front().rec.rc >= 100) continue;
                ++checked;
                int best = 0;
                for (const Entry& e : block) best = std::max<int>(best, e.rec.bhp);
                for (const Entry& e : block) {
                    EXPECT_LE(best - e.rec.bhp, e.rec.rc / 9.0 + 1.0) << describe(ac, band, e);
                }
            }
        }
    }
    EXPECT_GT(checked, 3);
}

TEST_F(AircraftData, DefaultsAreFlyableInEveryBandAtASteadyRpm) {
    for (const Aircraft& ac : fleet()) {
        const std::string path = run_file(ac.files[3]);
        int previous_rpm = 0;
        for (int alt = acmodel::kFirstAlt; alt <= acmodel::kLastAlt; alt += 1000) {
            fltdata d{};
            ASSERT_EQ(read_record(path.c_str(), alt / 1000 - 1, &d), ReadResult::ok);
            EXPECT_GE(d.rpm, previous_rpm) << path << " " << alt;
            previous_rpm = d.rpm;
            EXPECT_TRUE(record_valid(normal_record_of(ac, alt, d.rpm, d.mp))) << path << " " << alt;
            // Valid on hot and cold days too, wherever the type can fly at all.
            for (int band = 1; band < 3; ++band) {
                bool any = false, this_one = false;
                for (const Entry& e : read_band_file(ac, band)) {
                    if (e.alt != alt || !record_valid(e.rec)) continue;
                    any = true;
                    this_one = this_one || (e.rpm == d.rpm && e.mp == d.mp);
                }
                EXPECT_EQ(this_one, any) << path << " " << alt << " " << kBandNames[band];
            }
        }
    }
}

TEST_F(AircraftData, FuelFlowIsLeanedToSeventyFivePercentAndFullRichAbove) {
    // US gallons per horsepower-hour: leaned cruise between 0.060 and 0.100;
    // full rich above 75 % no less than 0.085 (about 0.5 lb/hp/h).
    for (const Aircraft& ac : fleet()) {
        const double hp = ac.rated_hp.value * ac.engines;
        for (int band = 0; band < 3; ++band) {
            for (const Entry& e : read_band_file(ac, band)) {
                if (!record_valid(e.rec)) continue;
                const double specific = e.rec.fc / (hp * e.rec.bhp / 100.0);
                if (e.rec.bhp <= 75) {
                    EXPECT_GE(specific, 0.060) << describe(ac, band, e);
                    EXPECT_LE(specific, 0.100) << describe(ac, band, e);
                } else {
                    EXPECT_GE(specific, 0.085) << describe(ac, band, e);
                }
            }
        }
    }
}

// A small source of one type, and what each fault in it must be reported as.
TEST(AircraftSource, RejectsFaultySourcesWithTheirLine) {
    const std::string good =
        "[TEST]\n"
        "files n.dat a.dat b.dat d.dat\n"
        "manifold required\n"
        "engines 1\n"
        "hp 200 S1\n"
        "rpm 2700 S1\n"
        "induction normal\n"
        "propeller constant\n"
        "induced 0.15\n"
        "roc 800 S1\n"
        "ceiling 16000 S1\n"
        "vy 80 est\n"
        "cruise 7500 0 75 140 10.0 S1   # comment\n"
        "source S1 http://example.org/a#b\n";
    struct Case {
        const char* replace;  // a line of `good`...
        const char* with;     // ...and what stands there instead
        const char* error;    // expected in the message ("" loads)
    };
    const Case cases[] = {
        {"", "", ""},
        {"vy 80 est", "vy 80 S7", "source S7 is not listed"},
        {"hp 200 S1", "hp 200", ":5: hp <value> <source>"},
        {"induced 0.15", "wingspan 36", ":9: unknown key 'wingspan'"},
        {"propeller constant", "propeller fixed", "manifold pressure goes with"},
        {"induction normal", "induction turbo 38 18000 est", "ceiling below critical altitude"},
        {"cruise 7500 0 75 140 10.0 S1", "cruise 7500 0 75 - - S1", "no speed point"},
        {"[TEST]", "TEST]", ":1: statement before the first [aircraft]"},
        {"files n.dat a.dat b.dat d.dat", "manifold required", "files <N> <A> <B> <D> missing"},
        {"hp 200 S1", "hp nan S1", ":5: hp <value> <source>"},
    };
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() /
        ("corvalo_aircraft_source_" + std::to_string(getpid()) + ".txt");
    for (const Case& c : cases) {
        std::string text = good;
        if (*c.replace) text.replace(text.find(c.replace), std::strlen(c.replace), c.with);
        std::ofstream(path) << text;
        std::vector<Aircraft> f;
        std::string error;
        const bool ok = acmodel::load_aircraft(path.string(), &f, &error);
        if (!*c.error) {
            EXPECT_TRUE(ok) << error;
            ASSERT_EQ(f.size(), 1u);
            EXPECT_EQ(f[0].name, "TEST");
            EXPECT_EQ(f[0].files[3], "d.dat");
        } else {
            EXPECT_FALSE(ok) << c.with;
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
        }
    }
    std::filesystem::remove(path);
}

TEST_F(AircraftData, ReadmeShowsTheCurrentFitTable) {
    std::ifstream in(AIRCRAFT_README_FILE);
    ASSERT_TRUE(in) << AIRCRAFT_README_FILE;
    std::stringstream text;
    text << in.rdbuf();
    const std::string readme = text.str();
    const std::size_t b = readme.find(acmodel::kFitTableBegin);
    const std::size_t e = readme.find(acmodel::kFitTableEnd);
    ASSERT_NE(b, std::string::npos);
    ASSERT_NE(e, std::string::npos);
    const std::size_t start = b + std::strlen(acmodel::kFitTableBegin);
    ASSERT_LE(start, e);
    EXPECT_EQ(readme.substr(start, e - start), acmodel::fit_markdown(fleet()))
        << "run: aircraft_builder --update-readme data/aircraft/aircraft.txt "
           "data/aircraft/README.md";
}

}  // namespace
