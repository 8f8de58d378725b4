#include "launch/quick_start.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace launch {
namespace {

bool set(const char* value) {
    return value && *value;
}

// The modification second of a path, links followed, as the shell's -nt compares them.
bool mtime_of(const char* path, time_t& out) {
    struct stat st {};
    if (::stat(path, &st) != 0) return false;
    out = st.st_mtim.tv_sec;
    return true;
}

// Reads up to want.size() bytes of fd and compares them with want.
bool starts_with(int fd, const std::string& want) {
    std::string got(want.size(), '\0');
    size_t have = 0;
    while (have < got.size()) {
        const ssize_t n = ::read(fd, got.data() + have, got.size() - have);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        have += static_cast<size_t>(n);
    }
    return got == want;
}

}  // namespace

bool started_as_launcher(const char* argv0) {
    if (!argv0) return false;
    const char* slash = std::strrchr(argv0, '/');
    return std::strcmp(slash ? slash + 1 : argv0, kLauncherName) == 0;
}

Env environment() {
    return {std::getenv("CORVALO_HOME"), std::getenv("XDG_DATA_HOME"), std::getenv("HOME")};
}

std::string working_dir(const Env& env) {
    if (set(env.corvalo_home)) return env.corvalo_home;
    std::string base;
    if (env.xdg_data_home && env.xdg_data_home[0] == '/')
        base = env.xdg_data_home;
    else if (set(env.home))
        base = std::string(env.home) + "/.local/share";
    else
        return {};
    return base + "/corvalo";
}

bool find_installed(const char* data_path, Installed& out) {
    // The kernel's own record of the running file, with every link resolved.
    char exe[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", exe, sizeof exe);
    if (n <= 0 || static_cast<size_t>(n) >= sizeof exe || exe[0] != '/') return false;
    const std::string path(exe, static_cast<size_t>(n));
    const size_t slash = path.rfind('/');
    out.libexec = slash == 0 ? "/" : path.substr(0, slash);
    out.data = data_path[0] == '/' ? std::string(data_path) : out.libexec + "/" + data_path;
    return true;
}

std::string stamp_key(const char* version, const std::string& libexec, const char* programs) {
    return std::string(version) + " " + libexec + " " + programs;
}

bool links_current(int dir, const std::string& key, const Installed& installed) {
    // Non-blocking, so that a fifo of that name cannot hold the start up; it is no stamp.
    const int fd = ::openat(dir, kStampName, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) return false;
    struct stat stamp {};
    const bool read_ok =
        ::fstat(fd, &stamp) == 0 && S_ISREG(stamp.st_mode) && starts_with(fd, key + "\n");
    ::close(fd);
    if (!read_ok) return false;

    struct stat here {};
    time_t data = 0, libexec = 0;
    if (::fstat(dir, &here) != 0 || !mtime_of(installed.data.c_str(), data) ||
        !mtime_of(installed.libexec.c_str(), libexec))
        return false;
    const time_t at = stamp.st_mtim.tv_sec;
    return at > here.st_mtim.tv_sec && at > data && at > libexec;
}

bool enter_if_current(const Env& env, const std::string& key, const Installed& installed) {
    const std::string work = working_dir(env);
    if (work.empty()) return false;
    // Looked at through a descriptor, so that nothing changes unless every check passes.
    const int dir = ::open(work.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) return false;
    const bool entered = links_current(dir, key, installed) && ::fchdir(dir) == 0;
    ::close(dir);
    if (!entered) return false;
    char cwd[PATH_MAX];
    if (::getcwd(cwd, sizeof cwd)) ::setenv("PWD", cwd, 1);
    return true;
}

int exec_setup(const Installed& installed, char* const* argv) {
    const std::string setup = installed.libexec + "/" + kSetupName;
    std::vector<char*> args{const_cast<char*>(setup.c_str())};
    for (char* const* a = argv + 1; *a; ++a) args.push_back(*a);
    args.push_back(nullptr);
    ::execv(setup.c_str(), args.data());
    std::fprintf(stderr, "corvalo: cannot run %s: %s\n", setup.c_str(), std::strerror(errno));
    return 1;
}

}  // namespace launch
