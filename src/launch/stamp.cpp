#include "launch/stamp.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>

namespace launch {
namespace {

// Far more than the record of every data file needs; a larger stamp is no stamp of ours.
constexpr off_t kMaxStamp = 1 << 20;

std::string format_identity(const Identity& id) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "%llu %llu %lld %lld", static_cast<unsigned long long>(id.dev),
                  static_cast<unsigned long long>(id.ino), static_cast<long long>(id.ctime_sec),
                  static_cast<long long>(id.ctime_nsec));
    return buf;
}

// One number and the space after it, from the front of `text`.
template <typename T>
bool take_number(std::string_view& text, T& out) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    if (ec != std::errc() || end == text.data() + text.size() || *end != ' ') return false;
    text.remove_prefix(static_cast<size_t>(end - text.data()) + 1);
    return true;
}

// "DEV INO SEC NSEC " from the front of `text`.
bool take_identity(std::string_view& text, Identity& id) {
    return take_number(text, id.dev) && take_number(text, id.ino) &&
           take_number(text, id.ctime_sec) && take_number(text, id.ctime_nsec) &&
           id.ctime_nsec >= 0 && id.ctime_nsec < 1'000'000'000;
}

bool take_line(std::string_view& text, std::string_view& line) {
    const size_t nl = text.find('\n');
    if (nl == std::string_view::npos) return false;
    line = text.substr(0, nl);
    text.remove_prefix(nl + 1);
    return true;
}

// "WORD DEV INO SEC NSEC" as the whole line.
bool take_directory(std::string_view& text, std::string_view word, Identity& id) {
    std::string_view line;
    if (!take_line(text, line) || line.substr(0, word.size()) != word) return false;
    line.remove_prefix(word.size());
    std::string rest(line);
    rest += ' ';
    std::string_view numbers = rest;
    return take_identity(numbers, id) && numbers.empty();
}

bool identity_at(int dir, const char* path, int flags, Identity& out) {
    struct stat st {};
    if (::fstatat(dir, path, &st, flags) != 0) return false;
    out = identity_of(st);
    return true;
}

bool read_all(int fd, std::string& out, size_t size) {
    out.resize(size);
    size_t have = 0;
    while (have < size) {
        const ssize_t n = ::read(fd, out.data() + have, size - have);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        have += static_cast<size_t>(n);
    }
    return true;
}

bool write_all(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

Identity identity_of(const struct stat& st) {
    return {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino),
            static_cast<std::int64_t>(st.st_ctim.tv_sec),
            static_cast<std::int64_t>(st.st_ctim.tv_nsec)};
}

std::string stamp_key(const char* version, const std::string& libexec, const char* programs) {
    return std::string(version) + " " + libexec + " " + programs;
}

std::string format_stamp(const StampRecord& record) {
    std::string text = record.key + "\n";
    text += "data " + format_identity(record.data) + "\n";
    text += "libexec " + format_identity(record.libexec) + "\n";
    for (const StampEntry& e : record.entries) text += format_identity(e.id) + " " + e.name + "\n";
    return text;
}

bool parse_stamp(std::string_view text, StampRecord& out) {
    StampRecord r;
    std::string_view key;
    if (!take_line(text, key) || !take_directory(text, "data ", r.data) ||
        !take_directory(text, "libexec ", r.libexec))
        return false;
    r.key = key;
    for (std::string_view line; !text.empty();) {
        if (!take_line(text, line)) return false;
        StampEntry e;
        if (!take_identity(line, e.id) || line.empty() || line.find('/') != line.npos ||
            line.find('\0') != line.npos)
            return false;
        e.name = line;
        r.entries.push_back(std::move(e));
    }
    out = std::move(r);
    return true;
}

namespace {

// The kernel may date a file from a finer clock than time() reads, so a stamp
// written a moment ago can bear the next second.
constexpr time_t kClockSlack = 1;

}  // namespace

bool stamp_holds(int dir, const std::string& key, const std::string& data,
                 const std::string& libexec, time_t now) {
    const int fd =
        ::openat(dir, kStampName, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) return false;
    struct stat st {};
    std::string text;
    const bool read_ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= kMaxStamp &&
                         st.st_mtim.tv_sec <= now + kClockSlack &&
                         read_all(fd, text, static_cast<size_t>(st.st_size));
    ::close(fd);
    StampRecord r;
    if (!read_ok || !parse_stamp(text, r) || r.key != key) return false;

    Identity id;
    if (!identity_at(AT_FDCWD, data.c_str(), 0, id) || id != r.data ||
        !identity_at(AT_FDCWD, libexec.c_str(), 0, id) || id != r.libexec)
        return false;
    for (const StampEntry& e : r.entries)
        if (!identity_at(dir, e.name.c_str(), AT_SYMLINK_NOFOLLOW, id) || id != e.id) return false;
    return true;
}

bool write_stamp(int dir, const StampRecord& record) {
    char scratch[64];
    std::snprintf(scratch, sizeof scratch, "%s%ld", kScratchPrefix, static_cast<long>(::getpid()));
    ::unlinkat(dir, scratch, 0);
    const int fd =
        ::openat(dir, scratch, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) {
        ::unlinkat(dir, kStampName, 0);
        return false;
    }
    const bool written = write_all(fd, format_stamp(record));
    if (::close(fd) == 0 && written && ::renameat(dir, scratch, dir, kStampName) == 0) return true;
    ::unlinkat(dir, scratch, 0);
    ::unlinkat(dir, kStampName, 0);
    return false;
}

}  // namespace launch
