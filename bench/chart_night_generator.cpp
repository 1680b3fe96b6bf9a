/*
 * Builds a synthetic night of meteors from a seed, as input for timing the chart. One random
 * sequence feeds all the choices, so an added or reordered draw changes the meteors after it.
 * Trails are worked out as unit vectors: a start point and a tangent are carried along a great
 * circle, then turned back into degrees. The radiants are stored first because shower trails start
 * from their directions and links name them by index.
 */
#include "bench/chart_night_generator.hpp"

#include <cmath>
#include <numbers>
#include <string>

#include "bench/splitmix64.hpp"
#include "common/output/palette.hpp"

namespace bench {

namespace {

using sphere::Vector3;
constexpr double degree = sphere::radiansPerDegree;

class Draw {
 public:
  explicit Draw(std::uint64_t seed) : random_(seed) {}
  // Uniform in [low, high).
  double uniform(double low, double high) {
    // The shift keeps 53 bits, as many as a double holds exactly, so the factor stops at 1 -
    // 2^-53.
    return low + (high - low) * static_cast<double>(random_.next() >> 11) * 0x1.0p-53;
  }

 private:
  SplitMix64 random_;
};

Vector3 scaled(const Vector3& a, double s) { return {a[0] * s, a[1] * s, a[2] * s}; }
Vector3 sum(const Vector3& a, const Vector3& b) { return {a[0] + b[0], a[1] + b[1], a[2] + b[2]}; }
Vector3 cross(const Vector3& a, const Vector3& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

// A unit vector at right angles to `p`, at position angle `angle` (radians) from north.
Vector3 tangentAt(const Vector3& p, double angle) {
  sphere::UnitNormal east = sphere::unitNormal(p, {0.0, 0.0, 1.0});
  // At a celestial pole `p` has no east; the x axis is at right angles to it there and serves
  // instead.
  if (!(east.s > 0.0)) east.c = {1.0, 0.0, 0.0};
  const Vector3 north = cross(east.c, p);
  return sum(scaled(north, std::cos(angle)), scaled(east.c, std::sin(angle)));
}

// The point `distance` (radians) from `p` along the tangent `t`, and the tangent there.
void travel(Vector3& p, Vector3& t, double distance) {
  // `p` and `t` must be perpendicular unit vectors, and they stay so. The tangent's formula still
  // needs the old `p`, so the new point waits in `next`.
  const Vector3 next = sum(scaled(p, std::cos(distance)), scaled(t, std::sin(distance)));
  t = sum(scaled(p, -std::sin(distance)), scaled(t, std::cos(distance)));
  p = next;
}

// x carries the sine of right ascension and y the cosine: (-1, 0, 0) gives -90, returned as 270.
double raOf(const Vector3& v) {
  const double ra = std::atan2(v[0], v[1]) / degree;
  return ra < 0.0 ? ra + 360.0 : ra;
}
// Rounding can push v[2] just past 1, where asin would give NaN.
double decOf(const Vector3& v) { return std::asin(std::fmax(-1.0, std::fmin(1.0, v[2]))) / degree; }

Vector3 normalised(const Vector3& a) { return scaled(a, 1.0 / std::sqrt(sphere::dot(a, a))); }

// The radiant's foot point: the point of the trail's great circle nearest to it.
Vector3 footOn(const Vector3& begin, const Vector3& end, const Vector3& radiant) {
  // The ends must differ to fix a great circle; linked trails are at least 2 degrees long.
  const Vector3 pole = sphere::unitNormal(begin, end).c;
  return normalised(sum(radiant, scaled(pole, -sphere::dot(radiant, pole))));
}

struct RadiantSeed {
  const char* code;
  double ra, dec, radius;
};
// Degrees. The position here is also the index in night.radiants, in links and for the colour.
constexpr RadiantSeed radiantSeeds[] = {
    {"PER", 46.0, 57.5, 20.0}, {"CAP", 311.0, -8.0, 30.0}, {"SDA", 343.0, -16.0, 14.0},
    {"KCG", 286.0, 59.0, 20.0}, {"ERI", 41.0, -12.0, 20.0}, {"AUR", 90.0, 39.0, 14.0},
};

}  // namespace

showerchart::Night generateChartNight(std::int32_t meteors, std::uint64_t seed) {
  Draw draw(seed);
  showerchart::Night night;
  night.ordinal = 1;
  night.label = "Generated night of " + std::to_string(meteors) + " meteors";
  night.eveningDate = "2025-08-12";
  night.locality = "Ondrejov Observatory";
  night.position = showerid::StationDegrees{49.91, 14.7811};
  night.centreRa = 335.0;
  // Equal to the station's latitude, because this centre serves as the zenith below.
  night.centreDec = 49.91;
  const Vector3 zenith = sphere::unitVector(night.centreRa * degree, night.centreDec * degree);

  for (std::size_t i = 0; i < std::size(radiantSeeds); ++i) {
    showerid::ChartedRadiant radiant;
    radiant.code = radiantSeeds[i].code;
    radiant.ra = radiantSeeds[i].ra;
    radiant.dec = radiantSeeds[i].dec;
    radiant.direction = sphere::unitVector(radiant.ra * degree, radiant.dec * degree);
    radiant.radius = radiantSeeds[i].radius;
    radiant.colour = meteor_output::showerColour(i);
    night.radiants.push_back(radiant);
  }

  for (std::int32_t n = 1; n <= meteors; ++n) {
    showerchart::ChartMeteor meteor;
    meteor.number = n;
    // 21:00 to 03:00 UT, in order; the times after midnight start again from 0h.
    meteor.timeSeconds = (21 * 3600 + static_cast<std::int32_t>(6.0 * 3600.0 * n / (meteors + 1))) % 86400;
    meteor.magnitude = std::round(draw.uniform(-2.0, 6.0) * 2.0) / 2.0;
    meteor.firstLink = static_cast<std::int32_t>(night.links.size());
    // One draw splits the kinds: below 0.55 shower, then sporadic up to 0.95, the rest labelled
    // below the horizon.
    const double kind = draw.uniform(0.0, 1.0);
    Vector3 begin, along;
    double length = draw.uniform(2.0, 25.0) * degree;
    int radiant = -1;
    if (kind < 0.55) {
      radiant = static_cast<int>(draw.uniform(0.0, static_cast<double>(std::size(radiantSeeds))));
      begin = night.radiants[static_cast<std::size_t>(radiant)].direction;
      along = tangentAt(begin, draw.uniform(0.0, 2.0 * std::numbers::pi));
      travel(begin, along, draw.uniform(4.0, 40.0) * degree);
      // The trail misses the radiant by a few degrees at most.
      const double tilt = draw.uniform(-0.08, 0.08);
      // The miss follows sin(miss) = sin(distance) sin(tilt): 40 degrees out with a tilt of 0.08
      // gives about 2.9 degrees.
      along = sum(scaled(along, std::cos(tilt)), scaled(cross(begin, along), std::sin(tilt)));
      meteor.outcome = showerchart::ChartOutcome::Shower;
    } else {
      do {
        // The asin of a uniform value spreads points evenly over the sphere; a uniform declination
        // would crowd the poles.
        begin = sphere::unitVector(draw.uniform(0.0, 2.0 * std::numbers::pi), std::asin(draw.uniform(-1.0, 1.0)));
      } while (sphere::dot(begin, zenith) < std::cos(85.0 * degree));
      along = tangentAt(begin, draw.uniform(0.0, 2.0 * std::numbers::pi));
      meteor.outcome = kind < 0.95 ? showerchart::ChartOutcome::Sporadic
                                   : showerchart::ChartOutcome::BelowHorizon;
      if (kind > 0.93 && kind < 0.95) length = 0.0;  // stationary
    }
    Vector3 end = begin, endAlong = along;
    travel(end, endAlong, length);
    meteor.begin = begin;
    meteor.end = end;
    meteor.beginRa = raOf(begin);
    meteor.beginDec = decOf(begin);
    meteor.endRa = raOf(end);
    meteor.endDec = decOf(end);
    meteor.trailLength = length / degree;
    if (radiant >= 0) {
      const auto& direction = night.radiants[static_cast<std::size_t>(radiant)].direction;
      night.links.push_back({radiant, footOn(begin, end, direction)});
      night.radiants[static_cast<std::size_t>(radiant)].meteorCount += 1;
      // One in ten is taken for a second shower too.
      if (draw.uniform(0.0, 1.0) < 0.1) {
        // The next radiant, wrapping from 5 to 0, so it differs from the first. Both get a
        // meteorCount, while showerMeteors counts the meteor once.
        const int second = (radiant + 1) % static_cast<int>(std::size(radiantSeeds));
        const auto& other = night.radiants[static_cast<std::size_t>(second)].direction;
        night.links.push_back({second, footOn(begin, end, other)});
        night.radiants[static_cast<std::size_t>(second)].meteorCount += 1;
      }
    }
    // The meteor's links lie together from firstLink; the count is 0, 1 or 2.
    meteor.linkCount = static_cast<std::int32_t>(night.links.size()) - meteor.firstLink;
    switch (meteor.outcome) {
      case showerchart::ChartOutcome::Shower: night.showerMeteors += 1; break;
      case showerchart::ChartOutcome::Sporadic: night.sporadicMeteors += 1; break;
      case showerchart::ChartOutcome::NoRadiants: night.noRadiantMeteors += 1; break;
      case showerchart::ChartOutcome::BelowHorizon: night.belowHorizonMeteors += 1; break;
    }
    night.meteors.push_back(meteor);
  }
  return night;
}

}  // namespace bench
