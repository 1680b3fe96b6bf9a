// The charts are drawn and written on worker threads while the report is read on.  A chart
// takes several times as long as reading its night, so the walk hands each finished night to a
// free worker and goes on.  Memory holds a few nights at a time (two per worker), never the
// report: when every slot is taken the walk waits for one.  Where the platform has no threads
// the walk draws each chart itself, with the same code and so the same bytes.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "showerchart/night.hpp"

namespace showerchart {

class ChartPainters {
 public:
  // Writes the charts into `folder` with `workers` threads (at most 16); with none, each chart
  // is drawn and written by paint() itself.
  ChartPainters(std::filesystem::path folder, unsigned workers);
  ~ChartPainters();  // waits for the charts in hand; faults are then dropped
  ChartPainters(const ChartPainters&) = delete;
  ChartPainters& operator=(const ChartPainters&) = delete;

  // Draws `night` into `fileName` beside the others.  Throws OutputFault as soon as any chart
  // could not be written.
  void paint(const Night& night, const std::string& fileName);

  // Waits until every chart is written; throws OutputFault for the first that could not be.
  void finish();

  // Workers for this machine: one core is left to the walk; none without threads.
  static unsigned defaultWorkers();

 private:
  struct Slot {
    Night night;
    std::string fileName;
    std::string svg;
    bool busy = false;
  };

  void work();
  void draw(const Night& night, const std::string& fileName, std::string& svg);
  void throwIfFaulty();

  std::filesystem::path folder_;
  std::vector<Slot> slots_;
  std::deque<Slot*> queue_;
  std::mutex mutex_;
  std::condition_variable queued_;
  std::condition_variable freed_;
  std::size_t inHand_ = 0;  // slots queued or being drawn
  bool stopping_ = false;
  std::string fault_;
  std::vector<std::thread> workers_;
};

}  // namespace showerchart
