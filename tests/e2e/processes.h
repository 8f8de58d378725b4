// What the program under test has started, read from /proc.
#pragma once

#include <sys/types.h>

#include <cstdio>
#include <fstream>
#include <string>

namespace e2e {

// The pid of the one child of `parent`, or -1.
inline pid_t only_child(pid_t parent) {
    const std::string p = std::to_string(parent);
    std::FILE* f = std::fopen(("/proc/" + p + "/task/" + p + "/children").c_str(), "r");
    if (!f) return -1;
    long pid = -1;
    if (std::fscanf(f, "%ld", &pid) != 1) pid = -1;
    std::fclose(f);
    return static_cast<pid_t>(pid);
}

// Whether `pid` has ended: gone, or a zombie nobody has reaped yet.
inline bool ended(pid_t pid) {
    std::string line;
    if (!std::getline(std::ifstream("/proc/" + std::to_string(pid) + "/stat"), line)) return true;
    const auto paren = line.rfind(')');
    return paren != std::string::npos && line.compare(paren + 1, 3, " Z ") == 0;
}

}  // namespace e2e
