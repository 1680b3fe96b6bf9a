// parallelFor runs every item once on any number of threads, also when the system refuses
// threads, and hands an item's exception back to the caller.
#include "common/platform/parallel_for.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <limits>
#include <stdexcept>
#include <thread>
#include <vector>

namespace platform {
namespace {

struct ThreadRun {
  std::int64_t items;
  unsigned threads;
  unsigned startable;  // threads the system lets start beside the calling one
};

TEST(ParallelFor, EveryItemRunsOnceWhateverThreadsCanBeStarted) {
  const unsigned many = std::numeric_limits<unsigned>::max();
  const std::vector<ThreadRun> runs = {
      {0, 4, many},   {1, 4, many},  {1000, 1, many}, {1000, 0, many}, {1000, 8, many},
      {3, 16, many},  {1000, 8, 0},  {1000, 8, 1},    {1000, 8, 3},
  };
  for (const ThreadRun& run : runs) {
    std::vector<std::atomic<int>> calls(static_cast<std::size_t>(run.items));
    std::atomic<unsigned> highestWorker{0};
    detail::parallelForStarting(run.items, run.threads, [&](std::int64_t item, unsigned worker) {
      ++calls[static_cast<std::size_t>(item)];
      unsigned seen = highestWorker.load();
      while (worker > seen && !highestWorker.compare_exchange_weak(seen, worker)) {}
    }, run.startable);
    for (std::int64_t item = 0; item < run.items; ++item)
      EXPECT_EQ(calls[static_cast<std::size_t>(item)].load(), 1)
          << "item " << item << " of " << run.items << " on " << run.threads << " threads";
    // Workers are numbered below the threads asked for and below the threads that started.
    EXPECT_LE(highestWorker.load(), std::min(std::max(run.threads, 1u) - 1, run.startable));
  }
}

TEST(ParallelFor, AnItemsExceptionReachesTheCallerAndStopsTheRest) {
  for (const unsigned threads : {1u, 4u}) {
    std::atomic<std::int64_t> done{0};
    std::atomic<bool> thrown{false};
    EXPECT_THROW(parallelFor(100000, threads,
                             [&](std::int64_t item, unsigned) {
                               if (item == 10) {
                                 thrown = true;
                                 throw std::runtime_error("item 10");
                               }
                               // Items after the faulty one wait for it, then take a
                               // millisecond each: the other threads could run through all of
                               // them only if the faulty item's thread stood still for seconds
                               // between its throw and the stop, however loaded the machine.
                               const auto until = std::chrono::steady_clock::now() +
                                                  std::chrono::seconds(20);
                               while (item > 10 && !thrown && std::chrono::steady_clock::now() < until)
                                 std::this_thread::yield();
                               if (item > 10) std::this_thread::sleep_for(std::chrono::milliseconds(1));
                               ++done;
                             }),
                 std::runtime_error);
    // Items 0 to 9, and the few the other threads took before the stop reached them.
    EXPECT_LT(done.load(), 5000) << threads << " threads";
  }
}

}  // namespace
}  // namespace platform
