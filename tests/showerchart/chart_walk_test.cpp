// showerchart's walk over small reports, in this process: the rows of associations.csv and the
// nights handed to the chart and the page, read through showerid's own reader and association.
#include "showerchart/chart_walk.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "common/output/palette.hpp"
#include "common/output/replaced_file.hpp"
#include "common/output/text_encoding.hpp"
#include "common/record_io/record_io.hpp"
#include "common/record_io/record_io_testing.hpp"
#include "showerchart/output_fault.hpp"
#include "showerid/catalogue/catalogue_loader.hpp"
#include "showerid/report/block_values.hpp"
#include "showerid/report/report_driver.hpp"
#include "showerid/report/sidereal_time.hpp"
#include "showerid/units.hpp"
#include "tests/support/csv_reader.hpp"

namespace showerchart {
namespace {

namespace fs = std::filesystem;

// Runs whole reports through the walk and compares what comes out: CSV rows, night models and
// totals. The fixture's walk() loads a catalogue, writes the report to a file, lets showerid read
// it with ChartWalk listening, commits the CSV and parses it back, while a NightRecorder copies
// the nights as they end. The tests look at the resulting WalkRun, or drive ChartWalk directly to
// see a failed write. The unit table and the current directory belong to the whole process, so the
// fixture resets the one and restores the other around each test.
constexpr std::size_t columnCount = 24;
// The enumerators follow the order of the CSV's fields, so that one of them indexes a row
// directly: kNight is 0, kOutcome 15, kRadiantDistance 23. A new column needs its place here and a
// higher columnCount, or the later names point at the wrong fields.
enum Column {
  kNight, kEveningDate, kLabel, kLatitude, kLongitude, kMeteor, kTime, kMagnitude, kSpeed, kMark,
  kBeginRa, kBeginDec, kEndRa, kEndDec, kTrailLength, kOutcome, kFault, kShower, kShowerSpeed,
  kShowerLength, kPathDistance, kDirectionAngle, kBeginOffset, kRadiantDistance,
};

struct SeenNight {
  Night night;
  bool hasChart = false;
};

class NightRecorder final : public NightListener {
 public:
  // The night arrives by reference, so it is copied to outlive the call. The vector keeps the
  // order in which the nights ended, which the tests compare with the ordinals.
  void nightEnded(const Night& night, bool hasChart) override { nights.push_back({night, hasChart}); }
  std::vector<SeenNight> nights;
};

// Collects what the catalogue loader says instead of printing it; walk() shows the text if loading
// fails.
class QuietMessages final : public showerid::CatalogueMessages {
 public:
  void message(std::string_view text) override { messages += std::string(text) + "\n"; }
  std::string messages;
};

// Owns its values, so a test can use them after the walk, its recorder and its CSV writer are
// gone.
struct WalkRun {
  showerid::EndKind end = showerid::EndKind::Complete;
  std::string csvText;
  std::vector<csv_test::Record> rows;  // without the header
  std::vector<SeenNight> nights;
  ChartTotals totals;
};

class ChartWalkTest : public ::testing::Test {
 protected:
  // The record layer keeps file names to 80 characters: the walk works in its folder with
  // names relative to it.
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The process id and the test's name keep tests apart that run at the same time in several
    // processes.
    folder_ = fs::temp_directory_path() /
              ("showerchart_walk_" + std::to_string(::getpid()) + "_" + info->name());
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    // Kept for TearDown, because the change of directory below holds for the whole process and not
    // just for this test.
    previous_ = fs::current_path();
    fs::current_path(folder_);
  }
  void TearDown() override {
    record_io::resetUnitTable();
    // The directory is left before it is removed; otherwise the process would stand in a folder
    // that no longer exists, and relative names in later tests would fail.
    fs::current_path(previous_);
    fs::remove_all(folder_);
  }

  // Loads the catalogue of `catalogueFolder` (the demo's by default), walks the report and
  // reads back the CSV, which must be well-formed with 24 fields in every row.
  WalkRun walk(const std::string& report,
               const fs::path& catalogueFolder = fs::path(METEOR_SOURCE_DIR) / "examples") {
    WalkRun run;
    // The unit table is not part of the fixture, so it is reset before this walk opens its files
    // and again after it. A test may thus call walk() more than once.
    record_io::resetUnitTable();
    auto catalogue = std::make_unique<showerid::Catalogue>();
    QuietMessages messages;
    // The copies give the catalogue files short names in the current folder. Overwriting lets a
    // second walk in the same test bring another catalogue.
    for (const char* name : {"roje.tab", "roje.kor"})
      fs::copy_file(catalogueFolder / name, name, fs::copy_options::overwrite_existing);
    const showerid::CatalogueFiles files{"roje.tab", "roje.kor"};
    EXPECT_TRUE(showerid::readCatalogue(*catalogue, files, messages)) << messages.messages;

    // The stream is a temporary: it is flushed and closed at the end of this statement, before the
    // report is opened for reading. Binary mode keeps the CR LF line ends and the single bytes of
    // the test texts as they are.
    std::ofstream("report.txt", std::ios::binary) << report;
    EXPECT_TRUE(record_io::openForReading(showerid::reportUnit, "report.txt"));

    const fs::path csvPath = folder_ / "associations.csv";
    {
      // The inner block ends the writer, the recorder and the walk before the file is read back,
      // so whatever the test needs from them is taken out inside it.
      meteor_output::ReplacedFile csv(csvPath);
      NightRecorder recorder;
      ChartWalk chartWalk(csv, recorder);
      // The same object goes in twice because it fills two of walkReport's parameters. finish()
      // has to come before commit(), since it still writes rows and commit() then puts the file at
      // the path read below.
      run.end = showerid::walkReport(*catalogue, chartWalk, chartWalk);
      chartWalk.finish();
      EXPECT_TRUE(csv.commit()) << csv.error();
      run.nights = std::move(recorder.nights);
      run.totals = chartWalk.totals();
    }
    record_io::resetUnitTable();

    std::ifstream in(csvPath, std::ios::binary);
    run.csvText.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    const csv_test::CsvText csv = csv_test::readCsv(run.csvText);
    EXPECT_TRUE(csv.ok()) << csv.fault << " at line " << csv.faultLine;
    EXPECT_FALSE(csv.records.empty());
    // The EXPECT above does not stop the function, so this guard keeps records[0] and begin() + 1
    // from reaching into an empty vector.
    if (!csv.records.empty()) {
      EXPECT_EQ(csv.records[0][0], "night");
      run.rows.assign(csv.records.begin() + 1, csv.records.end());
    }
    // The tests index rows by Column without looking at their size, so a row with too few fields
    // is reported here first.
    for (const csv_test::Record& row : run.rows) EXPECT_EQ(row.size(), columnCount);
    EXPECT_TRUE(meteor_output::isValidUtf8(run.csvText));
    return run;
  }

  // A file that cannot be opened gives an empty string, which the demo test then notices by the
  // missing nights.
  static std::string demoReport() {
    std::ifstream in(fs::path(METEOR_SOURCE_DIR) / "examples/report.txt", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  fs::path folder_;
  fs::path previous_;
};

// A meteor line in the report's columns.
std::string meteorLine(int number, const char* time, double magnitude, const char* speed,
                       double beginRa, double beginDec, double endRa, double endDec,
                       char mark = ' ') {
  // The fields stand in fixed columns: number 1-3, time 5-10, magnitude 11-14, speed 15-16, the
  // four coordinates 19-42 in sixes, mark 43. With CR LF that is 45 characters, well inside the
  // buffer. The widths are minimums: a coordinate such as -100.00 takes seven characters and
  // shifts the rest of the line.
  char line[64];
  std::snprintf(line, sizeof line, "%3d %6s%4.1f%-2.2s  %6.2f%6.2f%6.2f%6.2f%c\r\n", number,
                time, magnitude, speed, beginRa, beginDec, endRa, endDec, mark);
  return line;
}

const std::string blockSeparator = "====================\r\n";
const std::string listSeparator = "--------------------\r\n";
// N495436 is 49 degrees 54 minutes 36 seconds, or 49 + 0.9 + 0.01 = 49.91; E144652 is 14.7811 in
// the same way. These are the latitude and longitude expected in the rows below.
const std::string ondrejov = "Ondrejov Observatory N495436 E144652 altitude 528 m\r\n";

// The night is given as the text of its ordinal, as the CSV has it. The rows keep their order, and
// a night without rows gives an empty vector.
std::vector<csv_test::Record> rowsOfNight(const WalkRun& run, const std::string& night) {
  std::vector<csv_test::Record> rows;
  for (const csv_test::Record& row : run.rows)
    if (row[kNight] == night) rows.push_back(row);
  return rows;
}

TEST_F(ChartWalkTest, DemoReportNightByNight) {
  const WalkRun run = walk(demoReport());
  EXPECT_EQ(run.end, showerid::EndKind::Complete);

  struct NightCase {
    const char* label;
    const char* date;
    std::vector<std::string> radiants;
    int shower, sporadic, belowHorizon, noRadiants, faulty;
  };
  // The last label names the days 14 and 16, which do not follow each other, so that night has no
  // evening date; it still gets its chart, radiants and meteors. The first night has no active
  // shower, so its two meteors count as having no radiants.
  const std::vector<NightCase> expected = {
      {"1995 02 20 21 quiet", "1995-02-20", {}, 0, 0, 0, 2, 0},
      {"1995 08 12 13 PER-95", "1995-08-12", {"CAP", "SDA", "PER", "KCG"}, 10, 1, 1, 0, 4},
      {"1995 12 13 14 GEM-95", "1995-12-13", {"HYD", "GEM", "MON"}, 7, 1, 0, 0, 0},
      {"1995 12 14 16 GEM-95", "", {"HYD", "GEM", "MON"}, 2, 0, 0, 0, 0},
  };
  ASSERT_EQ(run.nights.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const NightCase& e = expected[i];
    const Night& night = run.nights[i].night;
    SCOPED_TRACE(e.label);
    EXPECT_TRUE(run.nights[i].hasChart);
    EXPECT_EQ(night.ordinal, static_cast<int>(i + 1));
    EXPECT_EQ(night.label, e.label);
    EXPECT_EQ(night.eveningDate, e.date);
    ASSERT_EQ(night.radiants.size(), e.radiants.size());
    for (std::size_t r = 0; r < e.radiants.size(); ++r) {
      EXPECT_EQ(night.radiants[r].code, e.radiants[r]);
      // The colour goes by the radiant's place in its night and not by its code: CAP in the second
      // night and HYD in the third are both first and share a colour.
      EXPECT_EQ(night.radiants[r].colour, meteor_output::showerColour(r));
    }
    EXPECT_EQ(night.showerMeteors, e.shower);
    EXPECT_EQ(night.sporadicMeteors, e.sporadic);
    EXPECT_EQ(night.belowHorizonMeteors, e.belowHorizon);
    EXPECT_EQ(night.noRadiantMeteors, e.noRadiants);
    EXPECT_EQ(night.faultyLines, e.faulty);
    EXPECT_EQ(night.meteors.size(),
              static_cast<std::size_t>(e.shower + e.sporadic + e.belowHorizon + e.noRadiants));
  }
  // The Skalnate Pleso nights have their site; every night has a position.
  ASSERT_TRUE(run.nights[2].night.position.has_value());
  // The model keeps the full precision of the degrees, minutes and seconds, hence the narrow
  // tolerance; the CSV rounds the same latitude to 49.1894.
  EXPECT_NEAR(run.nights[2].night.position->latitude, 49 + 11 / 60.0 + 22 / 3600.0, 1e-12);
  EXPECT_NEAR(run.nights[2].night.position->longitude, 20 + 14 / 60.0 + 4 / 3600.0, 1e-12);
  EXPECT_EQ(run.nights[2].night.locality,
            "Skalnate Pleso Observatory N491122 E201404 altitude 1786 m");

  EXPECT_EQ(run.totals.nights, 4);
  EXPECT_EQ(run.totals.charts, 4);
  // Faulty lines are not meteors: the second night adds 10 + 1 + 1 = 12 here, while its 4 faults
  // are counted apart.
  EXPECT_EQ(run.totals.meteors, 2 + 12 + 8 + 2);
  EXPECT_EQ(run.totals.showerMeteors, 19);
  EXPECT_EQ(run.totals.sporadicMeteors, 2);
  EXPECT_EQ(run.totals.belowHorizonMeteors, 1);
  EXPECT_EQ(run.totals.noRadiantMeteors, 2);
  EXPECT_EQ(run.totals.faultyLines, 4);

  // Rows of the result file's records, as the CSV writes them.
  const std::string per = "2,1995-08-12,1995 08 12 13 PER-95,49.9100,14.7811,";
  // A meteor that fits several showers has a row for each, with the columns up to the fault
  // repeated and the shower's own values after them, as meteor 2 shows. Where the path distance is
  // 0.0, the radiant distance is the begin offset plus half the trail: 25.0 + 6.0 = 31.0 for
  // meteor 1 and 20.0 + 7.0 = 27.0 for the PER row of meteor 2.
  const std::vector<std::string> perseidRows = {
      per + "1,21:42:10,2.0,55,,14.45,43.77,4.42,34.61,12.0,shower,,PER,11,8.1,0.0,0.0,25.0,31.0",
      per + "2,22:05:48,0.5,70,*,87.75,62.52,115.06,58.32,14.0,shower,,CAP,6,12.7,27.3,30.0,109.5,113.4",
      per + "2,22:05:48,0.5,70,*,87.75,62.52,115.06,58.32,14.0,shower,,SDA,9,17.8,3.3,3.5,103.3,110.3",
      per + "2,22:05:48,0.5,70,*,87.75,62.52,115.06,58.32,14.0,shower,,PER,6,5.5,0.0,0.0,20.0,27.0",
  };
  for (const std::string& row : perseidRows) EXPECT_NE(run.csvText.find(row + "\n"), std::string::npos) << row;
  // The outcome decides which fields are filled: a sporadic meteor keeps its trail length,
  // below_horizon and no_radiants leave it empty, and a fault gives just the number and the
  // fault's code. Meteor 10 begins and ends at one point, and still belongs to a shower with a
  // trail of 0.0. The last entries are spelled as std::string because the braced list must have a
  // single element type.
  for (const std::string& row : {
           per + "7,00:38:21,2.5,40,,300.00,20.00,310.00,35.00,17.4,sporadic,,,,,,,,",
           per + "9,01:26:52,2.0,55,,20.00,-20.00,25.00,-44.00,,below_horizon,,,,,,,,",
           per + "10,01:33:18,1.5,40,S,48.09,60.63,48.09,60.63,0.0,shower,,PER,2,0.7,3.0,0.0,0.0,3.0",
           per + "12,,,,,,,,,,fault,CAS,,,,,,,",
           per + "15,,,,,,,,,,fault,POS,,,,,,,",
           std::string("1,1995-02-20,1995 02 20 21 quiet,49.9100,14.7811,1,20:14:33,2.5,40,,150.00,"
                       "30.00,160.50,22.30,,no_radiants,,,,,,,,"),
           std::string("4,,1995 12 14 16 GEM-95,49.1894,20.2344,2,21:05:40,3.0,25,,88.28,31.45,"
                       "77.15,28.74,10.0,shower,,MON,11,7.6,24.4,59.2,10.7,28.8"),
       })
    EXPECT_NE(run.csvText.find(row + "\n"), std::string::npos) << row;

  // Report order: the Perseid night's meteor numbers as the rows give them.
  std::vector<std::string> numbers;
  // The rows of one meteor stand together, so comparing with the last number is enough to count it
  // once: the three rows of meteor 2 give a single "2".
  for (const csv_test::Record& row : rowsOfNight(run, "2"))
    if (numbers.empty() || numbers.back() != row[kMeteor]) numbers.push_back(row[kMeteor]);
  // The 12 meteors and 4 faulty lines of this night make 16 numbers without a gap, so a fault
  // keeps its place among the meteors.
  EXPECT_EQ(numbers, (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10",
                                                "11", "12", "13", "14", "15", "16"}));
}

TEST_F(ChartWalkTest, NightModelAgreesWithTheRows) {
  const WalkRun run = walk(demoReport());
  for (const SeenNight& seen : run.nights) {
    const Night& night = seen.night;
    SCOPED_TRACE(night.label);
    const std::vector<csv_test::Record> rows = rowsOfNight(run, std::to_string(night.ordinal));
    // One meteor of the model per meteor of the rows that was not a fault, in the same order,
    // with as many links as shower rows.
    std::vector<std::vector<csv_test::Record>> meteorRows;
    for (const csv_test::Record& row : rows) {
      if (row[kOutcome] == "fault") continue;
      // A new number opens a new group. The group gets its first row right below, so back()[0]
      // exists whenever there is a group.
      if (meteorRows.empty() || meteorRows.back()[0][kMeteor] != row[kMeteor]) meteorRows.emplace_back();
      meteorRows.back().push_back(row);
    }
    ASSERT_EQ(night.meteors.size(), meteorRows.size());
    // The links of a night lie one after another in the order of its meteors. A meteor with three
    // showers moves the next firstLink on by three, and one without a shower leaves it where it is
    // but must still carry the current value.
    std::int32_t nextLink = 0;
    // Counts links for each radiant: a meteor with three showers counts once for each of them, so
    // the sum can exceed the number of shower meteors.
    std::vector<std::int32_t> counts(night.radiants.size(), 0);
    for (std::size_t i = 0; i < meteorRows.size(); ++i) {
      const ChartMeteor& meteor = night.meteors[i];
      const csv_test::Record& first = meteorRows[i][0];
      SCOPED_TRACE(meteor.number);
      EXPECT_EQ(std::to_string(meteor.number), first[kMeteor]);
      EXPECT_EQ(meteor.firstLink, nextLink);
      const auto links = linksOf(night, meteor);
      if (first[kOutcome] == "shower") {
        EXPECT_EQ(meteor.outcome, ChartOutcome::Shower);
        ASSERT_EQ(links.size(), meteorRows[i].size());
        for (std::size_t l = 0; l < links.size(); ++l) {
          ASSERT_GE(links[l].radiant, 0);
          ASSERT_LT(static_cast<std::size_t>(links[l].radiant), night.radiants.size());
          // Links and rows must agree in order as well as in number, since they are compared pair
          // by pair.
          EXPECT_EQ(night.radiants[static_cast<std::size_t>(links[l].radiant)].code,
                    meteorRows[i][l][kShower]);
          counts[static_cast<std::size_t>(links[l].radiant)] += 1;
          const auto& p = links[l].footPoint;
          EXPECT_NEAR(p[0] * p[0] + p[1] * p[1] + p[2] * p[2], 1.0, 1e-9);
        }
      } else {
        EXPECT_TRUE(links.empty());
        const ChartOutcome expected = first[kOutcome] == "sporadic"        ? ChartOutcome::Sporadic
                                      : first[kOutcome] == "below_horizon" ? ChartOutcome::BelowHorizon
                                                                           : ChartOutcome::NoRadiants;
        EXPECT_EQ(meteor.outcome, expected);
      }
      nextLink += meteor.linkCount;
      // The points as read, to the hundredth the report gives.
      EXPECT_NEAR(meteor.beginRa, std::stod(first[kBeginRa]), 1e-9);
      EXPECT_NEAR(meteor.beginDec, std::stod(first[kBeginDec]), 1e-9);
      EXPECT_NEAR(meteor.endRa, std::stod(first[kEndRa]), 1e-9);
      EXPECT_NEAR(meteor.endDec, std::stod(first[kEndDec]), 1e-9);
      EXPECT_NEAR(meteor.magnitude, std::stod(first[kMagnitude]), 1e-9);
      const double ra = meteor.beginRa * M_PI / 180.0, dec = meteor.beginDec * M_PI / 180.0;
      // The vector's third component is the sine of the declination. The first two are cos(dec) *
      // sin(ra) and cos(dec) * cos(ra), in that order, so the right ascension is atan2 of
      // component 0 over component 1.
      EXPECT_NEAR(meteor.begin[2], std::sin(dec), 1e-9);
      EXPECT_NEAR(std::hypot(meteor.begin[0], meteor.begin[1]), std::cos(dec), 1e-9);
      // The right side passes through atan2 as well, to land in the same range: a right ascension
      // of 300 degrees comes out as -60 degrees on both sides.
      EXPECT_NEAR(std::atan2(meteor.begin[0], meteor.begin[1]),
                  std::atan2(std::sin(ra), std::cos(ra)), 1e-8);
    }
    EXPECT_EQ(static_cast<std::size_t>(nextLink), night.links.size());
    for (std::size_t r = 0; r < night.radiants.size(); ++r) {
      EXPECT_EQ(night.radiants[r].meteorCount, counts[r]) << night.radiants[r].code;
      const double radius = night.radiants[r].radius;
      EXPECT_TRUE(radius == 14.0 || radius == 20.0 || radius == 30.0) << radius;
    }
  }
}

TEST_F(ChartWalkTest, BlocksThatOpenAndBlocksThatDoNot) {
  // Each block departs from a full one in its own way. BADDAY has month 13 and no position, and
  // its second line has minute 62. NOLIST never reaches a list separator. The doubled block
  // separator leaves NOSITE without a night. NOMETS has a list with nothing in it.
  const std::string report =
      "Remarks before the first block\r\n" + blockSeparator +
      "1995 08 12 13 ONE   \r\n" + ondrejov + listSeparator +
      meteorLine(1, "214210", 2.0, "D", 14.45, 43.77, 4.42, 34.61) +
      blockSeparator + "1995 13 12 13 BADDAY\r\n" + "Somewhere without a position\r\n" +
      listSeparator + meteorLine(1, "214210", 2.0, "D", 14.45, 43.77, 4.42, 34.61) +
      meteorLine(2, "216210", 2.0, "D", 14.45, 43.77, 4.42, 34.61) +
      blockSeparator + "1995 08 14 15 NOLIST\r\n" + ondrejov + "no meteors seen\r\n" +
      // A second separator: the header is missing, the next line is taken as the header.
      blockSeparator + blockSeparator + "1995 08 15 16 NOSITE\r\n" + listSeparator +
      meteorLine(1, "214210", 2.0, "D", 14.45, 43.77, 4.42, 34.61) +
      blockSeparator + "1995 08 16 17 NOMETS\r\n" + ondrejov + listSeparator + blockSeparator;
  const WalkRun run = walk(report);
  EXPECT_EQ(run.end, showerid::EndKind::Complete);

  struct NightCase {
    const char* label;
    bool hasChart;
    const char* date;
    bool position;
    std::size_t rows;
  } const expected[] = {
      {"1995 08 12 13 ONE", true, "1995-08-12", true, 1},
      {"1995 13 12 13 BADDAY", true, "", false, 2},
      {"1995 08 14 15 NOLIST", false, "1995-08-14", true, 0},
      {"1995 08 16 17 NOMETS", true, "1995-08-16", true, 0},
  };
  ASSERT_EQ(run.nights.size(), std::size(expected));
  // The ordinals run over the nights that were reported: the block with the missing header takes
  // no number, so NOMETS is night 4 and not 5. NOLIST does take one, although it has neither chart
  // nor rows.
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    const NightCase& e = expected[i];
    const Night& night = run.nights[i].night;
    SCOPED_TRACE(e.label);
    EXPECT_EQ(night.ordinal, static_cast<int>(i + 1));
    EXPECT_EQ(night.label, e.label);
    EXPECT_EQ(run.nights[i].hasChart, e.hasChart);
    EXPECT_EQ(night.eveningDate, e.date);
    EXPECT_EQ(night.position.has_value(), e.position);
    const std::vector<csv_test::Record> rows = rowsOfNight(run, std::to_string(i + 1));
    ASSERT_EQ(rows.size(), e.rows);
    for (const csv_test::Record& row : rows) {
      EXPECT_EQ(row[kLabel], e.label);
      EXPECT_EQ(row[kEveningDate], e.date);
      EXPECT_EQ(row[kLatitude].empty(), !e.position);
      EXPECT_EQ(row[kLongitude].empty(), !e.position);
    }
  }
  EXPECT_EQ(run.totals.nights, 4);
  EXPECT_EQ(run.totals.charts, 3);
  EXPECT_EQ(run.totals.faultyLines, 1);
  EXPECT_EQ(run.totals.meteors, 2);
  // One row from ONE and two from BADDAY; the meteor line under NOSITE gives none, as its block
  // never became a night.
  EXPECT_EQ(run.rows.size(), 3u);

  // The faulty night's second line went to the error log: a fault row, nothing measured.
  const std::vector<csv_test::Record> faulty = rowsOfNight(run, "2");
  ASSERT_EQ(faulty.size(), 2u);
  // Compared as a whole record, so that a value slipping into any other field shows. Night, label
  // and number are known even for a line that could not be used.
  EXPECT_EQ(faulty[1], (csv_test::Record{"2", "", "1995 13 12 13 BADDAY", "", "", "2", "", "", "",
                                         "", "", "", "", "", "", "fault", "CAS", "", "", "", "", "",
                                         "", ""}));
  EXPECT_EQ(faulty[0][kLatitude], "");

  // The night without meteors is centred on its zenith at 0h UT of its evening date.
  showerid::BlockHeader header;
  // The expected centre is worked out with showerid's own function from the date and site of the
  // NOMETS block, with the position in arc seconds: 49 * 3600 + 54 * 60 + 36 = 179676 is 49.91
  // degrees.
  header.year = 1995;
  header.month = 8;
  header.firstDay = 16;
  header.secondDay = 17;
  header.latitudeSeconds = 49 * 3600 + 54 * 60 + 36;
  header.longitudeSeconds = 14 * 3600 + 46 * 60 + 52;
  const double zeroHour = showerid::blockValuesOf(header).zeroHourSiderealTime;
  const Night& empty = run.nights[3].night;
  // The outer steps bring the angle into 0 to 360 degrees even when it starts out negative: -10
  // stays -10 in the inner fmod, becomes 350 and remains 350.
  EXPECT_NEAR(empty.centreRa, std::fmod(std::fmod(zeroHour, 360.0) + 360.0, 360.0), 1e-9);
  EXPECT_NEAR(empty.centreDec, 49.91, 1e-12);
  EXPECT_TRUE(empty.meteors.empty());
  // The radiants depend on the night and not on its meteors, so a chart without trails still has
  // markers to show.
  EXPECT_TRUE(empty.radiants.size() > 0);
}

TEST_F(ChartWalkTest, NightOverMidnightIsCentredOnItsMiddle) {
  // The times are chosen so that simpler rules give another answer. Halving the sum of 22:00 and
  // 02:00 as plain seconds of the day would give noon, and the mean of all four meteors would be
  // 23:55; the middle between the first and the last is 0h.
  const std::string report =
      blockSeparator + "1995 08 12 13 PER-95\r\n" + ondrejov + listSeparator +
      meteorLine(1, "220000", 2.0, "D", 14.45, 43.77, 4.42, 34.61) +
      meteorLine(2, "233000", 2.0, "D", 300.00, 20.00, 310.00, 35.00) +
      meteorLine(3, "001000", 2.0, "D", 48.03, 17.66, 48.03, 3.66) +
      meteorLine(4, "020000", 2.0, "D", 20.00, -20.00, 25.00, -44.00) + blockSeparator;
  const WalkRun run = walk(report);
  ASSERT_EQ(run.nights.size(), 1u);
  showerid::BlockHeader header;
  header.year = 1995;
  header.month = 8;
  header.firstDay = 12;
  header.secondDay = 13;
  header.latitudeSeconds = 49 * 3600 + 54 * 60 + 36;
  header.longitudeSeconds = 14 * 3600 + 46 * 60 + 52;
  const double zeroHour = showerid::blockValuesOf(header).zeroHourSiderealTime;
  // Halfway from 22:00 to 02:00 UT is 0h UT of the morning date.
  const double midnight = std::fmod(showerid::meteorSiderealTime(0, zeroHour), 360.0);
  EXPECT_NEAR(run.nights[0].night.centreRa, midnight, 1e-9);
  EXPECT_NEAR(run.nights[0].night.centreDec, 49.91, 1e-12);
  ASSERT_EQ(run.nights[0].night.meteors.size(), 4u);
  // The time stays within its own day: ten past midnight is 600 seconds, not 86400 more.
  EXPECT_EQ(run.nights[0].night.meteors[2].timeSeconds, 10 * 60);
  // Row 2 belongs to the third meteor because the first two give one row each; a second shower for
  // either of them would shift it.
  EXPECT_EQ(run.rows[2][kTime], "00:10:00");
}

TEST_F(ChartWalkTest, NightWithoutActiveShowersGivesNoRadiantRows) {
  // The speed letters C and D come out as 40 and 55 in the rows. The third line has minute 67 and
  // becomes a fault, which shows that a fault is still told apart from no_radiants on a night
  // without showers.
  const std::string report =
      blockSeparator + "1995 02 20 21 quiet  Ondrejov\r\n" + ondrejov + listSeparator +
      meteorLine(1, "201433", 2.5, "C", 150.00, 30.00, 160.50, 22.30) +
      meteorLine(2, "214702", 0.0, "D", 200.00, 45.00, 190.00, 38.50, 'X') +
      meteorLine(3, "216702", 0.0, "D", 200.00, 45.00, 190.00, 38.50) + blockSeparator;
  const WalkRun run = walk(report);
  EXPECT_EQ(run.end, showerid::EndKind::Complete);
  ASSERT_EQ(run.nights.size(), 1u);
  EXPECT_TRUE(run.nights[0].night.radiants.empty());
  EXPECT_TRUE(run.nights[0].hasChart);
  EXPECT_EQ(run.nights[0].night.noRadiantMeteors, 2);
  ASSERT_EQ(run.rows.size(), 3u);
  EXPECT_EQ(run.rows[0][kOutcome], "no_radiants");
  EXPECT_EQ(run.rows[0][kSpeed], "40");
  EXPECT_EQ(run.rows[0][kTrailLength], "");
  EXPECT_EQ(run.rows[1][kOutcome], "no_radiants");
  EXPECT_EQ(run.rows[1][kMark], "X");
  EXPECT_EQ(run.rows[1][kSpeed], "55");
  EXPECT_EQ(run.rows[2][kOutcome], "fault");
  EXPECT_EQ(run.rows[2][kFault], "CAS");
  // Starts at kShower and not at kFault, because the third row does have a fault code.
  for (const csv_test::Record& row : run.rows)
    for (std::size_t c = kShower; c < columnCount; ++c) EXPECT_EQ(row[c], "") << c;
}

TEST_F(ChartWalkTest, ReportThatEndsInsideAMeteorList) {
  // No block separator closes the list. The end kind turns to Incomplete, yet the open night is
  // still handed on with its chart and its row, so nothing read so far is lost.
  const std::string report = blockSeparator + "1995 08 12 13 PER-95\r\n" + ondrejov +
                             listSeparator +
                             meteorLine(1, "214210", 2.0, "D", 14.45, 43.77, 4.42, 34.61);
  const WalkRun run = walk(report);
  EXPECT_EQ(run.end, showerid::EndKind::Incomplete);
  ASSERT_EQ(run.nights.size(), 1u);
  EXPECT_TRUE(run.nights[0].hasChart);
  ASSERT_EQ(run.rows.size(), 1u);
  EXPECT_EQ(run.rows[0][kShower], "PER");
}

TEST_F(ChartWalkTest, EmptyReportGivesTheHeaderOnly) {
  const WalkRun run = walk("");
  EXPECT_EQ(run.end, showerid::EndKind::Incomplete);
  EXPECT_TRUE(run.nights.empty());
  EXPECT_TRUE(run.rows.empty());
  // The first line feed is also the last byte, so the header is the one line of the file and is
  // properly ended.
  EXPECT_EQ(run.csvText.find('\n'), run.csvText.size() - 1);
  EXPECT_EQ(run.totals.nights, 0);
}

TEST_F(ChartWalkTest, OutsideTextsReachTheRowsDecodedAndQuoted) {
  // Labels of twenty columns: markup characters, a quote and a comma; a UTF-8 letter (š) cut by
  // the label's last column after a whole one (á); a Windows-1250 letter inside the label.  Marks: a quote, a comma, a
  // Windows-1250 byte.
  const std::string report =
      blockSeparator + "1995 08 12 13 <b>&\",rest of the title\r\n" + ondrejov + listSeparator +
      meteorLine(1, "214210", 2.0, "D", 14.45, 43.77, 4.42, 34.61, '"') +
      meteorLine(2, "214210", 2.0, "D", 14.45, 43.77, 4.42, 34.61, ',') +
      meteorLine(3, "214210", 2.0, "D", 14.45, 43.77, 4.42, 34.61, '\xE1') +
      blockSeparator + "1995 08 12 13 Nov\xC3\xA1\xC5\xA1 Ondrejov\r\n" +
      "Hv\xC4\x9B" "zd\xC3\xA1rna N495436 E144652\r\n" + listSeparator +
      meteorLine(1, "214210", 2.0, "D", 14.45, 43.77, 4.42, 34.61) +
      blockSeparator + "1995 08 12 13 Nov\xE1k Ondrejov\r\n" +
      "Hv\xECzd\xE1rna Ond\xF8" "ejov N495436 E144652\r\n" + listSeparator +
      meteorLine(1, "214210", 2.0, "D", 14.45, 43.77, 4.42, 34.61) + blockSeparator;
  const WalkRun run = walk(report);
  // Three rows from the first night and one from each of the others; the indexes below rely on
  // this.
  ASSERT_EQ(run.rows.size(), 5u);
  // The date part takes 14 columns and the six characters after it fill the label's 20, so the
  // comma is the last one kept and "rest of the title" is left out.
  EXPECT_EQ(run.rows[0][kLabel], "1995 08 12 13 <b>&\",");
  EXPECT_EQ(run.rows[0][kMark], "\"");
  EXPECT_EQ(run.rows[1][kMark], ",");
  EXPECT_EQ(run.rows[2][kMark], "\xC3\xA1");
  // The whole letter ends in column 19 and the first byte of the next one falls in column 20. That
  // half letter is dropped, as it would make the CSV invalid UTF-8.
  EXPECT_EQ(run.rows[3][kLabel], "1995 08 12 13 Nov\xC3\xA1");
  // The single byte E1 is no UTF-8 here, so the text is read as Windows-1250 and the letter is
  // written as the two bytes C3 A1.
  EXPECT_EQ(run.rows[4][kLabel], "1995 08 12 13 Nov\xC3\xA1k");
  // The quoting as written: the label between quotes with its quote doubled.
  EXPECT_NE(run.csvText.find(",\"1995 08 12 13 <b>&\"\",\",49.9100,"), std::string::npos);
  ASSERT_EQ(run.nights.size(), 3u);
  EXPECT_EQ(run.nights[0].night.label, "1995 08 12 13 <b>&\",");
  EXPECT_EQ(run.nights[1].night.label, "1995 08 12 13 Nov\xC3\xA1");
  EXPECT_EQ(run.nights[1].night.locality, "Hv\xC4\x9B" "zd\xC3\xA1rna N495436 E144652");
  EXPECT_EQ(run.nights[2].night.label, "1995 08 12 13 Nov\xC3\xA1k");
  // The literal is split after the byte 99 because the e that follows is a hexadecimal digit and
  // would be taken into the escape.
  EXPECT_EQ(run.nights[2].night.locality,
            "Hv\xC4\x9B" "zd\xC3\xA1rna Ond\xC5\x99" "ejov N495436 E144652");
}

TEST_F(ChartWalkTest, Windows1250TextsKeepTheirLastLetter) {
  // "Plzeň" and "Nová Ves" saved in Windows-1250, at the end of the label and of the locality
  // line.  Their last bytes (ň = F2, á = E1) would start a longer UTF-8 sequence, but the texts
  // are not UTF-8, and nothing was cut: the label ends before its twentieth column, and the
  // locality line long before its eightieth.
  const std::string report =
      blockSeparator + "1995 08 12 13 Plze\xF2\r\n" + "N495436 E144652 Nov\xE1 Ves\r\n" +
      listSeparator + meteorLine(1, "214210", 2.0, "D", 14.45, 43.77, 4.42, 34.61) +
      blockSeparator + "1995 08 12 13 Nov\xE1\r\n" + "N495436 E144652 Plze\xF2\r\n" +
      listSeparator + meteorLine(1, "214210", 2.0, "D", 14.45, 43.77, 4.42, 34.61) +
      blockSeparator;
  const WalkRun run = walk(report);
  ASSERT_EQ(run.nights.size(), 2u);
  // The label is 14 + 5 = 19 bytes long, one short of the column where a cut could happen, so the
  // final byte F2 is a letter of its own and becomes C5 88. Compare the label in the test above,
  // whose last byte really is half a letter.
  EXPECT_EQ(run.nights[0].night.label, "1995 08 12 13 Plze\xC5\x88");
  EXPECT_EQ(run.nights[0].night.locality, "N495436 E144652 Nov\xC3\xA1 Ves");
  EXPECT_EQ(run.nights[1].night.label, "1995 08 12 13 Nov\xC3\xA1");
  EXPECT_EQ(run.nights[1].night.locality, "N495436 E144652 Plze\xC5\x88");
  ASSERT_EQ(run.rows.size(), 2u);
  EXPECT_EQ(run.rows[0][kLabel], "1995 08 12 13 Plze\xC5\x88");
  EXPECT_EQ(run.rows[1][kLabel], "1995 08 12 13 Nov\xC3\xA1");
}

TEST_F(ChartWalkTest, CsvThatCannotBeWrittenEndsTheWalk) {
  // The folder "missing" is never created, so the rows have nowhere to go.
  const fs::path target = folder_ / "missing" / "associations.csv";
  meteor_output::ReplacedFile csv(target);
  NightRecorder recorder;
  ChartWalk chartWalk(csv, recorder);
  try {
    // The walk has read no report at all, and finish() still has to fail. The writer and the walk
    // are built outside the try block, so the fault is expected here and not from their
    // constructors.
    chartWalk.finish();
    FAIL() << "finish() wrote the rows into a folder that does not exist";
  } catch (const OutputFault& fault) {
    EXPECT_EQ(std::string(fault.what()), "cannot write " + csv.error());
    // rfind from position 0 tests for a prefix: the message must begin with the target's full
    // path. The reason after the colon is left open.
    EXPECT_EQ(csv.error().rfind(target.string() + ": ", 0), 0u) << csv.error();
  }
  EXPECT_FALSE(fs::exists(target));
}

}  // namespace
}  // namespace showerchart
