// Very large and odd inputs through the whole programs: a line of a gigabyte, a report of
// 200 MB, files of NUL bytes, files whose lines end in carriage returns only, a last line
// without a line end.  Each has a defined outcome and runs in constant memory: the peak
// resident memory of the program stays below 16 MB (checked in the normal build only; under the
// sanitizers the inputs are made 16 times smaller and memory is not measured).
//
// The big inputs are written at run time in pieces of a megabyte and removed afterwards.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/reliability/child_process.hpp"
#include "tests/reliability/report_generator.hpp"

namespace reliability {
namespace {

namespace fs = std::filesystem;

constexpr long peakKilobytesAllowed = 16 * 1024;
constexpr long long megabyte = 1024 * 1024;

// Sizes of the normal build; a sixteenth of them under the sanitizers.
constexpr long long scaled(long long bytes) { return underSanitizer() ? bytes / 16 : bytes; }

// Writes head, then `count` copies of `piece`, then tail.
void writeLarge(const fs::path& path, const std::string& head, const std::string& piece,
                long long count, const std::string& tail) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << head;
  for (long long i = 0; i < count; ++i) out.write(piece.data(), static_cast<std::streamsize>(piece.size()));
  out << tail;
  ASSERT_TRUE(out.good()) << "cannot write " << path;
}

void expectConstantMemory(const ChildRun& run) {
  if (underSanitizer()) return;
  EXPECT_LT(run.peakKilobytes, peakKilobytesAllowed) << "peak resident memory in kB";
}

struct Outputs {
  ChildRun run;
  std::string first, second;  // the output files named second and third on the command line
  bool anyOutputFile = false;
};

Outputs runShowerid(const fs::path& folder, const std::string& report) {
  Outputs outputs;
  outputs.run = runChild(commandIn(folder, showeridPath(), {report, "first.txt", "second.txt"}));
  outputs.anyOutputFile = fs::exists(folder / "first.txt") || fs::exists(folder / "second.txt");
  outputs.first = readFile(folder / "first.txt");
  outputs.second = readFile(folder / "second.txt");
  fs::remove(folder / "first.txt");
  fs::remove(folder / "second.txt");
  return outputs;
}

Outputs runMagdist(const fs::path& folder, const std::string& input) {
  ChildSetup setup = commandIn(folder, magdistPath(), {input, "first.txt"});
  setup.consoleText = "14 19\n";
  Outputs outputs;
  outputs.run = runChild(setup);
  outputs.first = readFile(folder / "first.txt");
  fs::remove(folder / "first.txt");
  return outputs;
}

const std::string nightStart =
    "====================\r\n"
    "1995 08 12 13 Ondrejov Perseids\r\n"
    "Ondrejov N495430 E144700\r\n"
    "--------------------\r\n";

const std::string magnitudesStart =
    "====================\r\n"
    "2023 08 11/12  Ondrejov\r\n"
    "  No   UT   Shw  Mag\r\n"
    "--------------------\r\n"
    "   1  2118   PER   2.5\r\n";

TEST(LargeInputs, ALineOfAGigabyteReadsAsItsFirstEightyColumns) {
  ScratchFolder folder("gigabyte_line");
  copyCatalogue(folder.path());
  const std::string filler(megabyte, 'x');

  // showerid: a meteor line of a gigabyte between two ordinary ones.
  const std::string longStart = cleanMeteorLine(2, 22, 15, 0) + "  remark ";
  const std::string reportTail = "\r\n" + cleanMeteorLine(3, 23, 0, 0) + "\r\n====================\r\n";
  writeLarge(folder / "long.txt", nightStart + cleanMeteorLine(1, 21, 0, 0) + "\r\n" + longStart,
             filler, scaled(1024 * megabyte) / megabyte, reportTail);
  writeFile(folder / "cut.txt", nightStart + cleanMeteorLine(1, 21, 0, 0) + "\r\n" +
                                    (longStart + filler).substr(0, 80) + reportTail);
  const Outputs longRun = runShowerid(folder.path(), "long.txt");
  const Outputs cutRun = runShowerid(folder.path(), "cut.txt");
  EXPECT_EQ(longRun.run.status, 0);
  EXPECT_TRUE(longRun.run.console.ends_with("Fin\n")) << longRun.run.console;
  EXPECT_NE(longRun.first.find("\r\n   2 221500  1.0 X 40"), std::string::npos) << longRun.first;
  EXPECT_EQ(longRun.run.console, cutRun.run.console);
  EXPECT_EQ(longRun.first, cutRun.first);
  EXPECT_EQ(longRun.second, cutRun.second);
  expectConstantMemory(longRun.run);
  fs::remove(folder / "long.txt");

  // magdist: a data line of a quarter of a gigabyte.
  const std::string dataStart = "   2  2120   PER   4.5  ";
  const std::string magnitudesTail = "\r\n   3  2126   KCG   1.0\r\n====================\r\n";
  writeLarge(folder / "long.txt", magnitudesStart + dataStart, filler, scaled(256 * megabyte) / megabyte,
             magnitudesTail);
  writeFile(folder / "cut.txt", magnitudesStart + (dataStart + filler).substr(0, 80) + magnitudesTail);
  const Outputs longTables = runMagdist(folder.path(), "long.txt");
  const Outputs cutTables = runMagdist(folder.path(), "cut.txt");
  EXPECT_EQ(longTables.run.status, 0);
  EXPECT_TRUE(longTables.run.console.ends_with("\nOK\n")) << longTables.run.console;
  EXPECT_EQ(longTables.run.console, cutTables.run.console);
  EXPECT_EQ(longTables.first, cutTables.first);
  expectConstantMemory(longTables.run);
}

// The nights of the piece: three without active showers and one in August, with clean and
// faulty meteors.
std::string piece() {
  std::string text;
  const char* const dates[] = {"1995 02 10 11", "1995 03 10 11", "1995 08 12 13", "1995 06 10 11"};
  for (int night = 0; night < 4; ++night) {
    text += "====================\r\n";
    text += std::string(dates[night]) + " N" + std::to_string(night) + "\r\n";
    text += "Ondrejov N495430 E144700\r\n--------------------\r\n";
    for (int m = 1; m <= 40; ++m) {
      if (m % 13 == 0) text += "  13 2160  1.0C    30.00 45.00 22.45 34.48X\r\n";  // minutes 60
      else text += cleanMeteorLine(m, 21 + m % 3, m % 60, m % 7) + "\r\n";
    }
  }
  return text;
}

TEST(LargeInputs, AReportOfTwoHundredMegabytesGivesTheResultsOfEachNightInTurn) {
  ScratchFolder folder("large_report");
  copyCatalogue(folder.path());
  const std::string nights = piece();
  const long long count = scaled(200 * megabyte) / static_cast<long long>(nights.size());

  // The report ends with a block separator that has no line end.
  writeLarge(folder / "large.txt", "", nights, count, "====================");
  writeFile(folder / "one.txt", nights + "====================\r\n");
  const Outputs large = runShowerid(folder.path(), "large.txt");
  const Outputs one = runShowerid(folder.path(), "one.txt");
  ASSERT_EQ(one.run.status, 0);
  ASSERT_NE(one.first.find("PER"), std::string::npos) << "the August night lists its showers";
  ASSERT_NE(one.second.find("CAS"), std::string::npos) << "the faulty meteors are logged";

  const std::string initialisation = " Inicializace dat roju\n Konec inicializace\n";
  const std::string labels = one.run.console.substr(initialisation.size(),
                                                    one.run.console.size() - initialisation.size() - 4);
  std::string console = initialisation;
  std::string result, errorLog;
  for (long long i = 0; i < count; ++i) {
    console += labels;
    result += one.first;
    errorLog += one.second;
  }
  EXPECT_EQ(large.run.status, 0);
  EXPECT_EQ(large.run.errors, "");
  EXPECT_TRUE(large.run.console == console + "Fin\n") << "the console differs";
  EXPECT_TRUE(large.first == result) << "the result file differs";
  EXPECT_TRUE(large.second == errorLog) << "the error log differs";
  expectConstantMemory(large.run);
}

TEST(LargeInputs, NulBytesAndCarriageReturnsOnly) {
  ScratchFolder folder("odd_bytes");
  copyCatalogue(folder.path());

  // NUL bytes and no line end: one line, neither separator nor anything else.
  writeLarge(folder / "nul.txt", "", std::string(megabyte, '\0'), scaled(64 * megabyte) / megabyte, "");
  const Outputs nulReport = runShowerid(folder.path(), "nul.txt");
  EXPECT_EQ(nulReport.run.console, " Inicializace dat roju\n Konec inicializace\nErr\n");
  EXPECT_EQ(nulReport.run.status, 1);
  EXPECT_EQ(nulReport.first, " " + std::string(20, ' ') + "  Neuplny soubor\r\n");
  EXPECT_EQ(nulReport.second, "");
  expectConstantMemory(nulReport.run);
  const Outputs nulMagnitudes = runMagdist(folder.path(), "nul.txt");
  EXPECT_EQ(nulMagnitudes.run.console, "Zadejte pocatecni sloupce pro roj a pro jasnost: \nErr Inp\n");
  EXPECT_EQ(nulMagnitudes.run.status, 1);
  EXPECT_EQ(nulMagnitudes.first, "Neznama stavba dat   " + std::string(20, '\0') + "\r\n");
  expectConstantMemory(nulMagnitudes.run);
  fs::remove(folder / "nul.txt");

  // Lines ended by carriage returns alone: the file is one line, and its data end at the first
  // carriage return, right after the block separator.
  std::string crNight = nightStart + cleanMeteorLine(1, 21, 0, 0) + "\r\n";
  for (char& c : crNight)
    if (c == '\n') c = '\r';
  writeLarge(folder / "cr.txt", "", crNight, scaled(50 * megabyte) / static_cast<long long>(crNight.size()),
             "====================\r");
  const Outputs crReport = runShowerid(folder.path(), "cr.txt");
  EXPECT_EQ(crReport.run.console, " Inicializace dat roju\n Konec inicializace\nFin\n");
  EXPECT_EQ(crReport.run.status, 0);
  EXPECT_FALSE(crReport.anyOutputFile);
  expectConstantMemory(crReport.run);
  const Outputs crMagnitudes = runMagdist(folder.path(), "cr.txt");
  EXPECT_EQ(crMagnitudes.run.console, "Zadejte pocatecni sloupce pro roj a pro jasnost: \nOK\n");
  EXPECT_EQ(crMagnitudes.first, "====================" + std::string(60, ' ') + "\r\n");
  expectConstantMemory(crMagnitudes.run);
}

}  // namespace
}  // namespace reliability
