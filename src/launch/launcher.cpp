#include "launch/launcher.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

#include "launch/stamp.h"

namespace launch {
namespace {

constexpr const char* kUsage =
    "Usage: corvalo [--version | --help]\n"
    "       corvalo import [options] ROUTE-FILE TRIPNAME   (see corvalo import --help)\n"
    "       corvalo plan [options] TRIP|ROUTE-FILE         (see corvalo plan --help)\n"
    "Starts the Corvalo flight-log planner in your working directory:\n"
    "$CORVALO_HOME, else $XDG_DATA_HOME/corvalo, else ~/.local/share/corvalo.\n";

// The subcommands: each runs a program beside the planner with `--into` the working directory,
// from the directory the command was given in, so that its relative files are read there.
struct Subcommand {
    const char* name;
    const char* program;
};
constexpr Subcommand kSubcommands[] = {
    {"import", "corvalo-import"},
    {"plan", "corvalo-plan"},
};

const Subcommand* subcommand(const char* arg) {
    for (const Subcommand& c : kSubcommands)
        if (arg && std::strcmp(arg, c.name) == 0) return &c;
    return nullptr;
}

bool set(const char* value) {
    return value && *value;
}

bool is(const char* arg, const char* want) {
    return arg && std::strcmp(arg, want) == 0;
}

// mkdir -p: every missing component, each under the umask.
bool make_dirs(const std::string& path) {
    for (size_t at = path.find('/', 1);; at = path.find('/', at + 1)) {
        const std::string part = path.substr(0, at);
        if (::mkdir(part.c_str(), 0777) != 0 && errno != EEXIST) return false;
        if (at == std::string::npos) return true;
    }
}

int open_dir(const std::string& path) {
    return ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

bool cannot(const std::string& work, const std::string& why) {
    std::fprintf(stderr, "corvalo: cannot set up %s: %s\n", work.c_str(), why.c_str());
    return false;
}

bool identity_of_path(const std::string& path, Identity& out) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return false;
    out = identity_of(st);
    return true;
}

// The full check and, when every link stands, the stamp that vouches for them. The installed
// directories are looked at first, so that a change while the links are made is seen next time.
bool check_links(int dir, const std::string& work, const Installed& installed, const Build& build,
                 const std::string& key) {
    StampRecord record;
    record.key = key;
    identity_of_path(installed.data, record.data);
    identity_of_path(installed.libexec, record.libexec);
    LinkOutcome links = make_links(dir, installed, build.programs);
    if (!links.ok) {
        ::unlinkat(dir, kStampName, 0);
        return cannot(work, links.error);
    }
    for (const std::string& name : links.left)
        std::fprintf(stderr, "corvalo: %s/%s is not a link to the installed copy; left as it is\n",
                     work.c_str(), name.c_str());
    record.entries = std::move(links.entries);
    // A stamp that cannot be written only means a full check next time.
    write_stamp(dir, record);
    return true;
}

int exec_beside(const Installed& installed, const char* program, const std::string* into,
                char** args) {
    const std::string path = installed.libexec + "/" + program;
    std::vector<char*> argv{const_cast<char*>(path.c_str())};
    if (into)
        argv.insert(argv.end(), {const_cast<char*>("--into"), const_cast<char*>(into->c_str())});
    for (char** a = args; *a; ++a) argv.push_back(*a);
    argv.push_back(nullptr);
    ::execv(path.c_str(), argv.data());
    std::fprintf(stderr, "corvalo: cannot run %s: %s\n", path.c_str(), std::strerror(errno));
    return 1;
}

// A subcommand's own --help and --version are answered without a working directory.
bool asks_only_about_itself(char** args) {
    for (char** a = args; *a && !is(*a, "--"); ++a)
        if (is(*a, "--help") || is(*a, "--version")) return true;
    return false;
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
    // The links lead to the data's own place; a missing directory is reported by the check.
    char real[PATH_MAX];
    if (::realpath(out.data.c_str(), real)) out.data = real;
    return true;
}

bool set_up(const Env& env, const Installed& installed, const Build& build, bool enter,
            std::string& work) {
    work = working_dir(env);
    if (work.empty()) {
        std::fputs("corvalo: HOME is not set; set CORVALO_HOME to the directory to work in\n",
                   stderr);
        return false;
    }
    int dir = open_dir(work);
    if (dir < 0 && errno == ENOENT) {
        if (!make_dirs(work)) return cannot(work, std::strerror(errno));
        dir = open_dir(work);
    }
    if (dir < 0) return cannot(work, std::strerror(errno));

    const std::string key = stamp_key(build.version, installed.libexec, build.programs);
    bool ok = stamp_holds(dir, key, installed.data, installed.libexec, std::time(nullptr)) ||
              check_links(dir, work, installed, build, key);
    if (ok && enter && ::fchdir(dir) != 0) ok = cannot(work, std::strerror(errno));
    ::close(dir);
    if (!ok) return false;
    if (!enter) return true;
    char cwd[PATH_MAX];
    if (::getcwd(cwd, sizeof cwd)) ::setenv("PWD", cwd, 1);
    return true;
}

Outcome run_launcher(char** argv, const Build& build) {
    char** args = argv[0] ? argv + 1 : argv;
    if (is(args[0], "--version") && !args[1]) {
        std::printf("%s (Corvalo) %s\n", kLauncherName, build.version);
        return {false, 0};
    }
    if (is(args[0], "--help") && !args[1]) {
        std::fputs(kUsage, stdout);
        return {false, 0};
    }
    const Subcommand* sub = subcommand(args[0]);
    if (args[0] && !sub) {
        std::fprintf(stderr, "corvalo: unrecognised argument '%s'\n%s", args[0], kUsage);
        return {false, 2};
    }

    Installed installed;
    if (!find_installed(build.data_path, installed)) {
        std::fputs("corvalo: cannot find where it is installed (/proc/self/exe)\n", stderr);
        return {false, 1};
    }
    if (sub && asks_only_about_itself(args + 1))
        return {false, exec_beside(installed, sub->program, nullptr, args + 1)};
    std::string work;
    if (!set_up(environment(), installed, build, !sub, work)) return {false, 1};
    if (!sub) return {true, 0};
    return {false, exec_beside(installed, sub->program, &work, args + 1)};
}

}  // namespace launch
