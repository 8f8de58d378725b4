// The launcher's stamp, which lies in the user's own directory: any bytes are read without
// fault, and they let the planner skip the check of the links only when their first line is the
// key itself. The directories it is compared with are all older than it, so that its bytes
// alone decide.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "launch/quick_start.h"
#include "support/scratch_dir.h"

namespace {

const std::string kKey = "1.2.0 /usr/libexec/corvalo morvik";

struct Tree {
    ScratchDir scratch{ScratchDir::Cwd::stay};
    launch::Installed installed;
    int work = -1;

    Tree() {
        if (!scratch.error().empty()) std::abort();
        installed.libexec = scratch.path() + "/libexec";
        installed.data = scratch.path() + "/data";
        const std::string work_dir = scratch.path() + "/work";
        for (const std::string& d : {installed.libexec, installed.data, work_dir})
            if (mkdir(d.c_str(), 0700) != 0) std::abort();
        // Made once and then rewritten in place, so that the working directory's time stays
        // as it is set here, an hour ago.
        const std::string stamp = work_dir + "/" + launch::kStampName;
        const int fd = open(stamp.c_str(), O_WRONLY | O_CREAT, 0600);
        if (fd < 0) std::abort();
        close(fd);
        const time_t hour_ago = std::time(nullptr) - 3600;
        const timespec past[2] = {{hour_ago, 0}, {hour_ago, 0}};
        for (const std::string& d : {installed.libexec, installed.data, work_dir})
            if (utimensat(AT_FDCWD, d.c_str(), past, 0) != 0) std::abort();
        work = open(work_dir.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        if (work < 0) std::abort();
    }
    ~Tree() { close(work); }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    static const Tree tree;
    const int fd = openat(tree.work, launch::kStampName, O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (fd < 0) std::abort();
    if (size > 0 && write(fd, data, size) != static_cast<ssize_t>(size)) std::abort();
    close(fd);
    const bool keyed = size > kKey.size() && std::memcmp(data, kKey.data(), kKey.size()) == 0 &&
                       data[kKey.size()] == '\n';
    if (launch::links_current(tree.work, kKey, tree.installed) != keyed) std::abort();
    return 0;
}
