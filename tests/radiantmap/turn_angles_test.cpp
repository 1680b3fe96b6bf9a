#include "radiantmap/grid/turn_angles.hpp"

#include <gtest/gtest.h>

namespace radiantmap {
namespace {

// The first numbers of splitmix64 from the state 0, as its authors' reference code gives them.
TEST(TurnAnglesTest, SplitmixNumbersAreTheReferenceSequence) {
  EXPECT_EQ(splitmix64At(0, 0), 0xE220A8397B1DCDAFULL);
  EXPECT_EQ(splitmix64At(0, 1), 0x6E789E6AA1B965F4ULL);
  EXPECT_EQ(splitmix64At(0, 2), 0x06C45D188009454FULL);
}

TEST(TurnAnglesTest, OneNumberPerReplicateAndMeteorInOrder) {
  // Replicate 2, meteor 3 of 10 is the number at 13.
  const double expected = static_cast<double>(splitmix64At(7, 13) >> 11) * 0x1.0p-53 * 360.0;
  EXPECT_EQ(turnAngle(7, 2, 3, 10), expected);
  for (std::int32_t replicate = 1; replicate <= 20; ++replicate)
    for (std::int64_t meteor = 0; meteor < 50; ++meteor) {
      const double angle = turnAngle(3, replicate, meteor, 50);
      EXPECT_GE(angle, 0.0);
      EXPECT_LT(angle, 360.0);
    }
  EXPECT_NE(turnAngle(1, 1, 0, 5), turnAngle(2, 1, 0, 5));
}

}  // namespace
}  // namespace radiantmap
