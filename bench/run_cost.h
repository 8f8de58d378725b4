#pragma once
// What one run of a program costs, for the command-line benches: wall time,
// CPU time and peak memory, and the median of several runs, each figure on
// its own.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

struct Cost {
    double wall_s = 0, cpu_s = 0;
    long peak_kb = 0;
};

// Runs argv with stdout to /dev/null; false when it fails.
inline bool measure(const std::vector<std::string>& argv, Cost* c) {
    const auto t0 = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        if (!std::freopen("/dev/null", "w", stdout)) _exit(127);
        std::vector<char*> args;
        for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execv(args[0], args.data());
        _exit(127);
    }
    int status = 0;
    struct rusage ru {};
    if (pid < 0 || wait4(pid, &status, 0, &ru) != pid) return false;
    const auto t1 = std::chrono::steady_clock::now();
    c->wall_s = std::chrono::duration<double>(t1 - t0).count();
    c->cpu_s = static_cast<double>(ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) +
               static_cast<double>(ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) / 1e6;
    c->peak_kb = ru.ru_maxrss;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The median of each figure over `runs` (not empty).
inline Cost median_cost(const std::vector<Cost>& runs) {
    auto mid = [&](auto field) {
        std::vector<double> v;
        for (const Cost& c : runs) v.push_back(field(c));
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    Cost m;
    m.wall_s = mid([](const Cost& c) { return c.wall_s; });
    m.cpu_s = mid([](const Cost& c) { return c.cpu_s; });
    m.peak_kb =
        static_cast<long>(mid([](const Cost& c) { return static_cast<double>(c.peak_kb); }));
    return m;
}
