// The SVG chart of a return: solar longitude (degrees, J2000.0) along the bottom, UTC dates
// along the top placed at their solar longitude, ZHR (meteors per hour) on the left, the
// observers of each bin on the right; drawn in phases (title, observers, axes, bins, fitted
// profile, legend), every number through common/output's writers.
#include "zhr/output/profile_chart.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string_view>

#include "common/output/escape.hpp"
#include "common/output/palette.hpp"
#include "common/output/svg_number.hpp"
#include "common/output/chart_svg.hpp"
#include "common/output/decimal_text.hpp"
#include "zhr/rates/periods.hpp"
#include "zhr/output/reports.hpp"
#include "zhr/input/utc_time.hpp"
#include "common/sphere/sphere.hpp"

namespace zhr {
namespace {

// Draws one return as an SVG text, built by appending elements to a single string. The axes are
// worked out first from the bins and the fitted curve, and the drawing steps that place data share
// them, so bars, points, curves and ticks agree in position. Longitudes are turned into degrees
// from the first bin before they become x positions; ZHR and observers have separate scales over
// the same plot height. What is appended later is painted over what came before, so the order of
// the steps decides what stays visible.
constexpr double chartWidth = 900.0;
constexpr double chartHeight = 580.0;
// The plot is fixed at 744 by 350 units, from 78 to 822 across and from 120 to 470 down. SVG
// counts y downwards, so the bottom has the larger value. The room above holds the title and the
// dates, the room below the longitude labels and the legend, whose positions are offsets from
// these four edges.
constexpr double plotLeft = 78.0;
constexpr double plotRight = chartWidth - 78.0;
constexpr double plotTop = 120.0;
constexpr double plotBottom = 470.0;
// Bounds both the steps of niceStep and the choice of the date step.
constexpr std::size_t mostTicks = 10;


constexpr std::array<std::string_view, 12> monthNames{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};


// A step of 1, 2 or 5 times a power of ten that cuts `span` into at most `mostTicks` parts.
double niceStep(double span) {
  // Needs a span above 0 because of the logarithm. A span of 12 gives a rough step of 1.2 and a
  // power of 1; the factor 1 is too small, so the step is 2 and the span has 6 parts.
  const double rough = span / static_cast<double>(mostTicks);
  const double power = std::pow(10.0, std::floor(std::log10(rough)));
  // The factor 10 serves rough steps between 5 and 10 times the power: 7 becomes 10.
  for (double factor : {1.0, 2.0, 5.0, 10.0})
    if (factor * power >= rough) return factor * power;
  // Reached if rounding in the logarithm leaves the rough step just above ten times the power.
  return 10.0 * power;
}

// The fewest decimals that write the step exactly: 0.25 is not whole times 1 or 10 but is 25 times
// 100, so 2. The tolerance absorbs binary rounding, and a step such as 1/3 stops at 6.
int decimalsOf(double step) {
  int decimals = 0;
  while (decimals < 6 && std::fabs(step * std::pow(10.0, decimals) -
                                    std::round(step * std::pow(10.0, decimals))) > 1e-6)
    ++decimals;
  return decimals;
}

// Solar longitudes measured from the first bin's start, so that a profile across 0 degrees
// runs on without a jump.
struct Axes {
  double origin = 0.0;  // degrees of L at 0 on the axis
  double low = 0.0;     // axis range, degrees from origin
  double high = 1.0;
  // The tops and the range are divisors below, so neither top may be 0 and low and high may not be
  // equal; axesOf sees to the tops by its lower limits.
  double zhrTop = 1.0;
  double observersTop = 1.0;

  // Gives the signed distance from the origin, from -180 up to 180. With the origin at 359,
  // longitude 1 gives 2 and longitude 358 gives -1. A point more than half a circle ahead of the
  // origin would come out negative and land on the left.
  double along(double longitude) const {
    double d = sphere::reducedDegrees(longitude - origin + 180.0) - 180.0;
    return d;
  }
  double x(double fromOrigin) const {
    return plotLeft + (fromOrigin - low) / (high - low) * (plotRight - plotLeft);
  }
  // 0 lies on the bottom edge and zhrTop on the top edge. Larger values are not cut here and would
  // leave the plot, so a caller that may exceed the top limits the value first.
  double zhrY(double zhr) const { return plotBottom - zhr / zhrTop * (plotBottom - plotTop); }
  double observersY(double observers) const {
    return plotBottom - observers / observersTop * (plotBottom - plotTop);
  }
};

// Needs at least one bin, as the first one gives the origin. Finds the range of longitudes and the
// highest values, then rounds both tops up to whole tick steps.
Axes axesOf(const ReturnProfile& profile) {
  Axes axes;
  axes.origin = profile.bins.front().binStart;
  double low = 1e9, high = -1e9, zhrTop = 0.0;
  std::int32_t observers = 1;
  for (const ActivityBin& bin : profile.bins) {
    const double start = axes.along(bin.binStart);
    low = std::min(low, start);
    // The end is the start plus the width, not the reduced position of binEnd, so a bin across 0
    // degrees keeps its length. For this binEnd has to be stored above binStart there too, as in
    // 359.5 to 360.5.
    high = std::max(high, start + (bin.binEnd - bin.binStart));
    zhrTop = std::max(zhrTop, bin.zhr + bin.zhrError);
    observers = std::max(observers, bin.observers);
  }
  // The fitted peak can stand between two bins and above both, so the sum of the components is
  // also taken at each maximum; otherwise the curve could be cut at the top of the plot.
  if (profile.fitted && profile.fitted->fit.failure == FitFailure::None)
    for (const ProfileComponent& component : profile.fitted->fit.components)
      zhrTop = std::max(zhrTop, profileZhr(profile.fitted->fit.components, component.lambdaMax));
  const double margin = 0.04 * (high - low);
  axes.low = low - margin;
  axes.high = high + margin;
  // Leaves 8 percent of headroom. A highest value of 100 gives 108, a step of 20 and a top of 120.
  // The lower limit of 1 keeps the logarithm in niceStep away from 0 when no bin has a rate.
  const double zhrStep = niceStep(std::max(zhrTop, 1.0) * 1.08);
  axes.zhrTop = zhrStep * std::ceil(std::max(zhrTop, 1.0) * 1.08 / zhrStep);
  // The factor 1.5 keeps the bars within the lower two thirds of the plot: 20 observers give 30, a
  // step of 5 and a top of 30. The step is at least 1 because observers are whole.
  const double observerStep = std::max(1.0, niceStep(observers * 1.5));
  axes.observersTop = observerStep * std::ceil(observers * 1.5 / observerStep);
  return axes;
}

void text(std::string& out, double x, double y, std::string_view anchor, std::string_view colour,
          double size, std::string_view content) {
  std::string attributes = "text-anchor=\"" + std::string(anchor) + "\" fill=\"" +
                           std::string(colour) + "\"";
  meteor_output::appendNumberAttribute(attributes, "font-size", size);
  meteor_output::appendChartText(out, x, y, attributes, content);
}

void line(std::string& out, double x1, double y1, double x2, double y2, std::string_view colour,
          double width) {
  // The attribute writer starts with a blank, which lets it follow a tag's name directly; the line
  // writer takes its extra attribute without one, so the first character is cut off.
  std::string widthAttribute;
  meteor_output::appendNumberAttribute(widthAttribute, "stroke-width", width);
  meteor_output::appendChartLine(out, x1, y1, x2, y2, colour,
                                 std::string_view(widthAttribute).substr(1));
}

void drawLongitudeAxis(std::string& out, const Axes& axes) {
  const double step = niceStep(axes.high - axes.low);
  const int decimals = decimalsOf(step);
  // Ticks at whole multiples of the step in solar longitude itself.
  const double firstTick = std::ceil((axes.origin + axes.low) / step - 1e-9) * step - axes.origin;
  for (double at = firstTick; at <= axes.high + 1e-9; at += step) {
    const double x = axes.x(at);
    line(out, x, plotTop, x, plotBottom, meteor_output::gridColour, 1);
    line(out, x, plotBottom, x, plotBottom + 6, meteor_output::inkColour, 1);
    // The label is reduced again, so a tick past the end of the circle reads 1 and not 361.
    text(out, x, plotBottom + 22, "middle", meteor_output::inkColour, 13,
         meteor_output::fixedText(sphere::reducedDegrees(axes.origin + at), decimals));
  }
  text(out, (plotLeft + plotRight) / 2, plotBottom + 48, "middle", meteor_output::inkColour, 14,
       "solar longitude (J2000.0), degrees");
}

// "Aug 12", or "Aug 12 03h" with the hour, of the UTC instant `seconds` (to the minute).
std::string dateLabel(double seconds, bool withHour) {
  // Rounding comes before the split into day and hour, which truncates: an instant a fraction of a
  // second short of 03:00 would otherwise read 02h, or at midnight show the day before.
  const double minute = std::round(seconds / 60.0) * 60.0;
  const std::int64_t day = dayOf(minute);
  const CalendarDate date = calendarDateOf(day);
  std::string label = std::string(monthNames[static_cast<std::size_t>(date.month - 1)]) + " " +
                      std::to_string(date.day);
  if (withHour) {
    const int hour = static_cast<int>((minute - static_cast<double>(day * secondsPerDay)) / 3600.0);
    label += ' ';
    label += static_cast<char>('0' + hour / 10);
    label += static_cast<char>('0' + hour % 10);
    label += 'h';
  }
  return label;
}

// Dates along the top: ticks at whole UTC days (or hours, over a short span), placed at their
// solar longitude.
void drawDateAxis(std::string& out, const Axes& axes, const ReturnProfile& profile) {
  // The smallest and largest times are searched for, so nothing here relies on the bins being in
  // order of time.
  double first = profile.bins.front().time, last = first;
  for (const ActivityBin& bin : profile.bins) {
    first = std::min(first, bin.time);
    last = std::max(last, bin.time);
  }
  // The span of the axis in days, about one per degree.
  const double spanDays = (axes.high - axes.low) * 1.0146;
  static constexpr double stepsHours[] = {1, 2, 3, 6, 12, 24, 48, 96, 168, 336, 720};
  double stepHours = stepsHours[std::size(stepsHours) - 1];
  // The first step giving at most ten ticks is taken. An axis of 7 degrees spans about 170 hours:
  // 12 hours would give 14 ticks, 24 hours give 7. If none fits, the longest step set above
  // remains.
  for (double candidate : stepsHours) {
    if (spanDays * 24.0 / candidate <= static_cast<double>(mostTicks)) {
      stepHours = candidate;
      break;
    }
  }
  const double step = stepHours * 3600.0;
  // Rounding down to a multiple of the step from 2000-01-01 0h puts daily ticks at midnight and
  // six-hour ticks at 0, 6, 12 and 18h. The search starts a whole span early and ends one late,
  // because the axis reaches beyond the times of the first and last bins.
  const double from = std::floor((first - spanDays * 86400.0) / step) * step;
  const double to = last + spanDays * 86400.0;
  line(out, plotLeft, plotTop, plotRight, plotTop, meteor_output::inkColour, 1);
  for (double t = from; t <= to; t += step) {
    const double at = axes.along(solarLongitudeAt(t));
    // Drops the surplus instants of that wide search; x would place them outside the plot.
    if (at < axes.low || at > axes.high) continue;
    const double x = axes.x(at);
    line(out, x, plotTop - 6, x, plotTop, meteor_output::inkColour, 1);
    const std::string label = dateLabel(t, stepHours < 24.0);
    text(out, x, plotTop - 12, "middle", meteor_output::inkColour, 13, label);
  }
  text(out, (plotLeft + plotRight) / 2, plotTop - 36, "middle", meteor_output::inkColour, 14, "date (UTC)");
}

void drawValueAxes(std::string& out, const Axes& axes, std::string_view colour) {
  // Comes back to the step from which the top was rounded: a top of 120 gives 20 again, so the
  // last grid line falls on the upper edge. The small addition in the loop keeps that line in
  // spite of the rounding that builds up in v.
  const double zhrStep = niceStep(axes.zhrTop);
  for (double v = 0.0; v <= axes.zhrTop + 1e-9; v += zhrStep) {
    const double y = axes.zhrY(v);
    line(out, plotLeft, y, plotRight, y, meteor_output::gridColour, 1);
    text(out, plotLeft - 8, y + 4, "end", meteor_output::inkColour, 13, meteor_output::fixedText(v, decimalsOf(zhrStep)));
  }
  // The right axis gets labels but no grid lines, as its steps need not meet those of ZHR.
  const double observerStep = std::max(1.0, niceStep(axes.observersTop));
  for (double v = 0.0; v <= axes.observersTop + 1e-9; v += observerStep)
    text(out, plotRight + 8, axes.observersY(v) + 4, "start", meteor_output::softInkColour, 13,
         meteor_output::fixedText(v, 0));
  // The translation stands before the rotation so that the text turns about its own anchor and not
  // about the corner of the chart.
  out += "<text transform=\"translate(22 ";
  meteor_output::appendSvgNumber(out, (plotTop + plotBottom) / 2);
  out += ") rotate(-90)\" text-anchor=\"middle\" fill=\"" + std::string(colour) +
         "\" font-size=\"14\">ZHR</text>\n";
  out += "<text transform=\"translate(";
  meteor_output::appendSvgNumber(out, chartWidth - 20);
  out += ' ';
  meteor_output::appendSvgNumber(out, (plotTop + plotBottom) / 2);
  out += ") rotate(90)\" text-anchor=\"middle\" fill=\"" + std::string(meteor_output::softInkColour) +
         "\" font-size=\"14\">observers per bin</text>\n";
  // The frame has no fill, so it can be drawn over the bars and the grid without hiding them.
  out += "<rect";
  meteor_output::appendNumberAttribute(out, "x", plotLeft);
  meteor_output::appendNumberAttribute(out, "y", plotTop);
  meteor_output::appendNumberAttribute(out, "width", plotRight - plotLeft);
  meteor_output::appendNumberAttribute(out, "height", plotBottom - plotTop);
  out += " fill=\"none\" stroke=\"" + std::string(meteor_output::inkColour) + "\"/>\n";
}

}  // namespace

std::string chartFileName(const ShowerProfile& shower, const ReturnProfile& profile) {
  std::string code = shower.code;
  // Works byte by byte, so a letter of several bytes in UTF-8 becomes several underscores. Slashes
  // and dots are replaced too, which keeps the code from adding a folder to the path: "A/B" gives
  // A_B.
  for (char& c : code) {
    const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                       c == '-' || c == '_';
    if (!plain) c = '_';
  }
  return "zhr-" + code + "-" + std::to_string(profile.year) + ".svg";
}

namespace {

// Guards the reading of the fit: drawFittedProfile and the last part of the legend take the
// optional's value without a test of their own. A failed fit leaves a chart with bins alone.
bool hasFit(const ReturnProfile& profile) {
  return profile.fitted && profile.fitted->fit.failure == FitFailure::None;
}

// Running or widened bins: the legend says so on a line of its own.
bool hasBinNote(const ReturnProfile& profile) {
  // A step of 0 counts as not given, and a step equal to the width gives ordinary bins side by
  // side; neither calls for a note.
  return (profile.grid.step > 0.0 && profile.grid.step < profile.grid.width) || profile.grid.minMeteors > 0.0;
}

constexpr double legendLine = 22.0;

// A chart with a fitted profile or a note on its bins is taller by a line of legend for each.
double heightOf(const ReturnProfile& profile) {
  // Gives 580, 602 or 624. drawLegend uses the same two conditions and the same line height, so a
  // change in one place must be made in the other, or the last line falls outside the chart.
  return chartHeight + (hasFit(profile) ? legendLine : 0.0) + (hasBinNote(profile) ? legendLine : 0.0);
}

void openChart(std::string& out, double height) {
  meteor_output::appendChartOpening(out, chartWidth, height);
}

void drawTitle(std::string& out, const ShowerProfile& shower, const ReturnProfile& profile) {
  text(out, plotLeft, 30, "start", meteor_output::inkColour, 18,
       shower.code + " " + std::to_string(profile.year) + ": Zenithal Hourly Rate");
  text(out, plotLeft, 52, "start", meteor_output::softInkColour, 14, populationIndexText(profile, "\u00b1"));
}

// The observers of each bin behind everything, as faint bars the width of the bin.
void drawObserverBars(std::string& out, const Axes& axes, const ReturnProfile& profile) {
  for (const ActivityBin& bin : profile.bins) {
    const double start = axes.along(bin.binStart);
    const double x1 = axes.x(start);
    const double x2 = axes.x(start + (bin.binEnd - bin.binStart));
    const double y = axes.observersY(bin.observers);
    out += "<rect class=\"observers\"";
    // One unit is left free on each side to part neighbouring bars. A bin 2.5 units wide would
    // keep 0.5, so the width is held at 1 and the bar stays visible.
    meteor_output::appendNumberAttribute(out, "x", x1 + 1);
    meteor_output::appendNumberAttribute(out, "y", y);
    meteor_output::appendNumberAttribute(out, "width", std::max(1.0, x2 - x1 - 2));
    meteor_output::appendNumberAttribute(out, "height", plotBottom - y);
    out += " fill=\"" + std::string(meteor_output::noShowerColour) + "\" fill-opacity=\"0.22\"/>\n";
  }
}

// Each bin's ZHR with its error bar; a widened bin also with a bar across its width.
void drawBins(std::string& out, const Axes& axes, const ReturnProfile& profile, std::string_view colour) {
  for (const ActivityBin& bin : profile.bins) {
    // The point stands at the bin's own solar longitude, which need not be the middle of its
    // limits.
    const double x = axes.x(axes.along(bin.solarLongitude));
    const double top = axes.zhrY(bin.zhr + bin.zhrError);
    // The lower end stops at 0, so an error larger than the rate does not run below the axis. The
    // upper end needs no cut, since axesOf counted the error into the top.
    const double bottom = axes.zhrY(std::max(0.0, bin.zhr - bin.zhrError));
    // A title inside a group is what SVG viewers show as a tooltip over its shapes, hence the
    // group around each bin.
    out += "<g class=\"bin\"><title>";
    meteor_output::appendXmlEscaped(out, meteor_output::fixedText(bin.solarLongitude, 3) + " deg, " +
                              minuteText(bin.time) + " UTC: ZHR " + meteor_output::fixedText(bin.zhr, 1) +
                              " \u00b1 " + meteor_output::fixedText(bin.zhrError, 1) + ", " +
                              meteor_output::fixedText(bin.meteors, 0) + " meteors, " +
                              std::to_string(bin.observers) + " observers");
    out += "</title>\n";
    line(out, x, top, x, bottom, colour, 1.5);
    line(out, x - 4, top, x + 4, top, colour, 1.5);
    line(out, x - 4, bottom, x + 4, bottom, colour, 1.5);
    if (bin.widened) {
      const double start = axes.along(bin.binStart);
      const double y = axes.zhrY(bin.zhr);
      line(out, axes.x(start), y, axes.x(start + (bin.binEnd - bin.binStart)), y, colour, 1);
    }
    out += "<circle";
    meteor_output::appendNumberAttribute(out, "cx", x);
    meteor_output::appendNumberAttribute(out, "cy", axes.zhrY(bin.zhr));
    out += " r=\"4\" fill=\"" + std::string(colour) + "\"/></g>\n";
  }
}

// The points of a curve ZHR(L) across the plot, cut at its top.
template <typename Zhr>
void appendCurve(std::string& out, const Axes& axes, Zhr zhrAt) {
  // 401 points over 744 units lie less than 2 units apart. A sharp peak may fall between two of
  // them, while its marker line is placed at the exact maximum.
  constexpr int samples = 400;
  for (int i = 0; i <= samples; ++i) {
    const double at = axes.low + (axes.high - axes.low) * i / samples;
    const double zhr = std::min(zhrAt(sphere::reducedDegrees(axes.origin + at)), axes.zhrTop);
    if (i > 0) out += ' ';
    meteor_output::appendSvgNumber(out, axes.x(at));
    out += ',';
    meteor_output::appendSvgNumber(out, axes.zhrY(zhr));
  }
}

// The fitted profile over the bins: the sum of its components, each component dashed when there
// are two, and each maximum marked with its solar longitude.
void drawFittedProfile(std::string& out, const Axes& axes, const ReturnProfile& profile,
                       std::string_view colour) {
  // To be called after hasFit has said yes, since the fit is read here without a test.
  const std::vector<ProfileComponent>& components = profile.fitted->fit.components;
  // A single component would coincide with the sum, so the dashed curves are drawn from two
  // components on.
  if (components.size() > 1) {
    for (const ProfileComponent& component : components) {
      out += "<polyline class=\"component\" fill=\"none\" stroke=\"" + std::string(colour) +
             "\" stroke-width=\"1\" stroke-dasharray=\"5 4\" points=\"";
      // Wraps the one component in a span of length 1, so the function that adds up the whole
      // model also gives its part alone.
      appendCurve(out, axes, [&](double longitude) {
        return profileZhr(std::span<const ProfileComponent>(&component, 1), longitude);
      });
      out += "\"/>\n";
    }
  }
  out += "<polyline class=\"fit\" fill=\"none\" stroke=\"" + std::string(colour) +
         "\" stroke-width=\"2\" stroke-opacity=\"0.75\" points=\"";
  appendCurve(out, axes, [&](double longitude) { return profileZhr(components, longitude); });
  out += "\"/>\n";
  for (const ProfileComponent& component : components) {
    const double at = axes.along(component.lambdaMax);
    // A fitted maximum may lie outside the observed longitudes; its curve is still drawn across
    // the plot, but the marker would stand beside it.
    if (at < axes.low || at > axes.high) continue;
    const double x = axes.x(at);
    out += "<line class=\"maximum\"";
    meteor_output::appendNumberAttribute(out, "x1", x);
    meteor_output::appendNumberAttribute(out, "y1", plotTop);
    meteor_output::appendNumberAttribute(out, "x2", x);
    meteor_output::appendNumberAttribute(out, "y2", plotBottom);
    out += " stroke=\"" + std::string(colour) + "\" stroke-width=\"1\" stroke-dasharray=\"2 3\"/>\n";
    text(out, x + 4, plotTop + 16, "start", colour, 12,
         "\u03bbmax " + meteor_output::fixedText(component.lambdaMax, 3) + "\u00b0");
  }
}

// The legend under the plot: the bins, the observers, the grid and (fitted) the model.
void drawLegend(std::string& out, const ReturnProfile& profile, std::string_view colour) {
  // The first legend line stands at 554. A further line goes to 576 and a second to 598, each
  // within the height that heightOf adds for it.
  const double legendY = plotBottom + 84;
  out += "<circle";
  meteor_output::appendNumberAttribute(out, "cx", plotLeft + 6);
  meteor_output::appendNumberAttribute(out, "cy", legendY - 5);
  out += " r=\"4\" fill=\"" + std::string(colour) + "\"/>\n";
  line(out, plotLeft + 6, legendY - 13, plotLeft + 6, legendY + 3, colour, 1.5);
  text(out, plotLeft + 18, legendY, "start", meteor_output::inkColour, 13, "ZHR of a bin with its error");
  out += "<rect";
  meteor_output::appendNumberAttribute(out, "x", plotLeft + 260);
  meteor_output::appendNumberAttribute(out, "y", legendY - 12);
  out += " width=\"14\" height=\"14\" fill=\"" + std::string(meteor_output::noShowerColour) +
         "\" fill-opacity=\"0.22\"/>\n";
  text(out, plotLeft + 280, legendY, "start", meteor_output::inkColour, 13, "observers per bin (right axis)");
  const BinGrid& grid = profile.grid;
  text(out, plotRight, legendY, "end", meteor_output::softInkColour, 13,
       "bins of " + meteor_output::fixedText(grid.width, decimalsOf(grid.width)) + " deg");
  double nextY = legendY + legendLine;
  if (hasBinNote(profile)) {
    // Both parts can apply at once, for running bins that are also widened; they then share this
    // line, joined by a semicolon.
    std::string note;
    if (grid.step > 0.0 && grid.step < grid.width)
      note = "running bins: one begins every " + meteor_output::fixedText(grid.step, decimalsOf(grid.step)) + " deg";
    if (grid.minMeteors > 0.0) {
      if (!note.empty()) note += "; ";
      note += "a bin with fewer than " + meteor_output::fixedText(grid.minMeteors, decimalsOf(grid.minMeteors)) +
              " meteors widened up to " + meteor_output::fixedText(grid.widestBin(), decimalsOf(grid.widestBin())) +
              " deg (bar: its width)";
    }
    text(out, plotLeft, nextY, "start", meteor_output::softInkColour, 13, note);
    // Moves on if a note was written, so the line on the fit closes the gap when there is none.
    nextY += legendLine;
  }
  if (!hasFit(profile)) return;
  const double fitY = nextY;
  line(out, plotLeft, fitY - 5, plotLeft + 14, fitY - 5, colour, 2);
  const ProfileFit& fit = profile.fitted->fit;
  text(out, plotLeft + 18, fitY, "start", meteor_output::inkColour, 13,
       std::string(fit.components.size() > 1 ? "fitted: two components (dashed), each "
                                             : "fitted: ") +
           "Z \u00b7 10^(\u2212B\u2213|\u03bb \u2212 \u03bbmax|), Poisson maximum likelihood over " +
           std::to_string(fit.periods) + " periods, \u03c6 = " + meteor_output::fixedText(fit.dispersion, 2));
}

}  // namespace

// The profile must have at least one bin. The bars come first so that grid, points and curves stay
// readable over them, and the fitted curve follows the bins it runs through. The opening has to be
// the first step, and the closing tag the last, for the text to be a complete document.
std::string profileChart(const ShowerProfile& shower, const ReturnProfile& profile) {
  const Axes axes = axesOf(profile);
  const std::string_view colour =
      meteor_output::showerColour(static_cast<std::size_t>(shower.colourIndex));
  std::string out;
  openChart(out, heightOf(profile));
  drawTitle(out, shower, profile);
  drawObserverBars(out, axes, profile);
  drawValueAxes(out, axes, colour);
  drawLongitudeAxis(out, axes);
  drawDateAxis(out, axes, profile);
  drawBins(out, axes, profile, colour);
  if (hasFit(profile)) drawFittedProfile(out, axes, profile, colour);
  drawLegend(out, profile, colour);
  out += "</svg>\n";
  return out;
}

}  // namespace zhr
