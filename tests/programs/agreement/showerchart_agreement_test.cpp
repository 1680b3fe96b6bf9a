// The agreement of showerchart with showerid, the test that holds the two programs together.
//
// Both built programs read the same report with the same catalogue, each in a fresh folder:
// every record of showerid's result file and every meteor line of its error log must appear in
// showerchart's associations.csv with the same values, once, and no other row may exist.  The
// values are compared as the result file shows them: each CSV value is written back through the
// record layer's conversions in the result file's columns and compared with the record's text,
// so a value the CSV gives in full where the result column shows asterisks still agrees.
//
// The reports: the demo, seeded reports of the bench generator (showers active or not, few or
// many faulty lines), and a report with hostile labels and marks.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <iconv.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <span>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "bench/report_generator.hpp"
#include "bench/shower_catalogue.hpp"
#include "common/output/text_encoding.hpp"
#include "common/record_io/record_io.hpp"
#include "tests/programs/agreement/program_runs.hpp"
#include "tests/programs/agreement/result_files.hpp"
#include "tests/support/csv_reader.hpp"

namespace agreement {
namespace {

namespace fs = std::filesystem;
using csv_test::Record;

constexpr std::size_t columnCount = 24;
enum Column {
  kNight, kEveningDate, kLabel, kLatitude, kLongitude, kMeteor, kTime, kMagnitude, kSpeed, kMark,
  kBeginRa, kBeginDec, kEndRa, kEndDec, kTrailLength, kOutcome, kFault, kShower, kShowerSpeed,
  kShowerLength, kPathDistance, kDirectionAngle, kBeginOffset, kRadiantDistance,
};

constexpr std::string_view csvHeader =
    "night,evening_date,night_label,latitude,longitude,meteor,time_ut,magnitude,speed,mark,"
    "begin_ra,begin_dec,end_ra,end_dec,trail_length,outcome,fault,shower,shower_speed,"
    "shower_length,path_distance,direction_angle,begin_offset,radiant_distance\n";

const fs::path sourceDir = METEOR_SOURCE_DIR;

// --- Texts of the report as the CSV must show them -------------------------------------------

// A text that is not UTF-8, read as Windows-1250 byte by byte (U+FFFD for the unassigned ones).
std::string fromWindows1250(std::string_view bytes) {
  const iconv_t converter = iconv_open("UTF-8", "WINDOWS-1250");
  std::string out;
  for (const char byte : bytes) {
    if (static_cast<unsigned char>(byte) < 0x80) {
      out += byte;
      continue;
    }
    char in[1] = {byte};
    char buffer[8];
    char* inPointer = in;
    char* outPointer = buffer;
    std::size_t inLeft = 1, outLeft = sizeof buffer;
    if (converter == reinterpret_cast<iconv_t>(-1) ||
        iconv(converter, &inPointer, &inLeft, &outPointer, &outLeft) == static_cast<std::size_t>(-1)) {
      out += "\xEF\xBF\xBD";
    } else {
      out.append(buffer, outPointer);
    }
  }
  if (converter != reinterpret_cast<iconv_t>(-1)) iconv_close(converter);
  return out;
}

std::string trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return std::string(text.substr(first, text.find_last_not_of(" \t") - first + 1));
}

// A label of the result file or the error log as the CSV gives it (none of the labels of these
// reports is cut inside a UTF-8 character).
std::string labelText(std::string_view raw) {
  return trimmed(meteor_output::isValidUtf8(raw) ? std::string(raw) : fromWindows1250(raw));
}

std::string markText(char byte) {
  if (byte == ' ') return {};
  if (static_cast<unsigned char>(byte) < 0x80) return std::string(1, byte);
  return fromWindows1250(std::string_view(&byte, 1));
}

// --- CSV values back through the record layer ------------------------------------------------

struct BadValue : std::runtime_error {
  using std::runtime_error::runtime_error;
};

std::int32_t integerOf(const std::string& field) {
  std::size_t end = 0;
  long value = 0;
  try {
    value = std::stol(field, &end);
  } catch (const std::exception&) {
    end = 0;
  }
  if (field.empty() || end != field.size() || value < INT32_MIN || value > INT32_MAX)
    throw BadValue("\"" + field + "\" is not an integer");
  return static_cast<std::int32_t>(value);
}

double realOf(const std::string& field) {
  char* end = nullptr;
  const double value = std::strtod(field.c_str(), &end);
  if (field.empty() || end != field.c_str() + field.size() || field.find_first_of("eE") != std::string::npos)
    throw BadValue("\"" + field + "\" is not a plain decimal");
  return value;
}

// HH:MM:SS as the result file's I7 clock field hhmmss.
std::int32_t clockOf(const std::string& field) {
  if (field.size() != 8 || field[2] != ':' || field[5] != ':')
    throw BadValue("\"" + field + "\" is not HH:MM:SS");
  return integerOf(field.substr(0, 2)) * 10000 + integerOf(field.substr(3, 2)) * 100 +
         integerOf(field.substr(6, 2));
}

std::string formatted(std::string_view notation, std::size_t width,
                      std::initializer_list<record_io::OutItem> items) {
  const record_io::Layout layout{notation};
  std::string text(width, ' ');
  record_io::writeToText(std::span<char>(text.data(), text.size()), layout,
                         std::span<const record_io::OutItem>(items.begin(), items.size()));
  return text;
}

std::string_view sv(const std::string& s) { return s; }

// The record the result file must hold for a row; `markByte` is the mark as the record shows it
// (checked against the row apart).
std::string recordOf(const Record& row, RecordKind kind, char markByte) {
  const std::string_view mark(&markByte, 1);
  switch (kind) {
    case RecordKind::FirstShower:
      return formatted("I4,I7,F5.1,1X,A1,I3,F5.1,3X,A3,I5,5F6.1", 67,
                       {integerOf(row[kMeteor]), clockOf(row[kTime]), realOf(row[kMagnitude]), mark,
                        integerOf(row[kSpeed]), realOf(row[kTrailLength]), sv(row[kShower]),
                        integerOf(row[kShowerSpeed]), realOf(row[kShowerLength]),
                        realOf(row[kPathDistance]), realOf(row[kDirectionAngle]),
                        realOf(row[kBeginOffset]), realOf(row[kRadiantDistance])});
    case RecordKind::NextShower:
      return formatted("29X,A3,I5,5F6.1", 67,
                       {sv(row[kShower]), integerOf(row[kShowerSpeed]), realOf(row[kShowerLength]),
                        realOf(row[kPathDistance]), realOf(row[kDirectionAngle]),
                        realOf(row[kBeginOffset]), realOf(row[kRadiantDistance])});
    case RecordKind::Sporadic:
      return formatted("I4,I7,F5.1,1X,A1,I3,F5.1,3X,'Sporadic'", 37,
                       {integerOf(row[kMeteor]), clockOf(row[kTime]), realOf(row[kMagnitude]), mark,
                        integerOf(row[kSpeed]), realOf(row[kTrailLength])});
    case RecordKind::BelowHorizon:
      return formatted("I4,I7,F5.1,1X,A1,I3,2X,'Meteor pod obzorem'", 41,
                       {integerOf(row[kMeteor]), clockOf(row[kTime]), realOf(row[kMagnitude]), mark,
                        integerOf(row[kSpeed])});
  }
  return {};
}

std::string rowText(const Record& row) {
  std::string text;
  for (const std::string& field : row) text += (text.empty() ? "" : ",") + field;
  return text;
}

// --- The two programs over one report ---------------------------------------------------------

struct Outputs {
  ResultFile results;
  ErrorLog errors;
  std::string csvText;
  std::vector<Record> rows;  // without the header
  std::string summary;
};

class AgreementTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "_" + info->name();
    for (char& c : name)
      if (c == '/') c = '_';
    folder_ = fs::temp_directory_path() /
              ("showerchart_agreement_" + std::to_string(::getpid()) + "_" + name);
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    for (const char* file : {"roje.tab", "roje.kor"})
      fs::copy_file(sourceDir / "examples" / file, folder_ / file);
  }
  void TearDown() override {
    if (!HasFailure()) fs::remove_all(folder_);
  }

  // Runs showerid and showerchart over report.txt of the folder and reads what they wrote.
  Outputs runBoth() {
    Outputs outputs;
    const ProgramRun showerid =
        runProgram(folder_, SHOWERID_BINARY, {"report.txt", "results.txt", "errors.txt"});
    EXPECT_EQ(showerid.status, 0) << showerid.err;
    EXPECT_TRUE(showerid.out.ends_with("Fin\n")) << showerid.out;
    const ProgramRun showerchart = runProgram(folder_, SHOWERCHART_BINARY, {"-o", "charts", "report.txt"});
    EXPECT_EQ(showerchart.status, 0) << showerchart.err;
    EXPECT_EQ(showerchart.err, "");
    outputs.summary = showerchart.out;
    EXPECT_TRUE(showerchart.out.ends_with(" -> charts/index.html\n")) << showerchart.out;
    EXPECT_EQ(showerchart.out.find('\n'), showerchart.out.size() - 1) << showerchart.out;

    // The two names go to the result file and the error log in the order in which showerid
    // first writes to them; the result file opens with the empty line of its first listing.
    std::string results = readFile(folder_ / "results.txt");
    std::string errors = fs::exists(folder_ / "errors.txt") ? readFile(folder_ / "errors.txt") : "";
    if (!results.starts_with("\r\n") && errors.starts_with("\r\n")) std::swap(results, errors);
    outputs.results = parseResultFile(results);
    EXPECT_EQ(outputs.results.fault, "") << "the result file";
    outputs.errors = parseErrorLog(errors);
    EXPECT_EQ(outputs.errors.fault, "") << "the error log";

    outputs.csvText = readFile(folder_ / "charts" / "associations.csv");
    EXPECT_TRUE(meteor_output::isValidUtf8(outputs.csvText));
    EXPECT_TRUE(outputs.csvText.starts_with(csvHeader));
    const csv_test::CsvText csv = csv_test::readCsv(outputs.csvText);
    EXPECT_TRUE(csv.ok()) << csv.fault << " at line " << csv.faultLine;
    if (!csv.records.empty()) outputs.rows.assign(csv.records.begin() + 1, csv.records.end());
    for (const Record& row : outputs.rows) EXPECT_EQ(row.size(), columnCount) << rowText(row);
    return outputs;
  }

  fs::path folder_;
};

struct CsvNight {
  std::string ordinal;
  std::string label;
  std::vector<const Record*> rows;
};

std::vector<CsvNight> nightsOf(const std::vector<Record>& rows) {
  std::vector<CsvNight> nights;
  for (const Record& row : rows) {
    if (row.size() != columnCount) continue;
    if (nights.empty() || nights.back().ordinal != row[kNight])
      nights.push_back({row[kNight], row[kLabel], {}});
    EXPECT_EQ(row[kLabel], nights.back().label) << "a night with two labels: " << rowText(row);
    nights.back().rows.push_back(&row);
  }
  return nights;
}

// The result records a night's rows stand for, in order.
std::vector<std::pair<RecordKind, const Record*>> recordsOf(const CsvNight& night) {
  std::vector<std::pair<RecordKind, const Record*>> records;
  const Record* lastShower = nullptr;
  for (const Record* row : night.rows) {
    const std::string& outcome = (*row)[kOutcome];
    if (outcome == "shower") {
      const bool further = lastShower != nullptr && (*lastShower)[kMeteor] == (*row)[kMeteor];
      records.emplace_back(further ? RecordKind::NextShower : RecordKind::FirstShower, row);
      lastShower = row;
      continue;
    }
    lastShower = nullptr;
    if (outcome == "sporadic") records.emplace_back(RecordKind::Sporadic, row);
    if (outcome == "below_horizon") records.emplace_back(RecordKind::BelowHorizon, row);
  }
  return records;
}

// Every record of the result file and every meteor line of the error log appears in the CSV
// with the same values, once, and no other row exists.
void expectAgreement(const Outputs& outputs) {
  const std::vector<CsvNight> nights = nightsOf(outputs.rows);
  std::size_t faultRows = 0, noRadiantRows = 0, resultRows = 0;
  for (const Record& row : outputs.rows) {
    if (row.size() != columnCount) continue;
    const std::string& outcome = row[kOutcome];
    faultRows += outcome == "fault";
    noRadiantRows += outcome == "no_radiants";
    resultRows += outcome == "shower" || outcome == "sporadic" || outcome == "below_horizon";
    EXPECT_TRUE(outcome == "fault" || outcome == "no_radiants" || outcome == "shower" ||
                outcome == "sporadic" || outcome == "below_horizon")
        << rowText(row);
  }
  EXPECT_EQ(faultRows + noRadiantRows + resultRows, outputs.rows.size());

  // The meteor lines of the error log, one fault row each, in order.
  std::vector<const Record*> faults;
  for (const Record& row : outputs.rows)
    if (row.size() == columnCount && row[kOutcome] == "fault") faults.push_back(&row);
  ASSERT_EQ(faults.size(), outputs.errors.meteors.size()) << "fault rows and logged meteor lines";
  for (std::size_t i = 0; i < faults.size(); ++i) {
    const Record& row = *faults[i];
    const LoggedMeteor& logged = outputs.errors.meteors[i];
    SCOPED_TRACE(rowText(row));
    EXPECT_EQ(row[kLabel], labelText(logged.label));
    EXPECT_EQ(formatted("I4", 4, {integerOf(row[kMeteor])}), logged.number);
    EXPECT_EQ(row[kFault], logged.code);
    for (std::size_t c = kTime; c < columnCount; ++c) {
      if (c == kOutcome || c == kFault) continue;
      EXPECT_EQ(row[c], "") << "column " << c;
    }
  }

  // The nights with records: one listing each, in order, record by record.
  std::vector<const Listing*> listingsWithRecords;
  for (const Listing& listing : outputs.results.listings)
    if (!listing.records.empty()) listingsWithRecords.push_back(&listing);
  std::vector<const CsvNight*> nightsWithRecords;
  for (const CsvNight& night : nights)
    if (!recordsOf(night).empty()) nightsWithRecords.push_back(&night);
  ASSERT_EQ(nightsWithRecords.size(), listingsWithRecords.size())
      << "nights with result rows and listings with records";
  std::size_t records = 0;
  for (std::size_t n = 0; n < nightsWithRecords.size(); ++n) {
    const CsvNight& night = *nightsWithRecords[n];
    const Listing& listing = *listingsWithRecords[n];
    SCOPED_TRACE("night " + night.ordinal + " \"" + night.label + "\"");
    EXPECT_EQ(night.label, labelText(listing.label));
    EXPECT_FALSE(listing.noRadiants);
    const auto expected = recordsOf(night);
    ASSERT_EQ(expected.size(), listing.records.size()) << "rows and records of the night";
    records += expected.size();
    for (std::size_t r = 0; r < expected.size(); ++r) {
      const auto& [kind, row] = expected[r];
      const ResultRecord& record = listing.records[r];
      SCOPED_TRACE(rowText(*row));
      ASSERT_EQ(kind, record.kind) << record.line;
      const char markByte = kind == RecordKind::NextShower ? ' ' : record.line[17];
      if (kind != RecordKind::NextShower) {
        EXPECT_EQ((*row)[kMark], markText(markByte));
      }
      try {
        EXPECT_EQ(recordOf(*row, kind, markByte), record.line);
      } catch (const BadValue& bad) {
        ADD_FAILURE() << bad.what();
      }
      const bool hasTrail = kind == RecordKind::FirstShower || kind == RecordKind::NextShower ||
                            kind == RecordKind::Sporadic;
      EXPECT_EQ((*row)[kTrailLength].empty(), !hasTrail);
      EXPECT_EQ((*row)[kShower].empty(), kind == RecordKind::Sporadic || kind == RecordKind::BelowHorizon);
      EXPECT_EQ((*row)[kFault], "");
    }
  }
  EXPECT_EQ(records, resultRows);

  // no_radiants rows only in nights whose listing says "Not radiant selected", which have no
  // other rows, and such listings no records.
  std::size_t nextListing = 0;
  for (const CsvNight& night : nights) {
    std::size_t noRadiants = 0, others = 0;
    for (const Record* row : night.rows) {
      if ((*row)[kOutcome] == "no_radiants") ++noRadiants;
      else if ((*row)[kOutcome] != "fault") ++others;
    }
    if (noRadiants == 0) continue;
    SCOPED_TRACE("night " + night.ordinal + " \"" + night.label + "\"");
    EXPECT_EQ(others, 0u) << "a night with no_radiants rows has result rows";
    while (nextListing < outputs.results.listings.size() &&
           !(outputs.results.listings[nextListing].noRadiants &&
             labelText(outputs.results.listings[nextListing].label) == night.label))
      ++nextListing;
    ASSERT_LT(nextListing, outputs.results.listings.size())
        << "no 'Not radiant selected' listing for a night with no_radiants rows";
    ++nextListing;
    for (const Record* row : night.rows) {
      if ((*row)[kOutcome] != "no_radiants") continue;
      EXPECT_EQ((*row)[kTrailLength], "");
      for (std::size_t c = kFault; c < columnCount; ++c) EXPECT_EQ((*row)[c], "") << c;
    }
  }
  for (const Listing& listing : outputs.results.listings) {
    if (!listing.noRadiants) continue;
    EXPECT_TRUE(listing.records.empty()) << listing.label;
  }
}

// --- The demo ----------------------------------------------------------------------------------

TEST_F(AgreementTest, DemoReport) {
  fs::copy_file(sourceDir / "examples/report.txt", folder_ / "report.txt");
  const Outputs outputs = runBoth();
  expectAgreement(outputs);
  // What the demo holds, so that the agreement is not one of empty files.
  EXPECT_EQ(outputs.results.listings.size(), 4u);
  EXPECT_EQ(outputs.errors.meteors.size(), 4u);
  EXPECT_EQ(outputs.errors.blockFaults.size(), 1u);
  EXPECT_EQ(outputs.rows.size(), 2u + 18u + 4u + 15u + 4u);
  EXPECT_EQ(outputs.summary,
            "4 nights, 24 meteors (19 shower, 2 sporadic, 1 below horizon, 2 without active "
            "radiants), 4 faulty lines -> charts/index.html\n");
}

// The comparison itself: it sees every kind of disagreement a CSV could have with the result
// file and the error log, and none where there is none.
std::size_t disagreements(const Outputs& outputs) {
  ::testing::TestPartResultArray failures;
  {
    ::testing::ScopedFakeTestPartResultReporter reporter(
        ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
    expectAgreement(outputs);
  }
  return static_cast<std::size_t>(failures.size());
}

std::size_t rowOf(const Outputs& outputs, const std::string& night, const std::string& meteor,
                  const std::string& outcome) {
  for (std::size_t i = 0; i < outputs.rows.size(); ++i) {
    const Record& row = outputs.rows[i];
    if (row[kNight] == night && row[kMeteor] == meteor && row[kOutcome] == outcome) return i;
  }
  ADD_FAILURE() << "no row " << night << "/" << meteor << " " << outcome;
  return 0;
}

TEST_F(AgreementTest, ComparisonSeesEveryKindOfDisagreement) {
  fs::copy_file(sourceDir / "examples/report.txt", folder_ / "report.txt");
  const Outputs demo = runBoth();
  ASSERT_EQ(disagreements(demo), 0u);

  struct Case {
    const char* name;
    void (*spoil)(Outputs&);
  } const cases[] = {
      {"a shower value one tenth off", [](Outputs& o) {
         o.rows[rowOf(o, "2", "2", "shower") + 1][kPathDistance] = "3.4";
       }},
      {"another shower code", [](Outputs& o) { o.rows[rowOf(o, "2", "1", "shower")][kShower] = "KCG"; }},
      {"a trail length", [](Outputs& o) { o.rows[rowOf(o, "2", "7", "sporadic")][kTrailLength] = "17.3"; }},
      {"a time", [](Outputs& o) { o.rows[rowOf(o, "2", "9", "below_horizon")][kTime] = "01:26:53"; }},
      {"a mark", [](Outputs& o) { o.rows[rowOf(o, "2", "5", "shower")][kMark] = ""; }},
      {"a speed", [](Outputs& o) { o.rows[rowOf(o, "3", "6", "shower")][kSpeed] = "25"; }},
      {"a label", [](Outputs& o) {
         for (Record& row : o.rows)
           if (row[kNight] == "3") row[kLabel] = "1995 12 13 14 GEM-96";
       }},
      {"a row missing", [](Outputs& o) { o.rows.erase(o.rows.begin() + static_cast<long>(rowOf(o, "2", "7", "sporadic"))); }},
      {"a row twice", [](Outputs& o) {
         const std::size_t at = rowOf(o, "2", "7", "sporadic");
         o.rows.insert(o.rows.begin() + static_cast<long>(at), o.rows[at]);
       }},
      {"two meteors swapped", [](Outputs& o) {
         std::swap(o.rows[rowOf(o, "2", "4", "shower")], o.rows[rowOf(o, "2", "5", "shower")]);
       }},
      {"a fault code", [](Outputs& o) { o.rows[rowOf(o, "2", "13", "fault")][kFault] = "CAS"; }},
      {"a fault row missing", [](Outputs& o) { o.rows.erase(o.rows.begin() + static_cast<long>(rowOf(o, "2", "14", "fault"))); }},
      {"a meteor of a radiant night without radiants", [](Outputs& o) {
         const std::size_t at = rowOf(o, "2", "7", "sporadic");
         o.rows[at][kOutcome] = "no_radiants";
         o.rows[at][kTrailLength] = "";
       }},
      {"a meteor of a quiet night sporadic", [](Outputs& o) {
         const std::size_t at = rowOf(o, "1", "2", "no_radiants");
         o.rows[at][kOutcome] = "sporadic";
         o.rows[at][kTrailLength] = "10.0";
       }},
      {"a no_radiants row too many", [](Outputs& o) {
         Record row = o.rows[rowOf(o, "2", "7", "sporadic")];
         row[kOutcome] = "no_radiants";
         row[kTrailLength] = "";
         o.rows.push_back(row);
       }},
      {"a measured field in a fault row", [](Outputs& o) { o.rows[rowOf(o, "2", "12", "fault")][kTime] = "02:00:00"; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Outputs spoilt = demo;
    c.spoil(spoilt);
    EXPECT_GT(disagreements(spoilt), 0u);
  }
}

TEST(RecordOf, ValuesInFullMeetTheAsterisksOfNarrowColumns) {
  Record row(columnCount);
  row[kMeteor] = "12345";
  row[kTime] = "21:42:10";
  row[kMagnitude] = "-12.5";
  row[kSpeed] = "1234";
  row[kTrailLength] = "180.0";
  row[kShower] = "PER";
  row[kShowerSpeed] = "123456";
  row[kShowerLength] = "8.1";
  row[kPathDistance] = "-1000.0";
  row[kDirectionAngle] = "0.0";
  row[kBeginOffset] = "99999.9";
  row[kRadiantDistance] = "31.0";
  EXPECT_EQ(recordOf(row, RecordKind::FirstShower, 'X'),
            "**** 214210-12.5 X***180.0   PER*****   8.1******    .0******  31.0");
  EXPECT_EQ(recordOf(row, RecordKind::NextShower, ' '),
            "                             PER*****   8.1******    .0******  31.0");
  EXPECT_EQ(recordOf(row, RecordKind::Sporadic, ' '), "**** 214210-12.5  ***180.0   Sporadic");
  EXPECT_EQ(recordOf(row, RecordKind::BelowHorizon, ' '), "**** 214210-12.5  ***  Meteor pod obzorem");
  // A row without the value a record needs does not agree with any record.
  row[kTrailLength] = "";
  EXPECT_THROW(recordOf(row, RecordKind::Sporadic, ' '), BadValue);
  row[kTrailLength] = "1.5e1";
  EXPECT_THROW(recordOf(row, RecordKind::Sporadic, ' '), BadValue);
}

// --- Seeded reports of the bench generator -----------------------------------------------------

struct SeededReport {
  const char* name;
  std::uint64_t seed;
  std::int64_t meteorLines;
  bench::NightChoice nights;
  double faultyShare;
};

void PrintTo(const SeededReport& report, std::ostream* out) { *out << report.name; }

class SeededAgreementTest : public AgreementTest,
                            public ::testing::WithParamInterface<SeededReport> {};

// The speed of the letters A to E from the catalogue's first five lines.
std::vector<std::int32_t> letterSpeeds() {
  std::vector<std::int32_t> speeds;
  std::istringstream kor(readFile(sourceDir / "examples/roje.kor"));
  for (int i = 0; i < 5; ++i) {
    std::int32_t speed = 0;
    kor >> speed;
    speeds.push_back(speed);
  }
  return speeds;
}

std::string printed(const char* format, double value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

TEST_P(SeededAgreementTest, EveryRecordAndLoggedLineOnceInTheCsv) {
  const SeededReport& request = GetParam();
  std::vector<bench::CatalogueShower> showers;
  ASSERT_TRUE(bench::loadShowerCatalogue((sourceDir / "examples/roje.tab").string(), showers));
  bench::ReportRequest report;
  report.meteorLines = request.meteorLines;
  report.seed = request.seed;
  report.nights = request.nights;
  report.faultyShare = request.faultyShare;
  std::vector<bench::StoredObservation> observations;
  bench::ReportSummary summary;
  ASSERT_TRUE(bench::writeReport(showers, report, (folder_ / "report.txt").string(), observations,
                                 summary));

  const Outputs outputs = runBoth();
  expectAgreement(outputs);

  // What the generator wrote, seen in the rows: every night, every faulty line, and every
  // checked meteor line with its fields as written.
  const std::vector<CsvNight> nights = nightsOf(outputs.rows);
  EXPECT_EQ(static_cast<std::int64_t>(nights.size()), summary.blocks);
  EXPECT_EQ(static_cast<std::int64_t>(outputs.results.listings.size()), summary.blocks);
  EXPECT_EQ(static_cast<std::int64_t>(outputs.errors.meteors.size()), summary.faultyLines);
  if (request.nights == bench::NightChoice::QuietNights) {
    for (const Listing& listing : outputs.results.listings) EXPECT_TRUE(listing.noRadiants);
  } else {
    EXPECT_GT(summary.showerTrails, 0);
  }
  const std::vector<std::int32_t> speeds = letterSpeeds();
  std::vector<const Record*> meteors;
  for (const Record& row : outputs.rows)
    if (row[kOutcome] != "fault" &&
        (meteors.empty() || (*meteors.back())[kMeteor] != row[kMeteor] ||
         (*meteors.back())[kNight] != row[kNight]))
      meteors.push_back(&row);
  ASSERT_EQ(meteors.size(), observations.size());
  for (std::size_t i = 0; i < observations.size(); ++i) {
    const bench::StoredObservation& o = observations[i];
    const Record& row = *meteors[i];
    SCOPED_TRACE(rowText(row));
    EXPECT_EQ(row[kMeteor], std::to_string(o.meteorNumber));
    char time[16];
    std::snprintf(time, sizeof time, "%02d:%02d:%02d", o.timeSeconds / 3600, o.timeSeconds / 60 % 60,
                  o.timeSeconds % 60);
    EXPECT_EQ(row[kTime], time);
    EXPECT_EQ(row[kMagnitude], printed("%.1f", o.magnitude));
    EXPECT_EQ(row[kSpeed], std::to_string(o.speed < 0 ? speeds[static_cast<std::size_t>(-o.speed - 1)] : o.speed));
    EXPECT_EQ(row[kMark], o.mark == ' ' ? std::string() : std::string(1, o.mark));
    EXPECT_EQ(row[kBeginRa], printed("%.2f", o.beginRa));
    EXPECT_EQ(row[kBeginDec], printed("%.2f", o.beginDec));
    EXPECT_EQ(row[kEndRa], printed("%.2f", o.endRa));
    EXPECT_EQ(row[kEndDec], printed("%.2f", o.endDec));
    EXPECT_EQ(row[kLatitude], printed("%.4f", o.latitude));
    if (HasFailure()) break;
  }
}

INSTANTIATE_TEST_SUITE_P(
    BenchGenerator, SeededAgreementTest,
    ::testing::Values(
        SeededReport{"ShowerNights1", 1, 3000, bench::NightChoice::ShowerNights, 0.05},
        SeededReport{"ShowerNights2", 20260101, 3000, bench::NightChoice::ShowerNights, 0.05},
        SeededReport{"ShowerNights3", 987654321, 4000, bench::NightChoice::ShowerNights, 0.02},
        SeededReport{"ManyFaults", 7, 2000, bench::NightChoice::ShowerNights, 0.4},
        SeededReport{"QuietNights", 3, 1500, bench::NightChoice::QuietNights, 0.05}),
    [](const ::testing::TestParamInfo<SeededReport>& info) { return std::string(info.param.name); });

// --- Numbers beyond the result file's columns -------------------------------------------------

TEST_F(AgreementTest, MeteorNumbersBeyondFourColumns) {
  // A night of 10,010 meteor lines: from 10,000 on, the result file and the error log show the
  // number as "****" and the CSV gives it in full.  Lines 7, 1007, ... 10007 are time faults.
  std::string report = "====================\r\n1995 08 12 13 PER-95\r\n"
                       "Ondrejov Observatory N495436 E144652\r\n--------------------\r\n";
  for (int i = 1; i <= 10010; ++i) {
    report += i % 1000 == 7 ? "    216210 2.0D    14.45 43.77  4.42 34.61 \r\n"
                           : "    214210 2.0D    14.45 43.77  4.42 34.61 \r\n";
  }
  report += "====================\r\n";
  writeFile(folder_ / "report.txt", report);
  const Outputs outputs = runBoth();
  expectAgreement(outputs);
  ASSERT_EQ(outputs.rows.size(), 10010u);
  EXPECT_EQ(outputs.rows.back()[kMeteor], "10010");
  EXPECT_EQ(outputs.errors.meteors.size(), 11u);
  EXPECT_EQ(outputs.errors.meteors.back().number, "****");
  EXPECT_EQ(outputs.results.listings.at(0).records.back().line.substr(0, 4), "****");
}

// --- Hostile labels and marks ------------------------------------------------------------------

TEST_F(AgreementTest, HostileLabelsAndMarksComeOutQuotedAndDecoded) {
  // Two labels of twenty columns: markup, an ampersand, a quote, a comma and a Windows-1250
  // letter (Š = 8A), the first with no room left for a date (so its date is faulty), the second
  // after a date.  Marks: a quote, a comma, "<", and a Windows-1250 byte (á = E1).
  const std::string label1 = "<script>&\",\x8A" "x y z   ";
  const std::string label2 = "1995 08 12 13 &\"<,\x8A";
  const std::string site = "Ondrejov <b>Observatory</b> N495436 E144652\r\n";
  const std::string report =
      "====================\r\n" + label1 + "header text\r\n" + site + "--------------------\r\n" +
      "  1 214210 2.0D    14.45 43.77  4.42 34.61\"\r\n"
      "  2 220548 0.5E    87.75 62.52115.06 58.32,\r\n"
      "  3 223548 0.5E    87.75 62.52115.06 58.32<\r\n"
      "====================\r\n" + label2 + " more title\r\n" + site + "--------------------\r\n" +
      "  1 214210 2.0D    14.45 43.77  4.42 34.61\xE1\r\n"
      "  2 220548 0.5E    87.75 62.52115.06 58.32,\r\n"
      "====================\r\n";
  writeFile(folder_ / "report.txt", report);
  const Outputs outputs = runBoth();
  expectAgreement(outputs);

  const std::string name1 = "<script>&\",\xC5\xA0x y z";
  const std::string name2 = "1995 08 12 13 &\"<,\xC5\xA0";
  ASSERT_GE(outputs.rows.size(), 5u);
  // Every row carries its night's label; the first night's date is faulty.
  EXPECT_EQ(outputs.rows.front()[kLabel], name1);
  EXPECT_EQ(outputs.rows.front()[kEveningDate], "");
  EXPECT_EQ(outputs.rows.front()[kMark], "\"");
  EXPECT_EQ(outputs.rows.back()[kLabel], name2);
  EXPECT_EQ(outputs.rows.back()[kEveningDate], "1995-08-12");
  EXPECT_EQ(outputs.rows.back()[kMark], ",");
  bool sawWindowsMark = false, sawAngleMark = false;
  for (const Record& row : outputs.rows) {
    EXPECT_TRUE(row[kLabel] == name1 || row[kLabel] == name2) << row[kLabel];
    sawWindowsMark = sawWindowsMark || row[kMark] == "\xC3\xA1";
    sawAngleMark = sawAngleMark || row[kMark] == "<";
  }
  EXPECT_TRUE(sawWindowsMark);
  EXPECT_TRUE(sawAngleMark);
  // As written: quoted, the quote doubled, in UTF-8.
  EXPECT_NE(outputs.csvText.find(",\"<script>&\"\",\xC5\xA0x y z\","), std::string::npos);
  EXPECT_NE(outputs.csvText.find(",\"1995 08 12 13 &\"\"<,\xC5\xA0\","), std::string::npos);
  EXPECT_NE(outputs.csvText.find(",\"\"\"\","), std::string::npos);  // the quote mark
  EXPECT_EQ(outputs.csvText.find("\x8A"), std::string::npos);
}

// --- Files named by long paths -------------------------------------------------------------------

TEST_F(AgreementTest, ReportAndCatalogueInFoldersWithLongNames) {
  // An observer's folders are often deep: a report and a catalogue whose paths run past 80
  // characters are read like any others, and nothing is created beside them.
  const fs::path deep = folder_ / "observations of the meteor section 1995" / "perseids and geminids" /
                        "reduced by the group";
  fs::create_directories(deep);
  ASSERT_GT((deep / "report.txt").string().size(), 100u);
  fs::copy_file(sourceDir / "examples/report.txt", deep / "report.txt");
  for (const char* file : {"roje.tab", "roje.kor"}) fs::copy_file(folder_ / file, deep / file);
  fs::copy_file(sourceDir / "examples/report.txt", folder_ / "report.txt");

  const ProgramRun nearby = runProgram(folder_, SHOWERCHART_BINARY, {"-o", "near", "report.txt"});
  ASSERT_EQ(nearby.status, 0) << nearby.err;
  const ProgramRun far = runProgram(
      folder_, SHOWERCHART_BINARY,
      {"-o", "far", "-c", deep.string(), (deep / "report.txt").string()});
  EXPECT_EQ(far.status, 0) << far.err;
  EXPECT_EQ(far.err, "");
  const std::string farCsv = readFile(folder_ / "far/associations.csv");
  EXPECT_TRUE(farCsv == readFile(folder_ / "near/associations.csv"))
      << "the CSV of the far report differs from that of the same report nearby:\n"
      << farCsv.substr(0, 400);
  std::vector<std::string> stray;
  for (const auto& entry : fs::recursive_directory_iterator(folder_ / "observations of the meteor section 1995"))
    if (entry.is_regular_file() && entry.path().parent_path() != deep)
      stray.push_back(entry.path().string());
  EXPECT_TRUE(stray.empty()) << stray.front();
  EXPECT_EQ(std::distance(fs::directory_iterator(deep), fs::directory_iterator()), 3);
}

}  // namespace
}  // namespace agreement
