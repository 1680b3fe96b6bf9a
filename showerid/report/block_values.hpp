// What the driver derives from a block header and from each meteor line of the block.
#pragma once

#include <cstdint>

#include "showerid/association/associate_meteor.hpp"
#include "showerid/catalogue/night_radiants.hpp"
#include "showerid/report/meteor_line.hpp"
#include "showerid/report/report_reader.hpp"

namespace showerid {

// The values of the current block, in force from its BlockOpened to the next one.
struct BlockValues {
  BlockLabel blockLabel = record_io::blankText<20>();
  std::int32_t daysSince2000 = 0;      // to the evening date
  std::int32_t nightDayNumber = 0;     // evening date, 1 January = 1
  double zeroHourSiderealTime = 0.0;   // degrees, at 0h UT of the evening date, not reduced
  double latitude = 0.0;               // station latitude, degrees, north positive
};

// From the date and the station position as the header holds them, also after a date or
// position fault (the reader leaves defined values for those).
BlockValues blockValuesOf(const BlockHeader& header);

// A fresh observation for every meteor: the line's fields, the block's latitude and the
// meteor's local sidereal time.
MeteorObservation observationOf(const MeteorLine& meteor, const BlockValues& block);

}  // namespace showerid
