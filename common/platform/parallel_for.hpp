// Work items handed to a number of threads.  Each item's result must not depend on the thread
// that computes it nor on the order of the items: the callers give every item its own place to
// write, so the bytes written are the same for any number of threads.
//
// Where the platform has no threads (the page opened from disk), or a thread cannot be
// started (the system's limit of threads reached), the items that thread would have taken
// are taken by the threads already running, the calling thread among them: the run completes
// with fewer threads and the same results.
#pragma once

#include <cstdint>
#include <functional>

namespace platform {

using WorkItem = std::function<void(std::int64_t item, unsigned worker)>;

// Calls work(item, worker) for every item in [0, count), on up to `threads` threads (the
// calling thread among them; 0 counts as 1); worker is in [0, threads) and tells the item
// which scratch space is its thread's.  An exception thrown by an item stops the items not yet
// begun and is thrown again here once every thread has ended.
void parallelFor(std::int64_t count, unsigned threads, const WorkItem& work);

namespace detail {

// parallelFor that starts at most `startable` threads beside the calling one, as a system
// would that refuses the next thread: the tests show that the run still completes.
void parallelForStarting(std::int64_t count, unsigned threads, const WorkItem& work,
                         unsigned startable);

}  // namespace detail
}  // namespace platform
