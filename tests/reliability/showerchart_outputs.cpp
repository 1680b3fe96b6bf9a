/*
 * Runs showerchart and showerid on one report and turns whatever is wrong with their outputs into
 * readable sentences. runShowerchartAndShowerid drives it: the CSV is parsed into rows and a list
 * of fault rows, the output folder is scanned, showerid's error log is parsed into the same
 * MeteorFault form, and the two fault lists are compared pair by pair. Most checks append to a
 * shared list of problems and carry on, so that one bad row or file does not hide the next. The
 * layout constants and line predicates at the top tie the checks to the exact column positions of
 * the CSV and the log.
 */
#include "tests/reliability/showerchart_outputs.hpp"

#include <algorithm>
#include <array>
#include <cstdint>

#include "tests/reliability/child_process.hpp"

namespace reliability {

namespace fs = std::filesystem;

// readAssociations compares the joined header row with this text exactly, so a name, its place and
// the commas at the ends of the pieces all matter.
const std::string_view associationsHeader =
    "night,evening_date,night_label,latitude,longitude,meteor,time_ut,magnitude,speed,mark,"
    "begin_ra,begin_dec,end_ra,end_dec,trail_length,outcome,fault,shower,shower_speed,"
    "shower_length,path_distance,direction_angle,begin_offset,radiant_distance";

namespace {

// These are zero-based positions in associationsHeader: night is 0, outcome 15, radiant_distance
// 23. A column added or moved there must be followed here, or checkRow tests the wrong fields.
constexpr std::size_t columnCount = 24;
constexpr std::size_t nightColumn = 0, meteorColumn = 5, outcomeColumn = 15, faultColumn = 16;
// time_ut to trail_length, and shower to radiant_distance: what a fault row leaves empty.
constexpr std::size_t firstMeasured = 6, lastMeasuredBeforeOutcome = 14, firstShowerColumn = 17;

// Used for the CSV's fault column and for the log's meteor lines. Each code has three characters,
// which the fixed line length in isMeteorFaultLine relies on.
constexpr std::array<std::string_view, 4> faultCodes{"CAS", "XXX", "VEL", "POS"};
constexpr std::array<std::string_view, 4> decidedOutcomes{"shower", "sporadic", "below_horizon",
                                                          "no_radiants"};
// The texts of the error log's block fault lines.
constexpr std::array<std::string_view, 7> blockFaultTexts{
    "Chybne datum",       "Chybna poloha stanice", "Chybi zahlavi po =", "Chybi radek lokality",
    "Chybi data meteoru", "Neuplny soubor",        "Chyba cteni dat"};

template <std::size_t N>
bool oneOf(const std::array<std::string_view, N>& set, std::string_view text) {
  return std::find(set.begin(), set.end(), text) != set.end();
}

// Empty text is refused explicitly, because all_of is true for an empty range and a blank night or
// meteor number would otherwise pass.
bool isDigits(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Strips blanks only, so a right-aligned "  12" gives "12". The result is a view into the argument
// and must not outlive it.
std::string_view trimmed(std::string_view s) {
  const auto first = s.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

// Problems of the data row `number` of the table (the header is row 0).
void checkRow(const csv_test::Record& row, std::size_t number, std::vector<std::string>& problems) {
  const std::string where = "associations.csv row " + std::to_string(number) + ": ";
  // The checks below index up to column 23, so a row of any other width is reported once and left.
  if (row.size() != columnCount) {
    problems.push_back(where + std::to_string(row.size()) + " fields");
    return;
  }
  if (!isDigits(row[nightColumn])) problems.push_back(where + "night [" + row[nightColumn] + "]");
  if (!isDigits(row[meteorColumn])) problems.push_back(where + "meteor [" + row[meteorColumn] + "]");
  const std::string& outcome = row[outcomeColumn];
  if (outcome == "fault") {
    if (!oneOf(faultCodes, row[faultColumn])) problems.push_back(where + "fault code [" + row[faultColumn] + "]");
    // Visits columns 6 to 14 and 17 to 23, passing over outcome and fault, which a fault row does
    // fill. The message counts from 1, so a leftover time_ut (index 6) is called field 7.
    for (std::size_t c = firstMeasured; c < columnCount; ++c) {
      if (c > lastMeasuredBeforeOutcome && c < firstShowerColumn) continue;
      if (!row[c].empty()) problems.push_back(where + "a fault row with field " + std::to_string(c + 1) + " [" + row[c] + "]");
    }
    return;
  }
  if (!oneOf(decidedOutcomes, outcome)) problems.push_back(where + "outcome [" + outcome + "]");
  if (!row[faultColumn].empty()) problems.push_back(where + "a fault code for the outcome " + outcome);
  // Both sides are booleans, and equality is the failing case: either the outcome is "shower" and
  // no shower is named, or it is something else and one is.
  if ((outcome == "shower") == row[firstShowerColumn].empty())
    problems.push_back(where + "the shower column does not fit the outcome " + outcome);
}

// XML 1.0 admits no C0 control other than tab, line feed and carriage return.
std::string xmlControlFault(std::string_view bytes) {
  for (std::size_t at = 0; at < bytes.size(); ++at) {
    // Without the cast, a platform with signed char would see the bytes of UTF-8 sequences as
    // negative, hence below 0x20, and report them as controls.
    const auto c = static_cast<unsigned char>(bytes[at]);
    if (c < 0x20 && c != '\t' && c != '\n' && c != '\r')
      return "the control character " + std::to_string(c) + " at byte " + std::to_string(at);
  }
  return {};
}

// Text after the last CRLF is reported and not returned: "a\r\nb" gives the single line "a" and
// one problem. Empty input gives no lines and no problem, and a lone line feed stays inside its
// line.
std::vector<std::string> crlfLines(const std::string& bytes, std::vector<std::string>& problems) {
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < bytes.size();) {
    const std::size_t end = bytes.find("\r\n", at);
    if (end == std::string::npos) {
      problems.push_back("the error log ends inside a line");
      break;
    }
    lines.push_back(bytes.substr(at, end - at));
    at = end + 2;
  }
  return lines;
}

// Layout 1X,A20,2X,A for a block fault; 1X,A20,2X,'M',I4,2X,A3 for a meteor.
bool isBlockFaultLine(std::string_view line) {
  // One blank and 20 characters put the two separating blanks at 21 and the text at 23. The length
  // is tested first because substr throws when it starts beyond the end.
  return line.size() > 23 && line[0] == ' ' && line.substr(21, 2) == "  " &&
         oneOf(blockFaultTexts, line.substr(23));
}

bool isMeteorFaultLine(std::string_view line) {
  // 1 + 20 + 2 + 1 + 4 + 2 + 3 = 33 characters: the M stands at 23, the number at 24 to 27 and the
  // code at 30 to 32.
  return line.size() == 33 && line[0] == ' ' && line.substr(21, 3) == "  M" &&
         line.substr(28, 2) == "  " && oneOf(faultCodes, line.substr(30));
}

// Judges by the first line alone. Line-end problems are dropped here because the file may not be a
// log at all; showeridMeteorFaults splits the chosen file again and keeps them.
bool looksLikeErrorLog(const std::string& bytes) {
  std::vector<std::string> ignored;
  const std::vector<std::string> lines = crlfLines(bytes, ignored);
  return !lines.empty() && (isBlockFaultLine(lines[0]) || isMeteorFaultLine(lines[0]));
}

}  // namespace

std::string utf8Fault(std::string_view bytes) {
  // Each turn consumes one whole character. For E2 82 AC the lead leaves 2, the next byte makes it
  // 0x82 and the last 0x20AC, which is above the least value 0x800 for three bytes.
  for (std::size_t at = 0; at < bytes.size();) {
    const auto lead = static_cast<unsigned char>(bytes[at]);
    std::size_t length = 0;
    std::uint32_t code = 0, least = 0;
    if (lead < 0x80) {
      ++at;
      // The lead ranges leave out 80 to BF, which only continue a sequence, C0 and C1, which could
      // only encode values below 0x80, and F5 upwards, which would pass U+10FFFF.
      continue;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2, code = lead & 0x1Fu, least = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3, code = lead & 0x0Fu, least = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4, code = lead & 0x07u, least = 0x10000;
    } else {
      return "a lead byte " + std::to_string(lead) + " at byte " + std::to_string(at);
    }
    if (at + length > bytes.size()) return "a sequence cut by the end at byte " + std::to_string(at);
    for (std::size_t i = 1; i < length; ++i) {
      const auto next = static_cast<unsigned char>(bytes[at + i]);
      if ((next & 0xC0u) != 0x80u) return "a broken sequence at byte " + std::to_string(at);
      code = (code << 6) | (next & 0x3Fu);
    }
    // Catches what the lead byte alone cannot: E0 80 80 decodes to 0, ED A0 80 to the surrogate
    // D800, and F4 90 80 80 to 0x110000.
    if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
      return "an overlong form, a surrogate or a code beyond U+10FFFF at byte " + std::to_string(at);
    at += length;
  }
  return {};
}

AssociationsTable readAssociations(std::string_view text, std::vector<std::string>& problems) {
  AssociationsTable table;
  const csv_test::CsvText csv = csv_test::readCsv(text);
  if (!csv.ok())
    problems.push_back("associations.csv line " + std::to_string(csv.faultLine) + ": " + csv.fault);
  if (const std::string fault = utf8Fault(text); !fault.empty())
    problems.push_back("associations.csv is not UTF-8: " + fault);
  if (csv.records.empty()) {
    problems.push_back("associations.csv has no header");
    return table;
  }
  std::string header;
  for (const std::string& name : csv.records[0]) header += (header.empty() ? "" : ",") + name;
  if (header != associationsHeader) problems.push_back("associations.csv header [" + header + "]");
  for (std::size_t r = 1; r < csv.records.size(); ++r) {
    const csv_test::Record& row = csv.records[r];
    checkRow(row, r, problems);
    // A row of the wrong width still counts as a row, but its outcome cannot be read, so it never
    // enters the faults.
    table.rows.push_back(row);
    if (row.size() == columnCount && row[outcomeColumn] == "fault")
      table.faults.push_back({row[meteorColumn], row[faultColumn]});
  }
  return table;
}

std::vector<std::string> outputFolderProblems(const fs::path& folder) {
  std::vector<std::string> problems;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    // Tested before the regular-file check, so a leftover folder with such a name is reported too.
    // The scan does not descend into subfolders.
    if (name.find(".tmp-") != std::string::npos) problems.push_back("a temporary file is left: " + name);
    if (!entry.is_regular_file()) continue;
    const std::string bytes = readFile(entry.path());
    if (const std::string fault = utf8Fault(bytes); !fault.empty())
      problems.push_back(name + " is not UTF-8: " + fault);
    if (name.ends_with(".svg") || name.ends_with(".html"))
      if (const std::string fault = xmlControlFault(bytes); !fault.empty())
        problems.push_back(name + " holds " + fault);
  }
  return problems;
}

std::vector<MeteorFault> showeridMeteorFaults(const fs::path& folder, const std::string& report,
                                              std::vector<std::string>& problems) {
  const fs::path first = folder / "showerid-first.txt", second = folder / "showerid-second.txt";
  const ChildRun run = runChild(
      commandIn(folder, showeridPath(), {report, first.filename().string(), second.filename().string()}));
  // "Err" (a report cut off) ends showerid with status 1, "Fin" with 0; nothing else may.
  const int expectedStatus = run.console.ends_with("\nErr\n") ? 1 : 0;
  if (run.status != expectedStatus || !run.errors.empty())
    problems.push_back("showerid ended with status " + std::to_string(run.status) + ": " + run.errors);
  const std::string firstBytes = readFile(first), secondBytes = readFile(second);
  // Both files are already in memory; removing them keeps showerid's output from staying behind in
  // the report's folder.
  fs::remove(first);
  fs::remove(second);

  const bool firstIsLog = looksLikeErrorLog(firstBytes), secondIsLog = looksLikeErrorLog(secondBytes);
  if (firstIsLog && secondIsLog) problems.push_back("both files of showerid look like error logs");
  // With no log the list is empty, so faultDifferences reports any fault row of the chart as a
  // difference in number. If both files look like logs, the first is the one read.
  if (!firstIsLog && !secondIsLog) return {};
  std::vector<MeteorFault> faults;
  const std::vector<std::string> lines = crlfLines(firstIsLog ? firstBytes : secondBytes, problems);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    // The std::string copy is made while the temporary from substr still lives; keeping the
    // trimmed view itself would leave it dangling.
    if (isMeteorFaultLine(line)) faults.push_back({std::string(trimmed(line.substr(24, 4))), line.substr(30)});
    else if (!isBlockFaultLine(line))
      problems.push_back("error log line " + std::to_string(i + 1) + " has no known layout: [" + line + "]");
  }
  return faults;
}

std::vector<std::string> faultDifferences(const std::vector<MeteorFault>& chartFaults,
                                          const std::vector<MeteorFault>& logFaults) {
  std::vector<std::string> problems;
  if (chartFaults.size() != logFaults.size())
    problems.push_back(std::to_string(chartFaults.size()) + " fault rows, " +
                       std::to_string(logFaults.size()) + " meteor entries in the error log");
  const std::size_t common = std::min(chartFaults.size(), logFaults.size());
  // Pairs are matched by position, so one missing entry can put all later pairs out of step. The
  // limit of 20 problems, the count mismatch included, keeps the report readable.
  for (std::size_t i = 0; i < common && problems.size() < 20; ++i) {
    const MeteorFault& row = chartFaults[i];
    const MeteorFault& entry = logFaults[i];
    // Four columns hold the numbers to 9999; the CSV writes every number in full.
    const bool numbersAgree = entry.number == "****"
                                  ? row.number.size() > 4 && isDigits(row.number)
                                  : row.number == entry.number;
    if (!numbersAgree || row.code != entry.code)
      problems.push_back("fault " + std::to_string(i + 1) + ": row meteor " + row.number + " " +
                         row.code + ", error log meteor " + entry.number + " " + entry.code);
  }
  return problems;
}

// The exit status and error text of showerchart are only stored in run; judging them is left to
// the caller.
CheckedRun runShowerchartAndShowerid(const fs::path& folder, const std::string& report) {
  CheckedRun checked;
  checked.run = runChild(commandIn(folder, showerchartPath(), {"-o", "out", report}));
  checked.table = readAssociations(readFile(folder / "out/associations.csv"), checked.problems);
  // directory_iterator throws on a folder that does not exist, so a run that made no output folder
  // must skip this scan.
  if (fs::is_directory(folder / "out"))
    for (std::string& problem : outputFolderProblems(folder / "out")) checked.problems.push_back(std::move(problem));
  const std::vector<MeteorFault> logFaults = showeridMeteorFaults(folder, report, checked.problems);
  for (std::string& problem : faultDifferences(checked.table.faults, logFaults))
    checked.problems.push_back(std::move(problem));
  return checked;
}

std::vector<std::string> folderSnapshot(const fs::path& folder) {
  std::vector<std::string> entries;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
    const std::string name = fs::relative(entry.path(), folder).string();
    if (entry.is_directory()) entries.push_back(name + "/");
    else entries.push_back(name + ": " + readFile(entry.path()));
  }
  // Directory iteration has no fixed order, so without sorting two snapshots of an unchanged
  // folder could differ. Names relative to the folder also let snapshots of different folders be
  // compared.
  std::sort(entries.begin(), entries.end());
  return entries;
}

}  // namespace reliability
