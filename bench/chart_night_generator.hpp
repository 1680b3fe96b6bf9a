// A seeded night of many meteors for the chart benchmark: six radiants of August, shower
// meteors flying away from them (some taken for two), sporadic, stationary and below-horizon
// meteors, in the model that showerchart's chart draws.
#pragma once

#include <cstdint>

#include "showerchart/night.hpp"

namespace bench {

showerchart::Night generateChartNight(std::int32_t meteors, std::uint64_t seed);

}  // namespace bench
