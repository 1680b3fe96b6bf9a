#include "showerchart/chart_painters.hpp"

#include <algorithm>
#include <system_error>
#include <utility>
#include <thread>

#include "common/cli/command_line.hpp"
#include "common/output/replaced_file.hpp"
#include "common/platform/parallel_for.hpp"
#include "common/platform/threads.hpp"
#include "showerchart/night_chart.hpp"
#include "showerchart/output_fault.hpp"

namespace showerchart {

namespace {

constexpr unsigned slotsPerThread = 2;
constexpr unsigned mostThreads = 16;

}  // namespace

ChartPainters::ChartPainters(std::filesystem::path folder, unsigned threads)
    : folder_(std::move(folder)), threads_(std::clamp(threads, 1u, mostThreads)) {
  for (std::vector<Slot>& batch : batches_) batch.resize(threads_ == 1 ? 1 : threads_ * slotsPerThread);
  svgs_.resize(threads_);
}

ChartPainters::~ChartPainters() {
  if (drawer_.joinable()) drawer_.join();
}

unsigned ChartPainters::defaultThreads() {
  if (!platform::hasThreads()) return 1;
  return std::max(1u, std::thread::hardware_concurrency());
}

void ChartPainters::paint(const Night& night, const std::string& fileName) {
  throwIfFaulty();
  // The copy reuses the slot's storage, so after the first batches it allocates nothing.  A
  // slot short of room for the largest night so far gets that much at once: the slots' room
  // then grows as often as the largest night does, not each slot by steps of its own, whose
  // left-behind blocks would add up over the nights of a long report.
  largestNight_ = std::max(largestNight_, night.meteors.size());
  largestLinks_ = std::max(largestLinks_, night.links.size());
  Slot& slot = batches_[current_][filled_++];
  if (slot.night.meteors.capacity() < largestNight_) slot.night.meteors.reserve(largestNight_);
  if (slot.night.links.capacity() < largestLinks_) slot.night.links.reserve(largestLinks_);
  slot.night = night;
  slot.fileName = fileName;
  if (filled_ == batches_[current_].size()) handOverBatch();
}

void ChartPainters::finish() {
  collect();
  const std::size_t count = filled_;
  filled_ = 0;
  drawn_ = &batches_[current_];
  drawnCount_ = count;
  drawSlots(*drawn_, count);
  collect();
}

void ChartPainters::handOverBatch() {
  collect();
  drawn_ = &batches_[current_];
  drawnCount_ = filled_;
  current_ ^= 1;
  filled_ = 0;
  if (threads_ > 1) {
    try {
      drawer_ = std::thread([this] {
        try {
          drawSlots(*drawn_, drawnCount_);
        } catch (...) {
          drawerFault_ = std::current_exception();
        }
      });
      return;
    } catch (const std::system_error&) {
      // No thread to be had: the batch is drawn here.
    }
  }
  drawSlots(*drawn_, drawnCount_);
  collect();
}

void ChartPainters::drawSlots(std::vector<Slot>& batch, std::size_t count) {
  platform::parallelFor(static_cast<std::int64_t>(count), threads_,
                        [this, &batch](std::int64_t item, unsigned worker) {
                          draw(batch[static_cast<std::size_t>(item)], svgs_[worker]);
                        });
}

void ChartPainters::collect() {
  if (drawer_.joinable()) drawer_.join();
  if (drawerFault_) std::rethrow_exception(std::exchange(drawerFault_, nullptr));
  if (drawn_ != nullptr) {
    for (std::size_t i = 0; i < drawnCount_; ++i) {
      Slot& slot = (*drawn_)[i];
      if (fault_.empty()) fault_ = slot.fault;
      // A chart that failed is dropped (its temporary file with it); the fault stops the run.
      if (!charts_.add(slot.chart)) slot.chart.reset();
    }
    drawn_ = nullptr;
  }
  throwIfFaulty();
}

meteor_output::CompletedFiles ChartPainters::takeCharts() { return std::move(charts_); }

void ChartPainters::throwIfFaulty() const {
  if (!fault_.empty()) throw OutputFault(fault_);
}

void ChartPainters::draw(Slot& slot, std::string& svg) {
  slot.fault.clear();
  slot.chart = std::make_unique<meteor_output::ReplacedFile>(folder_ / slot.fileName);
  // The chart goes to its file in parts as it is drawn: its text is never held whole.
  meteor_output::ReplacedFile& chart = *slot.chart;
  writeNightChart(slot.night, svg, [&chart](const std::string& part) { chart.write(part); });
  if (!slot.chart->complete()) slot.fault = meteor_cli::cannotWrite(slot.chart->error());
}

}  // namespace showerchart
