// Property: every meteor line of an opened meteor list ends in exactly one outcome.
//
// Seeded reports of clean, faulty and randomly mutated meteor lines run through the real
// showerid with the real catalogue.  Each meteor line must give either one meteor fault line in
// the error log or its result records (one shower record group, "Sporadic" or "Meteor pod
// obzorem"), never both, and nothing only in a night that lists no radiant.  Every line of both
// files must be a line of its layout: numbers where numbers stand (right-aligned, or asterisks),
// never "nan" or "inf".
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "tests/reliability/child_process.hpp"
#include "tests/reliability/report_generator.hpp"

namespace reliability {
namespace {

namespace fs = std::filesystem;

// --- Fields of a fixed-column line ---------------------------------------------------------

bool allOf(std::string_view s, char c) {
  // True for an empty view as well, so an empty field would pass as asterisks. The callers test
  // the line's length before they cut fields out of it.
  return std::all_of(s.begin(), s.end(), [c](char x) { return x == c; });
}

// Unlike allOf, refuses an empty view, so a lone "-" is not taken for a number.
bool isDigits(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Iw output: blanks, an optional "-", digits; or w asterisks.
bool isIntegerField(std::string_view field) {
  if (allOf(field, '*')) return true;
  const std::size_t start = field.find_first_not_of(' ');
  if (start == std::string_view::npos) return false;
  std::string_view number = field.substr(start);
  if (number.front() == '-') number.remove_prefix(1);
  // Only leading blanks were skipped, so a blank after the number fails isDigits; that is how
  // right alignment is enforced. "   0" and "  12" pass, " 012" and "12  " do not.
  return isDigits(number) && (number.size() == 1 || number.front() != '0');
}

// Fw.d output: blanks, an optional "-" (not before all zeros), the integer digits without a
// leading zero, the point and d decimals; or w asterisks.
bool isFixedField(std::string_view field, std::size_t decimals) {
  if (allOf(field, '*')) return true;
  const std::size_t start = field.find_first_not_of(' ');
  if (start == std::string_view::npos) return false;
  std::string_view number = field.substr(start);
  const bool negative = number.front() == '-';
  if (negative) number.remove_prefix(1);
  const std::size_t point = number.find('.');
  // For "12.5" the size is 4 and the point stands at 2, which leaves 4 - 2 - 1 = 1 decimal.
  if (point == std::string_view::npos || number.size() - point - 1 != decimals) return false;
  const std::string_view whole = number.substr(0, point);
  const std::string_view fraction = number.substr(point + 1);
  // An empty integer part is valid and a leading zero is not: ".5" passes, "0.5" fails.
  if (!whole.empty() && (!isDigits(whole) || whole.front() == '0')) return false;
  if (!isDigits(fraction)) return false;
  // "-.5" is a valid field, "-.0" is not.
  if (negative && whole.empty() && allOf(fraction, '0')) return false;
  return true;
}

// Splits a file into its CR LF records, without the line ends. `problem` is left untouched when
// the file is well formed, so the caller passes in an empty string; of several problems the last
// one stays. An empty file gives no records and no problem.
std::vector<std::string> recordsOf(const std::string& bytes, std::string& problem) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < bytes.size()) {
    const std::size_t end = bytes.find("\r\n", at);
    if (end == std::string::npos) {
      problem = "the file ends inside a record";
      break;
    }
    const std::string line = bytes.substr(at, end - at);
    // The search stops at the first CR LF pair, so a single CR or LF can still be inside the
    // record: "a\r\r\n" gives "a\r". The record is kept, and the problem is reported beside it.
    if (line.find_first_of("\r\n") != std::string::npos) problem = "a line end inside a record";
    lines.push_back(line);
    at = end + 2;
  }
  return lines;
}

// --- What the catalogue says ---------------------------------------------------------------

struct CatalogueFacts {
  std::set<std::string> codes;
  int speedClassValues[5] = {};
};

CatalogueFacts catalogueFacts() {
  CatalogueFacts facts;
  const fs::path folder = fs::path(METEOR_SOURCE_DIR) / "tests/programs/fixtures/catalogue";
  std::istringstream tab(readFile(folder / "roje.tab"));
  std::string line;
  // The code list ends at the first blank line. getline leaves the CR of a CR LF line end in
  // place, so a line holding just that CR counts as blank too.
  while (std::getline(tab, line) && line.find_first_not_of(" \r") != std::string::npos)
    facts.codes.insert(line.substr(0, 3));
  std::istringstream kor(readFile(folder / "roje.kor"));
  for (int& value : facts.speedClassValues) kor >> value;
  return facts;
}

// --- Reading the outputs -------------------------------------------------------------------

struct MeteorOutcome {
  // A count rather than a flag, so that a fault logged twice for one meteor shows up in compare().
  int faults = 0;
  std::string faultCode;
  int mainRecords = 0;  // first shower record, "Sporadic" or "Meteor pod obzorem"
  std::string recordStart;
};

// What the two output files said about one block; it has the same index as the block in the
// report.
struct BlockOutcome {
  bool listed = false;
  bool hasRadiants = false;
  std::vector<MeteorOutcome> meteors;  // by meteor number, from 1
};

// Collects the outcome of each meteor from both output files and compares it with what the
// generator promised. The two read functions fill separate fields and may run in either order, but
// compare() must come after both. The report and the facts are held by reference and must outlive
// the object.
class OutcomeCheck {
 public:
  OutcomeCheck(const GeneratedReport& report, const CatalogueFacts& facts)
      : report_(report), facts_(facts) {
    for (std::size_t b = 0; b < report.blocks.size(); ++b) {
      // The error log names a night by its label alone, so labels have to differ between blocks:
      // with a repeated label the later block would receive the faults of both.
      labelIndex_[report.blocks[b].label] = b;
      outcomes_.emplace_back();
      // One element more than there are meteors, so that the meteor number is the index; element 0
      // stays unused.
      outcomes_.back().meteors.resize(report.blocks[b].meteors.size() + 1);
    }
  }

  void readResultFile(const std::vector<std::string>& lines);
  void readErrorLog(const std::vector<std::string>& lines);
  void compare();
  const std::vector<std::string>& problems() const { return problems_; }

 private:
  void problem(const std::string& what, const std::string& line) {
    // Problems after the twentieth are dropped, so one early slip that upsets everything after it
    // does not flood the test output.
    if (problems_.size() < 20) problems_.push_back(what + ": [" + line + "]");
  }
  bool isCode(std::string_view code) const { return facts_.codes.count(std::string(code)) != 0; }
  // The layout without its first 24 columns, which hold the label or blanks: a three-letter code
  // and two integers of width 5, 24 + 3 + 5 + 5 = 37 columns.
  bool isRadiantLine(const std::string& line) const {
    return line.size() == 37 && isCode(line.substr(24, 3)) && isIntegerField(line.substr(27, 5)) &&
           isIntegerField(line.substr(32, 5));
  }
  // Checks the columns from 30 on: the code, an integer of width 5 and five numbers of width 6
  // that start at offsets 37, 43, 49, 55 and 61. The line must already be known to have 67
  // columns.
  bool showerFieldsValid(const std::string& line) const {
    if (!isCode(line.substr(29, 3)) || !isIntegerField(line.substr(32, 5))) return false;
    for (std::size_t at = 37; at < 67; at += 6)
      if (!isFixedField(line.substr(at, 6), 1)) return false;
    return true;
  }
  void meteorRecord(const std::string& line);

  const GeneratedReport& report_;
  const CatalogueFacts& facts_;
  std::map<std::string, std::size_t> labelIndex_;
  std::vector<BlockOutcome> outcomes_;
  std::vector<BlockFaultLine> blockFaults_;
  std::vector<std::string> problems_;
  // Index of the night being read, -1 before the first listing. The result file names a night just
  // in its listing head, so the records below it are assigned by this index.
  int listing_ = -1;
  // Number of the last accepted meteor record, 0 while the night has none. It keeps the numbers
  // rising and also tells whether radiant lines may still follow.
  int lastNumber_ = 0;
  bool afterShowerRecord_ = false;
};

// Walks through the file as a sequence of nights: an empty line opens a listing, the next line is
// its head, further radiant lines may follow, and the rest are meteor records.
void OutcomeCheck::readResultFile(const std::vector<std::string>& lines) {
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    std::string screened = line;  // the label and mark columns hold report text
    // Blanks are put over the text copied from the report, since an observer's label may well
    // contain "nan" or "inf". The length stays the same, and the later checks use the unscreened
    // line.
    if (screened.size() >= 21 && i > 0 && lines[i - 1].empty()) screened.replace(1, 20, 20, ' ');
    if (screened.size() >= 18) screened[17] = ' ';
    // tolower is undefined for negative values other than EOF, hence the unsigned char; the report
    // text may hold bytes above 127.
    std::transform(screened.begin(), screened.end(), screened.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (screened.find("nan") != std::string::npos || screened.find("inf") != std::string::npos)
      problem("a number that is not finite", line);

    if (line.empty()) {
      // A night's listing: the first radiant line or the no-radiant line with the label.
      ++listing_;
      lastNumber_ = 0;
      afterShowerRecord_ = false;
      // Reading stops here because the records that follow could not be assigned to a block. With
      // 80 blocks, the 81st empty line brings listing_ to 80.
      if (static_cast<std::size_t>(listing_) >= report_.blocks.size() || i + 1 >= lines.size()) {
        problem("a listing for no block", line);
        return;
      }
      const std::string& head = lines[++i];
      const std::string& label = report_.blocks[static_cast<std::size_t>(listing_)].label;
      BlockOutcome& block = outcomes_[static_cast<std::size_t>(listing_)];
      block.listed = true;
      if (head == " " + label + "   Not radiant selected") continue;
      if (head.substr(0, 24) != " " + label + "   " || !isRadiantLine(head))
        problem("not the head of the night's listing", head);
      // Set even when the head is malformed, so that the night's meteor records are still checked
      // instead of each being reported as well.
      block.hasRadiants = true;
      continue;
    }
    // Also keeps the -1 of listing_ from being used as an index in meteorRecord.
    if (listing_ < 0) {
      problem("a record before the first listing", line);
      continue;
    }
    if (lastNumber_ == 0 && line == std::string(24, ' ') + "Many radiants") continue;
    // Accepted just until the night's first meteor record; a radiant line after that goes to
    // meteorRecord, which reports it as no result record.
    if (lastNumber_ == 0 && line.substr(0, 24) == std::string(24, ' ') && isRadiantLine(line)) continue;
    meteorRecord(line);
  }
}

void OutcomeCheck::meteorRecord(const std::string& line) {
  BlockOutcome& block = outcomes_[static_cast<std::size_t>(listing_)];
  if (!block.hasRadiants) {
    problem("a meteor record in a night without radiants", line);
    return;
  }
  // A meteor that fits several showers gets its further records with the first 29 columns blank.
  // They belong to the record above and are not counted as outcomes of their own.
  if (line.size() == 67 && line.substr(0, 29) == std::string(29, ' ')) {
    if (!afterShowerRecord_) problem("a further shower record not after a shower record", line);
    if (!showerFieldsValid(line)) problem("a further shower record out of its layout", line);
    return;
  }
  const bool shower = line.size() == 67;
  const bool sporadic = line.size() == 37 && line.substr(29) == "Sporadic";
  const bool below = line.size() == 41 && line.substr(21) == "  Meteor pod obzorem";
  if (!shower && !sporadic && !below) {
    problem("not a result record", line);
    return;
  }
  // Number, clock time, magnitude, a blank, the mark and the speed. The mark at offset 17 is
  // report text and is left unchecked.
  const bool startValid = isIntegerField(line.substr(0, 4)) && isIntegerField(line.substr(4, 7)) &&
                          isFixedField(line.substr(11, 5), 1) && line[16] == ' ' &&
                          isIntegerField(line.substr(18, 3));
  const bool trailValid = below || (isFixedField(line.substr(21, 5), 1) && line.substr(26, 3) == "   ");
  if (!startValid || !trailValid || (shower && !showerFieldsValid(line))) {
    problem("a meteor record out of its layout", line);
    return;
  }
  // Asterisks carry no number; -1 makes the next check refuse them.
  const int number = allOf(line.substr(0, 4), '*') ? -1 : std::stoi(line.substr(0, 4));
  // Numbers must rise strictly, so a second main record for the same meteor is reported here and
  // never reaches the count. With 20 meteors the vector has 21 elements: 20 is accepted, 21
  // refused.
  if (number <= lastNumber_ || number >= static_cast<int>(block.meteors.size())) {
    problem("a meteor number out of order or beyond the list", line);
    return;
  }
  lastNumber_ = number;
  afterShowerRecord_ = shower;
  MeteorOutcome& meteor = block.meteors[static_cast<std::size_t>(number)];
  ++meteor.mainRecords;
  meteor.recordStart = line.substr(0, 21);
}

// Sorts the log into meteor faults, counted under their meteor, and block faults, kept in file
// order. A meteor fault has 33 columns: a blank, the label (20), two blanks, "M", the number (4),
// two blanks and the code (3).
void OutcomeCheck::readErrorLog(const std::vector<std::string>& lines) {
  static const std::set<std::string> meteorCodes{"CAS", "XXX", "VEL", "POS"};
  for (const std::string& line : lines) {
    if (line.size() < 24 || line[0] != ' ' || line.substr(21, 2) != "  ") {
      problem("not an error log line", line);
      continue;
    }
    const std::string label = line.substr(1, 20);
    const bool meteorFault = line.size() == 33 && line[23] == 'M' && isIntegerField(line.substr(24, 4)) &&
                             line.substr(28, 2) == "  " && meteorCodes.count(line.substr(30)) != 0;
    if (!meteorFault) {
      // Whatever does not match the meteor layout exactly lands here, so a damaged meteor entry
      // shows up when compare() sets this list against the expected one.
      blockFaults_.push_back({label, line.substr(23)});
      continue;
    }
    const auto block = labelIndex_.find(label);
    const int number = std::stoi(line.substr(24, 4));
    if (block == labelIndex_.end() || number < 1 ||
        number >= static_cast<int>(outcomes_[block->second].meteors.size())) {
      problem("a meteor fault for no meteor line", line);
      continue;
    }
    MeteorOutcome& meteor = outcomes_[block->second].meteors[static_cast<std::size_t>(number)];
    ++meteor.faults;
    meteor.faultCode = line.substr(30);
  }
}

void OutcomeCheck::compare() {
  // Compares texts, labels and order in one step.
  if (blockFaults_ != report_.blockFaults) problem("the block fault lines differ", "");
  for (std::size_t b = 0; b < report_.blocks.size(); ++b) {
    const GeneratedBlock& generated = report_.blocks[b];
    const BlockOutcome& block = outcomes_[b];
    if (!block.listed) problem("a meteor list without its night's listing", generated.label);
    for (const GeneratedMeteor& meteor : generated.meteors) {
      const MeteorOutcome& got = block.meteors[static_cast<std::size_t>(meteor.number)];
      const std::string where = generated.label + " meteor " + std::to_string(meteor.number);
      const int outcomes = got.faults + got.mainRecords;
      // Catches a fault together with a record as well as two fault lines for one meteor.
      if (outcomes > 1) problem("more than one outcome", where);
      if (outcomes == 0 && block.hasRadiants) problem("no outcome in a night with radiants", where);
      switch (meteor.kind) {
        case GeneratedMeteor::Kind::Clean:
          if (got.faults != 0) problem("a clean line logged as " + got.faultCode, where);
          // In a night without radiants a clean line gets no record, so there is nothing to
          // compare.
          if (block.hasRadiants && got.recordStart != meteor.recordStart)
            problem("record begins [" + got.recordStart + "], expected [" + meteor.recordStart + "]", where);
          break;
        case GeneratedMeteor::Kind::Faulty:
          // Required in a night without radiants too: a faulty line has to be logged whether or
          // not records are written.
          if (got.faults != 1 || got.faultCode != meteor.faultCode)
            problem("expected the fault " + meteor.faultCode + ", got " + got.faultCode, where);
          break;
        // The generator does not know which outcome a mutated line gets, so the checks on the
        // number of outcomes above are all that applies.
        case GeneratedMeteor::Kind::Mutated:
          break;
      }
    }
  }
}

struct Seed {
  std::uint64_t seed;
  int blocks;
  int meteorsPerBlock;
};

TEST(SeededReports, EveryMeteorLineEndsInExactlyOneOutcome) {
  const CatalogueFacts facts = catalogueFacts();
  // Fails at once if the catalogue was read short; otherwise valid records with the missing codes
  // would be reported as out of their layout.
  ASSERT_EQ(facts.codes.size(), 16u);
  const Seed seeds[] = {{1, 80, 20}, {2, 60, 30}, {3, 120, 12}, {20240812, 40, 45}};
  for (const Seed& s : seeds) {
    SCOPED_TRACE("seed " + std::to_string(s.seed));
    // The generator gets the class values of the catalogue that showerid reads, because the
    // expected record starts contain the speed with its letter already replaced.
    const GeneratedReport report = generateReport(s.seed, s.blocks, s.meteorsPerBlock, facts.speedClassValues);
    ScratchFolder folder("seeded_" + std::to_string(s.seed));
    copyCatalogue(folder.path());
    writeFile(folder / "report.txt", report.text);

    const ChildRun run = runChild(commandIn(folder.path(), showeridPath(), {"report.txt", "first.txt", "second.txt"}));
    std::string console = " Inicializace dat roju\n Konec inicializace\n";
    for (const GeneratedBlock& block : report.blocks) console += block.label + "\n";
    EXPECT_EQ(run.console, console + "Fin\n");
    EXPECT_EQ(run.errors, "");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(readFile(folder / "report.txt"), report.text);

    // The output names go to the files in the order they are opened, so the generator's flag
    // decides which name holds the results.
    const fs::path resultPath = folder / (report.errorLogFirst ? "second.txt" : "first.txt");
    const fs::path errorLogPath = folder / (report.errorLogFirst ? "first.txt" : "second.txt");
    std::string resultProblem, logProblem;
    const std::vector<std::string> results = recordsOf(readFile(resultPath), resultProblem);
    const std::vector<std::string> errorLog = recordsOf(readFile(errorLogPath), logProblem);
    EXPECT_EQ(resultProblem, "");
    EXPECT_EQ(logProblem, "");

    OutcomeCheck check(report, facts);
    check.readResultFile(results);
    check.readErrorLog(errorLog);
    check.compare();
    for (const std::string& problem : check.problems()) ADD_FAILURE() << problem;

    std::size_t meteorLines = 0;
    for (const GeneratedBlock& block : report.blocks) meteorLines += block.meteors.size();
    // Guards against a test that passes because it had little to check. The smallest seed asks for
    // about 120 * 12 = 1440 lines, which leaves room for variation.
    EXPECT_GE(meteorLines, 1000u) << "the seed gives too small a report to say much";
  }
}

}  // namespace
}  // namespace reliability
