/*
 * Takes the reader's events one at a time and turns each into the computation it needs and a call
 * on the client. The values worked out when a block opens serve its radiant search and its meteors
 * until the next block replaces them.
 */
#include "showerid/report/report_driver.hpp"

#include <variant>

#include "showerid/association/detail/result_records.hpp"
#include "showerid/report/detail/error_log.hpp"

namespace showerid {

namespace {

// The result file of showerid: the console shows each night's label, the result file its
// radiant listing and the records of its meteors.
class ResultFileClient final : public ReportClient {
 public:
  // Nothing is written yet, so a block whose meteor list never opens leaves no listing in the
  // result file.
  void blockOpened(const BlockHeader&, const BlockValues&) override {}

  void meteorListOpened(const BlockValues& block, const NightRadiantList& night) override {
    showBlockLabel(block.blockLabel);
    writeNightRadiantListing(block.blockLabel, night);
  }

  void meteorDecided(const MeteorOutcome& outcome) override { writeResultRecords(outcome); }
};

}  // namespace

EndKind walkReport(const Catalogue& catalogue, ReportFaultListener& faults, ReportClient& client,
                   int unit) {
  ReportReader reader(faults, unit);
  // These outlive one pass of the loop because a meteor needs what earlier events set: the reader
  // reports a block before its list, and the list before its meteors.
  BlockValues block;
  NightRadiantList nightList;
  MeteorOutcome outcome;

  for (;;) {
    const ReportEvent event = reader.next();
    if (const auto* opened = std::get_if<BlockOpened>(&event)) {
      block = blockValuesOf(opened->header);
      client.blockOpened(opened->header, block);
    } else if (std::holds_alternative<MeteorListOpened>(event)) {
      findNightRadiants(catalogue, block.nightDayNumber, nightList);
      client.meteorListOpened(block, nightList);
    } else if (const auto* read = std::get_if<MeteorRead>(&event)) {
      associateMeteor(observationOf(read->meteor, block), nightList, catalogue.corrections,
                      outcome);
      client.meteorDecided(outcome);
    } else {
      return std::get<ReportEnded>(event).kind;
    }
  }
}

EndKind processReport(const Catalogue& catalogue) {
  ErrorLog errorLog;
  ResultFileClient results;
  return walkReport(catalogue, errorLog, results);
}

}  // namespace showerid
