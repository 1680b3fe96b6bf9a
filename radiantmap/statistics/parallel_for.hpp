// Work items handed to a fixed number of threads.  Each item's result must not depend on the
// thread that computes it nor on the order of the items: the callers give every item its own
// place to write, so the bytes written are the same for any number of threads.
#pragma once

#include <cstdint>
#include <functional>

namespace radiantmap {

// Calls work(item, worker) for every item in [0, count), on `threads` threads (the calling
// thread among them); worker is in [0, threads) and tells the item which scratch space is its
// thread's.  An exception thrown by an item is thrown again here once every thread has ended.
void parallelFor(std::int64_t count, unsigned threads,
                 const std::function<void(std::int64_t item, unsigned worker)>& work);

}  // namespace radiantmap
