#include "trip/trip_store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

#include "core/le16.h"
#include "platform/bare_name.h"
#include "platform/replace_file.h"

namespace {

constexpr std::size_t kNameBytes = sizeof(nav{}.name);
static_assert(kNameBytes + 4 * sizeof(int16_t) == kTripRecordSize);
// The four numbers after the name.
constexpr std::size_t kDistAt = kNameBytes, kCourseAt = kDistAt + 2, kWindDirAt = kCourseAt + 2,
                      kWindSpdAt = kWindDirAt + 2;

}  // namespace

using corvalo::get16;
using corvalo::put16;

void encode_trip_record(const nav& row, unsigned char out[kTripRecordSize]) {
    std::memcpy(out, row.name, kNameBytes);
    put16(out + kDistAt, row.distc);
    put16(out + kCourseAt, row.magnetic_crs);
    put16(out + kWindDirAt, row.wind_dir);
    put16(out + kWindSpdAt, row.wind_spd);
}

void decode_trip_record(const unsigned char* in, std::size_t n, nav& row) {
    unsigned char image[kTripRecordSize];
    encode_trip_record(row, image);
    std::memcpy(image, in, n < kTripRecordSize ? n : kTripRecordSize);
    std::memcpy(row.name, image, kNameBytes);
    if (std::memchr(row.name, '\0', kNameBytes) == nullptr) row.name[kNameBytes - 1] = '\0';
    row.distc = get16(image + kDistAt);
    row.magnetic_crs = get16(image + kCourseAt);
    row.wind_dir = get16(image + kWindDirAt);
    row.wind_spd = get16(image + kWindSpdAt);
}

void decode_trip_bytes(const unsigned char* data, std::size_t n, nav rows[kRouteRows]) {
    if (n > kTripFileSize) n = kTripFileSize;
    for (std::size_t i = 0; i < kRouteRows && i * kTripRecordSize < n; ++i) {
        const std::size_t at = i * kTripRecordSize;
        decode_trip_record(data + at, n - at, rows[i]);
    }
}

void clear_route_row(nav& row) {
    std::memset(row.name, ' ', kNameBytes - 1);
    row.name[kNameBytes - 1] = '\0';
    row.distc = row.magnetic_crs = row.wind_dir = row.wind_spd = 0;
}

std::string trip_name(const char* field, std::size_t size) {
    std::size_t n = strnlen(field, size);
    while (n > 0 && field[n - 1] == ' ') --n;
    return std::string(field, n);
}

std::string normal_trip_name(std::string_view typed) {
    while (!typed.empty() && typed.back() == ' ') typed.remove_suffix(1);
    if (typed.empty() || typed.size() > kTripNameMax) return {};
    std::string name;
    for (char c : typed) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x20 || b > 0x7E) return {};
        name.push_back(c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c);
    }
    return platform::is_bare_name(name) ? name : std::string();
}

TripResult prepare_trip(const std::string& name, const nav rows[kRouteRows], bool replace,
                        PendingTrip* out) {
    if (!platform::is_bare_name(name) || (replace && platform::replace_refused(name.c_str())))
        return TripResult::cannot_open;
    out->name = name;
    out->replace = replace;
    if (!platform::replace_begin(out->file, name.c_str())) return TripResult::cannot_open;
    unsigned char bytes[kTripFileSize];
    for (std::size_t i = 0; i < kRouteRows; ++i)
        encode_trip_record(rows[i], bytes + i * kTripRecordSize);
    const bool written = std::fwrite(bytes, 1, sizeof bytes, out->file.stream) == sizeof bytes;
    if (!written) platform::replace_abort(out->file);
    if (!written || !platform::replace_ready(out->file)) return TripResult::write_failed;
    return TripResult::ok;
}

platform::Named name_trip(PendingTrip& trip, platform::DirectorySync sync) {
    return platform::replace_name(trip.file, !trip.replace, sync);
}

void drop_trip(PendingTrip& trip) {
    platform::replace_abort(trip.file);
}

TripResult write_trip(const std::string& name, const nav rows[kRouteRows]) {
    PendingTrip trip;
    const TripResult r = prepare_trip(name, rows, true, &trip);
    if (r != TripResult::ok) return r;
    return name_trip(trip) == platform::Named::ok ? TripResult::ok : TripResult::write_failed;
}

TripResult read_trip(const std::string& name, nav rows[kRouteRows]) {
    if (!platform::is_bare_name(name)) return TripResult::cannot_open;
    // Non-blocking, so that a pipe of that name cannot hang the planner; only
    // a plain file is a trip.
    const int fd = ::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return TripResult::cannot_open;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return TripResult::cannot_open;
    }
    unsigned char bytes[kTripFileSize];
    std::size_t have = 0;
    while (have < sizeof bytes) {
        const ssize_t got = ::read(fd, bytes + have, sizeof bytes - have);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        have += static_cast<std::size_t>(got);
    }
    ::close(fd);
    decode_trip_bytes(bytes, have, rows);
    return TripResult::ok;
}
