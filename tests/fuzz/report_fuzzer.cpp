// The whole of showerid over a fuzzed observation report, with the real catalogue: the report
// reader with every check, the radiant listing of each night and the association of every
// meteor that passes.  Result file and error log go to files in the scratch folder and must
// hold whole records only.
#include <cstddef>
#include <cstdint>
#include <filesystem>

#include "common/record_io/record_io.hpp"
#include "showerid/catalogue/catalogue.hpp"
#include "showerid/catalogue/catalogue_loader.hpp"
#include "showerid/report/report_driver.hpp"
#include "tests/fuzz/fuzz_support.hpp"

namespace {

// The catalogue is loaded anew for every input, as the program does; it lives outside the stack.
showerid::Catalogue catalogue;

void copyCatalogue() {
  namespace fs = std::filesystem;
  const fs::path fixtures = METEOR_SOURCE_DIR "/tests/programs/fixtures/catalogue";
  for (const char* name : {"roje.tab", "roje.kor"})
    fs::copy_file(fixtures / name, fuzz::scratchFolder() / name, fs::copy_options::overwrite_existing);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::setUpHarness();
  copyCatalogue();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::writeFile("report.txt", fuzz::asText(data, size));
  bool loaded = false;
  const int status = fuzz::runProgram({"showerid", "report.txt", "result.txt", "errors.txt"}, [&] {
    catalogue = showerid::Catalogue{};
    showerid::loadCatalogue(catalogue);
    loaded = true;
    const showerid::EndKind end = showerid::processReport(catalogue);
    record_io::stopRun(end == showerid::EndKind::Complete ? "Fin" : "Err");
  });
  if (!loaded) fuzz::harnessFault("the real catalogue did not load");
  if (status != 0) fuzz::harnessFault("a report ended the run with a fatal fault");
  fuzz::expectCompleteRecords("result.txt");
  fuzz::expectCompleteRecords("errors.txt");
  return 0;
}
