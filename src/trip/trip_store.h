#pragma once
// The bytes of a trip file: route rows 0 to 7, 39 bytes each, 312 in all, no
// header. A row is its 31 name bytes (every one of them, also those after the
// NUL) and four 16-bit little-endian numbers: distance, course, wind
// direction, wind speed.
#include <cstddef>
#include <string>
#include <string_view>

#include "core/nav.h"
#include "platform/replace_file.h"

constexpr std::size_t kTripRecordSize = 39;
constexpr std::size_t kTripFileSize = kTripRecordSize * kRouteRows;

void encode_trip_record(const nav& row, unsigned char out[kTripRecordSize]);
// Lays the first `n` bytes of a record (n <= 39) over `row`; the bytes a
// short record lacks keep what `row` held. A name without a NUL in its 31
// bytes ends after 30 characters.
void decode_trip_record(const unsigned char* in, std::size_t n, nav& row);
// Lays a whole file's bytes over rows 0 to 7: the first 312 bytes count.
void decode_trip_bytes(const unsigned char* data, std::size_t n, nav rows[kRouteRows]);

// A cleared row: a name of 30 blanks and a NUL, all numbers 0.
void clear_route_row(nav& row);

// The trip name as typed into its field, without the trailing blanks.
std::string trip_name(const char* field, std::size_t size);

// The longest trip name: the trip-name field's width.
constexpr std::size_t kTripNameMax = 6;
// The trip-name rule of Save Trip for a name from anywhere: trailing blanks
// go, letters become capitals (ASCII only, as the field types them), and the
// result must be 1 to 6 characters of printable ASCII and a bare file name.
// Empty when the name breaks the rule.
std::string normal_trip_name(std::string_view typed);

enum class TripResult {
    ok,
    cannot_open,  // not a bare name, no such file, or no file can be made
    write_failed  // the old file, if any, is as it was
};

// Replaces the trip file `name` with rows 0 to 7, never leaving a part-written
// file behind.
TripResult write_trip(const std::string& name, const nav rows[kRouteRows]);

// A trip written whole but not yet under its name, so that a set of trips is
// written first and named afterwards, one after the other.
struct PendingTrip {
    std::string name;
    bool replace = false;  // false: made only where no file of the name is
    platform::ReplacingFile file;
};
// Writes rows 0 to 7 for the trip `name`, not yet under its name; when it
// cannot, nothing is left behind.
TripResult prepare_trip(const std::string& name, const nav rows[kRouteRows], bool replace,
                        PendingTrip* out);
// Gives the prepared trip its name: exists when it was not to replace a file
// of the name and one is there. The pending trip is spent either way. With
// DirectorySync::later the caller syncs the directory once its set is named.
platform::Named name_trip(PendingTrip& trip,
                          platform::DirectorySync sync = platform::DirectorySync::now);
// Drops a prepared trip that is not to be named.
void drop_trip(PendingTrip& trip);
// Lays the file's bytes over `rows` (cleared by the caller).
TripResult read_trip(const std::string& name, nav rows[kRouteRows]);
