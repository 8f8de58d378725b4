#pragma once
// Test ground shared by the unit and screen tests: a scratch directory to work
// in (data and trip files are opened by bare name), small performance data
// files written record by record, and route segments.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>

#include "core/flight_state.h"
#include "core/perf_record.h"

// Makes a fresh directory the current one for its lifetime.
class ScratchDir {
   public:
    ScratchDir() {
        char tmpl[] = "/tmp/corvalo-test-XXXXXX";
        if (mkdtemp(tmpl) == nullptr) std::abort();
        path_ = tmpl;
        old_ = std::filesystem::current_path();
        std::filesystem::current_path(path_);
    }
    ~ScratchDir() {
        std::filesystem::current_path(old_);
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

   private:
    std::filesystem::path path_, old_;
};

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

inline void set_segment(int i, const char* name, int16_t nm, int16_t mc, int16_t wd, int16_t ws) {
    nav& s = fs.segment[i];
    std::memset(s.name, 0, sizeof s.name);
    std::strncpy(s.name, name, sizeof s.name - 1);
    s.distc = nm;
    s.magnetic_crs = mc;
    s.wind_dir = wd;
    s.wind_spd = ws;
}
