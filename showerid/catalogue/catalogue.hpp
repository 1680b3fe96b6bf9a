// The shower catalogue in memory: the showers with their activity periods, velocities and radius
// classes, their dated radiant positions, and the correction values of "roje.kor".
//
// Every table is a fixed array of its full capacity and is indexed from 1, as the catalogue
// files number their records; the tables are filled once by loadCatalogue and read-only after.
#pragma once

#include <array>
#include <cassert>
#include <cstdint>
#include <string_view>

#include "common/record_io/record_io.hpp"

namespace showerid {

using ShowerCode = record_io::Text<3>;

// A fixed table of N entries addressed by the indices 1 to N.
template <typename T, int N>
class OneBasedTable {
 public:
  static constexpr int capacity = N;
  T& operator[](int index) {
    assert(index >= 1 && index <= N);
    return entries_[index - 1];
  }
  const T& operator[](int index) const {
    assert(index >= 1 && index <= N);
    return entries_[index - 1];
  }

 private:
  std::array<T, N> entries_{};
};

inline constexpr int maxShowers = 200;
inline constexpr int maxRadiantPositions = 2000;
inline constexpr int speedClassCount = 5;
inline constexpr int maxLengthFactorPoints = 50;

struct ShowerEntry {
  ShowerCode code = record_io::blankText<3>();
  std::int16_t activityStart = 0;  // catalogue day number of the first day of activity
  std::int16_t activityEnd = 0;    // last day; plus 365 when the period runs over the year's end
  std::int16_t velocity = 0;       // km/s, 14 to 72
  std::int16_t radiusClass = 0;    // 0, 1 or 2
  std::int32_t firstPosition = 0;  // index in RadiantPositionList, 0 until positions are stored
  std::int32_t positionCount = 0;
};

struct ShowerTable {
  std::int32_t showerCount = 0;
  OneBasedTable<ShowerEntry, maxShowers> entries;
};

struct RadiantPosition {
  std::int16_t day = 0;  // catalogue day number in the shower's own frame (may exceed 364)
  std::int16_t ra = 0;   // whole degrees, 0 to 360
  std::int16_t dec = 0;  // whole degrees, -90 to 90
};

struct RadiantPositionList {
  std::int32_t positionTotal = 0;
  OneBasedTable<RadiantPosition, maxRadiantPositions> positions;
};

struct LengthFactorPoint {
  double magnitude = 0.0;
  double lengthFactor = 0.0;
};

struct CorrectionTable {
  OneBasedTable<std::int32_t, speedClassCount> speedClassValues;  // letters A to E
  std::int32_t lengthFactorPointCount = 0;
  OneBasedTable<LengthFactorPoint, maxLengthFactorPoints> lengthFactorCurve;
};

struct Catalogue {
  ShowerTable showers;
  RadiantPositionList positions;
  CorrectionTable corrections;
};

// 1 to 12 for "Jan" to "Dec" (exact, case-sensitive), -1 for anything else.
std::int32_t monthNumber(std::string_view text);

// Days from 1 January in a 365-day year, 1 January = 0; the day of month is not range-checked.
std::int32_t catalogueDayNumber(std::int32_t month, std::int32_t day);

struct RadiantOnDay {
  double ra = 0.0;   // degrees, interpolated or extrapolated, no wrap at 0 / 360
  double dec = 0.0;  // degrees
  std::int32_t roundedRa = 0;   // whole degrees, halves away from zero, for listings
  std::int32_t roundedDec = 0;
};

// The radiant of shower `shower` (index into the ShowerTable) on catalogue day `day` of the
// shower's own frame.
RadiantOnDay radiantOnDay(const Catalogue& catalogue, std::int32_t shower, std::int32_t day);

}  // namespace showerid
