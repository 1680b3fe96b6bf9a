// The activity profile of every chosen shower and return: the r it is corrected with (given,
// or fitted from the magnitude rows), its bins, and (asked for) the fitted profile with every
// observer's meteors against what the profile expects of them.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "showerid/catalogue.hpp"
#include "zhr/rates/activity_bins.hpp"
#include "zhr/rates/activity_fit.hpp"
#include "zhr/input/observations.hpp"
#include "zhr/rates/periods.hpp"
#include "zhr/rates/population_fit.hpp"

namespace zhr {

struct GivenPopulationIndices {
  std::map<std::string, double> byShower;  // --r CODE=R
  std::optional<double> forAll;            // --r R
  std::optional<double> of(const std::string& code) const;
};

struct FitSettings {
  bool enabled = false;  // --fit
  int components = 1;    // --components
  bool ranged = false;   // --fit-range FROM,TO given
  double from = 0.0;     // degrees; the range may run across 0
  double to = 360.0;
  bool holds(double longitude) const;
};

struct ProfileSettings {
  std::vector<std::string> showers;  // --shower, in the order given; empty: from the rate files
  GivenPopulationIndices givenR;
  double gamma = 1.0;
  BinGrid grid;
  FitSettings fit;
};

// One observer's periods of a fitted return against the fitted profile.
struct ObserverRatio {
  std::string observer;  // the User ID; "session ID" for a session without one
  std::int32_t periods = 0;
  double teff = 0.0;      // hours
  double meteors = 0.0;
  double expected = 0.0;  // sum of T * ZHR(L) over the observer's periods
  double ratio() const { return meteors / expected; }
  // sqrt(meteors) / expected, 1 / expected for none.
  double ratioError() const;
};

struct ReturnFit {
  ProfileFit fit;
  std::vector<double> timesOfMaximum;  // UTC seconds from 2000-01-01, one per component
  std::vector<ObserverRatio> observers;  // in the order of their first period
};

enum class PopulationIndexSource { Given, Fitted, Missing };

struct ReturnProfile {
  std::int32_t year = 0;
  std::int32_t periods = 0;  // selected periods
  PopulationIndexSource source = PopulationIndexSource::Missing;
  double populationIndex = 0.0;  // the r used (Given or Fitted)
  PopulationFit fit;             // the fit from the magnitude rows (when r was not given)
  std::vector<ActivityBin> bins;  // empty when r is missing
  std::optional<ReturnFit> fitted;  // with --fit, when r is known
  BinGrid grid;                     // the bins' grid, for the chart's legend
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
