#include "route/parallel.h"

#include <algorithm>
#include <atomic>
#include <system_error>
#include <thread>
#include <vector>

namespace route {

Split split_work(std::size_t n, Threads threads) {
    Split s;
    s.n = n;
    if (threads.count == 1 || (threads.count == 0 && n < kParallelMinItems)) {
        s.chunk = std::max<std::size_t>(n, 1);
        return s;
    }
    s.threads = threads.count ? threads.count : std::max(1u, std::thread::hardware_concurrency());
    // About eight chunks a thread: small enough to even out the threads,
    // large enough that taking one costs nothing beside its work.
    s.chunk = std::max<std::size_t>(1, n / (std::size_t{s.threads} * 8));
    s.threads = static_cast<unsigned>(std::min<std::size_t>(s.threads, s.chunks()));
    return s;
}

void parallel_chunks(const Split& split,
                     const std::function<void(std::size_t, std::size_t, std::size_t)>& fn) {
    const std::size_t chunks = split.chunks();
    std::atomic<std::size_t> next{0};
    const auto work = [&] {
        for (std::size_t k; (k = next.fetch_add(1, std::memory_order_relaxed)) < chunks;)
            fn(k, split.begin(k), split.end(k));
    };
    std::vector<std::thread> workers;
    if (split.threads > 1) {
        workers.reserve(split.threads - 1);
        try {
            for (unsigned t = 1; t < split.threads; ++t) workers.emplace_back(work);
        } catch (const std::system_error&) {
            // Out of threads: those started and this one share the chunks.
        }
    }
    work();
    for (std::thread& t : workers) t.join();
}

void parallel_for(std::size_t n, Threads threads,
                  const std::function<void(std::size_t, std::size_t)>& fn) {
    parallel_chunks(split_work(n, threads),
                    [&fn](std::size_t, std::size_t begin, std::size_t end) { fn(begin, end); });
}

}  // namespace route
