// Simulated reports of plotted meteors for radiantmap's benchmark and statistics (the simulator
// of tests/radiantmap/).
//
//   radiantmap_report OUT SEED NIGHTS SPORADIC [RA,DEC,V,COUNT]...
//
// writes a report of NIGHTS nights, each with SPORADIC sporadic meteors and COUNT meteors of
// each radiant (right ascension and declination in degrees, velocity in km/s).
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>

#include "tests/radiantmap/meteor_simulator.hpp"

int main(int argc, char** argv) {
  if (argc < 5) {
    std::cerr << "usage: radiantmap_report OUT SEED NIGHTS SPORADIC [RA,DEC,V,COUNT]...\n";
    return 2;
  }
  radiantmap::simulation::SimulatedNights request;
  request.seed = std::strtoull(argv[2], nullptr, 10);
  request.nights = std::atoi(argv[3]);
  request.sporadicMeteors = std::atoi(argv[4]);
  for (int i = 5; i < argc; ++i) {
    radiantmap::simulation::SimulatedShower shower;
    if (std::sscanf(argv[i], "%lf,%lf,%lf,%d", &shower.ra, &shower.dec, &shower.velocity,
                    &shower.meteors) != 4) {
      std::cerr << "radiantmap_report: not RA,DEC,V,COUNT: " << argv[i] << '\n';
      return 2;
    }
    request.showers.push_back(shower);
  }
  std::ofstream out(argv[1], std::ios::binary);
  out << radiantmap::simulation::simulatedReport(request);
  return out.good() ? 0 : 1;
}
