// The profiles of the chosen showers: per return the r used (given or fitted), its bins and,
// with --fit, the fitted profile with the time of each maximum (UTC seconds from 2000-01-01)
// and every observer's meteors against it (expected = sum of T * ZHR(L), T in hours).
#include "zhr/rates/profiles.hpp"

#include <algorithm>
#include <cmath>
#include <thread>

#include "common/platform/parallel_for.hpp"
#include "zhr/rates/period_geometry.hpp"
#include "common/sphere/sphere.hpp"

namespace zhr {
namespace {

// The periods of a return the fit takes (those within --fit-range), its profile, the time of
// each maximum and the observers against the profile.
ReturnFit fitReturn(std::span<const Period* const> periods, const Observations& observations,
                    double populationIndex, double gamma, const FitSettings& settings) {
  // The two lists run in step: taken[i] and fitPeriods[i] are the same period, which the loop over
  // the observers relies on.
  std::vector<const Period*> taken;
  std::vector<FitPeriod> fitPeriods;
  double timeSum = 0.0, weightSum = 0.0;
  // Middles are summed as offsets from the first period, which keeps the sums small beside
  // instants of hundreds of millions of seconds. The weighted mean does not depend on the origin
  // chosen.
  const double timeOrigin = periods.empty() ? 0.0 : periods.front()->middle;
  for (const Period* period : periods) {
    if (!settings.holds(period->solarLongitude)) continue;
    const RateRow& row = observations.rates[static_cast<std::size_t>(period->rate)];
    // Teff divided by the correction is the time that, multiplied by a ZHR, gives the meteors to
    // expect: 2 h under a correction of 4 count as 0.5 h, so a ZHR of 60 expects 30 meteors.
    const double weight = row.teff / correctionFactor(populationIndex, row.limitingMagnitude,
                                                      row.cloudFactor, period->elevation, gamma);
    taken.push_back(period);
    fitPeriods.push_back({row.meteors, weight, period->solarLongitude});
    timeSum += weight * (period->middle - timeOrigin);
    weightSum += weight;
  }
  ReturnFit result;
  result.fit = fitProfile(fitPeriods, settings.components);
  // A failed fit goes back with its failure set and with no times or observers.
  if (result.fit.failure != FitFailure::None) return result;
  // The Sun passes the same longitude every year, so the search for a maximum needs a start within
  // the right return; the weighted mean time of the periods provides it.
  const double near = timeOrigin + timeSum / weightSum;
  for (const ProfileComponent& component : result.fit.components)
    result.timesOfMaximum.push_back(timeAtSolarLongitude(component.lambdaMax, near));

  std::vector<std::int32_t> observerNumbers;
  for (std::size_t i = 0; i < taken.size(); ++i) {
    const RateRow& row = observations.rates[static_cast<std::size_t>(taken[i]->rate)];
    const auto found = std::find(observerNumbers.begin(), observerNumbers.end(), row.observer);
    // Worked out before the push_back, which may invalidate `found`. For a new observer it equals
    // the old size, the very place where the new entry lands in both lists.
    const std::size_t at = static_cast<std::size_t>(found - observerNumbers.begin());
    if (found == observerNumbers.end()) {
      observerNumbers.push_back(row.observer);
      ObserverRatio observer;
      // A negative observer number stands for a session without an observer ID: -1 is session 0,
      // -4 is session 3. Such sessions therefore stay apart from each other in the table.
      observer.observer = row.observer >= 0
                              ? observations.observerIds.text(row.observer)
                              : "session " + observations.sessionIds.text(-1 - row.observer);
      result.observers.push_back(observer);
    }
    ObserverRatio& observer = result.observers[at];
    observer.periods += 1;
    observer.teff += row.teff;
    observer.meteors += row.meteors;
    observer.expected += fitPeriods[i].correctedTime *
                         profileZhr(result.fit.components, fitPeriods[i].solarLongitude);
  }
  return result;
}

}  // namespace

bool FitSettings::holds(double longitude) const {
  if (!ranged) return true;
  // Both sides are measured forward from `from`, so a range across 0 needs no special case: from
  // 350 to 10 is 20 wide, 5 lies 15 along and is held, 340 lies 350 along and is not. Both ends
  // belong to the range.
  return sphere::reducedDegrees(longitude - from) <= sphere::reducedDegrees(to - from);
}

double ObserverRatio::ratioError() const {
  // 16 meteors against 20 expected give 4 / 20 = 0.2. With no meteors the root would claim an
  // error of 0, so 1 takes its place.
  return (meteors > 0.0 ? std::sqrt(meteors) : 1.0) / expected;
}

// A value for the shower's own code goes before the one for all. No value at all tells
// profileShowers to fit r from the magnitude rows.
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
  // Codes asked for by name are kept as they are; the catalogue check applies only to those
  // gathered from the rate rows.
  if (codes.empty()) {
    for (const std::int32_t shower : observations.rateShowerOrder) {
      const std::string& code = observations.showerCodes.text(shower);
      if (catalogueShower(catalogue, code) != 0) codes.push_back(code);
    }
  }
  // The periods of each return, in the order of their rows.
  std::map<ReturnKey, std::vector<const Period*>> byReturn;
  // The map holds pointers into `periods`, and the fit jobs point at its vectors, so neither may
  // change until the fits are done.
  for (const Period& period : periods) {
    const RateRow& row = observations.rates[static_cast<std::size_t>(period.rate)];
    byReturn[ReturnKey{row.shower, period.returnYear}].push_back(&period);
  }
  std::map<ReturnKey, std::vector<RowUnderLimit>> magnitudeRows;
  // The magnitude rows are sorted out for all returns at once, at the first return without a given
  // r, and never when each r is given.
  bool magnitudesSorted = false;

  struct FitJob {
    // Indices, not pointers: both vectors still grow while jobs are gathered, and growth would
    // move their elements.
    std::size_t shower = 0;   // index into profiles
    std::size_t profile = 0;  // index into its returns
    const std::vector<const Period*>* periods = nullptr;
    double populationIndex = 0.0;
  };
  std::vector<FitJob> fits;
  std::vector<ShowerProfile> profiles;
  for (const std::string& code : codes) {
    ShowerProfile profile;
    profile.code = code;
    profile.colourIndex = static_cast<std::int32_t>(profiles.size());
    const std::int32_t shower = observations.showerCodes.find(code);
    const std::optional<double> given = settings.givenR.of(code);
    // Keys order by shower, then year, so the smallest possible year finds the shower's first
    // return and the walk goes on by year. A code missing from the observations has a negative
    // number: the loop ends at once and the profile is kept without returns.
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
        // A return without magnitude rows keeps the default fit, whose reason is TooFewMeteors, so
        // its source stays Missing.
        if (rows != magnitudeRows.end()) result.fit = fitPopulationIndex(rows->second);
        if (result.fit.reason == NoFit::None) {
          result.source = PopulationIndexSource::Fitted;
          result.populationIndex = result.fit.populationIndex;
        }
      }
      result.grid = settings.grid;
      if (result.source != PopulationIndexSource::Missing) {
        result.bins = activityBins(at->second, observations, result.populationIndex,
                                   settings.gamma, settings.grid);
        // Both sizes are the places that `result` and `profile` take when they are pushed further
        // down, so nothing may skip those pushes once a job is noted.
        if (settings.fit.enabled)
          fits.push_back({profiles.size(), profile.returns.size(), &at->second, result.populationIndex});
      }
      profile.returns.push_back(std::move(result));
    }
    profiles.push_back(std::move(profile));
  }
  // The returns' fits on several threads: each is its own, written to its own return.
  const unsigned threads =
      static_cast<unsigned>(std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, 8));
  // This has to wait until all profiles are in place, since the threads write into vectors that
  // must no longer grow.
  platform::parallelFor(static_cast<std::int64_t>(fits.size()), threads, [&](std::int64_t i, unsigned) {
    const FitJob& job = fits[static_cast<std::size_t>(i)];
    profiles[job.shower].returns[job.profile].fitted =
        fitReturn(*job.periods, observations, job.populationIndex, settings.gamma, settings.fit);
  });
  return profiles;
}

}  // namespace zhr
