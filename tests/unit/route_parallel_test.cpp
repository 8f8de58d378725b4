// The threads that share out a long route's work: every chunk done exactly
// once, pass after pass on the same waiting threads, and from several callers
// at once.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

#include "route/parallel.h"

namespace {

// How many times each chunk of a split was done, and whether every chunk
// covered its own range.
std::vector<int> run_counting(const route::Split& split) {
    std::vector<std::atomic<int>> done(split.chunks());
    std::atomic<bool> ranges_right{true};
    route::parallel_chunks(split, [&](std::size_t k, std::size_t begin, std::size_t end) {
        if (begin != split.begin(k) || end != split.end(k) || begin >= end) ranges_right = false;
        done[k].fetch_add(1);
    });
    EXPECT_TRUE(ranges_right);
    std::vector<int> counts;
    for (const auto& d : done) counts.push_back(d.load());
    return counts;
}

TEST(ParallelChunks, EveryChunkOncePassAfterPass) {
    struct Case {
        std::size_t n;
        route::Threads threads;
    } const cases[] = {
        {1, {}},        // on the caller alone
        {5000, {}},     // the machine's cores
        {5000, {3}},    // fewer
        {100, {64}},    // more threads asked for than there are chunks
        {70001, {16}},  // a last chunk shorter than the rest
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.n << " items, " << c.threads.count << " threads");
        const route::Split split = route::split_work(c.n, c.threads);
        // Many passes in a row: each is a new piece of work for the same
        // waiting threads, and none may run a chunk of another.
        for (int pass = 0; pass < 200; ++pass) {
            const auto counts = run_counting(split);
            ASSERT_EQ(counts, std::vector<int>(split.chunks(), 1)) << "pass " << pass;
        }
    }
}

TEST(ParallelChunks, CallersOnSeveralThreadsTakeTurns) {
    const route::Split split = route::split_work(20000, route::Threads{8});
    std::atomic<int> wrong{0};
    std::vector<std::thread> callers;
    for (int t = 0; t < 4; ++t)
        callers.emplace_back([&] {
            for (int pass = 0; pass < 50; ++pass) {
                std::vector<std::atomic<int>> done(split.chunks());
                route::parallel_chunks(
                    split, [&](std::size_t k, std::size_t, std::size_t) { done[k].fetch_add(1); });
                for (const auto& d : done) wrong += d.load() != 1;
            }
        });
    for (auto& c : callers) c.join();
    EXPECT_EQ(wrong.load(), 0);
}

// A chunk that throws on the calling thread still leaves no helper running
// the finished work: the call returns only when every helper is out of it.
TEST(ParallelChunks, AThrowOnTheCallerWaitsForTheHelpers) {
    const route::Split split = route::split_work(50000, route::Threads{8});
    const auto caller = std::this_thread::get_id();
    std::atomic<int> inside{0};
    // The helpers are slow, so the caller surely takes a chunk of its own.
    const auto chunk = [&](std::size_t, std::size_t, std::size_t) {
        if (std::this_thread::get_id() == caller) throw std::runtime_error("stop");
        ++inside;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        --inside;
    };
    EXPECT_THROW(route::parallel_chunks(split, chunk), std::runtime_error);
    EXPECT_EQ(inside.load(), 0);
    // And the threads take the next piece of work as before.
    EXPECT_EQ(run_counting(split), std::vector<int>(split.chunks(), 1));
}

}  // namespace
