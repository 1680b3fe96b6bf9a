#include "showerid/report/report_driver.hpp"

#include <variant>

#include "showerid/association/associate_meteor.hpp"
#include "showerid/catalogue/night_radiants.hpp"
#include "showerid/report/block_values.hpp"
#include "showerid/report/error_log.hpp"

namespace showerid {

EndKind processReport(const Catalogue& catalogue) {
  const ErrorLog errorLog;
  ReportReader reader(errorLog);
  BlockValues block;
  NightRadiantList nightList;

  for (;;) {
    const ReportEvent event = reader.next();
    if (const auto* opened = std::get_if<BlockOpened>(&event)) {
      block = blockValuesOf(opened->header);
    } else if (std::holds_alternative<MeteorListOpened>(event)) {
      selectNightRadiants(catalogue, block.nightDayNumber, block.blockLabel, nightList);
    } else if (const auto* read = std::get_if<MeteorRead>(&event)) {
      associateMeteor(observationOf(read->meteor, block), nightList, catalogue.corrections);
    } else {
      return std::get<ReportEnded>(event).kind;
    }
  }
}

}  // namespace showerid
