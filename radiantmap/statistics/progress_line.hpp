// The progress of a long run on the console: which map (night or all nights) and velocity is
// being mapped, how far through its meteors, and how many maps at one velocity are done; one
// line, at most once a second, on the standard error stream.  On a terminal the line is
// rewritten in place and wiped at the end; elsewhere (the page, which asks for the lines) each
// one ends with a new line.
#pragma once

#include <chrono>
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>

namespace radiantmap {

// Where a run stands.
struct MapStage {
  std::string_view map;         // "night-003", "all"
  double velocity = 0.0;        // km/s
  std::int32_t meteorsDone = 0, meteors = 0;  // of this map at this velocity
  std::int32_t mapsDone = 0, maps = 0;        // maps at one velocity, over the run
};

// "night-003 at 40 km/s: 120 of 500 meteors, 14 of 66 maps done"
std::string progressText(const MapStage& stage);

// Whether a run shows its progress: METEOR_PROGRESS=1 asks for it, METEOR_PROGRESS=0 refuses it,
// and otherwise it is shown when the standard error stream is a terminal.
bool progressWanted();

class ProgressLine {
 public:
  // `interval` between two lines (a second; the tests take none).
  ProgressLine(std::ostream& out, bool inPlace,
               std::chrono::steady_clock::duration interval = std::chrono::seconds(1));
  ~ProgressLine();
  ProgressLine(const ProgressLine&) = delete;
  ProgressLine& operator=(const ProgressLine&) = delete;

  // Shows `stage` when a second has passed since the last line, or since the run began on a
  // terminal (elsewhere the first line is shown at once).
  void show(const MapStage& stage);
  // Wipes a line written in place.
  void finish();

 private:
  std::ostream& out_;
  bool inPlace_;
  std::chrono::steady_clock::duration interval_;
  std::chrono::steady_clock::time_point next_;
  std::size_t shownWidth_ = 0;
};

}  // namespace radiantmap
