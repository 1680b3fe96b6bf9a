// The position of a shower's radiant on a given day, from the dated positions of the catalogue.

#include <cmath>
#include <cstdint>

#include "showerid/catalogue/catalogue.hpp"

namespace showerid {

namespace {

// Nearest whole degree, halves away from zero.
std::int32_t roundedDegrees(double degrees) {
  return static_cast<std::int32_t>(std::lround(degrees));
}

RadiantOnDay radiantAt(const RadiantPosition& position) {
  RadiantOnDay radiant;
  radiant.ra = static_cast<double>(position.ra);
  radiant.dec = static_cast<double>(position.dec);
  radiant.roundedRa = position.ra;
  radiant.roundedDec = position.dec;
  return radiant;
}

}  // namespace

// Given:
//   catalogue  the loaded catalogue
//   shower     index of the shower in the ShowerTable (1 to showerCount)
//   day        catalogue day number in the shower's own frame: a shower active over the turn
//              of the year counts the days of the new year on from 365
// Returned:
//   ra, dec             radiant right ascension and declination, degrees
//   roundedRa/Dec       the same to the nearest whole degree, halves away from zero
//
// Between two positions the radiant is interpolated linearly in the day; before the first
// position the first two are extrapolated, after the last the last two.  Right ascension is
// taken as a plain number, so a pair straddling 0 h interpolates through 180 degrees and an
// extrapolation may leave the range 0 to 360.  A shower with a single position keeps it on
// every day.
RadiantOnDay radiantOnDay(const Catalogue& catalogue, std::int32_t shower, std::int32_t day) {
  const ShowerEntry& entry = catalogue.showers.entries[shower];
  const auto& positions = catalogue.positions.positions;
  const std::int32_t first = entry.firstPosition;
  const std::int32_t count = entry.positionCount;
  if (count <= 1) return radiantAt(positions[first]);

  // The first position on or after the day closes the bracketing pair; past the last position
  // the last pair is used.
  std::int32_t j = 2;
  while (j < count && positions[first + j - 1].day < day) ++j;
  const RadiantPosition& b = positions[first + j - 1];
  const RadiantPosition& a = positions[first + j - 2];

  // Two positions on one day leave no interval to interpolate over: the radiant is then the
  // later of the two.
  if (a.day == b.day) return radiantAt(b);

  const double d1 = static_cast<double>(day - a.day);
  const double d2 = static_cast<double>(b.day - day);
  const double span = d2 + d1;
  const double wa = d2 / span;
  const double wb = d1 / span;

  RadiantOnDay radiant;
  radiant.ra = a.ra * wa + b.ra * wb;
  radiant.dec = a.dec * wa + b.dec * wb;
  radiant.roundedRa = roundedDegrees(radiant.ra);
  radiant.roundedDec = roundedDegrees(radiant.dec);
  return radiant;
}

}  // namespace showerid
