/*
 * Writes the chart's two title lines and its legend as SVG text. The title is put together
 * directly, whereas the legend goes through a LegendWriter, which keeps the height reached so far
 * and so sets every row below the one before. The legend's order is simply the order of the calls
 * in appendLegend, and the height it returns follows from them. Text from the night, such as
 * labels and codes, is shortened and escaped before it is joined to markup.
 */
#include "showerchart/chart_legend.hpp"

#include <cmath>

#include "common/output/escape.hpp"
#include "common/output/svg_number.hpp"
#include "showerchart/chart_text.hpp"
#include "common/output/decimal_text.hpp"
#include "common/skychart/skychart.hpp"

namespace showerchart {

namespace {

constexpr double rowHeight = 20.0;
constexpr double headingHeight = 26.0;
constexpr double sectionGap = 14.0;
constexpr double swatchWidth = 30.0;
constexpr double countColumn = 270.0;  // right end of the counts, from the legend's left
// Written as UTF-8 bytes, so the result does not depend on the encoding the source is read in.
constexpr std::string_view middleDot = " \xC2\xB7 ";
constexpr std::string_view degreeSign = "\xC2\xB0";

// Characters of a label or a site that fit the chart's title line.
constexpr std::size_t labelCharacters = 80;
constexpr std::size_t localityCharacters = 70;
constexpr std::size_t codeCharacters = 12;


// y_ is the top edge of the next row. Every writing method places its text relative to y_ and then
// moves y_ down by its own height, so a new kind of row must do the same or the next one will
// cover it.
class LegendWriter {
 public:
  LegendWriter(std::string& out, skychart::PixelPoint topLeft)
      : out_(out), x_(topLeft.x), top_(topLeft.y), y_(topLeft.y) {}

  // The height the rows so far have taken, pixels.
  double used() const { return y_ - top_; }

  void heading(std::string_view text) {
    skychart::appendTextElement(out_, "lh", {x_, y_ + 16.0}, text);
    out_ += '\n';
    y_ += headingHeight;
  }

  // A row: an optional swatch (SVG markup drawn with its origin at the row's middle left), a
  // name (markup, already escaped) and a count.
  void row(std::string_view swatch, std::string_view name, std::int32_t count) {
    // Without a swatch the name still starts in the same column, so the names stay aligned.
    if (!swatch.empty()) {
      out_ += "<g transform=\"translate(";
      // Swatches are drawn around y = 0, hence the shift to the row's middle: with y_ at 100 the
      // swatch's origin lies at 110 and the baseline of the name at 114.
      appendSvgPair(x_, y_ + rowHeight / 2.0);
      out_ += ")\">";
      out_ += swatch;
      out_ += "</g>";
    }
    skychart::appendTextElement(out_, "", {x_ + swatchWidth + 8.0, y_ + 14.0}, name);
    std::string number;
    meteor_output::appendInteger(number, count);
    skychart::appendTextElement(out_, "count", {x_ + countColumn, y_ + 14.0}, number);
    out_ += '\n';
    y_ += rowHeight;
  }

  // A row of the key: a swatch and what it means.
  void symbol(std::string_view swatch, std::string_view meaning) {
    out_ += "<g transform=\"translate(";
    appendSvgPair(x_, y_ + rowHeight / 2.0);
    out_ += ")\">";
    out_ += swatch;
    out_ += "</g>";
    skychart::appendTextElement(out_, "", {x_ + swatchWidth + 8.0, y_ + 14.0}, meaning);
    out_ += '\n';
    y_ += rowHeight;
  }

  void note(std::string_view text) {
    skychart::appendTextElement(out_, "note", {x_, y_ + 13.0}, text);
    out_ += '\n';
    // Notes stand closer than rows, 17 pixels apart instead of 20.
    y_ += rowHeight - 3.0;
  }

  void gap() { y_ += sectionGap; }

 private:
  void appendSvgPair(double x, double y) {
    meteor_output::appendSvgNumber(out_, x);
    out_ += ' ';
    meteor_output::appendSvgNumber(out_, y);
  }

  std::string& out_;
  double x_, top_, y_;
};

std::string trailSwatch(int colourIndex) {
  std::string swatch = "<g class=\"key ";
  skychart::appendColourClass(swatch, colourIndex);
  // The line runs from (2, 4) to (26, -4). The second move steps back to (20.5, -4.1), from where
  // the arrowhead is drawn through the tip to (22, -0.2).
  swatch += "\"><path d=\"m2 4 24-8m-5.5-.1 5.5 .1-4 3.8\"/></g>";
  return swatch;
}

void appendRightAscension(std::string& out, double degrees) {
  // Rounding to whole minutes comes before the split into hours, so 60 minutes can never appear;
  // the remainder then takes a full day back to 0. 187.5 degrees give 750 minutes, 12h 30m, and
  // 359.9 degrees round to 1440 and give 0h 00m.
  int minutes = static_cast<int>(std::lround(degrees / 15.0 * 60.0)) % (24 * 60);
  // The remainder keeps the sign of a negative angle: -15 degrees give -60 minutes, which become
  // 1380, or 23h 00m.
  if (minutes < 0) minutes += 24 * 60;
  meteor_output::appendInteger(out, minutes / 60);
  out += "h ";
  if (minutes % 60 < 10) out += '0';
  meteor_output::appendInteger(out, minutes % 60);
  out += 'm';
}

}  // namespace

void appendChartTitle(std::string& out, const Night& night, skychart::PixelPoint at) {
  std::string text = "Night ";
  meteor_output::appendInteger(text, night.ordinal);
  if (!night.label.empty()) {
    text += middleDot;
    appendShortenedEscaped(text, night.label, labelCharacters);
  }
  skychart::appendTextElement(out, "title", at, text);
  out += '\n';

  // The same string is used again for the second line, so this must assign and not append.
  text = "evening ";
  text += night.eveningDate.empty() ? "date unknown" : night.eveningDate;
  if (!night.locality.empty()) {
    text += middleDot;
    appendShortenedEscaped(text, night.locality, localityCharacters);
  }
  text += middleDot;
  appendStationPosition(text, night);
  // A night without meteors has no times to take a span from.
  if (!night.meteors.empty()) {
    text += middleDot;
    appendUtSpan(text, night);
  }
  skychart::appendTextElement(out, "subtitle", {at.x, at.y + 22.0}, text);
  out += '\n';
}

double appendLegend(std::string& out, const Night& night, skychart::PixelPoint topLeft) {
  LegendWriter legend(out, topLeft);
  legend.heading("Meteors");
  std::string name;
  // The index of the radiant is also its colour index, the same one the links of the meteors
  // carry, so swatches and trails match only while both count the radiants in this order.
  for (std::size_t i = 0; i < night.radiants.size(); ++i) {
    const showerid::ChartedRadiant& radiant = night.radiants[i];
    name = "<tspan class=\"code\">";
    appendShortenedEscaped(name, radiant.code, codeCharacters);
    name += "</tspan> radius ";
    meteor_output::appendInteger(name, static_cast<std::int32_t>(std::lround(radiant.radius)));
    name += degreeSign;
    legend.row(trailSwatch(static_cast<int>(i)), name, radiant.meteorCount);
  }
  // This row and the next share a swatch because both kinds of trail are drawn in the one colour
  // for no shower.
  legend.row(trailSwatch(skychart::noShowerColourIndex), "sporadic", night.sporadicMeteors);
  legend.row(trailSwatch(skychart::noShowerColourIndex), "no active radiant", night.noRadiantMeteors);
  legend.row("", "below the horizon, not drawn", night.belowHorizonMeteors);
  legend.row("", "faulty lines, not drawn", night.faultyLines);
  legend.gap();

  legend.heading("Key");
  legend.symbol(trailSwatch(skychart::noShowerColourIndex), "trail, from begin to end");
  legend.symbol("<g class=\"key kg\"><path class=\"x\" d=\"m2 0h24\"/></g>",
                "back-extension to a radiant");
  legend.symbol("<g class=\"key kg\"><circle class=\"s\" cx=\"14\" r=\"3.5\"/></g>",
                "stationary meteor");
  legend.symbol("<g class=\"key kg\"><circle class=\"r\" cx=\"14\" r=\"5\"/></g>",
                "radiant, circle of association");
  legend.symbol("<path class=\"horizon\" d=\"m0 0h30\"/>", "horizon");
  legend.gap();

  legend.note("Centre: the zenith at mid-night,");
  std::string note = "RA ";
  appendRightAscension(note, night.centreRa);
  note += ", Dec ";
  // The sign is written here, as U+2212 for south, and the number without one: -12.3 would
  // otherwise carry two signs.
  note += night.centreDec < 0.0 ? "\xE2\x88\x92" : "+";
  meteor_output::appendFixed(note, std::fabs(night.centreDec), 1);
  note += degreeSign;
  legend.note(note);
  legend.note("Stars to magnitude 5 (Hipparcos) and");
  legend.note("constellation figures from d3-celestial.");
  // Two headings, four fixed rows, five symbols, two gaps and four notes take 328 pixels, and
  // every radiant adds 20: three radiants make 388.
  return legend.used();
}


}  // namespace showerchart
