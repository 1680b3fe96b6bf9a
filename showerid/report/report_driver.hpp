// The walk through the observation report, from the first line to its end: the block values of
// each night, its radiants when the meteor list opens, and the association of every checked
// meteor.  What becomes of it is the client's: showerid writes the result file, other programs
// draw charts and tables from the same walk.
#pragma once

#include "showerid/association/associate_meteor.hpp"
#include "showerid/catalogue/catalogue.hpp"
#include "showerid/catalogue/night_radiants.hpp"
#include "showerid/report/block_values.hpp"
#include "showerid/report/report_faults.hpp"
#include "showerid/report/report_reader.hpp"

namespace showerid {

class ReportClient {
 public:
  // A header line and a locality line were read: a new night opens.
  virtual void blockOpened(const BlockHeader& header, const BlockValues& block) = 0;
  // The night's meteor list opened and `night` holds its radiants.
  virtual void meteorListOpened(const BlockValues& block, const NightRadiantList& night) = 0;
  // One checked meteor of the list, decided.
  virtual void meteorDecided(const MeteorOutcome& outcome) = 0;

 protected:
  ~ReportClient() = default;
};

// Reads the report from `unit` event by event, handing faults to `faults` and the night and its
// meteors to `client`.  Returns how the report ended.
EndKind walkReport(const Catalogue& catalogue, ReportFaultListener& faults, ReportClient& client,
                   int unit = reportUnit);

// showerid's walk: the radiant listing and result records of every night in the result file,
// the faults in the error log.
EndKind processReport(const Catalogue& catalogue);

}  // namespace showerid
