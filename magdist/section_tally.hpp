// The counts of one section: its tag, its showers in order of first appearance, and the meteors
// of each shower per half-magnitude class.
#pragma once

#include <array>
#include <cstdint>

#include "common/record_io/record_io.hpp"
#include "magdist/half_magnitude_class.hpp"

namespace magdist {

using ShowerCode = record_io::Text<3>;
using SectionTag = record_io::Text<3>;

inline constexpr std::int32_t maxSectionShowers = 20;

struct SectionTally {
  SectionTag sectionTag = record_io::blankText<3>();
  std::int32_t showerCount = 0;
  // Rows 1 to showerCount are in use; row r is element r - 1.
  std::array<ShowerCode, maxSectionShowers> sectionShowers{};
  // classCounts[r - 1][c - 1]: meteors of row r in class c.
  std::array<std::array<std::int32_t, tallyClassCount>, maxSectionShowers> classCounts{};
};

// The tag of the section with the given number (0 for the first section): the first letter
// runs fastest through A to X, so the tags are "AAA", "BAA", ..., "XAA", "ABA", ...
SectionTag sectionTag(std::int32_t sectionNumber);

// Clears the showers and counts and tags the tally for the section with this number.
void startSection(SectionTally& tally, std::int32_t sectionNumber);

// The row (1 to 20) of an uppercase shower code, appended when the code is new; 0 when it is
// new and the section already holds maxSectionShowers showers.
std::int32_t showerRow(SectionTally& tally, const ShowerCode& code);

// The meteors of row `row` (1 to showerCount) in class `magnitudeClass` (1 to 51).
inline std::int32_t classCount(const SectionTally& tally, std::int32_t row,
                               std::int32_t magnitudeClass) {
  return tally.classCounts[row - 1][magnitudeClass - 1];
}

inline void countMeteor(SectionTally& tally, std::int32_t row, std::int32_t magnitudeClass) {
  ++tally.classCounts[row - 1][magnitudeClass - 1];
}

inline const ShowerCode& showerCode(const SectionTally& tally, std::int32_t row) {
  return tally.sectionShowers[row - 1];
}

}  // namespace magdist
