#pragma once
// One aircraft performance record as stored in the data files: 20 bytes,
// little-endian, no padding. Record n (from 1) lies at byte (n - 1) * 20.
#include <cstddef>
#include <cstdint>
#include <string_view>

struct fltdata {
    int16_t tas;  // true airspeed, kt
    double fc;    // fuel flow per hour
    int16_t rc;   // rate of climb, ft/min
    int16_t cs;   // climb speed, kt
    int16_t bhp;  // power, percent
    int16_t rpm;  // engine speed of the record
    int16_t mp;   // manifold pressure of the record, inHg
};
using pwr_settings = fltdata;

constexpr std::size_t kRecordSize = 20;

// A record is valid when its true airspeed lies in 51..250 kt.
constexpr bool record_valid(const fltdata& r) {
    return r.tas > 50 && r.tas <= 250;
}

// Above any light aircraft's fuel flow, in gallons per hour.
constexpr double kMaxFuelFlow = 100.0;

// A valid record whose other figures an aircraft can have: a fuel flow above
// 0 and below kMaxFuelFlow, a rate of climb and a climb speed above 0. Any
// other record is damaged data, however its speed reads.
constexpr bool record_usable(const fltdata& r) {
    return record_valid(r) && r.fc > 0 && r.fc < kMaxFuelFlow && r.rc > 0 && r.cs > 0;
}

void encode_record(const fltdata& r, unsigned char out[kRecordSize]);
fltdata decode_record(const unsigned char in[kRecordSize]);

enum class ReadResult { ok, cannot_open };

// Opens `file` in `data_dir`, reads record `n` (from 1) into `out` and closes it.
// A record lying wholly or partly beyond the end of the file, or a record
// number below 1, reads as all zeros (an invalid record). Only a regular file
// is read: anything else (a FIFO, a device, a directory) cannot be opened.
ReadResult read_record(const char* file, long n, fltdata* out, std::string_view data_dir = ".");
