// One observing night as the chart and the page draw it: what the report said of the block, the
// night's radiants, and every checked meteor with the program's decision on it.  Texts are UTF-8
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

namespace showerchart {

struct StationPosition {
  double latitude = 0.0;   // degrees, north positive
  double longitude = 0.0;  // degrees, east positive
};

struct ChartRadiant {
  std::string code;            // three characters, UTF-8
  double ra = 0.0, dec = 0.0;  // degrees, the radiant of the night as the catalogue gives it
  sphere::Vector3 direction{};
  double radius = 0.0;         // association radius, degrees (14, 20 or 30)
  std::string_view colour;     // from common/output/palette.hpp, by the radiant's place in the list
  std::int32_t meteorCount = 0;  // meteors that accepted this radiant (a meteor may count for several)
};

enum class ChartOutcome { Shower, Sporadic, NoRadiants, BelowHorizon };

// One accepted radiant of a meteor.
struct ChartLink {
  std::int32_t radiant = 0;       // index into Night::radiants, from 0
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

struct Night {
  std::int32_t ordinal = 0;        // the `night` column of the CSV, from 1
  std::string label;               // the block label, trimmed
  std::string eveningDate;         // YYYY-MM-DD, empty when the date is faulty
  std::string locality;            // the locality line, trimmed
  std::optional<StationPosition> position;  // empty when the block has no valid position
  // Chart centre: the zenith at the middle of the night's meteors.
  double centreRa = 0.0;           // degrees, local sidereal time halfway from first to last meteor
  double centreDec = 0.0;          // degrees, station latitude
  std::vector<ChartRadiant> radiants;  // in the order of the night's radiant list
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
