#include "common/skychart/detail/sky_geometry.hpp"

#include <algorithm>
#include <cmath>

#include "common/skychart/great_circle_arc.hpp"
#include "common/skychart/detail/sky_catalogue.hpp"

namespace skychart {

namespace {

// The background's lines are sampled every two degrees: on the chart the straight pieces then
// stay within a tenth of a pixel of the curves (pieces of at most 16 pixels, at the edge of the
// sky; the image of a great circle has a radius of at least the horizon's 300 pixels), with
// half the points of the meteors' one-degree step.
constexpr double backgroundStepDegrees = 2.0;

sphere::Vector3 directionOf(double ra, double dec) {
  return sphere::unitVector(ra * sphere::radiansPerDegree, dec * sphere::radiansPerDegree);
}

void closeLine(SkyPolylines& lines) { lines.starts.push_back(lines.points.size()); }

SkyPolylines figureLines() {
  SkyPolylines figures;
  figures.starts.push_back(0);
  for (const ConstellationLine& line : constellationLines()) {
    for (std::size_t i = 1; i < line.points.size(); ++i) {
      appendGreatCircleArc(directionOf(line.points[i - 1].ra, line.points[i - 1].dec),
                           directionOf(line.points[i].ra, line.points[i].dec), figures.points,
                           backgroundStepDegrees);
      figures.points.pop_back();  // the joint comes again as the next arc's first point
    }
    figures.points.push_back(directionOf(line.points.back().ra, line.points.back().dec));
    closeLine(figures);
  }
  return figures;
}

SkyPolylines gridLines() {
  SkyPolylines grid;
  grid.starts.push_back(0);
  const int step = static_cast<int>(backgroundStepDegrees);
  for (int dec = -60; dec <= 60; dec += 30) {
    for (int ra = 0; ra <= 360; ra += step) grid.points.push_back(directionOf(ra, dec));
    closeLine(grid);
  }
  for (int ra = 0; ra < 360; ra += 30) {
    for (int dec = -90; dec <= 90; dec += step) grid.points.push_back(directionOf(ra, dec));
    closeLine(grid);
  }
  return grid;
}

SkyGeometry buildSkyGeometry() {
  SkyGeometry sky;
  for (const CatalogueStar& star : catalogueStars())
    sky.stars[static_cast<std::size_t>(starStep(star.magnitude) - brightestStarStep)].push_back(
        directionOf(star.ra, star.dec));
  sky.figures = figureLines();
  sky.grid = gridLines();
  return sky;
}

}  // namespace

int starStep(double magnitude) {
  return std::clamp(static_cast<int>(std::lround(magnitude * 2.0)), brightestStarStep,
                    faintestStarStep);
}

const SkyGeometry& skyGeometry() {
  static const SkyGeometry sky = buildSkyGeometry();  // built once, thread-safe, then read only
  return sky;
}

}  // namespace skychart
