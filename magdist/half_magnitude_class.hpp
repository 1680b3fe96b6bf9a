// Half-magnitude classes.
//
// Class c stands for the magnitude (c - 20) / 2: class 1 is -9.5, class 20 is 0.0, class 50 is
// 15.0.  A magnitude belongs to the class of the largest multiple of 0.5 not above it.
#pragma once

#include <cstdint>

namespace magdist {

inline constexpr std::int32_t firstValidClass = 1;   // magnitude -9.5
inline constexpr std::int32_t lastValidClass = 50;   // magnitude 15.0
// The tally keeps one more class than can be counted: the whole-magnitude cell of 15 reads the
// class above it, which stays 0.
inline constexpr std::int32_t tallyClassCount = 51;

// The class of a magnitude given in tenths:  (magnitudeTenths + 100) / 5, truncated toward zero.
// Valid classes come from magnitudeTenths -95 to 154; the result is not checked here.
std::int32_t halfMagnitudeClass(std::int32_t magnitudeTenths);

constexpr bool isValidClass(std::int32_t magnitudeClass) {
  return magnitudeClass >= firstValidClass && magnitudeClass <= lastValidClass;
}

}  // namespace magdist
