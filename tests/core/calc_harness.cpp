#include "calc_harness.h"

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/catalogue.h"
#include "core/flight_calc.h"
#include "core/inputs.h"
#include "core/lists.h"
#include "core/perf_record.h"
#include "support/byte_reader.h"
#include "support/scratch_dir.h"

namespace {

void put_word(std::vector<uint8_t>& out, int16_t v) {
    const auto u = static_cast<uint16_t>(v);
    out.push_back(static_cast<uint8_t>(u & 0xFF));
    out.push_back(static_cast<uint8_t>(u >> 8));
}

// One scratch directory per process, removed when the process ends.
const std::filesystem::path& scratch() {
    static const ScratchDir dir(ScratchDir::Cwd::stay);
    static const std::filesystem::path path = dir.path();
    if (path.empty()) std::abort();
    return path;
}

void write_file(const char* name, const uint8_t* data, std::size_t size) {
    std::FILE* f = std::fopen(name, "wb");
    if (!f) std::abort();
    if (size > 0) std::fwrite(data, 1, size, f);
    std::fclose(f);
}

// A selection from one byte: mostly positions inside the list, sometimes
// one just outside at either end.
int16_t selection(uint8_t b, const ListItem* list) {
    return static_cast<int16_t>(b % (list_length(list) + 2));
}

}  // namespace

std::vector<uint8_t> encode_calc_input(const CalcInput& in) {
    std::vector<uint8_t> out(std::begin(in.selections), std::end(in.selections));
    put_word(out, in.depart_elev);
    put_word(out, in.arriv_elev);
    for (const auto& seg : in.route)
        for (int16_t v : seg) put_word(out, v);
    out.push_back(in.files);
    out.insert(out.end(), in.data.begin(), in.data.end());
    return out;
}

CalcResult run_calc_on_bytes(const uint8_t* data, std::size_t size) {
    ByteReader in(data, size);
    FlightInputs flight;
    const ListItem* const lists[7] = {aircraftname, rpm, mp, cruise_alt, tmps, tmps, altim};
    int16_t* const fields[7] = {&flight.num1, &flight.num2, &flight.num3, &flight.num4,
                                &flight.num5, &flight.num6, &flight.num9};
    for (int i = 0; i < 7; ++i) *fields[i] = selection(in.byte(), lists[i]);
    flight.depart_elev = in.word();
    flight.arriv_elev = in.word();
    for (nav& s : flight.segment) {
        for (char& c : s.name) c = static_cast<char>(0xFF);  // names are never read here
        s.distc = in.word();
        s.magnetic_crs = in.word();
        s.wind_dir = in.word();
        s.wind_spd = in.word();
    }
    const uint8_t files = in.byte();

    flight.data_dir = scratch().string();
    const char* name = selected_text(aircraftname, flight.num1);
    for (const CatalogueRow& row : catalogue) {
        if (std::string(row.name) != name) continue;
        const char* names[4] = {row.n_file, row.a_file, row.b_file, row.default_file};
        for (int f = 0; f < 4; ++f) {
            const std::filesystem::path file = scratch() / names[f];
            std::remove(file.c_str());
            if (files & (1u << f)) write_file(file.c_str(), in.rest(), in.rest_size());
        }
    }

    CalcResult result = calc_flight(flight);
    const FlightState& s = result.log;
    if (s.r != (result.ok() ? 0 : 1) || s.calcounter != 1) std::abort();
    // A log is only ever whole with figures an aircraft can have.
    if (result.ok() &&
        !(s.cruise_fc > 0 && s.cruise_fc < kMaxFuelFlow && s.depart_rc > 0 && s.depart_cs > 0 &&
          s.cruise_rc > 0 && std::isfinite(s.totalfuel) && s.totalfuel >= 0))
        std::abort();
    return result;
}
