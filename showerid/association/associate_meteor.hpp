// The association of one observed meteor with the radiants of its night.
//
// The association decides; it writes nothing.  Its outcome is a value that showerid turns into
// result records (result_records.hpp) and other programs into their own output.
#pragma once

#include <cstdint>

#include "common/sphere/sphere.hpp"
#include "showerid/catalogue/catalogue.hpp"
#include "showerid/catalogue/night_radiants.hpp"

namespace showerid {

struct MeteorObservation {
  std::int32_t meteorNumber = 0;
  std::int32_t timeSeconds = 0;   // seconds from 0h, as written in the report
  double magnitude = 0.0;
  std::int32_t speed = 0;         // observer's value, or -1 to -5 for the letters A to E
  char mark = ' ';
  double siderealTime = 0.0;      // local sidereal time of the meteor, degrees
  double latitude = 0.0;          // site latitude, degrees, north positive
  double beginRa = 0.0, beginDec = 0.0, endRa = 0.0, endDec = 0.0;  // degrees
};

// One accepted radiant of a meteor, as the result file reports it.
struct ShowerResult {
  ShowerCode code = record_io::blankText<3>();
  std::int32_t angularSpeed = 0;  // degrees per second, rounded
  double expectedLength = 0.0;    // degrees
  double pathDistance = 0.0;      // degrees, radiant to the trail's great circle
  double directionAngle = 0.0;    // degrees, 0 = running straight away from the radiant
  double beginOffset = 0.0;       // degrees, positive when the foot point lies behind the begin
  double radiantDistance = 0.0;   // degrees, radiant to the trail's midpoint
};

struct AcceptedRadiant {
  std::int32_t radiant = 0;              // its number in the night's radiant list, from 1
  ShowerResult result;
  sphere::Vector3 correctedDirection{};  // R', the radiant corrected for zenith attraction
  sphere::Vector3 footPoint{};           // the point of the trail's circle nearest R'
};

enum class MeteorVerdict {
  NoRadiants,    // the night has no active radiant: no record at all
  BelowHorizon,  // a trail end is not strictly above the horizon
  Sporadic,      // no radiant accepted the meteor
  Shower,        // one or more radiants accepted it
};

struct MeteorOutcome {
  MeteorVerdict verdict = MeteorVerdict::NoRadiants;
  // The meteor with its speed as reported: a letter class replaced by its value.
  MeteorObservation observation;
  bool speedFromLetter = false;  // the speed was a letter A to E, replaced by its class value
  double trailLength = 0.0;  // degrees; set for Sporadic and Shower
  std::int32_t acceptedCount = 0;
  // The accepted radiants in list order; entries beyond acceptedCount are stale.
  OneBasedTable<AcceptedRadiant, maxNightRadiants> accepted;
};

// Fills `outcome` (kept by the caller from meteor to meteor, so that the table of accepted
// radiants is not built anew for each one).
void associateMeteor(const MeteorObservation& observation, const NightRadiantList& night,
                     const CorrectionTable& corrections, MeteorOutcome& outcome);

// The length-factor curve evaluated at a magnitude.
double lengthFactorAt(const CorrectionTable& corrections, double magnitude);

}  // namespace showerid
