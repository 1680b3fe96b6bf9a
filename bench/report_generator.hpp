// Observation reports of many nights for the showerid benchmarks.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "bench/observation_file.hpp"
#include "bench/shower_catalogue.hpp"

namespace bench {

enum class NightChoice {
  ShowerNights,  // nights on which at least one shower of the catalogue is active
  QuietNights,   // nights on which no shower of the catalogue is active
};

struct ReportRequest {
  std::int64_t meteorLines = 0;   // meteor lines in the whole report, faulty ones included
  std::uint64_t seed = 1;
  NightChoice nights = NightChoice::ShowerNights;
  double faultyShare = 0.05;      // share of meteor lines with a fault in time, magnitude,
                                  // speed or position
};

struct ReportSummary {
  std::int64_t blocks = 0;
  std::int64_t meteorLines = 0;
  std::int64_t faultyLines = 0;
  std::int64_t showerTrails = 0;    // trails drawn away from an active radiant
  std::int64_t sporadicTrails = 0;
};

// Writes the report to `reportPath` and collects every meteor line that passes the reader's
// checks in `observations`, completed with its night, sidereal time and station latitude.
bool writeReport(const std::vector<CatalogueShower>& showers, const ReportRequest& request,
                 const std::string& reportPath, std::vector<StoredObservation>& observations,
                 ReportSummary& summary);

}  // namespace bench
