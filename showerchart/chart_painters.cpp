#include "showerchart/chart_painters.hpp"

#include <algorithm>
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
  slots_.resize(threads_ == 1 ? 1 : threads_ * slotsPerThread);
}

unsigned ChartPainters::defaultThreads() {
  if (!platform::hasThreads()) return 1;
  return std::max(1u, std::thread::hardware_concurrency());
}

void ChartPainters::paint(const Night& night, const std::string& fileName) {
  throwIfFaulty();
  // The copy reuses the slot's storage, so after the first batch it allocates nothing.
  Slot& slot = slots_[filled_++];
  slot.night = night;
  slot.fileName = fileName;
  if (filled_ == slots_.size()) drawBatch();
}

void ChartPainters::finish() { drawBatch(); }

void ChartPainters::drawBatch() {
  throwIfFaulty();
  const std::size_t count = filled_;
  filled_ = 0;
  platform::parallelFor(static_cast<std::int64_t>(count), threads_,
                        [this](std::int64_t item, unsigned) {
                          draw(slots_[static_cast<std::size_t>(item)]);
                        });
  for (std::size_t i = 0; i < count; ++i) {
    if (fault_.empty()) fault_ = slots_[i].fault;
    if (slots_[i].chart != nullptr) charts_.push_back(std::move(slots_[i].chart));
  }
  throwIfFaulty();
}

std::vector<std::unique_ptr<meteor_output::ReplacedFile>> ChartPainters::takeCharts() {
  return std::move(charts_);
}

void ChartPainters::throwIfFaulty() const {
  if (!fault_.empty()) throw OutputFault(fault_);
}

void ChartPainters::draw(Slot& slot) {
  slot.svg.clear();
  slot.fault.clear();
  writeNightChart(slot.night, slot.svg);
  slot.chart = std::make_unique<meteor_output::ReplacedFile>(folder_ / slot.fileName);
  slot.chart->write(slot.svg);
  if (!slot.chart->complete()) slot.fault = meteor_cli::cannotWrite(slot.chart->error());
}

}  // namespace showerchart
