#include "route/model_path.h"

#include <sys/stat.h>
#include <unistd.h>

#include "route/magnetic.h"

namespace route {

namespace {

std::string own_dir() {
    char buf[4096];
    const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return {};
    std::string path(buf, static_cast<std::size_t>(n));
    return path.substr(0, path.rfind('/'));
}

bool has_model(const std::string& dir) {
    struct stat st {};
    return ::stat((dir + "/" + kMagneticModel + ".wmm").c_str(), &st) == 0;
}

}  // namespace

std::string magnetic_model_dir() {
    const std::string here = own_dir();
    const std::string beside = here + "/" + kMagneticFolder;
    if (has_model(beside)) return beside;
    // CORVALO_DATA_FROM_LIBEXEC: the installed data directory as seen from the
    // installed programs' one.
    return here + "/" CORVALO_DATA_FROM_LIBEXEC "/" + kMagneticFolder;
}

}  // namespace route
