// Half-magnitude classes of magnitudes in tenths, with the truncation toward zero at the bright end.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "magdist/half_magnitude_class.hpp"

namespace magdist {
namespace {

struct ClassCase {
  std::int32_t magnitudeTenths;
  std::int32_t expectedClass;
  bool valid;
};

TEST(HalfMagnitudeClass, ClassOfEachMagnitude) {
  const ClassCase cases[] = {
      {-95, 1, true},    // -9.5, the brightest class
      {-91, 1, true},
      {-96, 0, false},   // -9.6: 4 / 5 is 0
      {-99, 0, false},   // 1 / 5 is 0
      {-100, 0, false},
      {-104, 0, false},  // -4 / 5 truncates toward zero, to 0, not to -1
      {-105, -1, false},
      {-15, 17, true},   // -1.5
      {-13, 17, true},   // -1.3 goes down to -1.5
      {0, 20, true},
      {20, 24, true},    // 2.0
      {23, 24, true},    // 2.3 goes down to 2.0
      {27, 25, true},    // 2.7 goes down to 2.5
      {10, 22, true},
      {150, 50, true},   // 15.0
      {154, 50, true},   // 15.4, the faintest accepted
      {155, 51, false},  // 15.5 would be the class kept only for the whole-magnitude cells
      {999, 219, false},
  };
  for (const ClassCase& c : cases) {
    const std::int32_t got = halfMagnitudeClass(c.magnitudeTenths);
    EXPECT_EQ(got, c.expectedClass) << "tenths " << c.magnitudeTenths;
    EXPECT_EQ(isValidClass(got), c.valid) << "tenths " << c.magnitudeTenths;
  }
}

TEST(HalfMagnitudeClass, ExtremeValuesDoNotOverflow) {
  const std::int32_t most = std::numeric_limits<std::int32_t>::max();
  const std::int32_t least = std::numeric_limits<std::int32_t>::min();
  EXPECT_EQ(halfMagnitudeClass(most), static_cast<std::int32_t>((std::int64_t{most} + 100) / 5));
  EXPECT_EQ(halfMagnitudeClass(least), static_cast<std::int32_t>((std::int64_t{least} + 100) / 5));
  EXPECT_FALSE(isValidClass(halfMagnitudeClass(most)));
  EXPECT_FALSE(isValidClass(halfMagnitudeClass(least)));
}

}  // namespace
}  // namespace magdist
