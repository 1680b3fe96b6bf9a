/*
 * Draws night charts and writes them to files, on worker threads if there are any, otherwise
 * inside paint(). paint() claims a free slot under the mutex, copies the night into it and queues
 * it; a worker in work() draws it and frees the slot. A failed write is kept in fault_ and thrown
 * on the caller's thread, by a later paint() or by finish().
 */
#include "showerchart/chart_painters.hpp"

#include <algorithm>

#include "common/output/replaced_file.hpp"
#include "common/platform/threads.hpp"
#include "showerchart/night_chart.hpp"
#include "showerchart/output_fault.hpp"

namespace showerchart {

namespace {

constexpr unsigned slotsPerWorker = 2;
constexpr unsigned mostWorkers = 16;

}  // namespace

ChartPainters::ChartPainters(std::filesystem::path folder, unsigned workers)
    : folder_(std::move(folder)) {
  workers = std::min(workers, mostWorkers);
  // Sized before a thread starts and not resized afterwards, because queue_ and the workers hold
  // pointers into slots_. Three workers get 6 slots; none still gets 2, as paint() needs the first
  // one's buffer.
  slots_.resize(std::max(workers, 1u) * slotsPerWorker);
  workers_.reserve(workers);
  for (unsigned i = 0; i < workers; ++i) workers_.emplace_back([this] { work(); });
}

ChartPainters::~ChartPainters() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  queued_.notify_all();
  for (std::thread& worker : workers_) worker.join();
}

unsigned ChartPainters::defaultWorkers() {
  if (!platform::hasThreads()) return 0;
  const unsigned cores = std::thread::hardware_concurrency();
  return cores > 1 ? cores - 1 : 1;
}

void ChartPainters::paint(const Night& night, const std::string& fileName) {
  if (workers_.empty()) {
    // No other thread: the chart is drawn and written here, in the first slot's buffer.
    throwIfFaulty();
    draw(night, fileName, slots_.front().svg);
    throwIfFaulty();
    return;
  }
  Slot* slot = nullptr;
  {
    std::unique_lock lock(mutex_);
    freed_.wait(lock, [this] {
      return !fault_.empty() ||
             std::any_of(slots_.begin(), slots_.end(), [](const Slot& s) { return !s.busy; });
    });
    throwIfFaulty();
    slot = &*std::find_if(slots_.begin(), slots_.end(), [](const Slot& s) { return !s.busy; });
    // Once marked busy the slot belongs to this call, so the night can be copied without holding
    // the lock.
    slot->busy = true;
  }
  // The copy reuses the slot's storage, so after the first few nights it allocates nothing.
  slot->night = night;
  slot->fileName = fileName;
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(slot);
    ++inHand_;
  }
  queued_.notify_one();
}

void ChartPainters::finish() {
  std::unique_lock lock(mutex_);
  freed_.wait(lock, [this] { return inHand_ == 0; });
  throwIfFaulty();
}

void ChartPainters::throwIfFaulty() {
  if (!fault_.empty()) throw OutputFault(fault_);
}

void ChartPainters::work() {
  for (;;) {
    Slot* slot = nullptr;
    {
      std::unique_lock lock(mutex_);
      queued_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
      // stopping_ alone does not end a worker: charts still queued are drawn first.
      if (queue_.empty()) return;
      slot = queue_.front();
      queue_.pop_front();
    }

    draw(slot->night, slot->fileName, slot->svg);
    {
      std::lock_guard lock(mutex_);
      slot->busy = false;
      --inHand_;
    }
    // paint() and finish() wait on freed_ for different conditions, so all waiters are woken.
    freed_.notify_all();
  }
}

void ChartPainters::draw(const Night& night, const std::string& fileName, std::string& svg) {
  svg.clear();
  writeNightChart(night, svg);
  meteor_output::ReplacedFile chart(folder_ / fileName);
  chart.write(svg);
  if (chart.commit()) return;
  std::lock_guard lock(mutex_);
  // Only the first fault is kept; later ones do not overwrite it.
  if (fault_.empty()) fault_ = "cannot write " + chart.error();
}

}  // namespace showerchart
