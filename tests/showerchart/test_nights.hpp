// Nights built by hand for the chart tests: radiants where a test wants them, meteors flying
// away from them with their foot points, and the counts the night model keeps.
#pragma once

#include <initializer_list>
#include <string>

#include "common/output/palette.hpp"
#include "showerchart/night.hpp"
#include "tests/skychart/sky_vectors.hpp"

namespace showerchart::charttest {

using skychart::charttest::decOf;
using skychart::charttest::direction;
using skychart::charttest::lengthOf;
using skychart::charttest::offset;
using skychart::charttest::raOf;

inline Night emptyNight(std::string label, double centreRa, double centreDec) {
  Night night;
  night.ordinal = 1;
  night.label = std::move(label);
  night.eveningDate = "1995-08-12";
  night.locality = "Ondrejov Observatory";
  night.position = showerid::StationDegrees{centreDec, 14.7811};
  night.centreRa = centreRa;
  night.centreDec = centreDec;
  return night;
}

inline void addRadiant(Night& night, std::string code, double ra, double dec, double radius) {
  showerid::ChartedRadiant radiant;
  radiant.code = std::move(code);
  radiant.ra = ra;
  radiant.dec = dec;
  radiant.direction = direction(ra, dec);
  radiant.radius = radius;
  radiant.colour = meteor_output::showerColour(night.radiants.size());
  night.radiants.push_back(std::move(radiant));
}

// The point of the great circle through begin and end nearest to `radiant`.
inline sphere::Vector3 footPoint(const sphere::Vector3& begin, const sphere::Vector3& end,
                                 const sphere::Vector3& radiant) {
  const sphere::Vector3 pole = sphere::unitNormal(begin, end).c;
  const double along = sphere::dot(radiant, pole);
  sphere::Vector3 foot{radiant[0] - along * pole[0], radiant[1] - along * pole[1],
                       radiant[2] - along * pole[2]};
  const double length = lengthOf(foot);
  for (double& component : foot) component /= length;
  return foot;
}

// A meteor from (beginRa, beginDec) to (endRa, endDec), taken for the radiants listed (by
// their index in the night), or with the outcome given when the list is empty.
inline ChartMeteor& addMeteor(Night& night, double beginRa, double beginDec, double endRa,
                              double endDec, ChartOutcome outcome,
                              std::initializer_list<int> radiants = {}) {
  ChartMeteor meteor;
  meteor.number = static_cast<std::int32_t>(night.meteors.size()) + 1;
  meteor.timeSeconds = 21 * 3600 + 42 * 60 + 10 + 600 * meteor.number;
  meteor.magnitude = 2.5 - 0.5 * meteor.number;
  meteor.beginRa = beginRa;
  meteor.beginDec = beginDec;
  meteor.endRa = endRa;
  meteor.endDec = endDec;
  meteor.begin = direction(beginRa, beginDec);
  meteor.end = direction(endRa, endDec);
  meteor.trailLength = sphere::angleBetween(meteor.begin, meteor.end);
  meteor.outcome = outcome;
  meteor.firstLink = static_cast<std::int32_t>(night.links.size());
  for (const int r : radiants) {
    showerid::ChartedRadiant& radiant = night.radiants[static_cast<std::size_t>(r)];
    night.links.push_back({r, footPoint(meteor.begin, meteor.end, radiant.direction)});
    radiant.meteorCount += 1;
  }
  meteor.linkCount = static_cast<std::int32_t>(radiants.size());
  switch (outcome) {
    case ChartOutcome::Shower: night.showerMeteors += 1; break;
    case ChartOutcome::Sporadic: night.sporadicMeteors += 1; break;
    case ChartOutcome::NoRadiants: night.noRadiantMeteors += 1; break;
    case ChartOutcome::BelowHorizon: night.belowHorizonMeteors += 1; break;
  }
  night.meteors.push_back(meteor);
  return night.meteors.back();
}

}  // namespace showerchart::charttest
