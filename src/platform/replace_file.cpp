#include "platform/replace_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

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

// The mode a newly created file would get, or the old file's own mode.
mode_t mode_for(const char* target) {
    struct stat st {};
    if (::stat(target, &st) == 0 && S_ISREG(st.st_mode)) return st.st_mode & 07777;
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// A hidden name: never listed as a trip, never taken for a user's file.
std::string temp_prefix(const char* target) {
    return std::string(".") + target + ".";
}

bool is_temp_of(const char* entry, const std::string& prefix) {
    if (std::strncmp(entry, prefix.c_str(), prefix.size()) != 0) return false;
    const char* suffix = entry + prefix.size();
    return std::strlen(suffix) == kTempSuffix && std::strspn(suffix, kTempChars) == kTempSuffix;
}

// Gives the complete unnamed file a temporary name of its own beside the
// target, for the rename that puts it in place.
bool link_unnamed(ReplacingFile& file) {
    const std::string proc = "/proc/self/fd/" + std::to_string(file.unnamed_fd);
    const std::string prefix = temp_prefix(file.target_name.c_str());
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

// The directory's own entry for the new name: without its sync a power cut
// can bring back the old file, or none.
bool sync_directory() {
    const int dir = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) return false;
    const bool ok = synced(dir);
    ::close(dir);
    return ok;
}

// Left by a save that was killed, now or by an older version of the program.
void remove_stale_temporaries(const char* target) {
    DIR* dir = ::opendir(".");
    if (!dir) return;
    const std::string prefix = temp_prefix(target);
    while (const dirent* entry = ::readdir(dir)) {
        struct stat st {};
        if (is_temp_of(entry->d_name, prefix) && ::lstat(entry->d_name, &st) == 0 &&
            S_ISREG(st.st_mode))
            ::unlink(entry->d_name);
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
    remove_stale_temporaries(target);
    const mode_t mode = mode_for(target);
    std::string temp;
    int fd = -1;
    // Linking the unnamed file goes through /proc: without it, a named one.
    if (unnamed_allowed && ::access("/proc/self/fd", X_OK) == 0) {
        fd = ::open(".", O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
        if (fd >= 0) {
            file.unnamed_fd = ::dup(fd);
            if (file.unnamed_fd < 0) {
                ::close(fd);
                return false;
            }
        }
    }
    if (fd < 0) {
        temp = temp_prefix(target) + "XXXXXX";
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

bool replace_commit(ReplacingFile& file) {
    if (!file.stream) return false;
    bool ok = std::fflush(file.stream) == 0 && !std::ferror(file.stream);
    if (ok) {
        const int fd = ::fileno(file.stream);
        if (fd >= 0) ok = synced(fd);
    }
    ok = (std::fclose(file.stream) == 0) && ok;
    file.stream = nullptr;
    if (ok && file.unnamed_fd >= 0) ok = link_unnamed(file);
    close_unnamed(file);
    if (ok) ok = ::rename(file.temp_name.c_str(), file.target_name.c_str()) == 0;
    if (!ok) {
        if (!file.temp_name.empty()) ::unlink(file.temp_name.c_str());
        return false;
    }
    return sync_directory();
}

void replace_abort(ReplacingFile& file) {
    if (file.stream) std::fclose(file.stream);
    file.stream = nullptr;
    close_unnamed(file);
    if (!file.temp_name.empty()) ::unlink(file.temp_name.c_str());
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
