#include "zhr/rates/profiles.hpp"

#include "zhr/rates/period_geometry.hpp"

namespace zhr {

std::optional<double> GivenPopulationIndices::of(const std::string& code) const {
  const auto found = byShower.find(code);
  if (found != byShower.end()) return found->second;
  return forAll;
}

std::vector<ShowerProfile> profileShowers(const Observations& observations,
                                          const showerid::Catalogue& catalogue,
                                          const std::vector<Period>& periods,
                                          const ProfileSettings& settings) {
  std::vector<std::string> codes = settings.showers;
  if (codes.empty()) {
    for (const std::int32_t shower : observations.rateShowerOrder) {
      const std::string& code = observations.showerCodes.text(shower);
      if (catalogueShower(catalogue, code) != 0) codes.push_back(code);
    }
  }
  // The periods of each return, in the order of their rows.
  std::map<ReturnKey, std::vector<const Period*>> byReturn;
  for (const Period& period : periods) {
    const RateRow& row = observations.rates[static_cast<std::size_t>(period.rate)];
    byReturn[ReturnKey{row.shower, period.returnYear}].push_back(&period);
  }
  std::map<ReturnKey, std::vector<RowUnderLimit>> magnitudeRows;
  bool magnitudesSorted = false;

  std::vector<ShowerProfile> profiles;
  for (const std::string& code : codes) {
    ShowerProfile profile;
    profile.code = code;
    profile.colourIndex = static_cast<std::int32_t>(profiles.size());
    const std::int32_t shower = observations.showerCodes.find(code);
    const std::optional<double> given = settings.givenR.of(code);
    for (auto at = byReturn.lower_bound(ReturnKey{shower, INT32_MIN});
         shower >= 0 && at != byReturn.end() && at->first.shower == shower; ++at) {
      ReturnProfile result;
      result.year = at->first.year;
      result.periods = static_cast<std::int32_t>(at->second.size());
      if (given) {
        result.source = PopulationIndexSource::Given;
        result.populationIndex = *given;
      } else {
        if (!magnitudesSorted) {
          magnitudeRows = magnitudeRowsByReturn(observations, periods);
          magnitudesSorted = true;
        }
        const auto rows = magnitudeRows.find(at->first);
        if (rows != magnitudeRows.end()) result.fit = fitPopulationIndex(rows->second);
        if (result.fit.reason == NoFit::None) {
          result.source = PopulationIndexSource::Fitted;
          result.populationIndex = result.fit.populationIndex;
        }
      }
      if (result.source != PopulationIndexSource::Missing)
        result.bins = activityBins(at->second, observations, result.populationIndex,
                                   settings.gamma, settings.grid);
      profile.returns.push_back(std::move(result));
    }
    profiles.push_back(std::move(profile));
  }
  return profiles;
}

}  // namespace zhr
