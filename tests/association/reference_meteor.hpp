// The reference meteor of the association: a meteor over a site at latitude 50 degrees, local
// sidereal time 45 degrees, and three radiants of its night.
#pragma once

#include "showerid/association/associate_meteor.hpp"
#include "common/sphere/sphere.hpp"
#include "showerid/catalogue/night_radiants.hpp"

namespace showerid::reference_meteor {

// All angles are in degrees. The zenith stands at right ascension 45 and declination 50, so both
// ends of the trail lie well above the horizon.
inline MeteorObservation meteor() {
  MeteorObservation m;
  m.meteorNumber = 12;
  m.timeSeconds = 8130;  // 02:15:30
  m.magnitude = 1.0;
  m.speed = -3;  // letter C
  m.mark = 'X';
  m.siderealTime = 45.0;
  m.latitude = 50.0;
  m.beginRa = 30.00;
  m.beginDec = 45.00;
  m.endRa = 22.45;
  m.endDec = 34.48;
  return m;
}

inline NightRadiant radiant(const char* code, double ra, double dec, double velocity,
                            std::int16_t radiusClass) {
  NightRadiant r;
  r.code = record_io::makeText<3>(code);
  // The caller gives degrees, but unitVector takes radians, right ascension first.
  r.direction = sphere::unitVector(ra * sphere::radiansPerDegree, dec * sphere::radiansPerDegree);
  r.velocity = velocity;
  r.radiusClass = radiusClass;
  return r;
}

inline NightRadiant abc() { return radiant("ABC", 46.0, 58.0, 59.0, 1); }
inline NightRadiant def() { return radiant("DEF", 120.0, 20.0, 35.0, 0); }
inline NightRadiant ghi() { return radiant("GHI", 20.0, 60.0, 30.0, 2); }

inline CorrectionTable corrections() {
  CorrectionTable table;
  const std::int32_t speeds[] = {15, 25, 40, 55, 70};
  // The table counts from 1, hence the shift by one: 40 lands at index 3, and 40 is the speed that
  // the result lines of the reference meteor show.
  for (int i = 1; i <= 5; ++i) table.speedClassValues[i] = speeds[i - 1];
  const LengthFactorPoint curve[] = {{-3.0, 1.5}, {0.0, 1.2}, {3.0, 0.9}, {6.0, 0.6}};
  // The count must equal the number of points in the curve, which also fill slots 1 to 4.
  table.lengthFactorPointCount = 4;
  for (int i = 1; i <= 4; ++i) table.lengthFactorCurve[i] = curve[i - 1];
  return table;
}

}  // namespace showerid::reference_meteor
