// The launcher's stamp, which lies in the user's own directory: any bytes are read without
// fault, and what parses is what the writer would write again. The stamp never vouches for a
// directory it does not match, whatever its bytes.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <string>
#include <string_view>

#include "launch/stamp.h"
#include "support/scratch_dir.h"

namespace {

const std::string kKey = "1.2.0 /usr/libexec/corvalo morvik";

struct Tree {
    ScratchDir scratch{ScratchDir::Cwd::stay};
    std::string data, libexec;
    int work = -1;

    Tree() {
        if (!scratch.error().empty()) std::abort();
        libexec = scratch.path() + "/libexec";
        data = scratch.path() + "/data";
        const std::string work_dir = scratch.path() + "/work";
        for (const std::string& d : {libexec, data, work_dir})
            if (mkdir(d.c_str(), 0700) != 0) std::abort();
        work = open(work_dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (work < 0) std::abort();
    }
    ~Tree() { close(work); }
};

bool same(const launch::StampRecord& a, const launch::StampRecord& b) {
    if (a.key != b.key || a.data != b.data || a.libexec != b.libexec ||
        a.entries.size() != b.entries.size())
        return false;
    for (size_t i = 0; i < a.entries.size(); ++i)
        if (a.entries[i].name != b.entries[i].name || a.entries[i].id != b.entries[i].id)
            return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    static const Tree tree;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    launch::StampRecord r;
    if (launch::parse_stamp(text, r)) {
        launch::StampRecord again;
        if (!launch::parse_stamp(launch::format_stamp(r), again) || !same(r, again)) std::abort();
    }
    const int fd =
        openat(tree.work, launch::kStampName, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) std::abort();
    if (size > 0 && write(fd, data, size) != static_cast<ssize_t>(size)) std::abort();
    close(fd);
    // No identity of the scratch tree is in the seeds, and the fuzzer cannot learn one.
    if (launch::stamp_holds(tree.work, kKey, tree.data, tree.libexec, std::time(nullptr)))
        std::abort();
    return 0;
}
