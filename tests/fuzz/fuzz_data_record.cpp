// Performance data files of any content, and any choices: the record reader
// and the departure and cruise lookups never fault, and what they accept is
// a record an aircraft can have.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "core/catalogue.h"
#include "core/flight_state.h"
#include "core/perf_record.h"
#include "support/byte_reader.h"

namespace {

// The files are opened by bare name: each run works in a scratch directory
// of the process (in memory where the machine has one), and leaves it after.
const std::filesystem::path& scratch() {
    static const std::filesystem::path dir = [] {
        const char* base = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp";
        std::string tmpl = std::string(base) + "/corvalo-fuzz-data-XXXXXX";
        if (mkdtemp(tmpl.data()) == nullptr) std::abort();
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(scratch(), ec);
        });
        return std::filesystem::path(tmpl);
    }();
    return dir;
}

class InScratch {
   public:
    InScratch() : back_(std::filesystem::current_path()) {
        std::filesystem::current_path(scratch());
    }
    ~InScratch() { std::filesystem::current_path(back_); }

   private:
    std::filesystem::path back_;
};

void write_file(const char* name, const uint8_t* data, std::size_t size) {
    std::FILE* f = std::fopen(name, "wb");
    if (!f) std::abort();
    if (size > 0) std::fwrite(data, 1, size, f);
    std::fclose(f);
}

void check(bool ok) {
    if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const InScratch here;
    ByteReader in(data, size);
    FlightState fs;
    reset_flight_state(fs);

    // An aircraft of the catalogue, or (one past its end) a name it lacks.
    const int row = in.byte() % (kCatalogueRows + 1);
    std::snprintf(fs.aircrft, sizeof fs.aircrft, "%s",
                  row < kCatalogueRows ? catalogue[row].name : "NO SUCH");
    const uint8_t files = in.byte();
    const uint16_t split = static_cast<uint16_t>(in.word());
    fs.m_pressr = in.word();
    fs.rpm_value = in.word();
    fs.crz_alt = in.word();
    fs.new_depart_elev = in.word();
    fs.temp_difference_takeoff = in.word();
    fs.temp_difference_cruise = in.word();
    const long any_record = static_cast<long>(
        static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint16_t>(in.word())) << 16 |
                             static_cast<uint16_t>(in.word())));

    // The N, A and B files share the first part of the rest, the D file takes the second.
    const uint8_t* body = in.rest();
    const std::size_t n = in.rest_size();
    const std::size_t cut = split % (n + 1);
    if (row < kCatalogueRows) {
        const CatalogueRow& r = catalogue[row];
        const char* names[4] = {r.n_file, r.a_file, r.b_file, r.default_file};
        for (int f = 0; f < 4; ++f) {
            std::remove(names[f]);
            if (!(files & (1u << f))) continue;
            if (f < 3)
                write_file(names[f], body, cut);
            else
                write_file(names[f], body + cut, n - cut);
        }
    }

    // A record read as bytes comes back as the same bytes.
    if (n >= kRecordSize) {
        unsigned char again[kRecordSize];
        encode_record(decode_record(body), again);
        check(std::memcmp(again, body, kRecordSize) == 0);
    }

    use_files(fs.aircrft, fs.n_file, fs.a_file, fs.b_file, fs.default_file, fs.m_pressr);
    fltdata any{};
    read_record(fs.n_file, any_record, &any);
    departure_file_and_record(fs);
    if (const auto fault = departure_records(fs, ".")) {
        check(fault->fault == CalcFault::file_error);
        return 0;
    }
    check(fs.depart_rc > 0 && fs.depart_cs > 0);
    check(record_usable(fs.climbdefault ? fs.defaults : fs.perform));
    if (const auto fault = cruise_lookup(fs, ".")) {
        check(fault->fault == CalcFault::file_error);
        return 0;
    }
    const fltdata used{fs.cruise_tas, fs.cruise_fc, fs.cruise_rc, fs.cruise_cs, 0, 0, 0};
    check(record_usable(used));
    return 0;
}
