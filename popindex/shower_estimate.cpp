/*
 * Turns the counts of the tables into an estimate of r for each shower. estimateSections decodes a
 * section's title, settles its limiting magnitude and passes each shower's counts to
 * estimateShower, which splits them by the model's magnitudes and hands the mean to the solver. A
 * shower that cannot be fitted carries a reason instead of an r.
 */
#include "popindex/shower_estimate.hpp"

#include <cstddef>

#include "common/output/text_encoding.hpp"
#include "popindex/limiting_magnitude.hpp"
#include "popindex/model/magnitude_model.hpp"

namespace popindex {
namespace {

std::string trimmed(const std::string& text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  const std::size_t last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

double sum(const std::vector<double>& counts) {
  double total = 0.0;
  for (double n : counts) total += n;
  return total;
}

}  // namespace

std::string_view noEstimateReason(NoEstimate reason) {
  switch (reason) {
    case NoEstimate::None: return {};
    case NoEstimate::NoLimitingMagnitude: return "no limiting magnitude";
    case NoEstimate::TooFewMeteors: return "too few meteors";
    // The bounds are written out in these texts, so they must follow lowestPopulationIndex and
    // highestPopulationIndex if those change.
    case NoEstimate::BelowRange: return "r below 1.05";
    case NoEstimate::AboveRange: return "r above 10";
  }
  return {};
}

// magnitudes and counts run parallel. With L = 5.5 and 6 meteors at 4, 5 at 5 and 1 at 6, the last
// is left out, since L - 6 = -0.5, and the mean is 49 / 11 = 4.45.
ShowerEstimate estimateShower(const std::vector<int>& magnitudes,
                              const std::vector<double>& counts,
                              std::optional<double> limitingMagnitude) {
  ShowerEstimate estimate;
  if (!limitingMagnitude) {
    estimate.meteors = sum(counts);
    estimate.reason = NoEstimate::NoLimitingMagnitude;
    return estimate;
  }
  const double L = *limitingMagnitude;
  double magnitudeSum = 0.0;
  for (std::size_t i = 0; i < counts.size(); ++i) {
    if (isModelMagnitude(L, magnitudes[i])) {
      estimate.meteors += counts[i];
      magnitudeSum += counts[i] * magnitudes[i];
    } else {
      estimate.leftOut += counts[i];
    }
  }
  if (estimate.meteors < fewestMeteors) {
    estimate.reason = NoEstimate::TooFewMeteors;
    return estimate;
  }
  const PopulationIndexSolution solution = solvePopulationIndex(magnitudeSum / estimate.meteors, L);
  if (solution.place == SolutionPlace::BelowRange) {
    estimate.reason = NoEstimate::BelowRange;
    return estimate;
  }
  if (solution.place == SolutionPlace::AboveRange) {
    estimate.reason = NoEstimate::AboveRange;
    return estimate;
  }
  estimate.populationIndex = solution.populationIndex;
  estimate.error = populationIndexError(solution.populationIndex, L, estimate.meteors);
  return estimate;
}

std::vector<SectionEstimates> estimateSections(const std::vector<TablesSection>& sections,
                                               std::optional<double> givenLimitingMagnitude) {
  meteor_output::TextDecoder decoder;
  std::vector<SectionEstimates> estimates;
  for (const TablesSection& section : sections) {
    SectionEstimates result;
    // Points into the caller's vector, which must outlive the results and not be reallocated
    // meanwhile.
    result.section = &section;
    std::string title;
    decoder.toUtf8(section.title, title);
    result.title = trimmed(title);
    result.limitingMagnitude = titleLimitingMagnitude(result.title);
    // A limit in the title takes precedence; the given one fills in where the title has none.
    if (!result.limitingMagnitude) result.limitingMagnitude = givenLimitingMagnitude;
    for (const ShowerCounts& shower : section.showers) {
      // One result per shower, in table order, which lets the chart pair the two lists by index.
      result.showers.push_back(
          estimateShower(section.magnitudes, shower.counts, result.limitingMagnitude));
    }
    estimates.push_back(std::move(result));
  }
  return estimates;
}

}  // namespace popindex
