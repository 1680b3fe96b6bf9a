// What the reliability tests check in a run of showerchart: the output folder as a whole (valid
// UTF-8 everywhere, no temporary file left), associations.csv as a table (RFC 4180, the 24
// columns under their names, a fault row with its code and no measured field), and the fault
// rows against the meteor entries of the error log that showerid writes for the same report.
//
// Each check returns the problems it found, an empty list when there are none, so that a test
// reports them all at once.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "tests/reliability/child_process.hpp"
#include "tests/support/csv_reader.hpp"

namespace reliability {

// The header row of associations.csv.
extern const std::string_view associationsHeader;

// Empty when `bytes` is valid UTF-8 (shortest forms, no surrogates, at most U+10FFFF); else the
// offset of the first fault.
std::string utf8Fault(std::string_view bytes);

// A meteor line that went to the error log: its number as written and its fault code.
struct MeteorFault {
  std::string number;  // "12"; in the error log a number beyond four columns shows as "****"
  std::string code;    // CAS, XXX, VEL or POS
};

struct AssociationsTable {
  std::vector<csv_test::Record> rows;  // without the header
  std::vector<MeteorFault> faults;     // the fault rows, in order
};

// Reads `text` as associations.csv; every departure from its form is a problem.
AssociationsTable readAssociations(std::string_view text, std::vector<std::string>& problems);

// Every file of the output folder: valid UTF-8, no "*.tmp-*" left; the charts and the page also
// free of the control characters XML does not admit.
std::vector<std::string> outputFolderProblems(const std::filesystem::path& folder);

// Runs showerid on `report` in `folder` (which holds the catalogue) and returns the meteor
// entries of its error log, in order.  The error log is the output file whose lines have its
// layout (it is the first file named when a block fault comes before the first meteor list).
std::vector<MeteorFault> showeridMeteorFaults(const std::filesystem::path& folder,
                                              const std::string& report,
                                              std::vector<std::string>& problems);

// Problems where showerchart's fault rows and showerid's meteor entries differ in number, order,
// meteor number or code.
std::vector<std::string> faultDifferences(const std::vector<MeteorFault>& chartFaults,
                                          const std::vector<MeteorFault>& logFaults);

// A run of showerchart on a report with everything these checks found.
struct CheckedRun {
  ChildRun run;
  AssociationsTable table;
  std::vector<std::string> problems;  // of the outputs, and where they differ from showerid's
};

// Runs `showerchart -o out REPORT` in `folder` (which holds the catalogue), checks the output
// folder and the CSV, then runs showerid on the same report and compares the faults.
CheckedRun runShowerchartAndShowerid(const std::filesystem::path& folder, const std::string& report);

// Every path below `folder` with the bytes of each file ("/" after a folder's name), sorted:
// two snapshots are equal when nothing was written, made or removed.
std::vector<std::string> folderSnapshot(const std::filesystem::path& folder);

}  // namespace reliability
