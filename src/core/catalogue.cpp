#include "core/catalogue.h"

#include <cstring>

#include "core/arith.h"
#include "core/calc_services.h"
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

bool with_manifold_pressure() {
    return fs.m_pressr != 0;
}

// Reports a data file that cannot be opened: help-line message, dialog, flag.
bool cannot_open(const char* message) {
    calc_services().calc_status_error(message);
    calc_services().file_error();
    fs.r = 1;
    return false;
}

// Neither the addressed record nor the default one holds figures an
// aircraft can have: the data files are damaged.
bool unusable_data() {
    calc_services().file_error();
    fs.r = 1;
    return false;
}

int16_t climb_or_cruise_record() {
    return with_manifold_pressure() ? performance_record(fs.record_hp) : fs.record_normal;
}

}  // namespace

int16_t use_files(const char* aircrft, char* n_file, char* a_file, char* b_file, char* default_file,
                  int16_t m_pressr) {
    if (m_pressr != 0 && listed(npa, aircrft)) {
        calc_services().no_airp();
        fs.r = 1;
        return 0;
    }
    if (m_pressr == 0 && listed(hpa, aircrft)) {
        calc_services().no_mp();
        fs.r = 1;
        return 0;
    }
    for (const CatalogueRow& row : catalogue) {
        if (std::strncmp(row.name, aircrft, kNameBuf) != 0) continue;
        copy_name(n_file, row.n_file);
        copy_name(a_file, row.a_file);
        copy_name(b_file, row.b_file);
        copy_name(default_file, row.default_file);
        break;
    }
    return 0;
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

// The table and the work fields as the fill leaves them. The fill always gives the same
// table, so it is worked out once, at compile time.
struct PerformanceFill {
    int16_t table[kPerformanceKeys];
    int16_t index, limit, value, count;
};

constexpr PerformanceFill run_performance_fill() {
    constexpr int16_t kRecords = 2200;
    PerformanceFill f{};
    f.index = 4016;
    f.value = 1;
    f.limit = 4040;
    f.count = 0;
    while (f.value <= kRecords) {
        if (f.index > f.limit) {  // one manifold-pressure run complete
            f.index += 75;
            f.limit += 100;
            continue;
        }
        if (f.index >= 0 && f.index < kPerformanceKeys) f.table[f.index] = f.value;
        if (++f.count == 200) {  // one altitude block complete
            f.index += 275;
            f.limit += 300;
            f.count = 0;
        }
        ++f.index;
        ++f.value;
    }
    return f;
}

constexpr PerformanceFill kPerformanceFill = run_performance_fill();

}  // namespace

void fill_performance() {
    // Comparing first leaves a table already filled by an earlier calculation unwritten.
    if (std::memcmp(fs.performance, kPerformanceFill.table, sizeof fs.performance) != 0)
        std::memcpy(fs.performance, kPerformanceFill.table, sizeof fs.performance);
    fs.index = kPerformanceFill.index;
    fs.limit = kPerformanceFill.limit;
    fs.value = kPerformanceFill.value;
    fs.count = kPerformanceFill.count;
}

int16_t performance_record(int16_t key) {
    if (key < 0 || key >= kPerformanceKeys) return 0;
    return fs.performance[key];
}

int16_t get_hp_record(int16_t rpm, int16_t mp, int16_t elev) {
    return wrap16(int32_t{rpm} + mp + elev);
}

int16_t get_normal_record(int16_t rpm, int16_t elev) {
    return wrap16(rpm / 100 + elev / 100 - 39);
}

int16_t default_record(int16_t altitude) {
    return wrap16(altitude / 1000 - 1);
}

void departure_file_and_record() {
    choosefile(fs.a_file, fs.b_file, fs.n_file, fs.temp_difference_takeoff, fs.current_file);
    copy_name(fs.takeoffile, fs.current_file);
    // The climb-out record is always the 2400 rpm one, whatever the cruise rpm.
    if (with_manifold_pressure())
        fs.record_hp = get_hp_record(2400, fs.m_pressr, fs.new_depart_elev);
    else
        fs.record_normal = get_normal_record(2400, fs.new_depart_elev);
}

bool departure_records() {
    if (read_record(fs.takeoffile, climb_or_cruise_record(), &fs.perform) != ReadResult::ok)
        return cannot_open(with_manifold_pressure() ? "can't open high performance takeoff file"
                                                    : "can't open normal takeoff file");
    if (read_record(fs.default_file, default_record(fs.new_depart_elev), &fs.defaults) !=
        ReadResult::ok)
        return cannot_open("can't open default file");
    if (record_usable(fs.perform)) {
        fs.depart_rc = fs.perform.rc;
        fs.depart_cs = fs.perform.cs;
    } else {
        if (!record_usable(fs.defaults)) return unusable_data();
        fs.depart_rc = fs.defaults.rc;
        fs.depart_cs = fs.defaults.cs;
        fs.climbdefault = 1;
    }
    return true;
}

bool cruise_lookup() {
    if (with_manifold_pressure())
        fs.record_hp = get_hp_record(fs.rpm_value, fs.m_pressr, fs.crz_alt);
    else
        fs.record_normal = get_normal_record(fs.rpm_value, fs.crz_alt);
    choosefile(fs.a_file, fs.b_file, fs.n_file, fs.temp_difference_cruise, fs.current_file);
    if (read_record(fs.current_file, climb_or_cruise_record(), &fs.perform) != ReadResult::ok)
        return cannot_open(with_manifold_pressure() ? "can't open cruise High Performance file"
                                                    : "can't open Normal Cruise file");
    // The default file is read even when the cruise record is usable: its
    // absence is an error either way.
    if (read_record(fs.default_file, default_record(fs.crz_alt), &fs.defaults) != ReadResult::ok)
        return cannot_open("can't open Cruise Default file");
    const fltdata& used = record_usable(fs.perform) ? fs.perform : fs.defaults;
    if (!record_usable(used)) return unusable_data();
    if (&used == &fs.defaults) fs.d = 1;
    fs.cruise_rc = used.rc;
    fs.cruise_cs = used.cs;
    fs.cruise_fc = used.fc;
    fs.cruise_tas = used.tas;
    fs.cruise_bhp = used.bhp;
    return true;
}
