// The periods that enter the profiles, with the solar longitude of their middles: the Sun's
// apparent longitude on the ecliptic of J2000.0 in degrees, from ERFA through
// common/ephemeris, at UTC instants in seconds from 2000-01-01 0h.
#include "zhr/rates/periods.hpp"

#include <algorithm>
#include <cmath>
#include <thread>

#include "common/ephemeris/solar_longitude.hpp"
#include "common/platform/parallel_for.hpp"
#include "zhr/rates/period_geometry.hpp"
#include "zhr/input/utc_time.hpp"

namespace zhr {
namespace {

// The solar longitude of each distinct middle of a period, worked out once and on several
// threads: it is the costliest step by far (the Earth's ephemeris), and periods of many
// observers and showers share their middle.
void fillSolarLongitudes(std::vector<Period>& periods) {
  std::vector<double> middles;
  middles.reserve(periods.size());
  for (const Period& period : periods) middles.push_back(period.middle);
  std::sort(middles.begin(), middles.end());
  middles.erase(std::unique(middles.begin(), middles.end()), middles.end());
  std::vector<double> longitudes(middles.size());

  // Chunks of a few hundred middles: a thread is worth starting only for many of them.
  constexpr std::size_t chunk = 256;
  const std::size_t threads =
      std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, 8);
  const auto chunks = static_cast<std::int64_t>((middles.size() + chunk - 1) / chunk);
  platform::parallelFor(chunks, static_cast<unsigned>(threads), [&](std::int64_t c, unsigned) {
    const std::size_t from = static_cast<std::size_t>(c) * chunk;
    const std::size_t to = std::min(middles.size(), from + chunk);
    for (std::size_t i = from; i < to; ++i) longitudes[i] = solarLongitudeAt(middles[i]);
  });
  for (Period& period : periods) {
    const auto at = std::lower_bound(middles.begin(), middles.end(), period.middle);
    period.solarLongitude = longitudes[static_cast<std::size_t>(at - middles.begin())];
  }
}

}  // namespace

double solarLongitudeAt(double seconds) {
  // The day and its fraction apart, as ERFA takes a UTC date (a leap second's day is longer).
  const std::int64_t day = dayOf(seconds);
  const double fraction = (seconds - static_cast<double>(day * secondsPerDay)) / 86400.0;
  return ephemeris::solarLongitudeOnDay(day, fraction);
}

double timeAtSolarLongitude(double longitude, double near) {
  double t = near;
  for (int iteration = 0; iteration < 20; ++iteration) {
    const double here = solarLongitudeAt(t);
    const double speed = (solarLongitudeAt(t + 3600.0) - here) / 3600.0;  // degrees per second
    double behind = std::fmod(longitude - here + 540.0, 360.0) - 180.0;
    if (!std::isfinite(behind) || !(speed > 0.0)) return t;
    const double step = behind / speed;
    t += step;
    if (std::fabs(step) < 0.01) break;
  }
  return t;
}

std::vector<Period> selectPeriods(const Observations& observations,
                                  const showerid::Catalogue& catalogue,
                                  const SelectionLimits& limits, SkipCounts& skips) {
  std::vector<std::int32_t> inCatalogue(static_cast<std::size_t>(observations.showerCodes.size()));
  for (std::int32_t shower = 0; shower < observations.showerCodes.size(); ++shower)
    inCatalogue[static_cast<std::size_t>(shower)] =
        catalogueShower(catalogue, observations.showerCodes.text(shower));

  NightRadiantListCache nights(catalogue);
  std::vector<Period> periods;
  const auto skip = [&skips](SkipReason reason) { skips.add(FileKind::Rate, reason); };
  for (std::size_t i = 0; i < observations.rates.size(); ++i) {
    const RateRow& row = observations.rates[i];
    const std::size_t sessionNumber = static_cast<std::size_t>(row.session);
    if (sessionNumber >= observations.sessions.size() || !observations.sessions[sessionNumber].given) {
      skip(SkipReason::NoSession);
      continue;
    }
    const Session& session = observations.sessions[sessionNumber];
    if (!session.validPosition) {
      skip(SkipReason::SessionWithoutPosition);
      continue;
    }
    const std::int32_t shower = inCatalogue[static_cast<std::size_t>(row.shower)];
    if (shower == 0) {
      skip(SkipReason::UnknownShower);
      continue;
    }
    // The middle of the period; whole or half seconds.
    const double middle = static_cast<double>(row.start + row.end) / 2.0;
    const std::optional<RadiantPlace> place =
        radiantPlace(nights, shower, middle, session.latitude, session.longitude);
    if (!place) {
      skip(SkipReason::Inactive);
      continue;
    }
    if (place->elevation < limits.minElevation) {
      skip(SkipReason::BelowElevation);
      continue;
    }
    if (row.limitingMagnitude < limits.minLimitingMagnitude) {
      skip(SkipReason::LimitTooBright);
      continue;
    }
    if (row.cloudFactor > limits.maxCloudFactor) {
      skip(SkipReason::TooCloudy);
      continue;
    }
    Period period;
    period.rate = static_cast<std::int32_t>(i);
    period.returnYear = place->returnYear;
    period.middle = middle;
    period.elevation = place->elevation;
    periods.push_back(period);
  }
  fillSolarLongitudes(periods);
  // ERFA refuses no instant of the years read; should it, the period has no place on the axis.
  const auto unplaced = std::remove_if(periods.begin(), periods.end(), [&](const Period& period) {
    if (std::isfinite(period.solarLongitude)) return false;
    skip(SkipReason::BadDate);
    return true;
  });
  periods.erase(unplaced, periods.end());
  return periods;
}

}  // namespace zhr
