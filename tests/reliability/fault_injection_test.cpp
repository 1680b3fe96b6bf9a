// Faults of the outside world met by the real programs: a console whose descriptor is closed,
// an output file the system refuses, an output file that reaches the file size limit.  Each
// ends with one message on the standard error stream naming the file or the console and the
// cause, exit status 1, the inputs untouched, and every other file complete.
// (Output files in missing folders, under regular files, on a full device, a report that is a
// folder and a console input that ends are whole-program cases: reliability_*.)
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/reliability/child_process.hpp"

namespace reliability {
namespace {

namespace fs = std::filesystem;

// One August night: four showers listed, two meteors with records, two with fault lines.
const std::string night =
    "====================\r\n"
    "1995 08 12 13 Ondrejov Perseids\r\n"
    "Ondrejov N495430 E144700\r\n"
    "--------------------\r\n"
    "   1 21530 1.0C    30.00 45.00 22.45 34.48X\r\n"
    "   2 2160  1.0C    30.00 45.00 22.45 34.48X\r\n"
    "   3221500 2.5 E  330.00-20.00 10.00 10.00Y\r\n"
    "   4 31000 7.5B    40.00 50.00 35.00 40.00 \r\n";

// The night repeated: a report whose result file runs to about 300 kB.
std::string manyNights() {
  std::string report;
  for (int i = 0; i < 800; ++i) report += night;
  return report + "====================\r\n";
}

bool endsWithWholeRecord(const std::string& bytes) { return bytes.empty() || bytes.ends_with("\r\n"); }

struct ClosedConsole {
  const char* name;
  const char* program;
  std::vector<std::string> args;
  std::string console;
  std::string errors;
};

TEST(FaultInjection, AClosedConsoleDescriptorEndsTheRun) {
  const ClosedConsole cases[] = {
      {"the report name is asked", showeridPath(), {},
       " Inicializace dat roju\n Konec inicializace\n"
       "File name missing or blank - please enter file name\nUNIT 10? \n",
       "showerid: cannot read the file name of unit 10 from the console: Bad file descriptor\n"},
      {"the result name is asked once the report is open", showeridPath(), {"night.txt"},
       " Inicializace dat roju\n Konec inicializace\n1995 08 12 13 Ondrej\n"
       "File name missing or blank - please enter file name\nUNIT 11? \n",
       "showerid: cannot read the file name of unit 11 from the console: Bad file descriptor\n"},
      {"the columns are asked", magdistPath(), {"night.txt", "tables.txt"},
       "Zadejte pocatecni sloupce pro roj a pro jasnost: \n",
       "magdist: cannot read numbers from the console: Bad file descriptor\n"},
  };
  for (const ClosedConsole& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchFolder folder("closed_console");
    copyCatalogue(folder.path());
    writeFile(folder / "night.txt", night);
    ChildSetup setup = commandIn(folder.path(), c.program, c.args);
    setup.console = ConsoleInput::Closed;
    const ChildRun run = runChild(setup);
    EXPECT_EQ(run.console, c.console);
    EXPECT_EQ(run.errors, c.errors);
    EXPECT_EQ(run.status, 1);
    EXPECT_FALSE(fs::exists(folder / "tables.txt"));
    EXPECT_EQ(readFile(folder / "night.txt"), night);
  }
}

TEST(FaultInjection, AnOutputFileUnderProcCannotBeWritten) {
  ScratchFolder folder("proc_output");
  copyCatalogue(folder.path());
  writeFile(folder / "night.txt", night + "====================\r\n");
  const ChildRun run = runChild(commandIn(folder.path(), showeridPath(), {"night.txt", "/proc/version", "errors.txt"}));
  // The cause is the system's word for it; the message names the unit and the file.
  EXPECT_TRUE(run.errors.starts_with("showerid: cannot ")) << run.errors;
  EXPECT_NE(run.errors.find("unit 11 (file \"/proc/version\")"), std::string::npos) << run.errors;
  EXPECT_EQ(run.errors.find('\n'), run.errors.size() - 1) << "one line";
  EXPECT_EQ(run.status, 1);
  EXPECT_FALSE(run.console.ends_with("Fin\n"));
  EXPECT_TRUE(endsWithWholeRecord(readFile(folder / "errors.txt")));
}

TEST(FaultInjection, TheFileSizeLimitIsAFaultOfTheFileThatReachesIt) {
  ScratchFolder folder("size_limit");
  copyCatalogue(folder.path());
  const std::string report = manyNights();
  writeFile(folder / "report.txt", report);

  // The same run without a limit gives the whole result file and error log.
  const ChildRun whole = runChild(commandIn(folder.path(), showeridPath(), {"report.txt", "result.txt", "errors.txt"}));
  ASSERT_EQ(whole.status, 0);
  const std::string wholeResult = readFile(folder / "result.txt");
  const std::string wholeLog = readFile(folder / "errors.txt");
  ASSERT_GT(wholeResult.size(), 200000u);
  ASSERT_LT(wholeLog.size(), 100000u);
  // Earlier outputs stand where the limited run writes.
  const std::string earlierResult = "an earlier result\r\n", earlierLog = "an earlier log\r\n";
  writeFile(folder / "result.txt", earlierResult);
  writeFile(folder / "errors.txt", earlierLog);

  ChildSetup limited = commandIn(folder.path(), showeridPath(), {"report.txt", "result.txt", "errors.txt"});
  limited.fileSizeLimit = 100000;
  const ChildRun run = runChild(limited);
  EXPECT_EQ(run.errors, "showerid: cannot write unit 11 (file \"result.txt\"): File too large\n");
  EXPECT_EQ(run.status, 1);
  EXPECT_FALSE(run.console.ends_with("Fin\n"));
  EXPECT_EQ(readFile(folder / "report.txt"), report);
  // The failed run replaces neither output: both earlier files stay whole, and the files it
  // was writing under temporary names are gone.
  EXPECT_EQ(readFile(folder / "result.txt"), earlierResult);
  EXPECT_EQ(readFile(folder / "errors.txt"), earlierLog);
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder.path()))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"errors.txt", "report.txt", "result.txt", "roje.kor",
                                             "roje.tab"}));
}

}  // namespace
}  // namespace reliability
