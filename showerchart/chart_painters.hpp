// The charts are drawn and written several at a time.  A chart takes several times as long as
// reading its night, so the walk gathers the finished nights of a batch (two per thread) and
// hands it over to be drawn on all threads (platform::parallelFor) while it fills the next.
// Memory holds two batches of nights, never the report.  Where the platform has no threads, or
// none can be started, the calling thread draws every chart itself, with the same code and so
// the same bytes.  Each chart is
// written as it is drawn and closed at once (the open files do not grow with the nights) but
// replaces an earlier one only when the run commits all its files together.
#pragma once

#include <array>
#include <cstddef>
#include <exception>
#include <filesystem>
#include <thread>
#include <memory>
#include <string>
#include <vector>

#include "common/output/replaced_file.hpp"

#include "showerchart/night.hpp"

namespace showerchart {

class ChartPainters {
 public:
  // Writes the charts into `folder` on `threads` threads (the calling one among them, at most
  // 16); with one or none, each chart is drawn and written by paint() itself.
  ChartPainters(std::filesystem::path folder, unsigned threads);
  ~ChartPainters();  // waits for the batch being drawn; its faults are then dropped
  ChartPainters(const ChartPainters&) = delete;
  ChartPainters& operator=(const ChartPainters&) = delete;

  // Draws `night` into `fileName` beside the others.  Throws OutputFault as soon as a chart of
  // the batch could not be written.
  void paint(const Night& night, const std::string& fileName);

  // Draws the charts in hand; throws OutputFault for the first that could not be written.
  void finish();

  // The charts drawn so far, each complete under its temporary name and closed, in the order of
  // the nights: the caller commits them with the other files of the run.
  meteor_output::CompletedFiles takeCharts();

  // Threads for this machine: all its cores; one without threads.
  static unsigned defaultThreads();

 private:
  struct Slot {
    Night night;
    std::string fileName;
    std::string fault;
    std::unique_ptr<meteor_output::ReplacedFile> chart;
  };

  void handOverBatch();
  void drawSlots(std::vector<Slot>& batch, std::size_t count);
  void collect();  // waits for the batch being drawn and takes its charts and faults
  void draw(Slot& slot, std::string& svg);
  void throwIfFaulty() const;  // the first fault stays: nothing is drawn after it

  std::filesystem::path folder_;
  unsigned threads_;
  // Two batches: the walk fills one while the other is drawn.
  std::array<std::vector<Slot>, 2> batches_;
  // For each drawing thread the part of a chart's text not yet written, kept from chart to
  // chart: a batch is drawn only once the one before it is, so the threads of one batch alone
  // use them.
  std::vector<std::string> svgs_;
  std::size_t current_ = 0;
  std::size_t filled_ = 0;
  std::size_t largestNight_ = 0, largestLinks_ = 0;  // meteors and links of any night so far
  std::vector<Slot>* drawn_ = nullptr;  // the batch handed over and not yet collected
  std::size_t drawnCount_ = 0;
  std::thread drawer_;
  std::exception_ptr drawerFault_;
  std::string fault_;
  meteor_output::CompletedFiles charts_;
};

}  // namespace showerchart
