// showerchart's walk through the report: the same reader, checks, night radiants and
// association as showerid, turned into rows of associations.csv and into one Night at a time
// for the chart and the page.  Memory holds the night being read, never the report.
#pragma once

#include <cstdint>
#include <string>

#include "common/output/replaced_file.hpp"
#include "common/output/text_encoding.hpp"
#include "showerchart/associations_table.hpp"
#include "showerchart/night.hpp"
#include "showerid/catalogue.hpp"
#include "showerid/report.hpp"

namespace showerchart {

struct ChartTotals {
  std::int32_t nights = 0;         // blocks that opened
  std::int32_t charts = 0;         // nights whose meteor list opened
  std::int32_t meteors = 0;        // checked meteor lines
  std::int32_t showerMeteors = 0, sporadicMeteors = 0, belowHorizonMeteors = 0,
               noRadiantMeteors = 0;
  std::int32_t faultyLines = 0;    // meteor lines that went to the error log
};

// Receives each night when it ends: at the next block, or at the end of the report.
class NightListener {
 public:
  // `hasChart`: the night's meteor list opened, so the night has a chart.
  virtual void nightEnded(const Night& night, bool hasChart) = 0;

 protected:
  ~NightListener() = default;
};

class ChartWalk final : public showerid::ReportClient, public showerid::ReportFaultListener {
 public:
  // The rows go to `csv` (its header first), the nights to `nights`.
  ChartWalk(meteor_output::ReplacedFile& csv, NightListener& nights);

  void blockOpened(const showerid::BlockHeader& header,
                   const showerid::BlockValues& block) override;
  void meteorListOpened(const showerid::BlockValues& block,
                        const showerid::NightRadiantList& list) override;
  void meteorDecided(const showerid::MeteorOutcome& outcome) override;
  void blockFault(const showerid::BlockLabel& label, std::string_view text) override;
  void meteorFault(const showerid::BlockLabel& label, std::int32_t meteorNumber,
                   std::string_view faultCode) override;

  // Ends the last night and writes out the rest of the rows.  A row that cannot be written
  // throws OutputFault, here and in the events.
  void finish();

  const ChartTotals& totals() const { return totals_; }

 private:
  void endNight();

  meteor_output::ReplacedFile& csv_;
  NightListener& nights_;
  showerid::ChartedNightFill fill_;
  std::string rows_;
  std::string mark_;
  Night night_;
  NightColumns columns_;
  std::vector<std::string> radiantCodes_;
  bool nightOpen_ = false;
  bool listOpened_ = false;
  ChartTotals totals_;
};

}  // namespace showerchart
