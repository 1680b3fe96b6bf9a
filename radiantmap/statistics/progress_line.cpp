#include "radiantmap/statistics/progress_line.hpp"

#include <cstdlib>

#include "common/platform/console.hpp"
#include "radiantmap/output/number_text.hpp"

namespace radiantmap {

std::string progressText(const MapStage& stage) {
  std::string text(stage.map);
  text += " at ";
  appendVelocity(text, stage.velocity);
  text += " km/s: " + std::to_string(stage.meteorsDone) + " of " +
          std::to_string(stage.meteors) + " meteors, " + std::to_string(stage.mapsDone) +
          " of " + std::to_string(stage.maps) + " maps done";
  return text;
}

bool progressWanted() {
  if (const char* asked = std::getenv("METEOR_PROGRESS"); asked != nullptr && *asked != '\0')
    return std::string_view(asked) != "0";
  return platform::standardErrorIsTerminal();
}

ProgressLine::ProgressLine(std::ostream& out, bool inPlace,
                           std::chrono::steady_clock::duration interval)
    : out_(out),
      inPlace_(inPlace),
      interval_(interval),
      // A terminal sees nothing of a run shorter than the interval; where the lines were asked
      // for (the page), the first one comes at once, so that a run is seen to have begun.
      next_(inPlace ? std::chrono::steady_clock::now() + interval
                    : std::chrono::steady_clock::time_point::min()) {}

ProgressLine::~ProgressLine() { finish(); }

void ProgressLine::show(const MapStage& stage) {
  const auto now = std::chrono::steady_clock::now();
  if (now < next_) return;
  next_ = now + interval_;
  const std::string text = progressText(stage);
  if (inPlace_) {
    const std::size_t width = text.size();
    out_ << '\r' << text;
    if (shownWidth_ > width) out_ << std::string(shownWidth_ - width, ' ');
    shownWidth_ = width;
  } else {
    out_ << text << '\n';
  }
  out_.flush();
}

void ProgressLine::finish() {
  if (!inPlace_ || shownWidth_ == 0) return;
  out_ << '\r' << std::string(shownWidth_, ' ') << '\r';
  out_.flush();
  shownWidth_ = 0;
}

}  // namespace radiantmap
