// Faults of the outside world met by the real showerchart.
//
// A full disk, shown with the file size limit: whichever file reaches it first (a chart, the
// CSV, the page), the run ends with exit status 1 and one line on the standard error stream
// naming that file and the cause.  The CSV and the page are renamed into place only when whole,
// so neither is left behind, an older one stays as it was, and no temporary file remains; a
// chart that is there is a whole one.
//
// Inputs that cannot be read and an output folder that cannot be made: one line naming the file
// or folder and the cause, exit status 1, and nothing written anywhere.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "tests/reliability/child_process.hpp"
#include "tests/reliability/showerchart_outputs.hpp"

namespace reliability {
namespace {

namespace fs = std::filesystem;

const std::string nightHeader =
    "====================\r\n"
    "1995 08 12 13 Ondrejov\r\n"
    "Ondrejov N495430 E144700\r\n";

// One night of 3000 meteor lines with minutes 60: a CSV of about 240 kB and a chart of the sky
// alone (about 70 kB).
std::string manyFaultyMeteors() {
  std::string report = nightHeader + "--------------------\r\n";
  for (int i = 1; i <= 3000; ++i) report += "   1 2160  1.0C    30.00 45.00 22.45 34.48X\r\n";
  return report + "====================\r\n";
}

// Nights whose meteor lists never open: no chart, a CSV of its header alone, and a page of
// about 250 bytes a night (250 kB for 1000 nights).
std::string nightsWithoutMeteors(int count) {
  std::string report;
  for (int i = 0; i < count; ++i) report += nightHeader;
  return report + "====================\r\n";
}

std::string demoReport() { return readFile(fs::path(METEOR_SOURCE_DIR) / "examples/report.txt"); }

enum class Failing { Chart, Csv, Page };

bool isChart(const std::string& name) { return name.starts_with("night-") && name.ends_with(".svg"); }

bool isOfKind(const std::string& name, Failing kind) {
  switch (kind) {
    case Failing::Chart: return isChart(name);
    case Failing::Csv: return name == "associations.csv";
    case Failing::Page: return name == "index.html";
  }
  return false;
}

using Files = std::map<std::string, std::string>;

// The files of a complete run, by name.
Files filesOf(const fs::path& folder) {
  Files files;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder))
    files[entry.path().filename().string()] = readFile(entry.path());
  return files;
}

long sizeOf(const Files& files, const std::string& name) {
  return files.contains(name) ? static_cast<long>(files.at(name).size()) : 0;
}

// The smallest and the largest chart of a run.
std::pair<long, long> chartSizes(const Files& files) {
  long smallest = -1, largest = -1;
  for (const auto& [name, bytes] : files) {
    if (!isChart(name)) continue;
    const long size = static_cast<long>(bytes.size());
    if (smallest < 0 || size < smallest) smallest = size;
    largest = std::max(largest, size);
  }
  return {smallest, largest};
}

// The limits follow from the files of the run without a limit, so that they keep choosing the
// file that fails as the charts and the page change.
long csvAndPage(const Files& f) { return std::max(sizeOf(f, "associations.csv"), sizeOf(f, "index.html")); }
long betweenCharts(const Files& f) {
  const auto [smallest, largest] = chartSizes(f);
  return std::max(csvAndPage(f), (smallest + largest) / 2);
}
long halfTheCsv(const Files& f) { return sizeOf(f, "associations.csv") / 2; }
long csvButItsLastByte(const Files& f) { return sizeOf(f, "associations.csv") - 1; }
long aQuarterOfThePage(const Files& f) { return sizeOf(f, "index.html") / 4; }
long pageButItsLastByte(const Files& f) { return sizeOf(f, "index.html") - 1; }

struct FullDisk {
  const char* name;
  std::string report;
  long (*limitOf)(const Files& whole);  // bytes a file may reach
  Failing failing;                       // the only kind of file of the run that is larger
};

// Runs the case without a limit, then with it, in an empty output folder and in one with an
// older CSV and page.
void expectAFullDiskFault(const FullDisk& c) {
  SCOPED_TRACE(c.name);
  ScratchFolder folder("chart_full_disk");
  copyCatalogue(folder.path());
  writeFile(folder / "report.txt", c.report);

  // Without a limit: the files the run would write, and which of them pass the limit.
  const ChildRun whole = runChild(commandIn(folder.path(), showerchartPath(), {"-o", "whole", "report.txt"}));
  ASSERT_EQ(whole.status, 0) << whole.errors;
  const Files wholeFiles = filesOf(folder / "whole");
  const long limit = c.limitOf(wholeFiles);
  bool anyLarger = false;
  for (const auto& [name, bytes] : wholeFiles) {
    if (static_cast<long>(bytes.size()) <= limit) continue;
    anyLarger = true;
    ASSERT_TRUE(isOfKind(name, c.failing)) << name << " is larger than the limit too";
  }
  ASSERT_TRUE(anyLarger) << "no file reaches the limit";

  for (const bool olderFiles : {false, true}) {
    SCOPED_TRACE(olderFiles ? "an older CSV and page in the folder" : "an empty folder");
    const fs::path out = folder / "out";
    fs::remove_all(out);
    fs::create_directory(out);
    const std::string olderCsv = "night,meteor\n1,1\n", olderPage = "<html>an older page</html>\n";
    if (olderFiles) {
      writeFile(out / "associations.csv", olderCsv);
      writeFile(out / "index.html", olderPage);
    }

    ChildSetup limited = commandIn(folder.path(), showerchartPath(), {"-o", "out", "report.txt"});
    limited.fileSizeLimit = limit;
    const ChildRun run = runChild(limited);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.console, "") << "no summary of a run that failed";

    // One line: "showerchart: cannot write out/<file>: File too large".
    const std::string prefix = "showerchart: cannot write out/";
    const std::string cause = std::string(": ") + std::strerror(EFBIG) + "\n";
    ASSERT_TRUE(run.errors.starts_with(prefix) && run.errors.ends_with(cause)) << run.errors;
    EXPECT_EQ(run.errors.find('\n'), run.errors.size() - 1) << "one line";
    const std::string named = run.errors.substr(prefix.size(), run.errors.size() - prefix.size() - cause.size());
    EXPECT_TRUE(isOfKind(named, c.failing)) << named;
    ASSERT_TRUE(wholeFiles.contains(named)) << named;
    EXPECT_GT(sizeOf(wholeFiles, named), limit) << named;

    EXPECT_EQ(readFile(out / "associations.csv"), olderFiles ? olderCsv : "");
    EXPECT_EQ(readFile(out / "index.html"), olderFiles ? olderPage : "");
    EXPECT_EQ(fs::exists(out / "associations.csv"), olderFiles);
    EXPECT_EQ(fs::exists(out / "index.html"), olderFiles);
    for (const std::string& problem : outputFolderProblems(out)) ADD_FAILURE() << problem;
    for (const auto& [name, bytes] : filesOf(out)) {
      if (!isChart(name)) continue;
      EXPECT_TRUE(wholeFiles.contains(name) && wholeFiles.at(name) == bytes) << name << " is not whole";
    }
    EXPECT_EQ(readFile(folder / "report.txt"), c.report);
  }
}

TEST(ShowerchartFaults, AFullDiskWhileTheFilesAreWrittenLeavesNoCsvOrPage) {
  const FullDisk cases[] = {
      {"every chart of the demo is larger than the CSV and the page", demoReport(), csvAndPage, Failing::Chart},
      {"the larger charts of the demo", demoReport(), betweenCharts, Failing::Chart},
      {"the CSV at half its size", manyFaultyMeteors(), halfTheCsv, Failing::Csv},
      {"the page at a quarter of its size", nightsWithoutMeteors(1000), aQuarterOfThePage, Failing::Page},
  };
  for (const FullDisk& c : cases) expectAFullDiskFault(c);
}

// The last bytes of a file are refused when it is completed, after everything else was written:
// the CSV and the page are both whole by then, and neither may replace what was there.
TEST(ShowerchartFaults, AFullDiskAtTheLastByteOfTheCsvOrPageLeavesNeither) {
  const FullDisk cases[] = {
      {"the last byte of the CSV", manyFaultyMeteors(), csvButItsLastByte, Failing::Csv},
      {"the last byte of the page", nightsWithoutMeteors(1000), pageButItsLastByte, Failing::Page},
      // Smaller than the buffer of its file: refused only when it is flushed before the rename.
      {"the last byte of a page of five nights", nightsWithoutMeteors(5), pageButItsLastByte, Failing::Page},
  };
  for (const FullDisk& c : cases) expectAFullDiskFault(c);
}

struct UnusableInput {
  const char* name;
  std::vector<std::string> args;
  std::string named;  // the file or folder the message names
  int cause;          // errno of the cause
};

TEST(ShowerchartFaults, AnInputThatCannotBeReadOrAnOutputFolderThatCannotBeMadeWritesNothing) {
  const UnusableInput cases[] = {
      {"the report is a folder", {"folder"}, "cannot read folder", EISDIR},
      {"the report lies under a regular file", {"plain.txt/report.txt"}, "cannot read plain.txt/report.txt", ENOTDIR},
      {"the catalogue folder holds neither file", {"-c", "folder", "report.txt"}, "cannot read folder/roje.tab", ENOENT},
      {"the catalogue folder lacks roje.kor", {"-c", "half", "report.txt"}, "cannot read half/roje.kor", ENOENT},
      {"the catalogue folder is a regular file", {"-c", "plain.txt", "report.txt"}, "cannot read plain.txt/roje.tab", ENOTDIR},
      {"the output folder lies under a regular file", {"-o", "plain.txt/charts", "report.txt"},
       "cannot create folder plain.txt/charts", ENOTDIR},
      {"the output folder is a regular file", {"-o", "plain.txt", "report.txt"}, "cannot create folder plain.txt", ENOTDIR},
  };
  for (const UnusableInput& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchFolder folder("chart_unusable");
    copyCatalogue(folder.path());
    writeFile(folder / "report.txt", demoReport());
    writeFile(folder / "plain.txt", "a regular file\n");
    fs::create_directory(folder / "folder");
    fs::create_directory(folder / "half");
    fs::copy_file(folder / "roje.tab", folder / "half/roje.tab");
    const std::vector<std::string> before = folderSnapshot(folder.path());

    const ChildRun run = runChild(commandIn(folder.path(), showerchartPath(), c.args));
    EXPECT_EQ(run.errors, "showerchart: " + c.named + ": " + std::strerror(c.cause) + "\n");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.console, "");
    EXPECT_EQ(folderSnapshot(folder.path()), before) << "something was written";
  }
}

}  // namespace
}  // namespace reliability
