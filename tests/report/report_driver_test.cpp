// The whole walk of showerid over a generated report far larger than any real one.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "common/record_io/record_io.hpp"
#include "showerid/catalogue/catalogue.hpp"
#include "showerid/catalogue/catalogue_loader.hpp"
#include "showerid/report/report_driver.hpp"
#include "tests/report/scratch_process.hpp"

namespace showerid {
namespace {

namespace fs = std::filesystem;

TEST(ProcessReport, HundredThousandMeteorsOfOneNight) {
  const fs::path dir =
      scratch::freshDirectory(::testing::UnitTest::GetInstance()->current_test_info()->name());
  const fs::path catalogue = fs::path(METEOR_SOURCE_DIR) / "tests/programs/fixtures/catalogue";
  fs::copy_file(catalogue / "roje.tab", dir / "roje.tab");
  fs::copy_file(catalogue / "roje.kor", dir / "roje.kor");

  // A Perseid night at 50 degrees north; every trail lies near the south celestial pole, which
  // never rises there, so each meteor gets exactly one below-horizon record.
  constexpr int meteorCount = 100'000;
  // Ruler: "   1 21530 1.0C    30.00 45.00 22.45 34.48X"
  const std::string meteor = "     21530 1.0C    30.00-80.00 22.45-85.00X\r\n";
  std::string report =
      "====================\r\n1995 08 12 13 Ondrejov\r\nOndrejov N495430 E144700\r\n"
      "--------------------\r\n";
  report.reserve(report.size() + meteorCount * meteor.size() + 32);
  for (int i = 0; i < meteorCount; ++i) report += meteor;
  report += "====================\r\n";
  scratch::writeFile(dir / "report.txt", report);

  const int status = scratch::runInChild(dir, {"report.txt", "results.txt", "errors.txt"}, [] {
    Catalogue loaded;
    loadCatalogue(loaded);
    const EndKind end = processReport(loaded);
    record_io::stopRun(end == EndKind::Complete ? "Fin" : "Err");
  });
  ASSERT_TRUE(scratch::exitedWithZero(status)) << "child status " << status;

  const std::string console = scratch::readFile(dir / "console.txt");
  EXPECT_EQ(console.substr(console.size() - 4), "Fin\n");
  EXPECT_FALSE(fs::exists(dir / "errors.txt"));

  // The records follow the night's radiant listing, one per meteor; the meteor number fills
  // four columns up to 9999 and shows "****" beyond.
  const std::string results = scratch::readFile(dir / "results.txt");
  auto record = [](const std::string& number) {
    const std::string numberField = std::string(4 - number.size(), ' ') + number;
    return numberField + "  21530  1.0 X 40  Meteor pod obzorem\r\n";
  };
  const std::size_t recordLength = record("1").size();
  ASSERT_GT(results.size(), meteorCount * recordLength);
  const std::size_t firstRecord = results.size() - meteorCount * recordLength;
  auto recordAt = [&](int number) {
    return results.substr(firstRecord + static_cast<std::size_t>(number - 1) * recordLength,
                          recordLength);
  };
  EXPECT_EQ(recordAt(1), record("1"));
  EXPECT_EQ(recordAt(9999), record("9999"));
  EXPECT_EQ(recordAt(10000), record("****"));
  EXPECT_EQ(recordAt(meteorCount), record("****"));
  EXPECT_EQ(results.substr(0, 2), "\r\n");
  EXPECT_EQ(results.find("Meteor pod obzorem"), firstRecord + record("1").find("Meteor"));
}

}  // namespace
}  // namespace showerid
