/*
 * Writes the sky chart of one night as a single SVG document. Both public functions run the same
 * drawing routine and differ in the callback they give it, which either lets the text grow or
 * hands it on in parts. The legend is drawn first, into its own string, because its height sets
 * the size of the sheet, yet its text goes in last. The style block gives each radiant a colour
 * class numbered by its index in the night's list.
 */
#include "showerchart/night_chart.hpp"

#include <string_view>

#include "common/output/palette.hpp"
#include "showerchart/chart_legend.hpp"
#include "showerchart/chart_meteors.hpp"
#include "showerchart/chart_radiants.hpp"
#include "showerchart/chart_text.hpp"
#include "common/output/decimal_text.hpp"
#include "common/skychart/skychart.hpp"
#include "showerchart/night_chart_layout.hpp"

namespace showerchart {

namespace {

// The rules of the night chart's own elements, between the sky's and the texts'.
constexpr std::string_view nightChartRules =
    ".radiant path{fill:none;stroke-width:1.3;stroke-opacity:.75}"
    ".radiant circle,.key .r{stroke:#fffdf7;stroke-width:1.5}"
    ".radiant text{font-size:13px;font-weight:bold;stroke:#fffdf7;stroke-width:3px;"
    "stroke-linejoin:round;paint-order:stroke}"
    ".radiant text.left{text-anchor:end}"
    // The legend's samples (class "key") look like the meteors without being counted as them.
    ".meteor path,.meteor circle,.key path,.key .s{fill:none;stroke-width:1.5;"
    "stroke-linecap:round;stroke-linejoin:round}"
    ".meteor path.x,.key path.x{stroke-width:1.4;stroke-dasharray:0 3.5}"
    ".meteor text{font-size:10px;stroke:none;text-anchor:middle;dominant-baseline:central}";

// Accepts '#' and exactly six hex digits of either case, so "#fff" and colour names are refused.
// The colour enters the style sheet unescaped, which is why its form is checked.
bool isHexColour(std::string_view colour) {
  if (colour.size() != 7 || colour[0] != '#') return false;
  for (const char c : colour.substr(1)) {
    const bool hex = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    if (!hex) return false;
  }
  return true;
}

void appendColourRule(std::string& out, int index, std::string_view colour) {
  // A refused colour still yields a rule, so the class of that index is never left undefined.
  if (!isHexColour(colour)) colour = meteor_output::noShowerColour;
  out += '.';
  skychart::appendColourClass(out, index);
  out += "{stroke:";
  out += colour;
  out += ";fill:";
  out += colour;
  out += '}';
}

void appendStyle(std::string& out, const Night& night) {
  out += "<style>";
  skychart::appendSkyStyle(out);
  out += nightChartRules;
  skychart::appendChartTextStyle(out);
  appendColourRule(out, skychart::noShowerColourIndex, meteor_output::noShowerColour);
  for (std::size_t i = 0; i < night.radiants.size(); ++i)
    appendColourRule(out, static_cast<int>(i), night.radiants[i].colour);
  out += "</style>\n";
}

// A cross 10 pixels wide and high. The path writes straight into `out`, so the attribute must stay
// open until the last lineTo.
void appendZenithMark(std::string& out, skychart::PixelPoint centre) {
  out += "<path class=\"zenith\" d=\"";
  skychart::PathData path(out);
  path.moveTo(centre.x - 5.0, centre.y);
  path.lineTo(centre.x + 5.0, centre.y);
  path.moveTo(centre.x, centre.y - 5.0);
  path.lineTo(centre.x, centre.y + 5.0);
  out += "\"/>\n";
}

}  // namespace

namespace {

using Spill = std::function<void(std::string&)>;

// The chart into `out`, with `spill(out)` wherever the text so far may be handed out.
void appendNightChart(const Night& night, std::string& out, const Spill& spill) {
  std::string legend;
  const NightChartLayout layout = nightChartLayout(night, legend);
  const skychart::SkyChartFrame& sky = layout.sky;

  skychart::appendSheetStart(out, layout);
  out += "<title>Night ";
  meteor_output::appendInteger(out, night.ordinal);
  if (!night.label.empty()) {
    out += ": ";
    // The label is raw report text and must be escaped here.
    appendShortenedEscaped(out, night.label, 200);
  }
  out += "</title>\n";
  appendStyle(out, night);
  skychart::appendSkyGroupStart(out, layout);
  // Without a valid station position the horizon of the night is not known.
  const bool withHorizon = night.position.has_value();
  skychart::appendSkyBackground(out, sky, withHorizon);
  // After a spill `out` may be empty, so later steps must not rely on earlier text still being
  // there.
  spill(out);
  appendMeteors(out, sky, night, spill);
  // SVG paints in document order, so radiants lie over the meteors.
  appendRadiants(out, sky, night);
  out += "</g>\n";
  appendZenithMark(out, sky.centre);
  if (withHorizon) skychart::appendHorizonLetters(out, sky);
  appendChartTitle(out, night, layout.title);
  out += "<g class=\"legend\">\n";
  out += legend;
  out += "</g>\n</svg>\n";
}

// 32768 bytes: a threshold, not a cap, since the size is tested just at spill points.
constexpr std::size_t partBytes = std::size_t{1} << 15;

}  // namespace

void writeNightChart(const Night& night, std::string& out) {
  appendNightChart(night, out, [](std::string&) {});
}

void writeNightChart(const Night& night, std::string& buffer,
                     const std::function<void(const std::string&)>& part) {
  // Unlike the overload above, which appends, this one discards what the buffer held.
  buffer.clear();
  appendNightChart(night, buffer, [&part](std::string& text) {
    if (text.size() < partBytes) return;
    part(text);
    text.clear();
  });
  // The remainder holds at least the legend and closing tags, so even a short chart reaches `part`
  // once.
  part(buffer);
  buffer.clear();
}

}  // namespace showerchart
