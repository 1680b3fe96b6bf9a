// The chart of a generated night of many meteors: writes night.svg and prints one line,
// "meteors=N bytes=B seconds=S", for bench/run_bench.sh (which also has Chromium render it).
//
//   chart_bench METEORS SEED OUTPUT.svg
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/chart_night_generator.hpp"
#include "common/output/replaced_file.hpp"
#include "showerchart/night_chart.hpp"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s METEORS SEED OUTPUT.svg\n", argv[0]);
    return 2;
  }
  const auto meteors = static_cast<std::int32_t>(std::atol(argv[1]));
  const auto seed = static_cast<std::uint64_t>(std::strtoull(argv[2], nullptr, 10));
  const showerchart::Night night = bench::generateChartNight(meteors, seed);

  const auto start = std::chrono::steady_clock::now();
  std::string svg;
  showerchart::writeNightChart(night, svg);
  const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;

  meteor_output::ReplacedFile file(argv[3]);
  file.write(svg);
  if (!file.commit()) {
    std::fprintf(stderr, "%s\n", file.error().c_str());
    return 1;
  }
  std::printf("meteors=%d bytes=%zu seconds=%.4f\n", meteors, svg.size(), elapsed.count());
  return 0;
}
