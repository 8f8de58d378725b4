#include "platform/replace_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace platform {
namespace {

StreamFilter stream_filter = nullptr;

// The mode a newly created file would get, or the old file's own mode.
mode_t mode_for(const char* target) {
    struct stat st {};
    if (::stat(target, &st) == 0 && S_ISREG(st.st_mode)) return st.st_mode & 07777;
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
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
    // A hidden name: never listed as a trip, never taken for a user's file.
    std::string temp = std::string(".") + target + ".XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) return false;
    ::fchmod(fd, mode_for(target));
    std::FILE* stream = ::fdopen(fd, "wb");
    if (!stream) {
        ::close(fd);
        ::unlink(temp.c_str());
        return false;
    }
    if (stream_filter) stream = stream_filter(stream);
    file.stream = stream;
    file.temp_name = std::move(temp);
    file.target_name = target;
    return stream != nullptr;
}

bool replace_commit(ReplacingFile& file) {
    if (!file.stream) return false;
    bool ok = std::fflush(file.stream) == 0 && !std::ferror(file.stream);
    if (ok) {
        const int fd = ::fileno(file.stream);
        if (fd >= 0) ok = ::fsync(fd) == 0 || errno == EINVAL || errno == EROFS;
    }
    ok = (std::fclose(file.stream) == 0) && ok;
    file.stream = nullptr;
    if (ok) ok = ::rename(file.temp_name.c_str(), file.target_name.c_str()) == 0;
    if (!ok) ::unlink(file.temp_name.c_str());
    return ok;
}

void replace_abort(ReplacingFile& file) {
    if (file.stream) std::fclose(file.stream);
    file.stream = nullptr;
    if (!file.temp_name.empty()) ::unlink(file.temp_name.c_str());
}

void set_replace_stream_filter(StreamFilter filter) {
    stream_filter = filter;
}

}  // namespace platform
