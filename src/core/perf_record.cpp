#include "core/perf_record.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <limits>

#include "core/le16.h"

using corvalo::get16;
using corvalo::put16;

void encode_record(const fltdata& r, unsigned char out[kRecordSize]) {
    put16(out + 0, r.tas);
    uint64_t bits;
    std::memcpy(&bits, &r.fc, sizeof bits);
    for (int i = 0; i < 8; ++i) out[2 + i] = static_cast<unsigned char>(bits >> (8 * i));
    put16(out + 10, r.rc);
    put16(out + 12, r.cs);
    put16(out + 14, r.bhp);
    put16(out + 16, r.rpm);
    put16(out + 18, r.mp);
}

fltdata decode_record(const unsigned char in[kRecordSize]) {
    fltdata r{};
    r.tas = get16(in + 0);
    uint64_t bits = 0;
    for (int i = 0; i < 8; ++i) bits |= static_cast<uint64_t>(in[2 + i]) << (8 * i);
    std::memcpy(&r.fc, &bits, sizeof bits);
    r.rc = get16(in + 10);
    r.cs = get16(in + 12);
    r.bhp = get16(in + 14);
    r.rpm = get16(in + 16);
    r.mp = get16(in + 18);
    return r;
}

ReadResult read_record(const char* file, long n, fltdata* out) {
    // Never blocks: a FIFO or a device could hold the calculation forever.
    const int fd = ::open(file, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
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
