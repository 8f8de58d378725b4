#include "core/catalogue.h"

#include <array>
#include <cstring>

#include "core/arith.h"
#include "core/perf_record.h"

using corvalo::wrap16;

const CatalogueRow catalogue[kCatalogueRows] = {
    {"CESSNA 152", "n152pf.dat", "a152pf.dat", "b152pf.dat", "c152d.dat"},
    {"CESSNA 172", "n172pf.dat", "a172pf.dat", "b172pf.dat", "c172d.dat"},
    {"CESSNA 172RG", "n172rgpf.dat", "a172rgpf.dat", "b172rgpf.dat", "c172rgd.dat"},
    {"CESSNA CARDINAL", "ncar.dat", "acar.dat", "bcar.dat", "cardd.dat"},
    {"CESSNA CARDINAL RG", "ncarg.dat", "acarg.dat", "bcarg.dat", "cargd.dat"},
    {"CESSNA 182", "n182.dat", "a182.dat", "b182.dat", "182d.dat"},
    {"CESSNA 182RG", "n182rg.dat", "a182rg.dat", "b182rg.dat", "182rgd.dat"},
    {"CESSNA 210", "n210.dat", "a210.dat", "b210.dat", "210d.dat"},
    {"CESSNA T210", "nt210.dat", "at210.dat", "bt210.dat", "t210d.dat"},
    {"CESSNA P210", "np210.dat", "ap210.dat", "bp210.dat", "p210d.dat"},
    {"CESSNA 310", "n310.dat", "a310.dat", "b310.dat", "310d.dat"},
    {"PIPER TOMAHAWK", "nptom.dat", "aptom.dat", "bptom.dat", "ptomd.dat"},
    {"PIPER WARRIOR II", "np2816pf.dat", "ap2816pf.dat", "bp2816pf.dat", "pa28wd.dat"},
    {"PIPER ARCHER", "nparc.dat", "aparc.dat", "bparc.dat", "parcd.dat"},
    {"PIPER ARROW", "nparr.dat", "aparr.dat", "bparr.dat", "parrd.dat"},
    {"PIPER AZTEC", "npazt.dat", "apazt.dat", "bpazt.dat", "paztd.dat"},
    {"PIPER SENECA I", "npsen1.dat", "apsen1.dat", "bpsen1.dat", "psen1d.dat"},
    {"PIPER SENECA II", "npsen2.dat", "apsen2.dat", "bpsen2.dat", "psen2d.dat"},
    {"PIPER SENECA III", "npsen3.dat", "apsen3.dat", "bpsen3.dat", "psen3d.dat"},
    {"BONANZA A36", "nba36.dat", "aba36.dat", "bba36.dat", "ba36d.dat"},
};

const CatalogueRow* const npa[5] = {&catalogue[0], &catalogue[1], &catalogue[11], &catalogue[12],
                                    &catalogue[13]};

const CatalogueRow* const hpa[15] = {&catalogue[2],  &catalogue[3],  &catalogue[4],  &catalogue[5],
                                     &catalogue[6],  &catalogue[7],  &catalogue[8],  &catalogue[9],
                                     &catalogue[10], &catalogue[14], &catalogue[15], &catalogue[16],
                                     &catalogue[17], &catalogue[18], &catalogue[19]};

namespace {

constexpr std::size_t kNameBuf = 20;

// The name buffers of the state are 20 bytes; never run past one, and
// always leave it terminated.
void copy_name(char* dst, const char* src) {
    std::size_t i = 0;
    for (; i + 1 < kNameBuf && src[i] != '\0'; ++i) dst[i] = src[i];
    dst[i] = '\0';
}

template <std::size_t N>
bool listed(const CatalogueRow* const (&rows)[N], const char* aircrft) {
    for (const CatalogueRow* row : rows)
        if (std::strncmp(row->name, aircrft, kNameBuf) == 0) return true;
    return false;
}

bool with_manifold_pressure(const FlightState& s) {
    return s.m_pressr != 0;
}

// A data file that cannot be opened: its help-line message, then the dialog.
FaultReport cannot_open(const char* message) {
    return FaultReport{CalcFault::file_error, -1, message};
}

// Neither the addressed record nor the default one holds figures an
// aircraft can have: the data files are damaged.
FaultReport unusable_data() {
    return FaultReport{CalcFault::file_error};
}

int16_t climb_or_cruise_record(const FlightState& s) {
    return with_manifold_pressure(s) ? performance_record(s.record_hp) : s.record_normal;
}

}  // namespace

std::optional<CalcFault> use_files(const char* aircrft, char* n_file, char* a_file, char* b_file,
                                   char* default_file, int16_t m_pressr) {
    if (m_pressr != 0 && listed(npa, aircrft)) return CalcFault::no_airp;
    if (m_pressr == 0 && listed(hpa, aircrft)) return CalcFault::no_mp;
    for (const CatalogueRow& row : catalogue) {
        if (std::strncmp(row.name, aircrft, kNameBuf) != 0) continue;
        copy_name(n_file, row.n_file);
        copy_name(a_file, row.a_file);
        copy_name(b_file, row.b_file);
        copy_name(default_file, row.default_file);
        break;
    }
    return std::nullopt;
}

void choosefile(const char* a_file, const char* b_file, const char* n_file, int16_t temp_difference,
                char* current_file) {
    if (temp_difference >= 19)
        copy_name(current_file, a_file);
    else if (temp_difference <= -19)
        copy_name(current_file, b_file);
    else
        copy_name(current_file, n_file);
}

namespace {

// The manifold-pressure files hold one record for each table altitude, rpm
// and manifold pressure, in that order; a record's key is the sum of the
// three. The table maps keys to record numbers.
constexpr int kPerformanceKeys = 14741;  // one past the highest key
constexpr int16_t kRecords = 2200;
constexpr int16_t kLowestKey = 2000 + 2000 + 16;  // ft, rpm, inHg
constexpr int16_t kPressures = 25;                // 16 to 40 inHg
constexpr int16_t kRpmStep = 100;
constexpr int16_t kAltitudeStep = 1000;
constexpr int16_t kRecordsPerAltitude = 200;  // 8 rpm settings of 25 pressures

constexpr std::array<int16_t, kPerformanceKeys> fill_performance() {
    std::array<int16_t, kPerformanceKeys> table{};
    int16_t index = kLowestKey, limit = kLowestKey + kPressures - 1, count = 0;
    for (int16_t value = 1; value <= kRecords;) {
        if (index > limit) {  // one manifold-pressure run complete: the next rpm
            index += kRpmStep - kPressures;
            limit += kRpmStep;
            continue;
        }
        if (index >= 0 && index < kPerformanceKeys) table[static_cast<std::size_t>(index)] = value;
        if (++count == kRecordsPerAltitude) {  // one altitude block complete
            const int16_t back = (kRecordsPerAltitude / kPressures - 1) * kRpmStep;
            index += kAltitudeStep - back - kPressures;
            limit += kAltitudeStep - back;
            count = 0;
        }
        ++index;
        ++value;
    }
    return table;
}

constexpr std::array<int16_t, kPerformanceKeys> kPerformance = fill_performance();

}  // namespace

int16_t performance_record(int16_t key) {
    if (key < 0 || key >= kPerformanceKeys) return 0;
    return kPerformance[static_cast<std::size_t>(key)];
}

int16_t get_hp_record(int16_t rpm, int16_t mp, int16_t elev) {
    return wrap16(int32_t{rpm} + mp + elev);
}

int16_t get_normal_record(int16_t rpm, int16_t elev) {
    return wrap16(rpm / 100 + elev / 100 - 39);
}

int16_t default_record(int16_t altitude) {
    return wrap16(altitude / kAltitudeStep - 1);
}

void departure_file_and_record(FlightState& s) {
    choosefile(s.a_file, s.b_file, s.n_file, s.temp_difference_takeoff, s.current_file);
    copy_name(s.takeoffile, s.current_file);
    // The climb-out record is always the 2400 rpm one, whatever the cruise rpm.
    if (with_manifold_pressure(s))
        s.record_hp = get_hp_record(2400, s.m_pressr, s.new_depart_elev);
    else
        s.record_normal = get_normal_record(2400, s.new_depart_elev);
}

std::optional<FaultReport> departure_records(FlightState& s, std::string_view data_dir) {
    if (read_record(s.takeoffile, climb_or_cruise_record(s), &s.perform, data_dir) !=
        ReadResult::ok)
        return cannot_open(with_manifold_pressure(s) ? "can't open high performance takeoff file"
                                                     : "can't open normal takeoff file");
    if (read_record(s.default_file, default_record(s.new_depart_elev), &s.defaults, data_dir) !=
        ReadResult::ok)
        return cannot_open("can't open default file");
    if (record_usable(s.perform)) {
        s.depart_rc = s.perform.rc;
        s.depart_cs = s.perform.cs;
    } else {
        if (!record_usable(s.defaults)) return unusable_data();
        s.depart_rc = s.defaults.rc;
        s.depart_cs = s.defaults.cs;
        s.climbdefault = 1;
    }
    return std::nullopt;
}

std::optional<FaultReport> cruise_lookup(FlightState& s, std::string_view data_dir) {
    if (with_manifold_pressure(s))
        s.record_hp = get_hp_record(s.rpm_value, s.m_pressr, s.crz_alt);
    else
        s.record_normal = get_normal_record(s.rpm_value, s.crz_alt);
    choosefile(s.a_file, s.b_file, s.n_file, s.temp_difference_cruise, s.current_file);
    if (read_record(s.current_file, climb_or_cruise_record(s), &s.perform, data_dir) !=
        ReadResult::ok)
        return cannot_open(with_manifold_pressure(s) ? "can't open cruise High Performance file"
                                                     : "can't open Normal Cruise file");
    // The default file is read even when the cruise record is usable: its
    // absence is an error either way.
    if (read_record(s.default_file, default_record(s.crz_alt), &s.defaults, data_dir) !=
        ReadResult::ok)
        return cannot_open("can't open Cruise Default file");
    const fltdata& used = record_usable(s.perform) ? s.perform : s.defaults;
    if (!record_usable(used)) return unusable_data();
    if (&used == &s.defaults) s.d = 1;
    s.cruise_rc = used.rc;
    s.cruise_cs = used.cs;
    s.cruise_fc = used.fc;
    s.cruise_tas = used.tas;
    s.cruise_bhp = used.bhp;
    return std::nullopt;
}
