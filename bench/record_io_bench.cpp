// Records per second of the record layer: reading meteor-like lines from a file and writing
// result lines to a file.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "common/record_io/record_io.hpp"

namespace {

using record_io::Layout;
using record_io::ReadResult;

constexpr int readUnit = 30;
constexpr int writeUnit = 31;
// Both benchmarks turn over at this count: the input is opened again after this many reads, and
// the output is started again after this many writes.
constexpr int linesInFile = 100000;

// The process number keeps two runs on one machine from sharing a file.
std::string scratchName(const char* stem) {
  return std::string("/tmp/") + stem + "-" + std::to_string(getpid()) + ".txt";
}

// A file of 43-column meteor lines: number and time, magnitude, speed, trail ends, mark.
std::string makeMeteorFile() {
  const std::string path = scratchName("record-io-bench-meteors");
  std::FILE* file = std::fopen(path.c_str(), "wb");
  for (int i = 0; i < linesInFile; ++i) {
    // The layout in readMeteorLines depends on these widths. The magnitude runs from 0.0 to 6.9,
    // so it stays three characters wide in columns 12-14; the speed letter is column 15, the
    // positions fill columns 19-42 and the mark is column 43. Positions carry no decimal point: i
    // = 0 writes 10000 and 2000 for the begin point.
    std::fprintf(file, "%4d %04d  %3.1f%c   %6d%6d%6d%6d%c\r\n", i % 10000, i % 2400,
                 (i % 70) / 10.0, "ABCDE"[i % 5], 10000 + i % 26000, 2000 + i % 6000,
                 11000 + i % 25000, 1500 + i % 6500, i % 3 == 0 ? '*' : ' ');
  }
  std::fclose(file);
  return path;
}

// A scratch file removed when the program ends.  The meteor file stays until then: the record
// layer remembers every file the run has read, and the result file, created where a removed
// meteor file stood on the disk, would be taken for it and refused.
struct ScratchFile {
  std::string path;
  ~ScratchFile() { std::remove(path.c_str()); }
};

void readMeteorLines(benchmark::State& state) {
  static const Layout meteorFields{"10X,F4.1,A2,2X,4F6.2,A1"};
  static const ScratchFile meteors{makeMeteorFile()};
  const std::string& path = meteors.path;
  record_io::openForReading(readUnit, path);
  double magnitude = 0, beginRa = 0, beginDec = 0, endRa = 0, endDec = 0;
  record_io::Text<2> speed{};
  record_io::Text<1> mark{};
  for (auto _ : state) {
    ReadResult result = record_io::readRecord(
        readUnit, meteorFields, {magnitude, speed, beginRa, beginDec, endRa, endDec, mark});
    if (result == ReadResult::EndOfFile) {
      record_io::openForReading(readUnit, path);
      result = record_io::readRecord(readUnit, meteorFields,
                                     {magnitude, speed, beginRa, beginDec, endRa, endDec, mark});
    }
    if (result != ReadResult::Done) state.SkipWithError("read failed");
    benchmark::DoNotOptimize(magnitude);
    benchmark::DoNotOptimize(endDec);
  }
  record_io::closeUnit(readUnit);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(readMeteorLines);

void writeResultLines(benchmark::State& state) {
  static const Layout resultLine{"I4,I7,F5.1,1X,A1,I3,F5.1,3X,A3,I5,5F6.1"};
  std::string path = scratchName("record-io-bench-results");
  // The output path is handed over only through this argument list, as no call here opens
  // writeUnit by name. The second entry points into `path`, which must stay alive and unchanged
  // until the loop ends.
  char* arguments[] = {const_cast<char*>("record_io_bench"), path.data(), nullptr};
  record_io::setCommandLine(2, arguments);
  std::int64_t written = 0;
  for (auto _ : state) {
    const auto n = static_cast<std::int32_t>(written);
    // The 13 values match the 13 data fields of the layout in order and kind; 1X and 3X take none.
    record_io::writeRecord(writeUnit, resultLine,
                           {n % 10000, 230000 + n % 9999, 2.5 - (n % 60) / 10.0, "C", n % 90,
                            12.3 + (n % 7), "PER", n % 60, 45.678 + n % 13, -12.25, 3.05 * (n % 11),
                            178.5, 0.04 * (n % 40)});
    // Start the file again now and then, so that it stays small.
    if (++written % linesInFile == 0) {
      record_io::closeUnit(writeUnit);
      record_io::setCommandLine(2, arguments);
    }
  }
  record_io::closeUnit(writeUnit);
  std::remove(path.c_str());
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(writeResultLines);

}  // namespace
