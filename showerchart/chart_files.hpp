// The files of the charts: one SVG per night whose meteor list opened, and the page that
// shows them all, written night by night as the report is read.
#pragma once

#include <filesystem>
#include <string>

#include "common/output/replaced_file.hpp"
#include "showerchart/chart_painters.hpp"
#include "showerchart/chart_walk.hpp"
#include "showerchart/night.hpp"
#include "showerchart/output_fault.hpp"

namespace showerchart {

class ChartFiles final : public NightListener {
 public:
  // Charts go into `folder`, drawn on `threads` threads; the page is written to `page` (the
  // caller commits it).
  ChartFiles(std::filesystem::path folder, meteor_output::ReplacedFile& page,
             unsigned threads = ChartPainters::defaultThreads());

  void nightEnded(const Night& night, bool hasChart) override;

  // Waits for the last charts and completes the page with the totals of the report.
  void finish(const ChartTotals& totals);

  // The charts, complete and waiting for their commit (see ChartPainters::takeCharts).
  meteor_output::CompletedFiles takeCharts() {
    return painters_.takeCharts();
  }

 private:
  meteor_output::ReplacedFile& page_;
  std::string html_;
  ChartPainters painters_;
};

// "night-001.svg" for night 1.
std::string chartFileName(std::int32_t night);

}  // namespace showerchart
