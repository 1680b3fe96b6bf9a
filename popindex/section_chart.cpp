/*
 * Draws one section's estimates as a complete SVG text. The showers that have an estimate are
 * picked first, as pointers into the caller's data with a colour each, and this one list drives
 * bars, fitted points and legend, so order and colour agree among them. A single set of axes,
 * chosen from counted and expected numbers together, turns magnitudes and counts into coordinates.
 * The parts are appended to one string in painting order; legend and notes hand on the next free
 * baseline, from which the height of the picture follows at the end.
 */
#include "popindex/section_chart.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "common/output/escape.hpp"
#include "common/output/palette.hpp"
#include "common/output/svg_number.hpp"
#include "common/output/chart_svg.hpp"
#include "common/output/decimal_text.hpp"
#include "popindex/model/magnitude_model.hpp"

namespace popindex {
namespace {

constexpr double chartWidth = 760.0;
constexpr double plotLeft = 76.0;
constexpr double plotRight = chartWidth - 28.0;
constexpr double plotTop = 96.0;
constexpr double plotBottom = 396.0;
// Baseline of the first legend row, at 462: the 66 units leave room for the magnitude labels at
// plotBottom + 20 and the axis title at plotBottom + 42.
constexpr double legendTop = plotBottom + 66.0;
constexpr double legendRowHeight = 22.0;
constexpr double noteRowHeight = 18.0;
constexpr double groupShare = 0.78;  // of a magnitude's band, the rest is the gap between groups
// Has to be a power of ten itself, since the count axis starts at its lower end and multiplies by
// ten from there.
constexpr double lowestAxisCount = 0.1;
constexpr std::size_t noteLineCharacters = 96;

constexpr std::string_view sporadicCode = "SPO";

// A shower drawn in the chart.
struct DrawnShower {
  // Both pointers are borrowed from the section being drawn, which must outlive the list.
  const ShowerCounts* counts;
  const ShowerEstimate* estimate;
  std::string_view colour;
};

// The magnitudes along the bottom and the counts up the side.
struct Axes {
  int brightest = 0;
  int faintest = 0;
  double lowestCount = 1.0;   // a power of ten
  double highestCount = 10.0;  // a power of ten

  // The + 1 counts both end magnitudes: -2 to 5 makes 8 bands of 656 / 8 = 82 units.
  double band() const { return (plotRight - plotLeft) / (faintest - brightest + 1); }
  // The 0.5 puts a whole magnitude at the middle of its band: with bands of 82 and brightest -2,
  // magnitude -2 lies at 76 + 41 = 117. The argument is a double so that a limit such as 6.2 can
  // fall between two magnitudes.
  double magnitudeX(double magnitude) const {
    return plotLeft + (magnitude - brightest + 0.5) * band();
  }
  // Needs a count above zero and highestCount above lowestCount. On an axis from 0.1 to 100 a
  // count of 1 is one decade of three up, so y = 396 - 300 / 3 = 296.
  double countY(double count) const {
    const double low = std::log10(lowestCount);
    const double high = std::log10(highestCount);
    return plotBottom - (std::log10(count) - low) / (high - low) * (plotBottom - plotTop);
  }
  // The small tolerance keeps a count that equals the lower end of the axis from being dropped
  // through rounding.
  bool shows(double count) const { return count >= lowestCount * (1.0 - 1e-9); }
};

// Keeps the order of the rows, which later fixes the place of each shower within a group of bars.
// The colour index moves on only for a drawn shower other than the sporadics, so neither they nor
// a shower without an estimate use up a colour.
std::vector<DrawnShower> drawnShowers(const SectionEstimates& section) {
  std::vector<DrawnShower> drawn;
  std::size_t colourIndex = 0;
  for (std::size_t i = 0; i < section.showers.size(); ++i) {
    if (section.showers[i].reason != NoEstimate::None) continue;
    // Estimates and rows of counts are matched by index, so both lists must have the same order
    // and length.
    const ShowerCounts& counts = section.section->showers[i];
    // Sporadic meteors belong to no shower: they take the grey.
    const std::string_view colour = counts.code == sporadicCode
                                        ? meteor_output::noShowerColour
                                        : meteor_output::showerColour(colourIndex++);
    drawn.push_back({&counts, &section.showers[i], colour});
  }
  return drawn;
}

// Scales by the meteors in the fit, not by those left out, so the expected counts can be set
// against the bars that were used. The result is 0 at a magnitude the model does not hold.
double expectedCount(const DrawnShower& shower, double limitingMagnitude, int magnitude) {
  return shower.estimate->meteors *
         modelShare(shower.estimate->populationIndex, limitingMagnitude, magnitude);
}

// Both take values above zero only. For 0.3 they give 0.1 and 1.
double powerOfTenBelow(double value) { return std::pow(10.0, std::floor(std::log10(value))); }
double powerOfTenAbove(double value) { return std::pow(10.0, std::ceil(std::log10(value))); }

// The table's magnitudes, reaching on to the faintest one the model holds; counts from the
// smallest to the largest drawn, in whole decades, but not below a tenth of a meteor: what the
// model expects below that says nothing a count could show.
Axes chooseAxes(const SectionEstimates& section, const std::vector<DrawnShower>& drawn) {
  // The first and the last entry are taken as the brightest and the faintest, so the list must be
  // ascending and not empty.
  const std::vector<int>& magnitudes = section.section->magnitudes;
  const double L = *section.limitingMagnitude;
  Axes axes;
  axes.brightest = magnitudes.front();
  axes.faintest = std::max(magnitudes.back(), modelMagnitudes(L).faintest);
  // Starting both at 1 keeps a count of 1 on the axis and makes it span at least one decade,
  // because 1 * 1.05 already rounds up to 10; countY therefore never divides by zero. The same
  // factor lifts a largest count of 97 to 101.85 and the axis to 1000, while 95 gives 99.75 and
  // stays at 100.
  double smallest = 1.0;
  double largest = 1.0;
  for (const DrawnShower& shower : drawn) {
    for (double n : shower.counts->counts) {
      if (n > 0.0) smallest = std::min(smallest, n), largest = std::max(largest, n);
    }
    // Model magnitudes brighter than the table's first are not drawn and do not widen the axis.
    for (int k = axes.brightest; k <= axes.faintest; ++k) {
      const double expected = expectedCount(shower, L, k);
      if (expected > 0.0) smallest = std::min(smallest, expected), largest = std::max(largest, expected);
    }
  }
  // A smallest expected count of 0.003 would ask for 0.001; the floor makes it 0.1, and shows()
  // then hides what lies below.
  axes.lowestCount = std::max(lowestAxisCount, powerOfTenBelow(smallest));
  // Some room above the tallest bar or point.
  axes.highestCount = powerOfTenAbove(largest * 1.05);
  return axes;
}

// Blanks in title lines and the legend are kept as written.
void appendText(std::string& out, double x, double y, std::string_view attributes,
                std::string_view text) {
  meteor_output::appendChartText(out, x, y, attributes, text, true);
}

// Magnitudes are written with a true minus sign.
std::string magnitudeLabel(int magnitude) {
  if (magnitude < 0) return "\u2212" + std::to_string(-magnitude);
  return std::to_string(magnitude);
}

// 0.1, 0.2, 0.5, 1, 2, 5, 10, ...: the decimals a power of ten times 1, 2 or 5 needs.
std::string countLabel(double count) {
  // The threshold lies a little under 1 so that a 1 reached by multiplying up from 0.1 still
  // prints without decimals. Below it, 0.2 gives ceil(0.699) = 1 decimal and 0.02 gives 2; the
  // 1e-9 stops rounding from turning 0.1 into 0.10.
  if (count >= 0.99) return meteor_output::fixedText(count, 0);
  return meteor_output::fixedText(count, static_cast<int>(std::ceil(-std::log10(count) - 1e-9)));
}

void appendHeading(std::string& out, const SectionEstimates& section, std::string_view tag) {
  std::string heading = "Section ";
  heading += tag;
  appendText(out, plotLeft, 30, "font-size=\"18\" font-weight=\"bold\"", heading);
  // Without a title this row stays blank; the caption below keeps its place.
  if (!section.title.empty())
    appendText(out, plotLeft, 52, "font-size=\"13\"", section.title);
  if (section.limitingMagnitude) {
    const std::string caption = "Limiting magnitude L = " +
                                meteor_output::fixedText(*section.limitingMagnitude, 2) +
                                "   \u00b7   meteors per whole magnitude, logarithmic scale";
    appendText(out, plotLeft, 72, "font-size=\"12\" fill=\"#555555\"", caption);
  } else {
    appendText(out, plotLeft, 72, "font-size=\"12\" fill=\"#555555\"",
               "No limiting magnitude: name it in the title line (\"LM 6.2\") or give it with --lm.");
  }
}

void appendCountAxis(std::string& out, const Axes& axes) {
  // True for one or two decades, such as 0.1 to 10 with a ratio of 100; from three decades on the
  // step labels would crowd. The 0.9999 keeps a ratio of 1000 on the unlabelled side despite
  // rounding.
  const bool labelsSteps = axes.highestCount / axes.lowestCount < 1000.0 * 0.9999;
  // The decade is built up by multiplication, so the end test allows for rounding; otherwise the
  // top grid line could be missing.
  for (double decade = axes.lowestCount; decade <= axes.highestCount * 1.0001; decade *= 10.0) {
    const double y = axes.countY(decade);
    meteor_output::appendChartLine(out, plotLeft, y, plotRight, y, meteor_output::gridColour);
    appendText(out, plotLeft - 8, y + 4, "font-size=\"12\" text-anchor=\"end\"", countLabel(decade));
    // The top decade gets its line and label but no steps, which would lie above the plot.
    if (decade >= axes.highestCount * 0.9999) break;
    for (int step = 2; step <= 9; ++step) {
      const double minorY = axes.countY(decade * step);
      meteor_output::appendChartLine(out, plotLeft - 4, minorY, plotLeft, minorY, meteor_output::softInkColour);
      // On a short axis 2 and 5 are labelled too, so that counts can be read off.
      if (labelsSteps && (step == 2 || step == 5)) {
        appendText(out, plotLeft - 8, minorY + 4,
                   "font-size=\"11\" text-anchor=\"end\" fill=\"#555555\"",
                   countLabel(decade * step));
      }
    }
  }
  // Written out directly because the same height, 246, is needed twice: as the text's position and
  // as the centre of its rotation, so that the label turns in place.
  const double middle = 0.5 * (plotTop + plotBottom);
  out += "<text x=\"22\"";
  meteor_output::appendNumberAttribute(out, "y", middle);
  out += " font-size=\"13\" text-anchor=\"middle\" transform=\"rotate(-90 22 ";
  meteor_output::appendSvgNumber(out, middle);
  out += ")\">meteors</text>\n";
}

void appendMagnitudeAxis(std::string& out, const Axes& axes) {
  meteor_output::appendChartLine(out, plotLeft, plotBottom, plotRight, plotBottom, meteor_output::inkColour);
  meteor_output::appendChartLine(out, plotLeft, plotTop, plotLeft, plotBottom, meteor_output::inkColour);
  for (int k = axes.brightest; k <= axes.faintest; ++k) {
    const double x = axes.magnitudeX(k);
    meteor_output::appendChartLine(out, x, plotBottom, x, plotBottom + 5, meteor_output::inkColour);
    appendText(out, x, plotBottom + 20, "font-size=\"12\" text-anchor=\"middle\"", magnitudeLabel(k));
  }
  appendText(out, 0.5 * (plotLeft + plotRight), plotBottom + 42,
             "font-size=\"13\" text-anchor=\"middle\"", "magnitude (brighter to the left)");
}

// The limiting magnitude as a dashed line across the plot.
void appendLimitMark(std::string& out, const Axes& axes, double limitingMagnitude) {
  // A limit of 6.2 lands a fifth of a band to the right of the centre of magnitude 6. A limit
  // brighter than the table's first band would fall left of the plot and gets no mark.
  const double x = axes.magnitudeX(limitingMagnitude);
  if (x < plotLeft || x > plotRight) return;
  meteor_output::appendChartLine(out, x, plotTop, x, plotBottom, meteor_output::softInkColour, "stroke-dasharray=\"5 4\"");
  appendText(out, x - 4, plotTop + 14, "font-size=\"12\" text-anchor=\"end\" fill=\"#555555\"",
             "L " + meteor_output::fixedText(limitingMagnitude, 1));
}

// Each magnitude's group is centred in its band and divided evenly among the drawn showers, so
// `drawn` must not be empty. With bands of 82 and two showers the group is 63.96 wide and each
// share 31.98, of which the one-unit gap leaves 30.98 to the bar.
void appendBars(std::string& out, const Axes& axes, const std::vector<DrawnShower>& drawn,
                const std::vector<int>& magnitudes, double limitingMagnitude) {
  const double barWidth = axes.band() * groupShare / static_cast<double>(drawn.size());
  const double gap = drawn.size() > 1 ? 1.0 : 0.0;
  for (std::size_t s = 0; s < drawn.size(); ++s) {
    for (std::size_t column = 0; column < magnitudes.size(); ++column) {
      const double n = drawn[s].counts->counts[column];
      // An empty column has no logarithm and gets no bar; the same goes for a count below the
      // axis.
      if (n <= 0.0 || !axes.shows(n)) continue;
      const double left = axes.magnitudeX(magnitudes[column]) - 0.5 * axes.band() * groupShare +
                          static_cast<double>(s) * barWidth;
      const double top = axes.countY(n);
      const bool used = isModelMagnitude(limitingMagnitude, magnitudes[column]);
      out += "<rect";
      meteor_output::appendNumberAttribute(out, "x", left + 0.5 * gap);
      meteor_output::appendNumberAttribute(out, "y", top);
      meteor_output::appendNumberAttribute(out, "width", barWidth - gap);
      meteor_output::appendNumberAttribute(out, "height", plotBottom - top);
      out += " stroke=\"";
      out += drawn[s].colour;
      // Each branch closes the stroke attribute and leaves its own last attribute open; the quote
      // that begins the closing piece of the element ends it. Changing one of these strings means
      // checking the others.
      out += used ? "\" fill=\"" : "\" fill=\"none\" stroke-dasharray=\"4 3";
      if (used) {
        out += drawn[s].colour;
        out += "\" fill-opacity=\"0.35";
      }
      out += "\" stroke-width=\"1.2\"/>\n";
    }
  }
}

// The expected counts at the centre of each shower's bars, joined where neighbours both show.
void appendModel(std::string& out, const Axes& axes, const DrawnShower& shower, std::size_t index,
                 std::size_t showerCount, double limitingMagnitude) {
  const double barWidth = axes.band() * groupShare / static_cast<double>(showerCount);
  // The same division as in appendBars, moved half a bar on to reach its middle: for two shares of
  // 31.98 the offsets are -15.99 and +15.99. The two functions must change together.
  const double offset = -0.5 * axes.band() * groupShare + (static_cast<double>(index) + 0.5) * barWidth;
  std::vector<std::optional<std::pair<double, double>>> points;
  for (int k = axes.brightest; k <= axes.faintest; ++k) {
    const double expected = expectedCount(shower, limitingMagnitude, k);
    if (expected > 0.0 && axes.shows(expected)) {
      points.emplace_back(std::make_pair(axes.magnitudeX(k) + offset, axes.countY(expected)));
    } else {
      // The empty entry holds the magnitude's place, so neighbours in the list are neighbours on
      // the axis and the line breaks here instead of bridging the gap.
      points.emplace_back(std::nullopt);
    }
  }
  for (std::size_t i = 0; i + 1 < points.size(); ++i) {
    if (!points[i] || !points[i + 1]) continue;
    meteor_output::appendChartLine(out, points[i]->first, points[i]->second, points[i + 1]->first,
               points[i + 1]->second, shower.colour, "stroke-width=\"2\"");
  }
  // Circles come after the lines so that they are painted over them.
  for (const auto& point : points) {
    if (!point) continue;
    out += "<circle";
    meteor_output::appendNumberAttribute(out, "cx", point->first);
    meteor_output::appendNumberAttribute(out, "cy", point->second);
    out += " r=\"4\" fill=\"";
    out += shower.colour;
    out += "\" stroke=\"#ffffff\" stroke-width=\"1.5\"/>\n";
  }
}

std::string legendText(const DrawnShower& shower) {
  const ShowerEstimate& e = *shower.estimate;
  std::string text = shower.counts->code + "   r = " + meteor_output::fixedText(e.populationIndex, 2) +
                     " \u00b1 " + meteor_output::fixedText(e.error, 2) + "   from " +
                     meteor_output::fixedText(e.meteors, 1) + " meteors";
  if (e.leftOut > 0.0) text += ", " + meteor_output::fixedText(e.leftOut, 1) + " left out";
  return text;
}

// Takes the baseline of the first row and returns the one after the last. The swatch runs from y -
// 11 to y + 2, which puts the sample line and point at its middle, y - 4.5.
double appendShowerLegend(std::string& out, const std::vector<DrawnShower>& drawn, double y) {
  for (const DrawnShower& shower : drawn) {
    out += "<rect";
    meteor_output::appendNumberAttribute(out, "x", plotLeft);
    meteor_output::appendNumberAttribute(out, "y", y - 11);
    out += " width=\"14\" height=\"13\" fill=\"";
    out += shower.colour;
    out += "\" fill-opacity=\"0.35\" stroke=\"";
    out += shower.colour;
    out += "\" stroke-width=\"1.2\"/>\n";
    meteor_output::appendChartLine(out, plotLeft + 20, y - 4.5, plotLeft + 46, y - 4.5, shower.colour,
               "stroke-width=\"2\"");
    out += "<circle";
    meteor_output::appendNumberAttribute(out, "cx", plotLeft + 33);
    meteor_output::appendNumberAttribute(out, "cy", y - 4.5);
    out += " r=\"4\" fill=\"";
    out += shower.colour;
    out += "\" stroke=\"#ffffff\" stroke-width=\"1.5\"/>\n";
    appendText(out, plotLeft + 56, y, "font-size=\"13\"", legendText(shower));
    y += legendRowHeight;
  }
  return y;
}

// Lines of notes, each item kept whole, the lines no longer than a row of the legend.
std::vector<std::string> wrappedItems(std::string_view lead, const std::vector<std::string>& items) {
  std::vector<std::string> lines;
  std::string line(lead);
  for (std::size_t i = 0; i < items.size(); ++i) {
    const std::string piece = items[i] + (i + 1 < items.size() ? ";" : "");
    // Length is measured in bytes, with the joining blank and the semicolon included: after a lead
    // of 12, a piece of 83 still fits into 96 and one of 84 starts a new line. An item longer than
    // the limit is not split but gets a line to itself.
    if (!line.empty() && line.size() + 1 + piece.size() > noteLineCharacters) {
      lines.push_back(line);
      line.clear();
    }
    if (!line.empty()) line += ' ';
    line += piece;
  }
  lines.push_back(line);
  return lines;
}

// The complement of drawnShowers: both test the reason against None, so a shower is either drawn
// or named here with its reason.
std::vector<std::string> notFittedItems(const SectionEstimates& section) {
  std::vector<std::string> items;
  for (std::size_t i = 0; i < section.showers.size(); ++i) {
    const ShowerEstimate& e = section.showers[i];
    if (e.reason == NoEstimate::None) continue;
    items.push_back(section.section->showers[i].code + " (" + meteor_output::fixedText(e.meteors, 1) +
                    " meteors): " + std::string(noEstimateReason(e.reason)));
  }
  return items;
}

// Also runs when nothing is drawn; the explanations of bars and points are then omitted and just
// the reasons remain. Returns the baseline after the last line.
double appendNotes(std::string& out, const SectionEstimates& section,
                   const std::vector<DrawnShower>& drawn, double y) {
  std::vector<std::string> lines;
  if (!drawn.empty()) {
    lines.push_back("Bars: meteors counted.  Points and line: meteors the fitted distribution expects.");
    bool anyLeftOut = false;
    // Looks at drawn showers alone, since the dashed bars this note explains exist only for them.
    for (const DrawnShower& shower : drawn) anyLeftOut = anyLeftOut || shower.estimate->leftOut > 0.0;
    if (anyLeftOut)
      lines.push_back("Dashed bars: fainter than L + 0.5, where no meteor can be seen; left out of the fit.");
  }
  const std::vector<std::string> items = notFittedItems(section);
  if (!items.empty()) {
    for (std::string& line : wrappedItems("No estimate:", items)) lines.push_back(std::move(line));
  }
  y += 4.0;
  for (const std::string& line : lines) {
    appendText(out, plotLeft, y, "font-size=\"12\" fill=\"#555555\"", line);
    y += noteRowHeight;
  }
  return y;
}

void appendPlot(std::string& out, const SectionEstimates& section,
                const std::vector<DrawnShower>& drawn) {
  // Read without a test, so a section with any drawn shower must have a limiting magnitude.
  const double L = *section.limitingMagnitude;
  const Axes axes = chooseAxes(section, drawn);
  // SVG paints in document order: the grid goes underneath, the fitted points over the bars, and
  // the axis lines last so that they cover the feet of the bars.
  appendCountAxis(out, axes);
  appendLimitMark(out, axes, L);
  appendBars(out, axes, drawn, section.section->magnitudes, L);
  for (std::size_t s = 0; s < drawn.size(); ++s) appendModel(out, axes, drawn[s], s, drawn.size(), L);
  appendMagnitudeAxis(out, axes);
}

}  // namespace

// Takes the tag from the first row, so the section must have at least one; sectionChart needs the
// same.
std::string chartFileName(const SectionEstimates& section) {
  return "section-" + section.section->showers.front().tag + ".svg";
}

std::string sectionChart(const SectionEstimates& section) {
  const std::vector<DrawnShower> drawn = drawnShowers(section);
  // The body is built before the opening tag because the height is known only after the notes. Two
  // showers and one line of notes give 462 + 44 + 4 + 18 = 528, and the margin of 8 makes the
  // height 536.
  std::string body;
  appendHeading(body, section, section.section->showers.front().tag);
  double y = legendTop;
  if (drawn.empty()) {
    appendText(body, plotLeft, plotTop + 20, "font-size=\"14\"",
               "No shower of this section has an estimate of r.");
    // With no plot the notes move up to just below the message.
    y = plotTop + 48;
  } else {
    appendPlot(body, section, drawn);
    y = appendShowerLegend(body, drawn, y);
  }
  y = appendNotes(body, section, drawn, y);
  const double height = std::ceil(y + 8.0);

  std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  meteor_output::appendChartOpening(out, chartWidth, height, meteor_output::inkColour);
  out += body;
  out += "</svg>\n";
  return out;
}

}  // namespace popindex
