#pragma once
// Work over a long route spread across the machine's cores. A route of a few
// thousand legs is done before the threads would start, so only long ones
// are split. The work is cut into many small chunks that the threads take in
// turn, so that a thread slowed by the rest of the machine holds up no one;
// each chunk writes only its own results, so the outcome is the same
// whichever thread computes it. The threads are started once, at the first
// long piece of work, and wait for the next one until the program ends: an
// import runs several passes over a long route, and threads that are
// already running, with their memory already mapped, start each pass at once.
#include <cstddef>
#include <functional>

namespace route {

// Fewer items than this are done on the calling thread.
constexpr std::size_t kParallelMinItems = 4096;

// How many threads to use: 0 means as many as the machine has cores, 1 means
// the calling thread alone.
struct Threads {
    unsigned count = 0;
};

// [0, n) cut into chunks of `chunk` items (the last may be shorter), for
// `threads` threads.
struct Split {
    std::size_t n = 0;
    std::size_t chunk = 1;
    unsigned threads = 1;
    std::size_t chunks() const { return n == 0 ? 0 : (n + chunk - 1) / chunk; }
    std::size_t begin(std::size_t k) const { return k * chunk; }
    std::size_t end(std::size_t k) const { return k + 1 < chunks() ? (k + 1) * chunk : n; }
};

// The split of `n` items under `threads`: one chunk on the calling thread
// for a short route, unless a count is asked for.
Split split_work(std::size_t n, Threads threads);

// Calls fn(k, begin, end) once for every chunk k of the split, on the split's
// threads (the calling thread is one of them), and returns when all are done.
// A thread the system refuses to start leaves its share to the others:
// slower, never wrong. Calls from several threads at once take turns.
void parallel_chunks(const Split& split,
                     const std::function<void(std::size_t, std::size_t, std::size_t)>& fn);

// fn(begin, end) over [0, n) in chunks.
void parallel_for(std::size_t n, Threads threads,
                  const std::function<void(std::size_t, std::size_t)>& fn);

}  // namespace route
