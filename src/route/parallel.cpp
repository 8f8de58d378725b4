#include "route/parallel.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <system_error>
#include <thread>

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

namespace {

// Helper threads that wait for work. A piece of work offers a number of
// seats; a helper that wakes takes one while any is left and runs the work.
// The caller runs it too, and once it is done gives up the seats nobody took,
// so a helper that wakes late holds nothing up: the work shares out chunks,
// and the caller has done what the late one would have.
class Pool {
   public:
    // Never destroyed: its threads wait on it until the process ends.
    static Pool& shared() {
        static Pool* const pool = new Pool;
        return *pool;
    }

    void run(unsigned helpers, const std::function<void()>& work) {
        const std::lock_guard<std::mutex> turn(turn_);
        start(helpers);
        helpers = std::min(helpers, started_);
        job_ = &work;
        running_.store(helpers, std::memory_order_relaxed);
        seats_.store(helpers, std::memory_order_release);
        generation_.fetch_add(1, std::memory_order_release);
        generation_.notify_all();
        try {
            work();
        } catch (...) {
            finish();
            throw;
        }
        finish();
    }

   private:
    Pool() = default;

    // Up to `helpers` threads, started now if not yet.
    void start(unsigned helpers) {
        while (started_ < helpers) {
            try {
                std::thread(&Pool::serve, this).detach();
            } catch (const std::system_error&) {
                return;  // out of threads: those started share the work
            }
            ++started_;
        }
    }

    // Gives up the seats nobody took and waits for those who took one.
    void finish() {
        const unsigned untaken = seats_.exchange(0, std::memory_order_acq_rel);
        if (untaken) running_.fetch_sub(untaken, std::memory_order_acq_rel);
        for (unsigned r; (r = running_.load(std::memory_order_acquire)) != 0;) running_.wait(r);
        job_ = nullptr;
    }

    void serve() {
        std::uint64_t seen = 0;
        for (;;) {
            generation_.wait(seen, std::memory_order_acquire);
            seen = generation_.load(std::memory_order_acquire);
            unsigned seats = seats_.load(std::memory_order_acquire);
            while (seats > 0 &&
                   !seats_.compare_exchange_weak(seats, seats - 1, std::memory_order_acq_rel))
                ;
            if (seats == 0) continue;
            // A seat taken: the job stays in place until this one is done.
            (*job_)();
            if (running_.fetch_sub(1, std::memory_order_acq_rel) == 1) running_.notify_all();
        }
    }

    std::mutex turn_;       // one piece of work at a time
    unsigned started_ = 0;  // helper threads running; changed under turn_
    const std::function<void()>* job_ = nullptr;
    std::atomic<std::uint64_t> generation_{0};  // one more for each piece of work
    std::atomic<unsigned> seats_{0};            // helpers still wanted for it
    std::atomic<unsigned> running_{0};          // helpers that took a seat, or may still
};

}  // namespace

void parallel_chunks(const Split& split,
                     const std::function<void(std::size_t, std::size_t, std::size_t)>& fn) {
    const std::size_t chunks = split.chunks();
    std::atomic<std::size_t> next{0};
    const std::function<void()> work = [&] {
        for (std::size_t k; (k = next.fetch_add(1, std::memory_order_relaxed)) < chunks;)
            fn(k, split.begin(k), split.end(k));
    };
    if (split.threads > 1)
        Pool::shared().run(split.threads - 1, work);
    else
        work();
}

void parallel_for(std::size_t n, Threads threads,
                  const std::function<void(std::size_t, std::size_t)>& fn) {
    parallel_chunks(split_work(n, threads),
                    [&fn](std::size_t, std::size_t begin, std::size_t end) { fn(begin, end); });
}

}  // namespace route
