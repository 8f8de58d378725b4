// Trip files: the 312-byte layout, saving and loading rows byte for byte,
// short and long files, names that must not be opened, and a failed write
// that keeps the old file.
#include "trip/trip_store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "platform/replace_file.h"
#include "support/route.h"
#include "support/scratch_dir.h"

namespace {

using Bytes = std::vector<unsigned char>;

Bytes slurp(const char* name) {
    std::ifstream in(name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void spit(const char* name, const Bytes& bytes) {
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

std::size_t entries() {
    return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator("."),
                                                  std::filesystem::directory_iterator()));
}

struct Route {
    nav rows[kRouteRows];
};

Route cleared() {
    Route r;
    for (nav& row : r.rows) clear_route_row(row);
    return r;
}

// Every byte of a row's record, as the file holds it.
Bytes record_of(const nav& row) {
    Bytes b(kTripRecordSize);
    encode_trip_record(row, b.data());
    return b;
}

// Rows of arbitrary bytes, with the name's NUL somewhere in its 31 bytes.
Route random_route(unsigned seed) {
    std::mt19937 gen(seed);
    Route r;
    for (nav& row : r.rows) {
        for (char& c : row.name) c = static_cast<char>(gen() & 0xFF);
        row.name[gen() % sizeof row.name] = '\0';
        row.distc = static_cast<int16_t>(gen());
        row.magnetic_crs = static_cast<int16_t>(gen());
        row.wind_dir = static_cast<int16_t>(gen());
        row.wind_spd = static_cast<int16_t>(gen());
    }
    return r;
}

void expect_same_rows(const Route& want, const Route& got) {
    for (int i = 0; i < kRouteRows; ++i)
        EXPECT_EQ(record_of(want.rows[i]), record_of(got.rows[i])) << "row " << i;
}

TEST(TripRecord, LayoutIsLittleEndianAfterTheName) {
    nav row{};
    std::memcpy(row.name, "KLAX TO KSBA", 13);
    row.name[20] = 'x';  // a byte after the NUL is kept too
    row.distc = 0x0102;
    row.magnetic_crs = -2;
    row.wind_dir = INT16_MIN;
    row.wind_spd = INT16_MAX;
    const Bytes b = record_of(row);
    EXPECT_EQ(std::memcmp(b.data(), row.name, 31), 0);
    const Bytes numbers(b.begin() + 31, b.end());
    EXPECT_EQ(numbers, (Bytes{0x02, 0x01, 0xFE, 0xFF, 0x00, 0x80, 0xFF, 0x7F}));
}

TEST(TripFile, SaveThenLoadGivesEveryRowBackByteForByte) {
    ScratchDir dir;
    Route extremes = cleared();
    const int16_t values[] = {INT16_MIN, -1, 0, 1, INT16_MAX};
    for (int i = 0; i < kRouteRows; ++i) {
        nav& row = extremes.rows[i];
        row.distc = values[i % 5];
        row.magnetic_crs = values[(i + 1) % 5];
        row.wind_dir = values[(i + 2) % 5];
        row.wind_spd = values[(i + 3) % 5];
    }
    const Route routes[] = {extremes, random_route(1), random_route(2), random_route(3)};
    for (const Route& want : routes) {
        ASSERT_EQ(write_trip("TRIP", want.rows), TripResult::ok);
        EXPECT_EQ(std::filesystem::file_size("TRIP"), kTripFileSize);
        Route got = cleared();
        ASSERT_EQ(read_trip("TRIP", got.rows), TripResult::ok);
        expect_same_rows(want, got);
    }
    EXPECT_EQ(entries(), 1u);  // no temporary file left behind
}

TEST(TripFile, OnlyRowsZeroToSevenAreWritten) {
    ScratchDir dir;
    nav rows[kSegments];
    for (nav& row : rows) clear_route_row(row);
    for (int i = 0; i < 5; ++i) set_segment(rows[i], {"LEG", 10, 90, 270, 15});
    set_segment(rows[9], {"BEYOND", 99, 99, 99, 99});
    ASSERT_EQ(write_trip("TRIP", rows), TripResult::ok);
    const Bytes b = slurp("TRIP");
    ASSERT_EQ(b.size(), kTripFileSize);
    for (int i = 5; i < kRouteRows; ++i) {
        const Bytes numbers(b.begin() + i * 39 + 31, b.begin() + i * 39 + 39);
        EXPECT_EQ(numbers, Bytes(8, 0)) << "record " << i;
    }
}

// A file of any length loads what it has of the first 312 bytes; bytes it
// lacks keep the cleared values.
TEST(TripFile, ShortAndLongFilesLoadWhatTheyHave) {
    ScratchDir dir;
    const Route source = random_route(7);
    Bytes image;
    for (const nav& row : source.rows) {
        const Bytes r = record_of(row);
        image.insert(image.end(), r.begin(), r.end());
    }
    const Route blank = cleared();
    Bytes blank_image;
    for (const nav& row : blank.rows) {
        const Bytes r = record_of(row);
        blank_image.insert(blank_image.end(), r.begin(), r.end());
    }
    const std::size_t sizes[] = {0, 1, 32, 39, 40, 311, 312, 313, 1 << 20};
    for (std::size_t size : sizes) {
        SCOPED_TRACE("file of " + std::to_string(size) + " bytes");
        Bytes file(size, 0xA5);
        std::copy_n(image.begin(), std::min(size, image.size()), file.begin());
        spit("TRIP", file);
        Route got = cleared();
        ASSERT_EQ(read_trip("TRIP", got.rows), TripResult::ok);
        Bytes want = blank_image;
        std::memcpy(want.data(), image.data(), std::min(size, image.size()));
        Bytes loaded;
        for (const nav& row : got.rows) {
            const Bytes r = record_of(row);
            loaded.insert(loaded.end(), r.begin(), r.end());
        }
        EXPECT_EQ(loaded, want);
    }
}

TEST(TripFile, ANameWithoutNulEndsAfterThirtyCharacters) {
    Bytes record(kTripRecordSize, 'N');
    nav row{};
    clear_route_row(row);
    decode_trip_record(record.data(), record.size(), row);
    EXPECT_EQ(std::string(row.name), std::string(30, 'N'));
    EXPECT_EQ(row.distc, 0x4E4E);
}

// Names that are blank or would reach outside the current directory are
// never opened and never created.
TEST(TripFile, NamesOutsideTheDirectoryAreNotOpened) {
    ScratchDir dir;
    std::filesystem::create_directory("sub");
    spit(".hidden", Bytes(312, 1));
    const Route route = random_route(4);
    const char* names[] = {"",  "      ", "sub/x", "../x",    "/tmp/x", ".hidden",
                           ".", "..",     "a\nb",  "\x1b[2J", "a\\b"};
    for (const char* name : names) {
        SCOPED_TRACE(std::string("name \"") + name + '"');
        EXPECT_EQ(write_trip(name, route.rows), TripResult::cannot_open);
        Route got = cleared();
        EXPECT_EQ(read_trip(name, got.rows), TripResult::cannot_open);
        expect_same_rows(cleared(), got);
    }
    EXPECT_EQ(entries(), 2u);
    EXPECT_TRUE(std::filesystem::is_empty("sub"));
    EXPECT_EQ(slurp(".hidden"), Bytes(312, 1));
}

TEST(TripFile, NoFileOrNotAPlainFileCannotBeOpened) {
    ScratchDir dir;
    std::filesystem::create_directory("DIR");
    ASSERT_EQ(mkfifo("PIPE", 0600), 0);
    Route got = cleared();
    for (const char* name : {"NOSUCH", "DIR", "PIPE"})
        EXPECT_EQ(read_trip(name, got.rows), TripResult::cannot_open) << name;
}

// Save Trip replaces a trip file only where opening it for writing would have
// worked: a read-only trip or a directory of that name stays as it is.
TEST(TripFile, ANameThatRefusesWritingIsNotReplaced) {
    ScratchDir dir;
    spit("RO", Bytes(39, 7));
    std::filesystem::permissions("RO", std::filesystem::perms(0444));
    std::filesystem::create_directory("DIR");
    std::filesystem::create_symlink("RO", "LINK");
    const Route route = random_route(8);
    for (const char* name : {"RO", "DIR", "LINK"})
        EXPECT_EQ(write_trip(name, route.rows), TripResult::cannot_open) << name;
    EXPECT_EQ(slurp("RO"), Bytes(39, 7));
    EXPECT_TRUE(std::filesystem::is_symlink("LINK"));
    EXPECT_EQ(entries(), 3u);
}

TEST(TripName, TrailingBlanksAreDropped) {
    const struct {
        const char field[7];
        const char* name;
    } cases[] = {{"KLAX  ", "KLAX"},
                 {"", ""},
                 {"      ", ""},
                 {" A B  ", " A B"},
                 {{'A', 'B', 'C', 'D', 'E', 'F', 'G'}, "ABCDEFG"}};
    for (const auto& c : cases) EXPECT_EQ(trip_name(c.field, sizeof c.field), c.name);
}

// A full file system: every write of the new file fails.
std::FILE* full_disk(std::FILE* real) {
    std::fclose(real);
    return std::fopen("/dev/full", "wb");
}

TEST(TripFile, AFailedWriteKeepsTheOldFile) {
    ScratchDir dir;
    const Route old_route = random_route(5);
    ASSERT_EQ(write_trip("TRIP", old_route.rows), TripResult::ok);
    const Bytes before = slurp("TRIP");
    platform::set_replace_stream_filter(full_disk);
    const Route new_route = random_route(6);
    EXPECT_EQ(write_trip("TRIP", new_route.rows), TripResult::write_failed);
    EXPECT_EQ(write_trip("NEW", new_route.rows), TripResult::write_failed);
    platform::set_replace_stream_filter(nullptr);
    EXPECT_EQ(slurp("TRIP"), before);
    EXPECT_EQ(entries(), 1u);
}

}  // namespace
