#include "platform/replace_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace platform {
namespace {

StreamFilter stream_filter = nullptr;
bool unnamed_allowed = true;
SyncFunction sync_function = nullptr;

// The characters mkstemp puts in place of XXXXXX.
constexpr char kTempChars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
constexpr std::size_t kTempSuffix = 6;

int sync_fd(int fd) {
    return sync_function ? sync_function(fd) : ::fsync(fd);
}

// A sync that the file system cannot do (a pipe, a read-only mount) is no
// write error.
bool synced(int fd) {
    return sync_fd(fd) == 0 || errno == EINVAL || errno == EROFS;
}

// The old file's own read and write bits, when it is a plain file here; else
// what a newly created file would get. Never a bit that lets the file run or
// run as someone else: a trip or a log is data.
mode_t mode_for(const char* target) {
    struct stat st {};
    if (::lstat(target, &st) == 0 && S_ISREG(st.st_mode)) return st.st_mode & 0666;
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// Where `target` lies: the directory part with its closing slash (empty for
// a bare name of the current directory) and the name in it.
struct Place {
    std::string dir, name;
};

Place place_of(const std::string& target) {
    const std::size_t slash = target.rfind('/');
    if (slash == std::string::npos) return {"", target};
    return {target.substr(0, slash + 1), target.substr(slash + 1)};
}

std::string directory_of(const Place& place) {
    return place.dir.empty() ? "." : place.dir;
}

// A hidden name: never listed as a trip, never taken for a user's file.
std::string temp_prefix(const std::string& name) {
    return "." + name + ".";
}

bool is_temp_suffix(const char* suffix) {
    return std::strlen(suffix) == kTempSuffix && std::strspn(suffix, kTempChars) == kTempSuffix;
}

bool is_temp_of(const char* entry, const std::string& prefix) {
    return std::strncmp(entry, prefix.c_str(), prefix.size()) == 0 &&
           is_temp_suffix(entry + prefix.size());
}

// `.NAME.XXXXXX` for any NAME: a temporary of some save in this directory.
bool is_any_temp(const char* entry) {
    const std::size_t n = std::strlen(entry);
    return n > kTempSuffix + 2 && entry[0] == '.' && entry[n - kTempSuffix - 1] == '.' &&
           entry[1] != '.' && is_temp_suffix(entry + n - kTempSuffix);
}

// Older than any save takes between writing its temporary and renaming it.
constexpr time_t kStaleSeconds = 60;

// Gives the complete unnamed file a temporary name of its own beside the
// target, for the rename that puts it in place.
bool link_unnamed(ReplacingFile& file) {
    const std::string proc = "/proc/self/fd/" + std::to_string(file.unnamed_fd);
    const Place place = place_of(file.target_name);
    const std::string prefix = place.dir + temp_prefix(place.name);
    for (int attempt = 0; attempt < 100; ++attempt) {
        unsigned char random[kTempSuffix];
        if (::getrandom(random, sizeof random, 0) != static_cast<ssize_t>(sizeof random))
            return false;
        std::string name = prefix;
        for (unsigned char r : random) name += kTempChars[r % (sizeof kTempChars - 1)];
        if (::linkat(AT_FDCWD, proc.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
            file.temp_name = std::move(name);
            return true;
        }
        if (errno != EEXIST) return false;
    }
    return false;
}

void close_unnamed(ReplacingFile& file) {
    if (file.unnamed_fd >= 0) ::close(file.unnamed_fd);
    file.unnamed_fd = -1;
}

// Left by a save that was killed, now or by an older version of the program:
// every temporary of this name, and those of other names that no save still
// running can own.
void remove_stale_temporaries(const Place& place) {
    DIR* dir = ::opendir(directory_of(place).c_str());
    if (!dir) return;
    const std::string prefix = temp_prefix(place.name);
    const time_t now = ::time(nullptr);
    while (const dirent* entry = ::readdir(dir)) {
        const std::string path = place.dir + entry->d_name;
        struct stat st {};
        if (!is_any_temp(entry->d_name) || ::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
            continue;
        if (is_temp_of(entry->d_name, prefix) || now - st.st_mtime > kStaleSeconds)
            ::unlink(path.c_str());
    }
    ::closedir(dir);
}

}  // namespace

bool replace_refused(const char* target) {
    struct stat st {};
    if (::lstat(target, &st) != 0) return errno != ENOENT;
    if (S_ISLNK(st.st_mode) && ::stat(target, &st) != 0) return errno != ENOENT;
    return !S_ISREG(st.st_mode) || (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 ||
           ::access(target, W_OK) != 0;
}

bool replace_begin(ReplacingFile& file, const char* target) {
    file = ReplacingFile{};
    const Place place = place_of(target);
    if (place.name.empty()) return false;
    remove_stale_temporaries(place);
    const mode_t mode = mode_for(target);
    std::string temp;
    int fd = -1;
    // Linking the unnamed file goes through /proc: without it, a named one.
    if (unnamed_allowed && ::access("/proc/self/fd", X_OK) == 0) {
        fd = ::open(directory_of(place).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
        if (fd >= 0) {
            file.unnamed_fd = ::dup(fd);
            if (file.unnamed_fd < 0) {
                ::close(fd);
                return false;
            }
        }
    }
    if (fd < 0) {
        temp = place.dir + temp_prefix(place.name) + "XXXXXX";
        fd = ::mkstemp(temp.data());
        if (fd < 0) return false;
    }
    ::fchmod(fd, mode);
    std::FILE* stream = ::fdopen(fd, "wb");
    if (!stream) {
        ::close(fd);
        if (!temp.empty()) ::unlink(temp.c_str());
        close_unnamed(file);
        return false;
    }
    if (stream_filter) stream = stream_filter(stream);
    file.stream = stream;
    file.temp_name = std::move(temp);
    file.target_name = target;
    if (!stream) close_unnamed(file);
    return stream != nullptr;
}

bool replace_ready(ReplacingFile& file) {
    if (!file.stream) return false;
    bool ok = std::fflush(file.stream) == 0 && !std::ferror(file.stream);
    if (ok) {
        const int fd = ::fileno(file.stream);
        if (fd >= 0) ok = synced(fd);
    }
    ok = (std::fclose(file.stream) == 0) && ok;
    file.stream = nullptr;
    if (!ok) replace_abort(file);
    return ok;
}

namespace {

// The directory's own entry for the new name: without its sync a power cut
// can bring back the old file, or none.
bool sync_directory_at(const std::string& path) {
    const int dir = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) return false;
    const bool ok = synced(dir);
    ::close(dir);
    return ok;
}

}  // namespace

bool sync_directory() {
    return sync_directory_at(".");
}

Named replace_name(ReplacingFile& file, bool exclusive, DirectorySync sync) {
    bool ok = false;
    if (exclusive && file.unnamed_fd >= 0) {
        // Straight to its name: the file never has another.
        const std::string proc = "/proc/self/fd/" + std::to_string(file.unnamed_fd);
        ok = ::linkat(AT_FDCWD, proc.c_str(), AT_FDCWD, file.target_name.c_str(),
                      AT_SYMLINK_FOLLOW) == 0;
    } else if (exclusive) {
        ok = !file.temp_name.empty() &&
             ::link(file.temp_name.c_str(), file.target_name.c_str()) == 0;
    } else {
        ok = file.unnamed_fd < 0 || link_unnamed(file);
        if (ok) {
            ok = ::rename(file.temp_name.c_str(), file.target_name.c_str()) == 0;
            if (ok) file.temp_name.clear();
        }
    }
    const bool exists = !ok && exclusive && errno == EEXIST;
    replace_abort(file);
    if (!ok) return exists ? Named::exists : Named::failed;
    return sync == DirectorySync::later ||
                   sync_directory_at(directory_of(place_of(file.target_name)))
               ? Named::ok
               : Named::failed;
}

bool replace_commit(ReplacingFile& file) {
    return replace_ready(file) && replace_name(file, false) == Named::ok;
}

void replace_abort(ReplacingFile& file) {
    if (file.stream) std::fclose(file.stream);
    file.stream = nullptr;
    close_unnamed(file);
    if (!file.temp_name.empty()) ::unlink(file.temp_name.c_str());
    file.temp_name.clear();
}

void set_replace_stream_filter(StreamFilter filter) {
    stream_filter = filter;
}

void set_replace_unnamed_files(bool allowed) {
    unnamed_allowed = allowed;
}

void set_replace_sync(SyncFunction sync) {
    sync_function = sync;
}

}  // namespace platform
