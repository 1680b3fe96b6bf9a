// The association kernel alone: every checked meteor of a generated report, built in memory,
// goes through associateMeteor against the radiants of its night, with the result file bound
// to /dev/null.  Run it in a folder that holds "roje.tab" and "roje.kor":
//
//   association_bench --observations=FILE [benchmark flags]
//
// One iteration associates the whole set once; the best of five repetitions is the "min" row.
// Counters: meteors (the set's size) and radiant_tests (meteors above the horizon times the
// radiants of their night).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "bench/observation_file.hpp"
#include "common/record_io/record_io.hpp"
#include "showerid/association/associate_meteor.hpp"
#include "showerid/association/detail/result_records.hpp"
#include "common/sphere/sphere.hpp"
#include "showerid/catalogue/catalogue.hpp"
#include "showerid/catalogue/catalogue_loader.hpp"
#include "showerid/catalogue/night_radiants.hpp"

namespace {

struct MeteorOfNight {
  showerid::MeteorObservation observation;
  std::size_t night = 0;  // index into the night lists
};

struct Workload {
  showerid::Catalogue catalogue;
  std::vector<showerid::NightRadiantList> nights;
  std::vector<MeteorOfNight> meteors;
  double radiantTests = 0.0;
};

showerid::MeteorObservation observationOf(const bench::StoredObservation& stored) {
  showerid::MeteorObservation o;
  o.meteorNumber = stored.meteorNumber;
  o.timeSeconds = stored.timeSeconds;
  o.magnitude = stored.magnitude;
  o.speed = stored.speed;
  o.mark = stored.mark;
  o.siderealTime = stored.siderealTime;
  o.latitude = stored.latitude;
  o.beginRa = stored.beginRa;
  o.beginDec = stored.beginDec;
  o.endRa = stored.endRa;
  o.endDec = stored.endDec;
  return o;
}

// Both trail ends strictly above the horizon, as the association tests it.
bool aboveHorizon(const showerid::MeteorObservation& o) {
  using sphere::radiansPerDegree;
  const sphere::Vector3 zenith =
      sphere::unitVector(o.siderealTime * sphere::radiansPerDegree, o.latitude * sphere::radiansPerDegree);
  const sphere::Vector3 begin =
      sphere::unitVector(o.beginRa * sphere::radiansPerDegree, o.beginDec * sphere::radiansPerDegree);
  const sphere::Vector3 end =
      sphere::unitVector(o.endRa * sphere::radiansPerDegree, o.endDec * sphere::radiansPerDegree);
  return sphere::dot(begin, zenith) > 0.0 && sphere::dot(end, zenith) > 0.0;
}

bool prepare(const char* observationPath, Workload& work) {
  std::vector<bench::StoredObservation> stored;
  if (!bench::readObservationFile(observationPath, stored)) {
    std::fprintf(stderr, "association_bench: cannot read %s\n", observationPath);
    return false;
  }
  showerid::loadCatalogue(work.catalogue);
  const showerid::BlockLabel label = record_io::makeText<20>("benchmark night");
  std::map<std::int32_t, std::size_t> nightIndex;
  work.meteors.reserve(stored.size());
  for (const bench::StoredObservation& s : stored) {
    auto [slot, isNew] = nightIndex.try_emplace(s.nightDayNumber, work.nights.size());
    if (isNew) {
      work.nights.emplace_back();
      showerid::selectNightRadiants(work.catalogue, s.nightDayNumber, label, work.nights.back());
    }
    MeteorOfNight meteor{observationOf(s), slot->second};
    if (aboveHorizon(meteor.observation)) {
      work.radiantTests += work.nights[meteor.night].nightRadiantCount;
    }
    work.meteors.push_back(meteor);
  }
  return true;
}

Workload* workload = nullptr;

void associateAll(benchmark::State& state) {
  const Workload& work = *workload;
  showerid::MeteorOutcome outcome;
  for (auto _ : state) {
    for (const MeteorOfNight& meteor : work.meteors) {
      showerid::associateMeteor(meteor.observation, work.nights[meteor.night],
                                work.catalogue.corrections, outcome);
      showerid::writeResultRecords(outcome);
    }
  }
  state.counters["meteors"] = static_cast<double>(work.meteors.size());
  state.counters["radiant_tests"] = work.radiantTests;
  state.counters["meteors_per_second"] = benchmark::Counter(
      static_cast<double>(work.meteors.size()), benchmark::Counter::kIsIterationInvariantRate);
  state.counters["seconds_per_radiant_test"] = benchmark::Counter(
      work.radiantTests, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

}  // namespace

int main(int argc, char** argv) {
  const char* observationPath = nullptr;
  std::vector<char*> benchmarkArgs;
  for (int i = 0; i < argc; ++i) {
    if (std::strncmp(argv[i], "--observations=", 15) == 0) {
      observationPath = argv[i] + 15;
    } else {
      benchmarkArgs.push_back(argv[i]);
    }
  }
  if (observationPath == nullptr) {
    std::fprintf(stderr, "usage: association_bench --observations=FILE [benchmark flags]\n");
    return 2;
  }
  // The result file (unit 11) is the first unit written: it takes the first argument.
  static char programName[] = "association_bench";
  static char resultFile[] = "/dev/null";
  static char* recordArgs[] = {programName, resultFile, nullptr};
  record_io::setCommandLine(2, recordArgs);

  static Workload work;
  if (!prepare(observationPath, work)) return 1;
  workload = &work;

  int benchmarkArgc = static_cast<int>(benchmarkArgs.size());
  benchmark::Initialize(&benchmarkArgc, benchmarkArgs.data());
  benchmark::RegisterBenchmark("associateMeteor/all_meteors", associateAll)
      ->Unit(benchmark::kMillisecond)
      ->Iterations(1)
      ->Repetitions(5)
      ->ComputeStatistics("min", [](const std::vector<double>& v) {
        double least = v.front();
        for (double x : v) least = x < least ? x : least;
        return least;
      });
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
