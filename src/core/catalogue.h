#pragma once
// The twenty aircraft, their four performance data files each, the
// manifold-pressure rule, and the departure and cruise lookups that read
// climb and cruise values from those files into a flight state.
#include <cstdint>
#include <optional>
#include <string_view>

#include "core/calc_fault.h"
#include "core/flight_state.h"

struct CatalogueRow {
    const char* name;          // as in the `aircraftname` list
    const char* n_file;        // normal temperatures
    const char* a_file;        // well above standard
    const char* b_file;        // well below standard
    const char* default_file;  // one fallback record per table altitude
};

constexpr int kCatalogueRows = 20;
extern const CatalogueRow catalogue[kCatalogueRows];

// Aircraft flown without manifold pressure, and those that need one.
extern const CatalogueRow* const npa[5];
extern const CatalogueRow* const hpa[15];

// Manifold-pressure rule, then the file names of `aircrft` into the four
// buffers (20 bytes each). A violation answers its dialog and leaves the
// buffers alone; so does a name that is not in the catalogue (with no fault).
std::optional<CalcFault> use_files(const char* aircrft, char* n_file, char* a_file, char* b_file,
                                   char* default_file, int16_t m_pressr);

// The file of the temperature band of `temp_difference` (°C) into
// `current_file` (20 bytes).
void choosefile(const char* a_file, const char* b_file, const char* n_file, int16_t temp_difference,
                char* current_file);

// The record number of a manifold-pressure key (rpm + inHg + table
// altitude), or 0 (no record) for a key no record has.
int16_t performance_record(int16_t key);

int16_t get_hp_record(int16_t rpm, int16_t mp, int16_t elev);
int16_t get_normal_record(int16_t rpm, int16_t elev);
int16_t default_record(int16_t altitude);

// Departure lookup, first half: `current_file`, `takeoffile` and the record
// number of the 2400 rpm climb record at `new_depart_elev`.
void departure_file_and_record(FlightState& s);

// Departure lookup, second half: reads the climb and default records from
// `data_dir` and sets `depart_rc`, `depart_cs`, `climbdefault`. The fault
// of a file that could not be opened or of damaged data, if any.
std::optional<FaultReport> departure_records(FlightState& s, std::string_view data_dir);

// Cruise lookup: `cruise_tas`, `cruise_fc`, `cruise_rc`, `cruise_cs`,
// `cruise_bhp`, `d`; the fault, if any, as for the departure.
std::optional<FaultReport> cruise_lookup(FlightState& s, std::string_view data_dir);
