// The population index r of a shower's return from the magnitude rows of the same data, with
// popindex's model: every row under its own limiting magnitude, all rows of the return fitted
// together.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <span>
#include <string_view>
#include <vector>

#include "zhr/input/observations.hpp"
#include "zhr/rates/periods.hpp"

namespace zhr {

// Fewer meteors than this in the fit give no r.
inline constexpr double fewestFitMeteors = 30.0;

enum class NoFit { None, TooFewMeteors, BelowRange, AboveRange };

// "fewer than 30 meteors", "r below 1.05", "r above 10"; empty for None.
std::string_view noFitReason(NoFit reason);

struct PopulationFit {
  double meteors = 0.0;   // in the fit
  double leftOut = 0.0;   // counted fainter than the row's limit + 0.5
  std::int32_t rows = 0;  // magnitude rows used
  NoFit reason = NoFit::TooFewMeteors;
  double populationIndex = 0.0;  // when reason is None
  double error = 0.0;
};

// One magnitude row with the limiting magnitude it was seen under.
struct RowUnderLimit {
  double limitingMagnitude = 0.0;
  std::array<double, magnitudeColumns> counts{};  // magnitudes -6 to 7
};

// The fit over the rows given.
PopulationFit fitPopulationIndex(std::span<const RowUnderLimit> rows);

struct ReturnKey {
  std::int32_t shower = 0;  // shower number
  std::int32_t year = 0;
  auto operator<=>(const ReturnKey&) const = default;
};

// The magnitude rows of each return: a row counts when its session has selected periods of
// its shower overlapping its time span (each starting before the other ends); its limiting
// magnitude is the Teff-weighted mean Lm of those periods, its return theirs.
std::map<ReturnKey, std::vector<RowUnderLimit>> magnitudeRowsByReturn(
    const Observations& observations, const std::vector<Period>& periods);

}  // namespace zhr
