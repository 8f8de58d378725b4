#pragma once
// A GRIB file read through ecCodes, edition 1 or 2: first the headers of
// every message, which say what fields it holds and on what grid, then the
// values of only the fields asked for. ecCodes' errors stop at this boundary
// as a refusal of one line.
#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <vector>

#include "route/grib_grid.h"

namespace route {

// The largest file read: a continent's forecast at a few levels is a few
// hundred MiB.
constexpr int64_t kMaxGribFileBytes = int64_t{2} * 1024 * 1024 * 1024;

enum class Quantity { u, v, t, gh };
const char* quantity_name(Quantity q);

// One isobaric field of the file.
struct GribField {
    Quantity quantity = Quantity::u;
    long level = 0;      // hPa
    int64_t valid = 0;   // validity time, minutes since 1970 (UTC)
    int64_t run = 0;     // the model run it comes from, the same
    int message = 0;     // 1-based message of the file
    int64_t offset = 0;  // of its message in the file
    int part = 0;        // 0-based field of that message
};

struct GribCatalogue {
    std::string centre;       // ecCodes' abbreviation, "kwbc"
    std::string centre_name;  // and its description, "US National Weather Service - NCEP"
    LatLonGrid grid;
    std::vector<GribField> fields;  // the u, v, t and gh of isobaric levels, in file order
};

struct CatalogueOutcome {
    bool ok = false;
    GribCatalogue catalogue;
    std::string error;
};

// The headers of every message: one centre, one regular_ll grid, and the
// isobaric u, v, t and gh fields. No values are decoded.
CatalogueOutcome read_catalogue(std::FILE* f);

struct DecodeOutcome {
    bool ok = false;
    // values[k][p]: field k at cell p, interpolated from the cell's values;
    // NaN where a value with weight in it is missing.
    std::vector<std::vector<double>> values;
    std::string error;
};

// Decodes the values of `fields` only, one message at a time, and keeps of
// each just its values at the cells.
DecodeOutcome decode_at(std::FILE* f, const LatLonGrid& grid, std::span<const GribField> fields,
                        std::span<const GridCell> cells);

// Minutes since 1970-01-01 00:00 UTC of a civil date and time.
int64_t utc_minutes(int year, int month, int day, int hour, int minute);
// "2026-06-01 12:00Z".
std::string utc_text(int64_t minutes);

}  // namespace route
