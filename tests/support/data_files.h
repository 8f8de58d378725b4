#pragma once
// Performance data files for tests, written and read record by record with
// the planner's own record code, so that a test never encodes the 20-byte
// record again. Files are named bare, relative to the current directory,
// unless a path is given.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>

#include "core/perf_record.h"

inline fltdata make_record(int16_t tas, double fc, int16_t rc, int16_t cs, int16_t bhp = 65) {
    fltdata r{};
    r.tas = tas;
    r.fc = fc;
    r.rc = rc;
    r.cs = cs;
    r.bhp = bhp;
    return r;
}

// Writes `count` records, each `fill` unless `records` (by number, from 1)
// says otherwise.
inline void write_data_file(const std::string& name, int count, const fltdata& fill,
                            const std::map<int, fltdata>& records = {}) {
    std::FILE* f = std::fopen(name.c_str(), "wb");
    ASSERT_NE(f, nullptr) << name;
    for (int n = 1; n <= count; ++n) {
        auto it = records.find(n);
        unsigned char buf[kRecordSize];
        encode_record(it == records.end() ? fill : it->second, buf);
        std::fwrite(buf, 1, kRecordSize, f);
    }
    std::fclose(f);
}

// Record `n` (from 1) of `path`, all zeros where there is none.
inline fltdata read_data_record(const std::string& path, int n) {
    fltdata r{};
    read_record(path.c_str(), n, &r);
    return r;
}
