// The style sheet of every sky chart (showerchart's night charts, radiantmap's maps), so that
// the sky looks the same in both: a light chart like the paper of an observer's plotting sheet,
// the sky above the horizon brightest, the sky below it a shade darker, the palette's colours
// strong on both.  The classes are those common/skychart draws.
#pragma once

#include <string>

namespace skychart {

// The rules of the sky: paper, the sky below and above the horizon, its edge, the horizon, the
// zenith mark, the grid and its labels, the constellation figures, the stars, the compass
// letters.
void appendSkyStyle(std::string& out);

// The rules of the chart's texts: its title and subtitle, and the legend's texts, headings,
// counts, codes and notes.
void appendChartTextStyle(std::string& out);

}  // namespace skychart
