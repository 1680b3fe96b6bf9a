#include "zhr/rates/activity_bins.hpp"

#include <algorithm>
#include <cmath>

#include "common/sphere/sphere.hpp"

namespace zhr {
namespace {

constexpr double fullCircle = 360.0;

// `degrees` brought into 0 <= x < 360.
double reduced(double degrees) {
  double x = std::fmod(degrees, fullCircle);
  if (x < 0.0) x += fullCircle;
  if (x >= fullCircle) x -= fullCircle;
  return x;
}

struct BinnedPeriod {
  std::int32_t bin = 0;
  double offset = 0.0;  // degrees of L past the bin's start, 0 <= offset < width
  const Period* period = nullptr;
};

}  // namespace

std::optional<std::int32_t> BinGrid::binCount(double width) {
  if (!(width > 0.0) || width > fullCircle) return std::nullopt;
  const double bins = fullCircle / width;
  const double whole = std::round(bins);
  if (std::fabs(bins - whole) > 1e-9 * whole) return std::nullopt;
  return static_cast<std::int32_t>(whole);
}

double correctionFactor(double populationIndex, double limitingMagnitude, double cloudFactor,
                        double elevation, double gamma) {
  const double sine = std::sin(elevation * sphere::radiansPerDegree);
  return std::pow(populationIndex, 6.5 - limitingMagnitude) * cloudFactor /
         std::pow(sine, gamma);
}

std::vector<ActivityBin> activityBins(std::span<const Period* const> periods,
                                      const Observations& observations, double populationIndex,
                                      double gamma, const BinGrid& grid) {
  const std::int32_t count = BinGrid::binCount(grid.width).value_or(1);
  const double start = reduced(grid.start);
  std::vector<BinnedPeriod> binned;
  binned.reserve(periods.size());
  for (const Period* period : periods) {
    const double fromStart = reduced(period->solarLongitude - start);
    const std::int32_t bin =
        std::min(count - 1, static_cast<std::int32_t>(std::floor(fromStart / grid.width)));
    binned.push_back({bin, std::max(0.0, fromStart - bin * grid.width), period});
  }
  std::sort(binned.begin(), binned.end(),
            [](const BinnedPeriod& a, const BinnedPeriod& b) { return a.bin < b.bin; });

  std::vector<ActivityBin> bins;
  std::vector<std::int32_t> observers;
  for (std::size_t first = 0; first < binned.size();) {
    std::size_t last = first;
    while (last < binned.size() && binned[last].bin == binned[first].bin) ++last;
    ActivityBin bin;
    bin.binStart = reduced(start + binned[first].bin * grid.width);
    bin.binEnd = bin.binStart + grid.width;
    // Times from the first period's middle, so that the weighted sums keep their digits.
    const double timeOrigin = binned[first].period->middle;
    double offsetSum = 0.0;
    double timeSum = 0.0;
    observers.clear();
    for (std::size_t i = first; i < last; ++i) {
      const Period& period = *binned[i].period;
      const RateRow& row = observations.rates[static_cast<std::size_t>(period.rate)];
      const double c = correctionFactor(populationIndex, row.limitingMagnitude, row.cloudFactor,
                                        period.elevation, gamma);
      const double weight = row.teff / c;
      bin.periods += 1;
      bin.meteors += row.meteors;
      bin.teff += row.teff;
      bin.correctedTime += weight;
      offsetSum += weight * binned[i].offset;
      timeSum += weight * (period.middle - timeOrigin);
      observers.push_back(row.observer);
    }
    std::sort(observers.begin(), observers.end());
    bin.observers = static_cast<std::int32_t>(
        std::unique(observers.begin(), observers.end()) - observers.begin());
    bin.solarLongitude = reduced(bin.binStart + offsetSum / bin.correctedTime);
    bin.time = timeOrigin + timeSum / bin.correctedTime;
    bin.zhr = (bin.meteors + 0.5) / bin.correctedTime;
    bin.zhrError = std::sqrt(bin.meteors + 0.5) / bin.correctedTime;
    bins.push_back(bin);
    first = last;
  }
  std::sort(bins.begin(), bins.end(), [](const ActivityBin& a, const ActivityBin& b) {
    if (a.time != b.time) return a.time < b.time;
    return a.binStart < b.binStart;
  });
  return bins;
}

}  // namespace zhr
