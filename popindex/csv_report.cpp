/*
 * Turns the estimates into CSV text: a header record, then one record per shower in section order.
 * Counts and estimates are paired by row index, so both lists must keep the same order.
 */
#include "popindex/csv_report.hpp"

#include <cstddef>

#include "common/output/escape.hpp"
#include "common/output/decimal_text.hpp"

namespace popindex {
namespace {

void appendShowerRecord(std::string& out, const SectionEstimates& section, std::size_t row) {
  const ShowerCounts& counts = section.section->showers[row];
  const ShowerEstimate& estimate = section.showers[row];
  const bool known = section.limitingMagnitude.has_value();
  const bool fitted = estimate.reason == NoEstimate::None;
  const std::string ordinal = std::to_string(section.section->ordinal);
  const std::string meteors = meteor_output::fixedText(estimate.meteors, 1);
  // The limit is dereferenced only when it is known; otherwise the field stays empty, where the
  // console shows "-".
  const std::string limit = known ? meteor_output::fixedText(*section.limitingMagnitude, 2) : "";
  // Three decimals here against two on the console: 2.0912 becomes 2.091 rather than 2.09.
  const std::string r = fitted ? meteor_output::fixedText(estimate.populationIndex, 3) : "";
  const std::string error = fitted ? meteor_output::fixedText(estimate.error, 3) : "";
  const std::string leftOut = known ? meteor_output::fixedText(estimate.leftOut, 1) : "";
  // The fields must stay in the order of the header record in csvReport, as nothing else ties a
  // value to its column.
  meteor_output::appendCsvRecord(out, {ordinal, counts.tag, counts.code, meteors, limit, r, error,
                                       leftOut, noEstimateReason(estimate.reason)});
}

}  // namespace

std::string csvReport(const std::vector<SectionEstimates>& sections) {
  std::string out;
  meteor_output::appendCsvRecord(out, {"section", "tag", "shower", "meteors", "limiting_magnitude",
                                       "r", "r_error", "left_out", "note"});
  for (const SectionEstimates& section : sections) {
    // A section without showers adds no record, so section numbers can skip, as from 1 to 3.
    for (std::size_t row = 0; row < section.showers.size(); ++row)
      appendShowerRecord(out, section, row);
  }
  return out;
}

}  // namespace popindex
