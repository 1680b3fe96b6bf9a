// A simulator of plotted visual meteors for the tests of radiantmap: meteors of known radiants
// placed in the observer's sky with the association's geometry (the radiant moved by the zenith
// attraction, the trail on its great circle running away from it, the angular speed from the
// distance to it), with plotting errors in direction and speed, among sporadic meteors of random
// direction, written as an observation report.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace radiantmap::simulation {

struct SimulatedShower {
  double ra = 0.0, dec = 0.0;  // degrees, the radiant as the catalogue gives it
  double velocity = 0.0;       // km/s, as the catalogue gives it
  std::int32_t meteors = 0;    // per night
  double driftRa = 0.0, driftDec = 0.0;  // degrees per night, from the first night on
};

struct SimulatedNights {
  std::uint64_t seed = 1;
  std::int32_t nights = 1;
  std::int32_t year = 2005, month = 8, day = 12;  // evening date of the first night (showerid
                                                   // takes the years 1951 to 2010)
  double latitude = 50.0, longitude = 15.0;        // degrees, north and east
  std::vector<SimulatedShower> showers;
  std::int32_t sporadicMeteors = 200;              // per night
  double directionError = 3.0;   // degrees, standard deviation of the plotted direction
  double speedError = 0.3;       // standard deviation of the natural log of the speed
};

// The whole report: one block per night, the meteors of each night in time order from 20:00
// to 03:00 UT.
std::string simulatedReport(const SimulatedNights& request);

}  // namespace radiantmap::simulation
