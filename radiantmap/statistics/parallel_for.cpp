/*
 * Hands the items 0 to count - 1 to the calling thread and its helpers through one shared counter,
 * so that a slow item holds up only its own thread. The first exception is kept until the helpers
 * are joined, since they use this call's local variables.
 */
#include "radiantmap/statistics/parallel_for.hpp"

#include "common/platform/threads.hpp"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace radiantmap {

void parallelFor(std::int64_t count, unsigned threads,
                 const std::function<void(std::int64_t item, unsigned worker)>& work) {
  if (count <= 0) return;
  const unsigned wanted = platform::hasThreads() ? std::max(1u, threads) : 1u;
  // No more threads than items: 3 items on 8 threads start 2 helpers.
  const unsigned used = static_cast<unsigned>(std::min<std::int64_t>(wanted, count));
  if (used == 1) {
    for (std::int64_t item = 0; item < count; ++item) work(item, 0);
    return;
  }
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
        // Ends the handing out: each later fetch_add gives count or more.
        next.store(count);
      }
    }
  };
  std::vector<std::thread> helpers;
  helpers.reserve(used - 1);
  for (unsigned worker = 1; worker < used; ++worker) helpers.emplace_back(run, worker);
  run(0);
  for (std::thread& helper : helpers) helper.join();
  if (fault) std::rethrow_exception(fault);
}

}  // namespace radiantmap
