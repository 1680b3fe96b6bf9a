// The catalogue loader over fuzzed "roje.tab" and "roje.kor" files: the input is split at its
// first NUL byte, the part before it is "roje.tab" and the rest "roje.kor" (an input without a
// NUL gives an empty "roje.kor").  A catalogue that loads is then used on a fixed report of
// one night in every month, so that odd but valid catalogues reach the radiant listing and the
// association too.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "common/record_io/record_io.hpp"
#include "showerid/catalogue/catalogue.hpp"
#include "showerid/catalogue/catalogue_loader.hpp"
#include "showerid/report/report_driver.hpp"
#include "tests/fuzz/fuzz_support.hpp"

namespace {

showerid::Catalogue catalogue;

// One night on the 10th of every month and the night over the turn of the year, each with
// meteors across the sky, at times before and after midnight.
std::string nightsOfTheYear() {
  static const char* const meteors[] = {
      "   1 21530 1.0C    30.00 45.00 22.45 34.48X",
      "   2203000 3.512  120.00-10.00125.50-12.25 ",
      "   3 01500-1.0A   270.00 60.00262.00 52.00 ",
      "   4 03000 2.0 E  180.00 20.00181.00 20.00 ",
      "   5221500 4.030  330.00-20.00 10.00 10.00Y",
      "   6 00100 0.0B   100.00 30.00100.00 30.00 ",
  };
  std::string report;
  char header[96];
  for (int month = 1; month <= 13; ++month) {
    report += "====================\r\n";
    if (month <= 12)
      std::snprintf(header, sizeof header, "1995 %02d 10 11 night\r\n", month);
    else
      std::snprintf(header, sizeof header, "1995 12 31 01 turn of the year\r\n");
    report += header;
    report += "Ondrejov N495430 E144700\r\n";
    report += "--------------------\r\n";
    for (const char* meteor : meteors) report += std::string(meteor) + "\r\n";
  }
  report += "====================\r\n";
  return report;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::setUpHarness();
  fuzz::writeFile("nights.txt", nightsOfTheYear());
  return 0;
}

namespace {

class ConsoleMessages final : public showerid::CatalogueMessages {
 public:
  void message(std::string_view text) override { record_io::writeMessage({text}); }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input = fuzz::asText(data, size);
  const std::size_t split = input.find('\0');
  fuzz::writeFile("roje.tab", input.substr(0, split));
  fuzz::writeFile("roje.kor", split == std::string_view::npos ? std::string_view() : input.substr(split + 1));
  const int status = fuzz::runProgram({"showerid", "nights.txt", "result.txt", "errors.txt"}, [] {
    catalogue = showerid::Catalogue{};
    // As showerid loads it, but "Err Init" ends the run as a complete one: status 1 then tells
    // of a fatal fault alone.
    ConsoleMessages console;
    if (!showerid::readCatalogue(catalogue, showerid::CatalogueFiles{}, console))
      record_io::stopRun("Err Init");
    const showerid::EndKind end = showerid::processReport(catalogue);
    record_io::stopRun(end == showerid::EndKind::Complete ? "Fin" : "Err");
  });
  if (status != 0) fuzz::harnessFault("a catalogue ended the run with a fatal fault");
  fuzz::expectCompleteRecords("result.txt");
  fuzz::expectCompleteRecords("errors.txt");
  return 0;
}
