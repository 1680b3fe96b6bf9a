// The bins of a return: each period's L placed on the grid of bin starts (every S degrees from
// --bin-start), its Teff / C summed with its meteors; a bin short of meteors widened about its
// centre by whole widths.  L and the bin limits in degrees (0 <= L < 360), Teff and T in hours,
// ZHR in meteors per hour: ZHR = (N + 0.5) / T, the combined estimate of the IMO's handbook.
#include "zhr/rates/activity_bins.hpp"

#include <algorithm>
#include <cmath>

#include "common/sphere/sphere.hpp"

namespace zhr {
namespace {

constexpr double fullCircle = 360.0;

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

namespace {

// The sums of one bin over its periods; `offset` of each is its L past `binStart`.
ActivityBin binOf(std::span<const BinnedPeriod> members, double binStart, double width,
                  const Observations& observations, double populationIndex, double gamma,
                  std::vector<std::int32_t>& observers) {
  ActivityBin bin;
  bin.binStart = binStart;
  bin.binEnd = bin.binStart + width;
  // Times from the first period's middle, so that the weighted sums keep their digits.
  const double timeOrigin = members.front().period->middle;
  double offsetSum = 0.0;
  double timeSum = 0.0;
  observers.clear();
  for (const BinnedPeriod& member : members) {
    const Period& period = *member.period;
    const RateRow& row = observations.rates[static_cast<std::size_t>(period.rate)];
    const double c = correctionFactor(populationIndex, row.limitingMagnitude, row.cloudFactor,
                                      period.elevation, gamma);
    const double weight = row.teff / c;
    bin.periods += 1;
    bin.meteors += row.meteors;
    bin.teff += row.teff;
    bin.correctedTime += weight;
    offsetSum += weight * member.offset;
    timeSum += weight * (period.middle - timeOrigin);
    observers.push_back(row.observer);
  }
  std::sort(observers.begin(), observers.end());
  bin.observers = static_cast<std::int32_t>(
      std::unique(observers.begin(), observers.end()) - observers.begin());
  bin.solarLongitude = sphere::reducedDegrees(bin.binStart + offsetSum / bin.correctedTime);
  bin.time = timeOrigin + timeSum / bin.correctedTime;
  bin.zhr = (bin.meteors + 0.5) / bin.correctedTime;
  bin.zhrError = std::sqrt(bin.meteors + 0.5) / bin.correctedTime;
  return bin;
}

// The periods by their L past the grid's start, for the widened bins: a window of the circle
// is then two ranges of this list at most, its meteors a difference of running sums.
class PeriodsAround {
 public:
  PeriodsAround(std::span<const Period* const> periods, const Observations& observations,
                double start) {
    sorted_.reserve(periods.size());
    for (const Period* period : periods)
      sorted_.push_back({0, sphere::reducedDegrees(period->solarLongitude - start), period});
    std::sort(sorted_.begin(), sorted_.end(),
              [](const BinnedPeriod& a, const BinnedPeriod& b) { return a.offset < b.offset; });
    meteorsBefore_.reserve(sorted_.size() + 1);
    meteorsBefore_.push_back(0.0);
    for (const BinnedPeriod& entry : sorted_)
      meteorsBefore_.push_back(meteorsBefore_.back() +
                               observations.rates[static_cast<std::size_t>(entry.period->rate)].meteors);
  }

  // The meteors in [from, from + width) past the start (from may be negative), width < 360.
  double meteorsIn(double from, double width) const {
    double sum = 0.0;
    forRanges(from, width, [&](std::size_t first, std::size_t last) {
      sum += meteorsBefore_[last] - meteorsBefore_[first];
    });
    return sum;
  }

  // The periods of that window, each with its offset from the window's start.
  void collect(double from, double width, std::vector<BinnedPeriod>& out) const {
    out.clear();
    const double low = sphere::reducedDegrees(from);
    forRanges(from, width, [&](std::size_t first, std::size_t last) {
      for (std::size_t i = first; i < last; ++i) {
        BinnedPeriod entry = sorted_[i];
        entry.offset = std::min(std::max(0.0, sphere::reducedDegrees(entry.offset - low)), width);
        out.push_back(entry);
      }
    });
  }

 private:
  template <typename Range>
  void forRanges(double from, double width, Range range) const {
    if (width >= fullCircle) return range(0, sorted_.size());
    const double low = sphere::reducedDegrees(from);
    const double high = low + width;
    if (high <= fullCircle) return range(indexOf(low), indexOf(high));
    range(indexOf(low), sorted_.size());
    range(0, indexOf(high - fullCircle));
  }
  std::size_t indexOf(double offset) const {
    return static_cast<std::size_t>(
        std::lower_bound(sorted_.begin(), sorted_.end(), offset,
                         [](const BinnedPeriod& entry, double value) { return entry.offset < value; }) -
        sorted_.begin());
  }

  std::vector<BinnedPeriod> sorted_;
  std::vector<double> meteorsBefore_;
};

}  // namespace

std::vector<ActivityBin> activityBins(std::span<const Period* const> periods,
                                      const Observations& observations, double populationIndex,
                                      double gamma, const BinGrid& grid) {
  const double step = grid.stepOrWidth();
  const std::int32_t count = BinGrid::binCount(step).value_or(1);
  const double start = sphere::reducedDegrees(grid.start);
  // Every period into each bin that holds it: the one it falls in on the grid of steps, and
  // those begun up to a width before it.
  std::vector<BinnedPeriod> binned;
  binned.reserve(periods.size());
  for (const Period* period : periods) {
    const double fromStart = sphere::reducedDegrees(period->solarLongitude - start);
    const std::int32_t bin =
        std::min(count - 1, static_cast<std::int32_t>(std::floor(fromStart / step)));
    binned.push_back({bin, std::max(0.0, fromStart - bin * step), period});
    // Running bins only: with S = W the period's own bin is the one that holds it.
    for (std::int32_t earlier = bin - 1; step < grid.width && earlier > bin - count; --earlier) {
      const double offset = fromStart - earlier * step;
      if (!(offset < grid.width * (1.0 - 1e-12))) break;
      binned.push_back({earlier < 0 ? earlier + count : earlier, offset, period});
    }
  }
  std::sort(binned.begin(), binned.end(),
            [](const BinnedPeriod& a, const BinnedPeriod& b) { return a.bin < b.bin; });

  std::optional<PeriodsAround> around;
  if (grid.minMeteors > 0.0) around.emplace(periods, observations, start);
  std::vector<ActivityBin> bins;
  std::vector<std::int32_t> observers;
  std::vector<BinnedPeriod> widened;
  for (std::size_t first = 0; first < binned.size();) {
    std::size_t last = first;
    double meteors = 0.0;
    while (last < binned.size() && binned[last].bin == binned[first].bin)
      meteors += observations.rates[static_cast<std::size_t>(binned[last++].period->rate)].meteors;
    const std::span<const BinnedPeriod> members(binned.data() + first, last - first);
    const double binFrom = binned[first].bin * step;
    first = last;
    if (!around || meteors >= grid.minMeteors) {
      bins.push_back(binOf(members, sphere::reducedDegrees(start + binFrom), grid.width, observations,
                           populationIndex, gamma, observers));
      continue;
    }
    // Wider about the bin's centre, a width at a time, until the bin holds enough meteors.
    const double centre = binFrom + grid.width / 2.0;
    const double widest = std::min(grid.widestBin(), fullCircle);
    for (std::int32_t times = 2; times * grid.width <= widest * (1.0 + 1e-12); ++times) {
      const double width = times * grid.width;
      const double from = centre - width / 2.0;
      if (around->meteorsIn(from, width) < grid.minMeteors) continue;
      around->collect(from, width, widened);
      ActivityBin bin = binOf(widened, sphere::reducedDegrees(start + from), width, observations,
                              populationIndex, gamma, observers);
      bin.widened = true;
      bins.push_back(bin);
      break;
    }
  }
  std::sort(bins.begin(), bins.end(), [](const ActivityBin& a, const ActivityBin& b) {
    if (a.time != b.time) return a.time < b.time;
    return a.binStart < b.binStart;
  });
  return bins;
}

}  // namespace zhr
