// One night of a report as the programs that chart it hold it (showerchart's night charts and
// page, radiantmap's maps): what the report said of the block, where the chart is centred, and
// the night's radiants.  Texts are UTF-8 as read from the report (not yet escaped), trimmed;
// directions are unit vectors of the equatorial sphere (common/sphere).  ChartedNightFill fills
// it from the report walk's events, for both programs the same way.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/output/text_encoding.hpp"
#include "common/sphere/sphere.hpp"
#include "showerid/catalogue/night_radiants.hpp"
#include "showerid/report/block_values.hpp"
#include "showerid/report/report_reader.hpp"

namespace showerid {

// The station's place in degrees (the report's own StationPosition holds arc-seconds).
struct StationDegrees {
  double latitude = 0.0;   // degrees, north positive
  double longitude = 0.0;  // degrees, east positive
};

// A radiant of the night's list.
struct ChartedRadiant {
  std::string code;            // three characters, UTF-8, trimmed
  double ra = 0.0, dec = 0.0;  // degrees, the radiant of the night as the catalogue gives it
  sphere::Vector3 direction{};
  double radius = 0.0;         // association radius, degrees (14, 20 or 30)
  std::string_view colour;     // from common/output/palette.hpp, by the radiant's place in the list
  std::int32_t meteorCount = 0;  // meteors that accepted this radiant (a meteor may count for
                                 // several), for the programs that count them
};

struct ChartedNight {
  std::int32_t ordinal = 0;        // from 1, over the blocks that opened
  std::string label;               // the block label, trimmed
  std::string eveningDate;         // YYYY-MM-DD, empty when the date is faulty
  std::string locality;            // the locality line, trimmed
  std::optional<StationDegrees> position;  // empty when the block has no valid position
  // Chart centre: the zenith at the middle of the night's meteors.
  double centreRa = 0.0;           // degrees, local sidereal time halfway from first to last meteor
  double centreDec = 0.0;          // degrees, station latitude
  std::vector<ChartedRadiant> radiants;  // in the order of the night's radiant list
};

// Fills a ChartedNight from the walk's events: the block when it opens, the radiants when its
// meteor list opens, the sidereal time of each checked meteor, the centre when the night ends.
class ChartedNightFill {
 public:
  // The block's texts and station; the radiants emptied.
  void blockOpened(ChartedNight& night, std::int32_t ordinal, const BlockHeader& header,
                   const BlockValues& block);
  void meteorListOpened(ChartedNight& night, const NightRadiantList& list);
  // The local sidereal time of a checked meteor, degrees.
  void meteorChecked(double siderealTime);
  // The centre: halfway between the sidereal times of the first and the last checked meteor;
  // a night without them is centred on its zenith at 0h UT of the evening date.
  void nightEnded(ChartedNight& night);

  meteor_output::TextDecoder& decoder() { return decoder_; }

 private:
  meteor_output::TextDecoder decoder_;
  bool anyMeteor_ = false;
  double firstSiderealTime_ = 0.0, lastSiderealTime_ = 0.0;
  double zeroHourSiderealTime_ = 0.0;
};

}  // namespace showerid
