// r from the magnitude rows of a return with popindex's model: rows grouped by their limiting
// magnitude (the Teff-weighted mean Lm of the periods they overlap), magnitudes -6 to 7, counts
// in halves allowed; fewer than 30 meteors give no r.
#include "zhr/rates/population_fit.hpp"

#include <algorithm>
#include <tuple>

#include "popindex/model/magnitude_model.hpp"

namespace zhr {

// The texts spell out their numbers: 30 is fewestFitMeteors of the header, so a change there has
// to be made here too.
std::string_view noFitReason(NoFit reason) {
  switch (reason) {
    case NoFit::None: return {};
    case NoFit::TooFewMeteors: return "fewer than 30 meteors";
    case NoFit::BelowRange: return "r below 1.05";
    case NoFit::AboveRange: return "r above 10";
  }
  return {};
}

// Each row is first reduced to a meteor count and a magnitude sum under its limit, then rows of
// equal limit are merged and solved together. The result starts out as TooFewMeteors, and
// populationIndex and error stay 0 unless reason becomes None, so a caller must look at reason
// first.
PopulationFit fitPopulationIndex(std::span<const RowUnderLimit> rows) {
  PopulationFit fit;
  fit.rows = static_cast<std::int32_t>(rows.size());
  std::vector<popindex::CountsUnderLimit> groups;
  groups.reserve(rows.size());
  for (const RowUnderLimit& row : rows) {
    popindex::CountsUnderLimit group;
    group.limitingMagnitude = row.limitingMagnitude;
    for (int i = 0; i < magnitudeColumns; ++i) {
      const int magnitude = brightestColumnMagnitude + i;
      const double n = row.counts[static_cast<std::size_t>(i)];
      if (popindex::isModelMagnitude(row.limitingMagnitude, magnitude)) {
        group.meteors += n;
        // Four meteors of magnitude 2 add 4 to the count and 8 to the sum.
        group.magnitudeSum += n * magnitude;
      } else {
        fit.leftOut += n;
      }
    }
    fit.meteors += group.meteors;
    groups.push_back(group);
  }
  // Meteors in leftOut do not help to reach the threshold. With halves allowed, 29.5 stops here
  // and 30.0 goes on. An empty span ends here too, with the default reason still standing.
  if (fit.meteors < fewestFitMeteors) return fit;

  // Rows seen under the same limit share its moments: one group each limit, so the model is
  // evaluated once per limit and step of the solution.
  std::sort(groups.begin(), groups.end(), [](const auto& a, const auto& b) {
    return a.limitingMagnitude < b.limitingMagnitude;
  });
  std::vector<popindex::CountsUnderLimit> merged;
  for (const popindex::CountsUnderLimit& group : groups) {
    // The sort has put equal limits side by side, so a look at the last group is enough. Only
    // exactly equal limits merge: 6.10 and 6.11 stay two groups.
    if (!merged.empty() && merged.back().limitingMagnitude == group.limitingMagnitude) {
      merged.back().meteors += group.meteors;
      merged.back().magnitudeSum += group.magnitudeSum;
    } else {
      merged.push_back(group);
    }
  }
  const popindex::PopulationIndexSolution solution = popindex::solvePopulationIndex(merged);
  switch (solution.place) {
    case popindex::SolutionPlace::BelowRange: fit.reason = NoFit::BelowRange; return fit;
    case popindex::SolutionPlace::AboveRange: fit.reason = NoFit::AboveRange; return fit;
    case popindex::SolutionPlace::Inside: break;
  }
  fit.reason = NoFit::None;
  fit.populationIndex = solution.populationIndex;
  fit.error = popindex::populationIndexError(solution.populationIndex, merged);
  return fit;
}

std::map<ReturnKey, std::vector<RowUnderLimit>> magnitudeRowsByReturn(
    const Observations& observations, const std::vector<Period>& periods) {
  const auto rateOf = [&](const Period& period) -> const RateRow& {
    return observations.rates[static_cast<std::size_t>(period.rate)];
  };
  // The selected periods by session, shower and start.
  std::vector<const Period*> sorted;
  sorted.reserve(periods.size());
  for (const Period& period : periods) sorted.push_back(&period);
  const auto key = [&](const Period* period) {
    const RateRow& row = rateOf(*period);
    return std::make_tuple(row.session, row.shower, row.start);
  };
  std::sort(sorted.begin(), sorted.end(),
            [&](const Period* a, const Period* b) { return key(a) < key(b); });

  std::map<ReturnKey, std::vector<RowUnderLimit>> byReturn;
  for (const MagnitudeRow& magnitudes : observations.magnitudes) {
    // The search compares only session and shower, the leading parts of the sort key, and so lands
    // on the earliest period of that pair. Changing the key's order would break it.
    const auto first = std::lower_bound(
        sorted.begin(), sorted.end(), std::make_pair(magnitudes.session, magnitudes.shower),
        [&](const Period* period, const std::pair<std::int32_t, std::int32_t>& wanted) {
          const RateRow& row = rateOf(*period);
          return std::make_pair(row.session, row.shower) < wanted;
        });
    double teff = 0.0;
    double weightedLimit = 0.0;
    const Period* returnOf = nullptr;
    for (auto at = first; at != sorted.end(); ++at) {
      const RateRow& row = rateOf(**at);
      if (row.session != magnitudes.session || row.shower != magnitudes.shower) break;
      if (row.start >= magnitudes.end) break;  // sorted by start: none later overlaps
      // The ends are not sorted, so a period that is over too early is passed by without ending
      // the scan. Touching spans do not overlap: a period ending at 22:00 gives nothing to a row
      // starting at 22:00.
      if (magnitudes.start >= row.end) continue;
      if (!returnOf) returnOf = *at;
      // A period weighs with its whole Teff, however short the overlap: 1.0 h at 6.0 and 0.5 h at
      // 6.3 give 9.15 / 1.5 = 6.1.
      teff += row.teff;
      weightedLimit += row.teff * row.limitingMagnitude;
    }
    // With no overlapping period there is neither a return nor a limit for the row, and the mean
    // below would be 0 / 0.
    if (!returnOf) continue;
    RowUnderLimit row;
    row.limitingMagnitude = weightedLimit / teff;
    row.counts = magnitudes.counts;
    byReturn[ReturnKey{magnitudes.shower, returnOf->returnYear}].push_back(row);
  }
  return byReturn;
}

}  // namespace zhr
