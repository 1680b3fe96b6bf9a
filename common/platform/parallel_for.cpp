/*
 * Spreads numbered work items over the calling thread and helper threads. All of them run the same
 * loop, claiming the next item from a shared atomic counter until it reaches the count, so faster
 * threads simply take more items.
 */
#include "common/platform/parallel_for.hpp"

#include <algorithm>
#include <atomic>
#include <exception>
#include <limits>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "common/platform/threads.hpp"

namespace platform {
namespace detail {

void parallelForStarting(std::int64_t count, unsigned threads, const WorkItem& work,
                         unsigned startable) {
  if (count <= 0) return;
  const unsigned wanted = hasThreads() ? std::max(1u, threads) : 1u;
  // Compared in 64 bits, so a large count is not cut short first; 3 items on 8 threads use 3.
  const unsigned used = static_cast<unsigned>(std::min<std::int64_t>(wanted, count));
  if (used == 1) {
    for (std::int64_t item = 0; item < count; ++item) work(item, 0);
    return;
  }
  // Items are claimed one by one, so a thread that never started leaves nothing undone.
  std::atomic<std::int64_t> next{0};
  std::exception_ptr fault;
  std::mutex faultMutex;
  auto run = [&](unsigned worker) {
    for (;;) {
      const std::int64_t item = next.fetch_add(1);
      if (item >= count) return;
      try {
        work(item, worker);
      } catch (...) {
        const std::lock_guard<std::mutex> lock(faultMutex);
        if (!fault) fault = std::current_exception();
        // Later claims now find no item left, while items already running finish; only the first
        // exception is kept.
        next.store(count);
      }
    }
  };
  std::vector<std::thread> helpers;
  helpers.reserve(used - 1);
  for (unsigned worker = 1; worker < used && worker <= startable; ++worker) {
    try {
      helpers.emplace_back(run, worker);
    } catch (const std::system_error&) {
      break;  // no more threads to be had: those running share the rest
    }
  }
  run(0);
  // The helpers use this function's locals by reference, so all must end before it returns or
  // throws.
  for (std::thread& helper : helpers) helper.join();
  if (fault) std::rethrow_exception(fault);
}

}  // namespace detail

void parallelFor(std::int64_t count, unsigned threads, const WorkItem& work) {
  detail::parallelForStarting(count, threads, work, std::numeric_limits<unsigned>::max());
}

}  // namespace platform
