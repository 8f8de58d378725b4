#include "core/perf_record.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <limits>

#include "core/le16.h"

using corvalo::get16;
using corvalo::put16;

namespace {

// Where each field lies in a record: the fuel flow is an 8-byte double.
constexpr std::size_t kTasAt = 0, kFcAt = 2, kFcSize = 8, kRcAt = kFcAt + kFcSize, kCsAt = 12,
                      kBhpAt = 14, kRpmAt = 16, kMpAt = 18;
static_assert(kMpAt + 2 == kRecordSize);

}  // namespace

void encode_record(const fltdata& r, unsigned char out[kRecordSize]) {
    put16(out + kTasAt, r.tas);
    uint64_t bits;
    std::memcpy(&bits, &r.fc, sizeof bits);
    for (std::size_t i = 0; i < kFcSize; ++i)
        out[kFcAt + i] = static_cast<unsigned char>(bits >> (8 * i));
    put16(out + kRcAt, r.rc);
    put16(out + kCsAt, r.cs);
    put16(out + kBhpAt, r.bhp);
    put16(out + kRpmAt, r.rpm);
    put16(out + kMpAt, r.mp);
}

fltdata decode_record(const unsigned char in[kRecordSize]) {
    fltdata r{};
    r.tas = get16(in + kTasAt);
    uint64_t bits = 0;
    for (std::size_t i = 0; i < kFcSize; ++i)
        bits |= static_cast<uint64_t>(in[kFcAt + i]) << (8 * i);
    std::memcpy(&r.fc, &bits, sizeof bits);
    r.rc = get16(in + kRcAt);
    r.cs = get16(in + kCsAt);
    r.bhp = get16(in + kBhpAt);
    r.rpm = get16(in + kRpmAt);
    r.mp = get16(in + kMpAt);
    return r;
}

ReadResult read_record(const char* file, long n, fltdata* out, std::string_view data_dir) {
    // A path of its own (a test's, a tool's) is taken as it is.
    const std::filesystem::path path = std::filesystem::path(data_dir) / file;
    // Never blocks: a FIFO or a device could hold the calculation forever.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return ReadResult::cannot_open;
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return ReadResult::cannot_open;
    }
    unsigned char buf[kRecordSize] = {};
    std::size_t got = 0;
    if (n >= 1 && n <= std::numeric_limits<off_t>::max() / static_cast<off_t>(kRecordSize)) {
        const off_t at = static_cast<off_t>(n - 1) * static_cast<off_t>(kRecordSize);
        while (got < kRecordSize) {
            const ssize_t r = pread(fd, buf + got, kRecordSize - got, at + static_cast<off_t>(got));
            if (r < 0 && errno == EINTR) continue;
            if (r <= 0) break;
            got += static_cast<std::size_t>(r);
        }
    }
    ::close(fd);
    *out = got == kRecordSize ? decode_record(buf) : fltdata{};
    return ReadResult::ok;
}
