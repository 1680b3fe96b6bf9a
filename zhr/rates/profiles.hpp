// The activity profile of every chosen shower and return: the r it is corrected with (given,
// or fitted from the magnitude rows) and its bins.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "showerid/catalogue.hpp"
#include "zhr/rates/activity_bins.hpp"
#include "zhr/input/observations.hpp"
#include "zhr/rates/periods.hpp"
#include "zhr/rates/population_fit.hpp"

namespace zhr {

struct GivenPopulationIndices {
  std::map<std::string, double> byShower;  // --r CODE=R
  std::optional<double> forAll;            // --r R
  std::optional<double> of(const std::string& code) const;
};

struct ProfileSettings {
  std::vector<std::string> showers;  // --shower, in the order given; empty: from the rate files
  GivenPopulationIndices givenR;
  double gamma = 1.0;
  BinGrid grid;
};

enum class PopulationIndexSource { Given, Fitted, Missing };

struct ReturnProfile {
  std::int32_t year = 0;
  std::int32_t periods = 0;  // selected periods
  PopulationIndexSource source = PopulationIndexSource::Missing;
  double populationIndex = 0.0;  // the r used (Given or Fitted)
  PopulationFit fit;             // the fit from the magnitude rows (when r was not given)
  std::vector<ActivityBin> bins;  // empty when r is missing
};

struct ShowerProfile {
  std::string code;
  std::int32_t colourIndex = 0;  // place among the showers, for its colour in the charts
  std::vector<ReturnProfile> returns;  // by year
};

// The showers in the order of --shower, else of their first rate rows (those the catalogue
// knows), each with its returns.
std::vector<ShowerProfile> profileShowers(const Observations& observations,
                                          const showerid::Catalogue& catalogue,
                                          const std::vector<Period>& periods,
                                          const ProfileSettings& settings);

}  // namespace zhr
