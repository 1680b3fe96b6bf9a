// The population index of each shower of a section, from its whole-magnitude counts, or the
// reason why there is none.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "popindex/magdist_tables.hpp"

namespace popindex {

// Fewer meteors than this give no estimate.
inline constexpr double fewestMeteors = 10.0;

enum class NoEstimate { None, NoLimitingMagnitude, TooFewMeteors, BelowRange, AboveRange };

// "no limiting magnitude", "too few meteors", "r below 1.05", "r above 10"; empty for None.
std::string_view noEstimateReason(NoEstimate reason);

struct ShowerEstimate {
  double meteors = 0.0;  // N: the meteors in the fit; all of the row's when there is no L
  double leftOut = 0.0;  // meteors at magnitudes the model cannot hold (fainter than L + 0.5)
  NoEstimate reason = NoEstimate::None;
  double populationIndex = 0.0;  // r, when reason is None
  double error = 0.0;            // sigma_r, when reason is None
};

// The estimate for one row of counts, one per magnitude of `magnitudes`.
ShowerEstimate estimateShower(const std::vector<int>& magnitudes,
                              const std::vector<double>& counts,
                              std::optional<double> limitingMagnitude);

struct SectionEstimates {
  const TablesSection* section = nullptr;
  std::string title;  // the title line in UTF-8, without leading and trailing blanks
  std::optional<double> limitingMagnitude;  // from the title, else the one given for all
  std::vector<ShowerEstimate> showers;      // one per row of section->showers
};

// The estimates of every section; `givenLimitingMagnitude` serves sections whose title names
// none.  The result points into `sections`.
std::vector<SectionEstimates> estimateSections(const std::vector<TablesSection>& sections,
                                               std::optional<double> givenLimitingMagnitude);

}  // namespace popindex
