// The meteor records of the result file: shower lines, the sporadic line and the
// below-horizon line.
#pragma once

#include <cstdint>

#include "showerid/association/associate_meteor.hpp"
#include "showerid/catalogue/catalogue.hpp"

namespace showerid {

// One accepted radiant of a meteor.
struct ShowerResult {
  ShowerCode code = record_io::blankText<3>();
  std::int32_t angularSpeed = 0;  // degrees per second, rounded
  double expectedLength = 0.0;    // degrees
  double pathDistance = 0.0;      // degrees, radiant to the trail's great circle
  double directionAngle = 0.0;    // degrees, 0 = running straight away from the radiant
  double beginOffset = 0.0;       // degrees, positive when the foot point lies behind the begin
  double radiantDistance = 0.0;   // degrees, radiant to the trail's midpoint
};

// The time as the decimal number hhmmss: 8130 s gives 21530.
std::int32_t clockTime(std::int32_t timeSeconds);

// The first shower line of a meteor, 67 columns: the meteor's fields and the shower's.
// `observation.speed` is written as it stands (a letter class already replaced by its value).
void writeFirstShowerRecord(const MeteorObservation& observation, double trailLength,
                            const ShowerResult& result);

// A further shower line of the same meteor: columns 1-29 blank, then the shower's fields.
void writeNextShowerRecord(const ShowerResult& result);

// The meteor's fields and "Sporadic": no radiant accepted the meteor.
void writeSporadicRecord(const MeteorObservation& observation, double trailLength);

// The meteor's fields up to the speed and "Meteor pod obzorem": a trail end is not above the
// horizon.
void writeBelowHorizonRecord(const MeteorObservation& observation);

}  // namespace showerid
