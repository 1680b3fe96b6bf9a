// Writes the large inputs of the benchmarks.  The same seed gives the same files.
//
//   generate_inputs report  CATALOGUE COUNT SEED REPORT [OBSERVATIONS]   nights with showers
//   generate_inputs quiet   CATALOGUE COUNT SEED REPORT [OBSERVATIONS]   nights without any
//   generate_inputs magdist COUNT SEED FILE
//
// COUNT is the number of meteor lines (report) or data lines (magdist), faulty ones included.
// OBSERVATIONS receives the meteors that pass the report checks, for the association benchmark.
// A one-line summary goes to the standard output.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "bench/magdist_generator.hpp"
#include "bench/observation_file.hpp"
#include "bench/report_generator.hpp"
#include "bench/shower_catalogue.hpp"

namespace {

int usage() {
  std::fprintf(stderr,
               "usage: generate_inputs report|quiet CATALOGUE COUNT SEED REPORT [OBSERVATIONS]\n"
               "       generate_inputs magdist COUNT SEED FILE\n");
  return 2;
}

int generateReport(bench::NightChoice nights, int argc, char** argv) {
  if (argc != 6 && argc != 7) return usage();
  std::vector<bench::CatalogueShower> showers;
  if (!bench::loadShowerCatalogue(argv[2], showers)) {
    std::fprintf(stderr, "generate_inputs: cannot read the catalogue %s\n", argv[2]);
    return 1;
  }
  bench::ReportRequest request;
  request.meteorLines = std::atoll(argv[3]);
  request.seed = std::strtoull(argv[4], nullptr, 10);
  request.nights = nights;
  std::vector<bench::StoredObservation> observations;
  bench::ReportSummary summary;
  if (!bench::writeReport(showers, request, argv[5], observations, summary)) {
    std::fprintf(stderr, "generate_inputs: cannot write the report %s\n", argv[5]);
    return 1;
  }
  if (argc == 7 && !bench::writeObservationFile(argv[6], observations)) {
    std::fprintf(stderr, "generate_inputs: cannot write the observations %s\n", argv[6]);
    return 1;
  }
  std::printf("%s: %lld blocks, %lld meteor lines, %lld faulty, %lld shower trails, %lld sporadic\n",
              argv[5], static_cast<long long>(summary.blocks),
              static_cast<long long>(summary.meteorLines), static_cast<long long>(summary.faultyLines),
              static_cast<long long>(summary.showerTrails),
              static_cast<long long>(summary.sporadicTrails));
  return 0;
}

int generateMagnitudes(int argc, char** argv) {
  if (argc != 5) return usage();
  bench::MagnitudeRequest request;
  request.dataLines = std::atoll(argv[2]);
  request.seed = std::strtoull(argv[3], nullptr, 10);
  std::int64_t sections = 0;
  if (!bench::writeMagnitudeFile(request, argv[4], sections)) {
    std::fprintf(stderr, "generate_inputs: cannot write %s\n", argv[4]);
    return 1;
  }
  std::printf("%s: %lld sections, %lld data lines\n", argv[4], static_cast<long long>(sections),
              static_cast<long long>(request.dataLines));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return usage();
  const std::string_view kind = argv[1];
  if (kind == "report") return generateReport(bench::NightChoice::ShowerNights, argc, argv);
  if (kind == "quiet") return generateReport(bench::NightChoice::QuietNights, argc, argv);
  if (kind == "magdist") return generateMagnitudes(argc, argv);
  return usage();
}
