// One observing night as the chart and the page draw it: the night as showerid's library holds
// it for the charts (the block, its centre, its radiants), and every checked meteor with the
// program's decision on it.  Texts are UTF-8
// as read from the report (not yet escaped); directions are unit vectors of the equatorial
// sphere (common/sphere).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/sphere/sphere.hpp"
#include "showerid/report.hpp"

namespace showerchart {

enum class ChartOutcome { Shower, Sporadic, NoRadiants, BelowHorizon };

// One accepted radiant of a meteor.
struct ChartLink {
  std::int32_t radiant = 0;       // index into the night's radiants, from 0
  sphere::Vector3 footPoint{};    // where the great circle of the trail comes nearest the
                                  // (zenith-corrected) radiant: the back-extension ends here
};

struct ChartMeteor {
  std::int32_t number = 0;        // the meteor's number in its list
  std::int32_t timeSeconds = 0;   // UT, seconds from 0h as written
  double magnitude = 0.0;
  double beginRa = 0.0, beginDec = 0.0, endRa = 0.0, endDec = 0.0;  // degrees
  sphere::Vector3 begin{}, end{};
  double trailLength = 0.0;       // degrees; 0 for a stationary meteor
  ChartOutcome outcome = ChartOutcome::Sporadic;
  // The accepted radiants, in list order: Night::links[firstLink .. firstLink + linkCount).
  std::int32_t firstLink = 0;
  std::int32_t linkCount = 0;
};

// The night as showerid's library fills it for the charts, and the meteors the chart draws.
struct Night : showerid::ChartedNight {
  std::vector<ChartMeteor> meteors;    // every checked meteor, in report order
  std::vector<ChartLink> links;
  std::int32_t showerMeteors = 0, sporadicMeteors = 0, noRadiantMeteors = 0,
               belowHorizonMeteors = 0, faultyLines = 0;
};

// The links of one meteor.
inline std::span<const ChartLink> linksOf(const Night& night, const ChartMeteor& meteor) {
  return std::span<const ChartLink>(night.links).subspan(
      static_cast<std::size_t>(meteor.firstLink), static_cast<std::size_t>(meteor.linkCount));
}

}  // namespace showerchart
