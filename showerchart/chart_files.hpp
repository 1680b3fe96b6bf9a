// The files of the charts: one SVG per night whose meteor list opened, and the page that
// shows them all, written night by night as the report is read.
#pragma once

#include <filesystem>
#include <string>

#include "common/output/replaced_file.hpp"
#include "showerchart/chart_walk.hpp"
#include "showerchart/night.hpp"
#include "showerchart/output_fault.hpp"

namespace showerchart {

class ChartFiles final : public NightListener {
 public:
  // Charts go into `folder`; the page is written to `page` (the caller commits it).
  ChartFiles(std::filesystem::path folder, meteor_output::ReplacedFile& page);

  void nightEnded(const Night& night, bool hasChart) override;

  // Completes the page with the totals of the report.
  void finish(const ChartTotals& totals);

 private:
  void flushPage(bool always);

  std::filesystem::path folder_;
  meteor_output::ReplacedFile& page_;
  std::string svg_;
  std::string html_;
};

// "night-001.svg" for night 1.
std::string chartFileName(std::int32_t night);

}  // namespace showerchart
