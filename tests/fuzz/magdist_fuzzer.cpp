// The walk of magdist over a fuzzed magnitude report, with fuzzed column settings.
//
// The first byte chooses how the columns are set.  Even: the next two bytes give the shower
// column (1 to 78) and the magnitude column (1 to 77) directly, and the rest is the input file.
// Odd: the input up to its first line feed is what is typed at the console in answer to the
// column question (with the re-asking of out-of-range answers and the fatal end of a console
// answer that is not two numbers), and the rest is the input file.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "common/record_io/record_io.hpp"
#include "magdist/column_settings.hpp"
#include "magdist/section_walk.hpp"
#include "tests/fuzz/fuzz_support.hpp"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::setUpHarness();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  const std::string_view input = fuzz::asText(data, size);
  const bool typed = (data[0] & 1) != 0;
  std::string_view file;
  magdist::ColumnSettings columns;
  if (typed) {
    std::size_t lineEnd = input.find('\n', 1);
    if (lineEnd == std::string_view::npos) lineEnd = input.size();
    fuzz::writeFile("console.txt", input.substr(1, lineEnd - 1));
    file = input.substr(std::min(lineEnd + 1, input.size()));
  } else {
    columns.showerColumn = 1 + data[1] % magdist::lastShowerColumn;
    columns.magnitudeColumn = 1 + data[2] % magdist::lastMagnitudeColumn;
    fuzz::writeFile("console.txt", "");
    file = input.substr(3);
  }
  fuzz::writeFile("magnitudes.txt", file);
  // The console is attached to the standard input at its first use after the reset.
  fuzz::pointDescriptorAt(STDIN_FILENO, "console.txt", O_RDONLY);
  const int status = fuzz::runProgram({"magdist", "magnitudes.txt", "tables.txt"}, [&] {
    const magdist::ColumnSettings settings = typed ? magdist::askColumnSettings() : columns;
    const magdist::WalkEnd end = magdist::walkSections(settings);
    // Ended as a complete run whatever the word: status 1 then tells of a fatal fault alone.
    record_io::stopRun(end.stopWord);
  });
  if (status != 0 && !typed) fuzz::harnessFault("column settings in range ended the run with a fatal fault");
  fuzz::expectCompleteRecords("tables.txt");
  return 0;
}
