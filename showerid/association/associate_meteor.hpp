// The association of one observed meteor with the radiants of its night.
#pragma once

#include <cstdint>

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

// Writes the meteor's result records to the result file: nothing for an empty night, a
// below-horizon record, shower records for the accepting radiants, or a sporadic record.
void associateMeteor(MeteorObservation observation, const NightRadiantList& night,
                     const CorrectionTable& corrections);

// The length-factor curve evaluated at a magnitude.
double lengthFactorAt(const CorrectionTable& corrections, double magnitude);

}  // namespace showerid
