#include "radiantmap/input/mapped_report.hpp"

#include <cmath>
#include <limits>

#include "common/ephemeris/solar_longitude.hpp"
#include "common/skychart/skychart.hpp"
#include "showerid/report.hpp"

namespace radiantmap {

namespace {

constexpr std::int32_t noonSeconds = 43200;
constexpr double secondsPerDay = 86400.0;

// The same plotted point twice: the association measures such a trail as stationary, and a
// stationary meteor has no direction to trace back.
bool isStationary(const showerid::MeteorObservation& o) {
  return o.beginRa == o.endRa && o.beginDec == o.endDec;
}

}  // namespace

double meteorSolarLongitude(std::int32_t eveningDaysSince2000, std::int32_t timeSeconds) {
  const std::int32_t day = eveningDaysSince2000 + (timeSeconds < noonSeconds ? 1 : 0);
  return ephemeris::solarLongitudeOnDay(day, timeSeconds / secondsPerDay);
}

void MapWalk::blockOpened(const showerid::BlockHeader& header,
                          const showerid::BlockValues& block) {
  endNight();
  nightOpen_ = true;
  MappedNight night;
  fill_.blockOpened(night, static_cast<std::int32_t>(report_.nights.size()) + 1, header, block);
  night.firstMeteor = night.endMeteor = static_cast<std::int32_t>(report_.meteors.size());
  report_.nights.push_back(std::move(night));

  dateValid_ = !header.calendarDateFault;
  eveningDaysSince2000_ = block.daysSince2000;
}

void MapWalk::meteorListOpened(const showerid::BlockValues&,
                               const showerid::NightRadiantList& list) {
  fill_.meteorListOpened(report_.nights.back(), list);
}

// Every checked meteor counts; those above the horizon with a trail are mapped, in nights
// without active radiants too (the association then decides nothing, but the trail is there).
void MapWalk::meteorDecided(const showerid::MeteorOutcome& outcome) {
  MappedNight& night = report_.nights.back();
  const showerid::MeteorObservation& o = outcome.observation;
  fill_.meteorChecked(o.siderealTime);
  night.checkedMeteors += 1;

  const showerid::MeteorDirections directions = showerid::meteorDirections(o);
  if (!showerid::bothEndsAboveHorizon(directions) || isStationary(o)) return;
  MappedMeteor meteor;
  meteor.night = static_cast<std::int32_t>(report_.nights.size()) - 1;
  meteor.meteorNumber = o.meteorNumber;
  meteor.timeSeconds = o.timeSeconds;
  // An angular speed the observer wrote as a number weighs; a letter class does not: its value
  // from roje.kor stands for a class, and the classes of the examples (15 to 70) lie far above
  // the angular speeds the association expects (5 to 30 degrees per second).
  meteor.speed = o.speed > 0 && !outcome.speedFromLetter ? static_cast<double>(o.speed) : 0.0;
  meteor.solarLongitude = dateValid_ ? meteorSolarLongitude(eveningDaysSince2000_, o.timeSeconds)
                                     : std::numeric_limits<double>::quiet_NaN();
  meteor.trail = showerid::trailGeometry(directions);
  report_.meteors.push_back(meteor);
  night.endMeteor = static_cast<std::int32_t>(report_.meteors.size());
}

void MapWalk::meteorFault(const showerid::BlockLabel&, std::int32_t, std::string_view) {
  if (nightOpen_) report_.nights.back().faultyLines += 1;
}

void MapWalk::finish() { endNight(); }

void MapWalk::endNight() {
  if (!nightOpen_) return;
  nightOpen_ = false;
  fill_.nightEnded(report_.nights.back());
}

}  // namespace radiantmap
