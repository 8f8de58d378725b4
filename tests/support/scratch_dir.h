#pragma once
// The one scratch directory of every test layer: a fresh directory under
// $TMPDIR (or /tmp), optionally holding a copy of every regular file of
// another directory (the run directory, for the data files), optionally the
// current directory while it lives (data, trip and log files are opened by
// bare name), and removed with everything in it when it goes. No GoogleTest
// here: the end-to-end harness and the fuzz harness use it too.
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

class ScratchDir {
   public:
    enum class Cwd { stay, enter };

    explicit ScratchDir(Cwd cwd = Cwd::enter, const std::string& copy_from = "") {
        namespace fs = std::filesystem;
        const char* tmp = std::getenv("TMPDIR");
        std::string tmpl = std::string(tmp && *tmp ? tmp : "/tmp") + "/corvalo-test-XXXXXX";
        if (!mkdtemp(tmpl.data())) {
            error_ = "mkdtemp " + tmpl + ": " + std::strerror(errno);
            if (cwd == Cwd::enter) std::abort();  // the test would litter where it was run
            return;
        }
        path_ = tmpl;
        std::error_code ec;
        if (!copy_from.empty()) {
            for (const auto& entry : fs::directory_iterator(copy_from, ec)) {
                if (!entry.is_regular_file(ec)) continue;
                const fs::path to = fs::path(path_) / entry.path().filename();
                if (!fs::copy_file(entry.path(), to, ec)) break;
                fs::permissions(to, fs::status(entry.path(), ec).permissions(), ec);
                if (ec) break;
            }
            if (ec) error_ = "copying " + copy_from + " to " + path_ + ": " + ec.message();
        }
        if (cwd == Cwd::enter) {
            back_ = fs::current_path();
            fs::current_path(path_);
        }
    }
    ~ScratchDir() {
        std::error_code ec;
        if (!back_.empty()) std::filesystem::current_path(back_, ec);
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::string& path() const { return path_; }
    // Empty when the directory was made (and the copy succeeded).
    const std::string& error() const { return error_; }

   private:
    std::string path_, error_;
    std::filesystem::path back_;
};
