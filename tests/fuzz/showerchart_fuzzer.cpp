// showerchart over a fuzzed observation report, in this process: showerid's reader and
// association walked by the chart walk, the rows of associations.csv, one chart per night and
// the page, written as the program writes them (into "out/" of the scratch folder).
//
// Whatever the report holds, the run must end in order, and what it wrote must hold together:
// the CSV is RFC 4180 with the header and 24 fields in every row, each row a known outcome;
// the rows count what the walk's totals count; every file is valid UTF-8; each chart is
// well-formed XML, and a night has a chart exactly when its meteor list opened; no text of the
// report becomes markup.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <memory>
#include <utility>
#include <vector>

#include "common/output/replaced_file.hpp"
#include "common/output/text_encoding.hpp"
#include "common/record_io/record_io.hpp"
#include "common/record_io/record_io_testing.hpp"
#include "showerchart/chart_files.hpp"
#include "showerchart/chart_walk.hpp"
#include "showerchart/output_fault.hpp"
#include "showerid/catalogue/catalogue.hpp"
#include "showerid/catalogue/catalogue_loader.hpp"
#include "showerid/report/report_driver.hpp"
#include "showerid/units.hpp"
#include "tests/fuzz/fuzz_support.hpp"
#include "tests/showerchart/xml_document.hpp"
#include "tests/support/csv_reader.hpp"

namespace {

namespace fs = std::filesystem;
using showerchart::ChartOutcome;
using showerchart::Night;

// The catalogue does not change from input to input: it is loaded once, with showerid's checks.
showerid::Catalogue catalogue;

// Discards the catalogue loader's messages. The boolean that readCatalogue returns is what
// loadCatalogue judges by, so nothing is lost to the harness.
class NoMessages final : public showerid::CatalogueMessages {
 public:
  void message(std::string_view) override {}
};

// Runs once, after setUpHarness: the copies go into the scratch folder, which by then is also the
// current directory. The catalogue filled here is then shared by all inputs, so a run must leave
// it as it found it.
void loadCatalogue() {
  // The two literals are joined by the preprocessor's string concatenation, so METEOR_SOURCE_DIR
  // has to expand to a quoted string.
  const fs::path fixtures = METEOR_SOURCE_DIR "/tests/programs/fixtures/catalogue";
  for (const char* name : {"roje.tab", "roje.kor"})
    fs::copy_file(fixtures / name, fuzz::scratchFolder() / name, fs::copy_options::overwrite_existing);
  record_io::resetUnitTable();
  NoMessages messages;
  if (!showerid::readCatalogue(catalogue, showerid::CatalogueFiles{}, messages))
    fuzz::harnessFault("the real catalogue did not load");
  // Clears the unit table again after loading, so that the first input does not start with units
  // left over from the catalogue files.
  record_io::resetUnitTable();
}

void expectUtf8(std::string_view text, const char* what) {
  if (!meteor_output::isValidUtf8(text)) fuzz::harnessFault(what);
}

// Checks each night as the walk hands it on, then lets the program's chart files have it.
class CheckedNights final : public showerchart::NightListener {
 public:
  // Keeps only a reference: the ChartFiles object has to outlive this listener, which the order of
  // declarations in LLVMFuzzerTestOneInput ensures.
  explicit CheckedNights(showerchart::ChartFiles& files) : files_(files) {}

  void nightEnded(const Night& night, bool hasChart) override {
    // The ordinals must run 1, 2, 3 without a gap or a repeat. A new listener is made for each
    // input, so the count starts again from 0 each time.
    if (night.ordinal != lastOrdinal_ + 1) fuzz::harnessFault("nights are not numbered in order");
    lastOrdinal_ = night.ordinal;
    if (hasChart) charted.insert(night.ordinal);
    expectUtf8(night.label, "a night label is not UTF-8");
    expectUtf8(night.locality, "a locality is not UTF-8");
    for (const showerid::ChartedRadiant& radiant : night.radiants)
      expectUtf8(radiant.code, "a shower code is not UTF-8");
    if (!hasChart && (!night.radiants.empty() || !night.meteors.empty()))
      fuzz::harnessFault("a night without a meteor list has radiants or meteors");
    // The checks come before the night is handed on, so a night that does not hold together is
    // reported here and not as a puzzling failure while its chart is drawn.
    checkMeteors(night);
    files_.nightEnded(night, hasChart);
  }

  // Ordinals of the nights announced with a chart. It is copied out after the walk and compared
  // with the chart files found on disk.
  std::set<std::int32_t> charted;

 private:
  // Links of all meteors lie in one list, each meteor owning the run of linkCount entries from
  // firstLink. With link counts 2, 0 and 1 the firstLink values must be 0, 2 and 2, and the list
  // must hold 3 links.
  static void checkMeteors(const Night& night) {
    std::int32_t counts[4] = {};
    std::size_t links = 0;
    for (const showerchart::ChartMeteor& meteor : night.meteors) {
      // The outcome is used directly as an index, so the enumerators must stay within 0 to 3. A
      // fifth outcome needs a larger array here and in checkCsv.
      counts[static_cast<int>(meteor.outcome)] += 1;
      if (meteor.firstLink != static_cast<std::int32_t>(links))
        fuzz::harnessFault("a meteor's links do not follow those of the meteor before");
      if ((meteor.outcome == ChartOutcome::Shower) != (meteor.linkCount > 0))
        fuzz::harnessFault("a meteor has links exactly when it is a shower meteor");
      links += static_cast<std::size_t>(meteor.linkCount);
    }
    if (links != night.links.size()) fuzz::harnessFault("the links are not those of the meteors");
    // A link's radiant is a zero-based index into the radiants of the same night. The negative
    // case is tested before the cast to an unsigned type.
    for (const showerchart::ChartLink& link : night.links)
      if (link.radiant < 0 || static_cast<std::size_t>(link.radiant) >= night.radiants.size())
        fuzz::harnessFault("a link names a radiant the night does not have");
    if (counts[static_cast<int>(ChartOutcome::Shower)] != night.showerMeteors ||
        counts[static_cast<int>(ChartOutcome::Sporadic)] != night.sporadicMeteors ||
        counts[static_cast<int>(ChartOutcome::NoRadiants)] != night.noRadiantMeteors ||
        counts[static_cast<int>(ChartOutcome::BelowHorizon)] != night.belowHorizonMeteors)
      fuzz::harnessFault("a night's counts are not those of its meteors");
  }

  showerchart::ChartFiles& files_;
  std::int32_t lastOrdinal_ = 0;
};

// Must equal the first CSV record joined with commas, character for character. Adding or moving a
// column also means changing the Column positions and the field count of 24 in checkCsv.
constexpr std::string_view header =
    "night,evening_date,night_label,latitude,longitude,meteor,time_ut,magnitude,speed,mark,"
    "begin_ra,begin_dec,end_ra,end_dec,trail_length,outcome,fault,shower,shower_speed,"
    "shower_length,path_distance,direction_angle,begin_offset,radiant_distance";

// Zero-based positions in a row, matching the names in header: night is 0, meteor is 5, and shower
// is 17. Only the columns that checkCsv looks at are listed.
enum Column { kNight = 0, kMeteor = 5, kTime = 6, kTrailLength = 14, kOutcome = 15, kFault = 16, kShower = 17 };

// Counts faults, meteors and outcomes afresh from the written file and compares them with the
// walk's own totals, so a row lost or written twice shows up. The file must have been committed
// before this is called.
void checkCsv(const showerchart::ChartTotals& totals) {
  const std::string text = fuzz::readFile("out/associations.csv");
  expectUtf8(text, "associations.csv is not UTF-8");
  const csv_test::CsvText csv = csv_test::readCsv(text);
  if (!csv.ok()) fuzz::harnessFault("associations.csv is not RFC 4180 with LF line ends");
  if (csv.records.empty()) fuzz::harnessFault("associations.csv has no header");
  std::string names;
  for (const std::string& name : csv.records[0]) names += (names.empty() ? "" : ",") + name;
  if (names != header) fuzz::harnessFault("associations.csv has another header");

  std::int32_t faults = 0, meteors = 0, perOutcome[4] = {};
  // Starting at 1 rejects a row for night 0. Equal numbers are accepted, since a night has many
  // rows, and gaps are too, since a night may have no rows.
  std::int64_t lastNight = 1;
  std::pair<std::string, std::string> lastMeteor;
  for (std::size_t i = 1; i < csv.records.size(); ++i) {
    const csv_test::Record& row = csv.records[i];
    if (row.size() != 24) fuzz::harnessFault("a row of associations.csv has not 24 fields");
    // Digits only and at most nine of them, so the largest value is 999999999 and std::stoll below
    // can neither throw nor meet a sign.
    if (row[kNight].empty() || row[kNight].size() > 9 ||
        row[kNight].find_first_not_of("0123456789") != std::string::npos)
      fuzz::harnessFault("a row's night is not a number");
    const std::int64_t night = std::stoll(row[kNight]);
    if (night < lastNight || night > totals.nights) fuzz::harnessFault("a row's night is out of order");
    lastNight = night;
    const std::string& outcome = row[kOutcome];
    if (outcome == "fault") {
      static const std::set<std::string> codes = {"CAS", "XXX", "VEL", "POS"};
      if (!codes.count(row[kFault])) fuzz::harnessFault("a fault row has no fault code");
      // Of the fields from time_ut onwards a fault row may fill only outcome and fault. The
      // earlier ones, night to meteor, are not examined here.
      for (std::size_t c = kTime; c < 24; ++c)
        if (c != kOutcome && c != kFault && !row[c].empty())
          fuzz::harnessFault("a fault row has a measured field");
      ++faults;
      // Fault rows are left out of the meteor and outcome counts, because the totals keep faulty
      // lines apart from checked meteors.
      continue;
    }
    if (!row[kFault].empty()) fuzz::harnessFault("a row that is not a fault has a fault code");
    // Stays -1 for a word that is none of the four, which must be caught before kind serves as an
    // index into perOutcome.
    int kind = -1;
    if (outcome == "shower") kind = static_cast<int>(ChartOutcome::Shower);
    if (outcome == "sporadic") kind = static_cast<int>(ChartOutcome::Sporadic);
    if (outcome == "no_radiants") kind = static_cast<int>(ChartOutcome::NoRadiants);
    if (outcome == "below_horizon") kind = static_cast<int>(ChartOutcome::BelowHorizon);
    if (kind < 0) fuzz::harnessFault("a row has an unknown outcome");
    // Comparing "is a shower" with "is empty" for equality is true in both wrong cases: a shower
    // row without a shower, and another row with one. The trail length test below works the same
    // way.
    if ((outcome == "shower") == row[kShower].empty())
      fuzz::harnessFault("a row has a shower exactly when its outcome is shower");
    if ((outcome == "shower" || outcome == "sporadic") == row[kTrailLength].empty())
      fuzz::harnessFault("a row has a trail length exactly when the result file has one");
    // A meteor with several showers has consecutive rows with the same night and number.
    std::pair<std::string, std::string> meteor{row[kNight], row[kMeteor]};
    // Only a repeated shower row is skipped: three consecutive shower rows for night 2, meteor 5
    // count as one meteor, while every sporadic row counts by itself.
    if (outcome != "shower" || meteor != lastMeteor) {
      ++meteors;
      ++perOutcome[kind];
    }
    // After a row of another outcome the pair is emptied. It then matches no later row, since a
    // row's night field is never empty here.
    lastMeteor = outcome == "shower" ? std::move(meteor) : std::pair<std::string, std::string>{};
  }
  if (faults != totals.faultyLines) fuzz::harnessFault("fault rows and faulty lines differ");
  if (meteors != totals.meteors) fuzz::harnessFault("meteor rows and checked meteors differ");
  if (perOutcome[static_cast<int>(ChartOutcome::Shower)] != totals.showerMeteors ||
      perOutcome[static_cast<int>(ChartOutcome::Sporadic)] != totals.sporadicMeteors ||
      perOutcome[static_cast<int>(ChartOutcome::NoRadiants)] != totals.noRadiantMeteors ||
      perOutcome[static_cast<int>(ChartOutcome::BelowHorizon)] != totals.belowHorizonMeteors)
    fuzz::harnessFault("the rows' outcomes differ from the totals");
}

// Compares three views of the same charts: the nights the listener was told of, the walk's total,
// and the files in the output folder.
void checkCharts(const std::set<std::int32_t>& charted, const showerchart::ChartTotals& totals) {
  if (static_cast<std::int32_t>(charted.size()) != totals.charts)
    fuzz::harnessFault("the nights with a chart are not the totals' charts");
  std::size_t files = 0;
  for (const auto& entry : fs::directory_iterator("out")) {
    const std::string name = entry.path().filename().string();
    if (name == "associations.csv" || name == "index.html") continue;
    ++files;
    const std::string svg = fuzz::readFile(entry.path().c_str());
    int night = 0;
    if (std::sscanf(name.c_str(), "night-%d.svg", &night) != 1 || !charted.count(night))
      fuzz::harnessFault("a file in the output folder is no chart of a night with a list");
    expectUtf8(svg, "a chart is not UTF-8");
    if (!showerchart::charttest::XmlDocument::parseXml(svg).ok())
      fuzz::harnessFault("a chart is not well-formed XML");
    // Report text that is escaped properly appears as "&lt;script", so a literal "<script" can
    // only be markup.
    if (svg.find("<script") != std::string::npos) fuzz::harnessFault("a chart holds a script");
  }
  // Every file counted above names a charted night, so a smaller count means that some night's
  // chart was not written.
  if (files != charted.size()) fuzz::harnessFault("a night with a list has no chart file");

  const std::string page = fuzz::readFile("out/index.html");
  expectUtf8(page, "index.html is not UTF-8");
  if (page.find("<script") != std::string::npos) fuzz::harnessFault("index.html holds a script");
  if (!showerchart::charttest::XmlDocument::parseHtml(page).ok())
    fuzz::harnessFault("index.html cannot be read as HTML");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::setUpHarness();
  loadCatalogue();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::writeFile("report.txt", fuzz::asText(data, size));
  // Files of the previous input must go first, or checkCharts would count its charts as belonging
  // to this one.
  fs::remove_all("out");
  fs::create_directory("out");
  record_io::resetUnitTable();
  if (!record_io::openForReading(showerid::reportUnit, "report.txt"))
    fuzz::harnessFault("cannot open the report");

  // Declared outside the block because the walk and the listener they are copied from are gone by
  // the time the files are checked.
  showerchart::ChartTotals totals;
  std::set<std::int32_t> charted;
  {
    meteor_output::ReplacedFile csv("out/associations.csv");
    meteor_output::ReplacedFile page("out/index.html");
    try {
      // Each object refers to those before it: files to page, nights to files, walk to csv and
      // nights. Keep this order, so that they are also destroyed in reverse.
      showerchart::ChartFiles files("out", page, 1);
      CheckedNights nights(files);
      showerchart::ChartWalk walk(csv, nights);
      showerid::walkReport(catalogue, walk, walk);
      // The walk is finished before its totals are passed to files.finish, and only then are the
      // completed charts taken and put in place.
      walk.finish();
      files.finish(walk.totals());
      // The charts wait, complete, for their commit, as the program commits them with the rest.
      meteor_output::CompletedFiles charts = files.takeCharts();
      if (!meteor_output::replaceAll(charts, {}, {}).empty())
        fuzz::harnessFault("a chart could not be completed");
      totals = walk.totals();
      charted = nights.charted;
    } catch (const fuzz::RunEnded&) {
      fuzz::harnessFault("a report ended the run through the record layer");
    } catch (const showerchart::OutputFault&) {
      fuzz::harnessFault("an output file of the scratch folder could not be written");
    }
    // Reached only when the walk succeeded, as both handlers abort. The table and the page are
    // committed after the charts and before checkCsv and checkCharts read them back.
    if (!csv.commit() || !page.commit()) fuzz::harnessFault("an output file could not be completed");
  }
  record_io::resetUnitTable();

  checkCsv(totals);
  checkCharts(charted, totals);
  return 0;
}
