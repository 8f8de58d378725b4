#pragma once
// Shared ground for the tests of the calculation: a fresh flight state, a
// fresh call recorder, and a scratch directory (the data files are opened by
// bare name) into which each test writes the few records it needs.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>

#include "calc_recorder.h"
#include "core/flight_state.h"
#include "core/perf_record.h"

class ScratchDir {
   public:
    ScratchDir() {
        char tmpl[] = "/tmp/corvalo-core-XXXXXX";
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

class CoreTest : public ::testing::Test {
   protected:
    CoreTest() {
        reset_flight_state(fs);
        calc_recorder::reset();
    }
    ScratchDir dir_;
};
