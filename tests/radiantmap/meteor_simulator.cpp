/*
 * Writes a plotted-meteor report with known radiants for the tests to recover. For each night a
 * Sky draws shower meteors, whose trails run away from the attracted radiant, and sporadic ones
 * with random directions. Candidates that do not fit are refused and drawn again until the
 * requested counts are reached. The night's meteors are then given magnitudes, sorted by time and
 * printed in fixed columns. One generator, seeded once, serves all nights, so changing the number
 * or order of draws changes everything after it for a given seed.
 */
#include "tests/radiantmap/meteor_simulator.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>

#include "common/sphere/sphere.hpp"
#include "showerid/association/expected_trail.hpp"
#include "showerid/association/radiant_evaluation.hpp"
#include "showerid/report/calendar.hpp"
#include "showerid/report/sidereal_time.hpp"

namespace radiantmap::simulation {

namespace {

constexpr double f = sphere::radiansPerDegree;

using Vector = sphere::Vector3;

Vector scaled(const Vector& a, double s) { return {a[0] * s, a[1] * s, a[2] * s}; }
Vector sum(const Vector& a, const Vector& b) { return {a[0] + b[0], a[1] + b[1], a[2] + b[2]}; }
Vector cross(const Vector& a, const Vector& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
// The vector must not be zero, or the result is not finite.
Vector normalised(const Vector& a) { return scaled(a, 1.0 / std::sqrt(sphere::dot(a, a))); }

double raOf(const Vector& v) {
  const double ra = std::atan2(v[0], v[1]) / f;
  return ra < 0.0 ? ra + 360.0 : ra;
}
// Rounding can carry the third component of a unit vector just past 1, where asin would return
// NaN.
double decOf(const Vector& v) { return std::asin(std::clamp(v[2], -1.0, 1.0)) / f; }

// X turned by `angle` degrees about the unit axis A.
Vector turned(const Vector& x, const Vector& axis, double angle) {
  // Rodrigues' rotation formula: the part of X along the axis stays, and the part across it turns.
  // The axis must have unit length.
  const double c = std::cos(angle * f), s = std::sin(angle * f);
  return sum(sum(scaled(x, c), scaled(cross(axis, x), s)),
             scaled(axis, sphere::dot(axis, x) * (1.0 - c)));
}

// Time counts from 20:00 rather than midnight, so that sorting by it keeps the order of the night.
// The magnitude stays 0 until simulatedReport draws it.
struct Meteor {
  std::int32_t time = 0;  // seconds from 20:00 UT
  double magnitude = 0.0;
  std::int32_t speed = 0;
  Vector begin{}, end{};
};

// One night over the site. It keeps references to the request and the generator, so both must
// outlive it, and each draw advances the generator shared with the other nights.
class Sky {
 public:
  Sky(const SimulatedNights& request, std::int32_t night, std::mt19937_64& random)
      : request_(request), random_(random) {
    const std::int32_t days =
        showerid::daysSince2000(request.year, request.month, request.day) + night;
    zeroHour_ = showerid::zeroHourSiderealTime(
        days, static_cast<std::int32_t>(std::lround(request.longitude * 3600.0)));
  }

  double uniform(double low, double high) {
    return std::uniform_real_distribution<double>(low, high)(random_);
  }
  double normal(double sigma) { return std::normal_distribution<double>(0.0, sigma)(random_); }

  // Seconds after 0h UT as the report writes them (20:00 to 03:00).
  static std::int32_t reportTime(std::int32_t sinceEight) {
    // Five hours after 20:00 make 18000 + 72000 = 90000 seconds, less a day 3600, which is 01:00.
    return (sinceEight + 20 * 3600) % 86400;
  }

  // The zenith's right ascension is the local sidereal time, and its declination is the latitude.
  Vector zenithAt(std::int32_t sinceEight) const {
    const double lst = showerid::meteorSiderealTime(reportTime(sinceEight), zeroHour_);
    return sphere::unitVector(lst * f, request_.latitude * f);
  }

  // A direction of the sky at least `lowest` degrees above the horizon, evenly over the cap.
  Vector pointAbove(const Vector& zenith, double lowest) {
    // At a pole of the Earth the zenith is parallel to the axis and the cross product vanishes, so
    // the latitude must stay short of 90 degrees.
    const Vector east = normalised(cross(Vector{0.0, 0.0, 1.0}, zenith));
    const Vector north = cross(zenith, east);
    const double cosTop = std::sin(lowest * f);
    // Equal steps in the cosine of the zenith distance cover equal areas of the sphere. From 20
    // degrees up it runs from 0.342 to 1, so half the points lie below an altitude of about 42
    // degrees; drawing the altitude evenly would crowd them at the zenith.
    const double cz = uniform(cosTop, 1.0);
    const double sz = std::sqrt(1.0 - cz * cz);
    const double azimuth = uniform(0.0, 360.0) * f;
    return sum(scaled(zenith, cz),
               sum(scaled(north, sz * std::cos(azimuth)), scaled(east, sz * std::sin(azimuth))));
  }

  double altitude(const Vector& direction, const Vector& zenith) const {
    return 90.0 - sphere::angleBetween(direction, zenith);
  }

  // The trail of length `length` degrees centred on M running along `forward`, its plotted
  // direction off by a plotting error.
  bool placeTrail(const Vector& midpoint, const Vector& forward, double length,
                  const Vector& zenith, Meteor& meteor) {
    const double half = length / 2.0 * f;
    Vector begin = sum(scaled(midpoint, std::cos(half)), scaled(forward, -std::sin(half)));
    Vector end = sum(scaled(midpoint, std::cos(half)), scaled(forward, std::sin(half)));
    // Both ends turn by the same error about the midpoint, so the length and the midpoint stay and
    // the direction alone changes.
    const double error = normal(request_.directionError);
    begin = turned(begin, midpoint, error);
    end = turned(end, midpoint, error);
    // Checked after the turn, since that moves the ends. A refused trail leaves the meteor's begin
    // and end untouched.
    if (altitude(begin, zenith) < 3.0 || altitude(end, zenith) < 3.0) return false;
    meteor.begin = begin;
    meteor.end = end;
    return true;
  }

  // The error is a factor, so the speed stays positive: an expected 10 with a draw of 0.2 becomes
  // 12.2, written as 12. The limits 1 and 99 keep it within the report's two columns.
  std::int32_t plottedSpeed(double expected) {
    const double speed = expected * std::exp(normal(request_.speedError));
    return static_cast<std::int32_t>(std::clamp(std::lround(speed), 1L, 99L));
  }

  // Returns false when the drawn instant or midpoint does not fit, and the caller tries again with
  // a new time. The meteors thus fall in the hours when the radiant stands high enough.
  bool showerMeteor(const SimulatedShower& shower, std::int32_t night, Meteor& meteor) {
    meteor.time = static_cast<std::int32_t>(uniform(0.0, 7.0 * 3600.0));
    const Vector zenith = zenithAt(meteor.time);
    // Night 0 has the radiant at the given place: 292 degrees with a drift of 8 gives 292, 300 and
    // 308 over three nights.
    const Vector radiant = sphere::unitVector((shower.ra + shower.driftRa * night) * f,
                                              (shower.dec + shower.driftDec * night) * f);
    const showerid::AttractedRadiant apparent =
        showerid::attractRadiant(radiant, zenith, shower.velocity);
    if (apparent.verdict != showerid::AttractionVerdict::Attracted ||
        apparent.correctedZenithDistance > 80.0)
      return false;
    const Vector& r = apparent.correctedDirection;
    const Vector midpoint = pointAbove(zenith, 20.0);
    const double distance = sphere::angleBetween(midpoint, r);
    // Near the radiant, or opposite to it, the cross product below shrinks towards zero and gives
    // no usable direction.
    if (distance < 12.0 || distance > 75.0) return false;
    // Away from the radiant along the great circle from it through M: (R' x M) x M, the
    // direction of motion at M on that circle.
    const Vector forward = normalised(cross(cross(r, midpoint), midpoint));
    // Half of 14 degrees taken from the least distance of 12 leaves the beginning at least 5
    // degrees from the radiant.
    const double length = uniform(4.0, 14.0);
    if (!placeTrail(midpoint, forward, length, zenith, meteor)) return false;
    // The range depends on how far the midpoint stands from the zenith, so equal velocities give
    // different angular speeds across the sky.
    const double zM = sphere::angleBetween(midpoint, zenith);
    const double range = showerid::meteorRange(shower.velocity, zM).slantRange;
    meteor.speed = plottedSpeed(showerid::expectedAngularSpeed(shower.velocity, range, distance));
    return true;
  }

  bool sporadicMeteor(Meteor& meteor) {
    meteor.time = static_cast<std::int32_t>(uniform(0.0, 7.0 * 3600.0));
    const Vector zenith = zenithAt(meteor.time);
    const Vector midpoint = pointAbove(zenith, 20.0);
    const Vector east = normalised(cross(Vector{0.0, 0.0, 1.0}, midpoint));
    const Vector north = cross(midpoint, east);
    const double angle = uniform(0.0, 360.0) * f;
    const Vector forward = sum(scaled(north, std::cos(angle)), scaled(east, std::sin(angle)));
    if (!placeTrail(midpoint, forward, uniform(3.0, 15.0), zenith, meteor)) return false;
    // No radiant is assumed, so the speed scatters around one fixed value wherever the trail lies.
    meteor.speed = plottedSpeed(10.0);
    return true;
  }

 private:
  const SimulatedNights& request_;
  std::mt19937_64& random_;
  double zeroHour_ = 0.0;
};

void appendLine(std::string& out, const char* format, auto... values) {
  // snprintf cuts a longer line to 159 characters, and the line break is added afterwards, so it
  // is not lost.
  char line[160];
  std::snprintf(line, sizeof line, format, values...);
  out += line;
  out += '\n';
}

struct CalendarDate {
  std::int32_t year = 0, month = 0, day = 0;
};

// The date `days` after 2000 January 1 (Gregorian, 1901 to 2099).
CalendarDate calendarDate(std::int32_t days) {
  // A first guess that the loop raises to the right year. Day 8624 gives 2022, and the loop stops
  // at 2023, which begins on day 8401; August begins on day 8613, so the date is August 12.
  std::int32_t year = 2000 + days / 366 - 1;
  while (showerid::daysSince2000(year + 1, 1, 1) <= days) ++year;
  std::int32_t month = 1;
  while (month < 12 && showerid::daysSince2000(year, month + 1, 1) <= days) ++month;
  return {year, month, days - showerid::daysSince2000(year, month, 1) + 1};
}

// A right ascension as the report writes it, 0 to 359.99.
double plottedRa(const Vector& v) {
  // Rounding comes before the test for 360: 359.996 rounds to 360.00 and must be written as 0.00.
  const double ra = std::round(raOf(v) * 100.0) / 100.0;
  return ra >= 360.0 ? ra - 360.0 : ra;
}

// Degrees as ddmmss.
std::int32_t sexagesimal(double degrees) {
  // Rounding once, to whole seconds, keeps 60 out of the minutes and seconds: 49.91 degrees are
  // 179676 seconds, written 495436. The sign is dropped, and the caller writes it as a letter.
  const std::int32_t seconds = static_cast<std::int32_t>(std::lround(std::fabs(degrees) * 3600.0));
  return (seconds / 3600) * 10000 + (seconds / 60 % 60) * 100 + seconds % 60;
}

}  // namespace

std::string simulatedReport(const SimulatedNights& request) {
  // The same request gives the same report with one standard library; the distributions may draw
  // differently in another.
  std::mt19937_64 random(request.seed);
  std::string out = "Simulated plotted meteors\n\n";
  for (std::int32_t night = 0; night < request.nights; ++night) {
    Sky sky(request, night, random);
    std::vector<Meteor> meteors;
    for (const SimulatedShower& shower : request.showers)
      for (std::int32_t k = 0; k < shower.meteors; ++k) {
        Meteor meteor;
        // Ends only if the radiant, after attraction, comes within 80 degrees of the zenith at
        // some time between 20:00 and 03:00.
        while (!sky.showerMeteor(shower, night, meteor)) {
        }
        meteors.push_back(meteor);
      }
    for (std::int32_t k = 0; k < request.sporadicMeteors; ++k) {
      Meteor meteor;
      while (!sky.sporadicMeteor(meteor)) {
      }
      meteors.push_back(meteor);
    }
    // Magnitudes run from -1.0 to 4.5 in half steps: a draw of 3.7 gives 1.5.
    for (Meteor& meteor : meteors) meteor.magnitude = std::floor(sky.uniform(-2.0, 10.0)) / 2.0;
    // Meteors of the same second keep the order in which they were drawn, so the report does not
    // depend on the sorting method.
    std::stable_sort(meteors.begin(), meteors.end(),
                     [](const Meteor& a, const Meteor& b) { return a.time < b.time; });

    const std::int32_t days =
        showerid::daysSince2000(request.year, request.month, request.day) + night;
    const CalendarDate evening = calendarDate(days);
    // Worked out as a date of its own, so that an evening on the 31st is followed by 01 in the
    // heading.
    const CalendarDate morning = calendarDate(days + 1);
    out += "====================\n";
    appendLine(out, "%04d %02d %02d %02d SIM simulated night %d", evening.year, evening.month,
               evening.day, morning.day, night + 1);
    appendLine(out, "Simulated site %c%06d %c%06d", request.latitude >= 0.0 ? 'N' : 'S',
               sexagesimal(request.latitude), request.longitude >= 0.0 ? 'E' : 'W',
               sexagesimal(request.longitude));
    out += "--------------------\n";
    std::int32_t number = 0;
    for (const Meteor& meteor : meteors) {
      number += 1;
      const std::int32_t t = Sky::reportTime(meteor.time);
      // 78130 seconds become 214210, that is 21:42:10.
      const std::int32_t hhmmss = (t / 3600) * 10000 + (t / 60 % 60) * 100 + t % 60;
      // The coordinates are printed without separators, so each must fit six characters, as 359.99
      // and -89.99 do.
      appendLine(out, "%3d %06d%4.1f%2d  %6.2f%6.2f%6.2f%6.2f ", number % 1000, hhmmss,
                 meteor.magnitude, meteor.speed, plottedRa(meteor.begin), decOf(meteor.begin),
                 plottedRa(meteor.end), decOf(meteor.end));
    }
  }
  out += "====================\n";
  return out;
}

}  // namespace radiantmap::simulation
