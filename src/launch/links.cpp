#include "launch/links.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace launch {
namespace {

struct Wanted {
    std::string name, target;
    struct stat st {};  // of the installed file
};

bool starts_with(const char* s, const char* prefix) {
    return std::strncmp(s, prefix, std::strlen(prefix)) == 0;
}

bool ends_with(const std::string& s, const char* suffix) {
    const size_t n = std::strlen(suffix);
    return s.size() >= n && s.compare(s.size() - n, n, suffix) == 0;
}

std::vector<std::string> words(const char* list) {
    std::vector<std::string> out;
    std::string word;
    for (const char* p = list;; ++p) {
        if (*p == ' ' || *p == '\0') {
            if (!word.empty()) out.push_back(word);
            word.clear();
            if (*p == '\0') break;
        } else {
            word += *p;
        }
    }
    return out;
}

// Every entry of the directory open as `dir`, as readdir gives them.
template <typename F>
bool each_entry(int dir, F&& f) {
    const int fd = ::openat(dir, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    DIR* d = ::fdopendir(fd);
    if (!d) {
        ::close(fd);
        return false;
    }
    while (const dirent* e = ::readdir(d)) f(e->d_name);
    ::closedir(d);
    return true;
}

// A scratch name carries the process id of the start writing it; another start at the same
// time must keep its own.
bool writer_alive(const char* pid_text) {
    char* end = nullptr;
    const long pid = std::strtol(pid_text, &end, 10);
    if (end == pid_text || pid <= 0) return false;
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

bool fail(LinkOutcome& out, const std::string& why) {
    out.ok = false;
    out.error = why;
    return false;
}

bool record(int dir, const std::string& name, LinkOutcome& out) {
    struct stat st {};
    if (::fstatat(dir, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return fail(out, std::strerror(errno));
    out.entries.push_back({name, identity_of(st)});
    return true;
}

// A link beside the name, renamed over it: the name is a link throughout.
bool replace_link(int dir, const Wanted& w, LinkOutcome& out) {
    char scratch[64];
    std::snprintf(scratch, sizeof scratch, "%s%ld.link", kScratchPrefix,
                  static_cast<long>(::getpid()));
    ::unlinkat(dir, scratch, 0);
    if (::symlinkat(w.target.c_str(), dir, scratch) != 0) return fail(out, std::strerror(errno));
    if (::renameat(dir, scratch, dir, w.name.c_str()) != 0) {
        const int err = errno;
        ::unlinkat(dir, scratch, 0);
        return fail(out, std::strerror(err));
    }
    return record(dir, w.name, out);
}

bool place(int dir, const Wanted& w, LinkOutcome& out) {
    // A name that another start makes or replaces meanwhile is looked at again.
    for (int attempt = 0; attempt < 4; ++attempt) {
        struct stat st {};
        if (::fstatat(dir, w.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno != ENOENT) return fail(out, std::strerror(errno));
            if (::symlinkat(w.target.c_str(), dir, w.name.c_str()) == 0)
                return record(dir, w.name, out);
            if (errno == EEXIST) continue;
            return fail(out, std::strerror(errno));
        }
        if (!S_ISLNK(st.st_mode)) {
            out.left.push_back(w.name);
            out.entries.push_back({w.name, identity_of(st)});
            return true;
        }
        struct stat to {};
        if (::fstatat(dir, w.name.c_str(), &to, 0) == 0 && to.st_dev == w.st.st_dev &&
            to.st_ino == w.st.st_ino) {
            out.entries.push_back({w.name, identity_of(st)});
            return true;
        }
        return replace_link(dir, w, out);
    }
    return fail(out, w.name + " keeps changing");
}

// The names of `dir_path` that are regular files (and executable ones, when asked), with their
// installed paths.
void wanted_in(const std::string& dir_path, const std::vector<std::string>& names, bool executable,
               std::vector<Wanted>& out) {
    for (const std::string& name : names) {
        Wanted w{name, dir_path + "/" + name, {}};
        if (::stat(w.target.c_str(), &w.st) != 0 || !S_ISREG(w.st.st_mode)) continue;
        if (executable && ::access(w.target.c_str(), X_OK) != 0) continue;
        out.push_back(std::move(w));
    }
}

}  // namespace

LinkOutcome make_links(int dir, const Installed& installed, const char* programs) {
    LinkOutcome out;
    // The data directory's plain files, not its folders (the magnetic model stays there), nor
    // any name the working directory would hide or could not hold.
    std::vector<std::string> data_names;
    const int data = ::open(installed.data.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (data < 0 || !each_entry(data, [&](const char* name) {
            if (name[0] != '.' && !std::strchr(name, '\n')) data_names.push_back(name);
        })) {
        const int err = errno;
        if (data >= 0) ::close(data);
        fail(out, "cannot read " + installed.data + ": " + std::strerror(err));
        return out;
    }
    ::close(data);
    std::sort(data_names.begin(), data_names.end());
    const std::vector<std::string> program_names = words(programs);
    std::vector<Wanted> wanted;
    wanted_in(installed.data, data_names, false, wanted);
    wanted_in(installed.libexec, program_names, true, wanted);

    // Dangling links of an installed file's name that an upgrade dropped, and what a killed
    // start left half written.
    const auto is_wanted = [&](const std::string& name) {
        return std::any_of(wanted.begin(), wanted.end(),
                           [&](const Wanted& w) { return w.name == name; });
    };
    std::vector<std::string> stale;
    if (!each_entry(dir, [&](const char* name) {
            const std::string n = name;
            if (starts_with(name, kScratchPrefix)) {
                if (!writer_alive(name + std::strlen(kScratchPrefix))) stale.push_back(n);
                return;
            }
            const bool ours =
                ends_with(n, ".dat") ||
                std::find(program_names.begin(), program_names.end(), n) != program_names.end();
            struct stat st {};
            if (ours && !is_wanted(n) && ::fstatat(dir, name, &st, AT_SYMLINK_NOFOLLOW) == 0 &&
                S_ISLNK(st.st_mode) && ::fstatat(dir, name, &st, 0) != 0 && errno == ENOENT)
                stale.push_back(n);
        })) {
        fail(out, std::strerror(errno));
        return out;
    }
    for (const std::string& name : stale) ::unlinkat(dir, name.c_str(), 0);

    for (const Wanted& w : wanted)
        if (!place(dir, w, out)) return out;
    out.ok = true;
    return out;
}

}  // namespace launch
