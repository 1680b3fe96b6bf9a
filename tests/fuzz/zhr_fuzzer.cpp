// The readers of zhr over fuzzed IMO files, and the whole computation over what they read.
//
// The input is up to three files separated by NUL bytes, each read by the reader that its
// header calls for (or refused as none of the three kinds).  When a rate and a session file were
// read, their periods are selected against the IMO working list, binned and fitted, and every
// output is made and checked: the console report, CSVs of 13 (bins), 17 (fitted profiles) and 9
// (observers) fields a row, well-formed SVG.  The first byte chooses the options: r given or
// fitted, the bin width, gamma, running bins, bins widened to hold 20 meteors; the profile is
// always fitted.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "showerid/catalogue/catalogue_loader.hpp"
#include "tests/fuzz/fuzz_support.hpp"
#include "zhr/input/imo_files.hpp"
#include "zhr/rates/periods.hpp"
#include "zhr/output/profile_chart.hpp"
#include "zhr/rates/profiles.hpp"
#include "zhr/output/reports.hpp"

namespace {

class NoMessages final : public showerid::CatalogueMessages {
 public:
  void message(std::string_view) override {}
};

const showerid::Catalogue& workingList() {
  static const std::unique_ptr<showerid::Catalogue> catalogue = [] {
    auto loaded = std::make_unique<showerid::Catalogue>();
    showerid::CatalogueFiles files;
    files.missingAsEmpty = false;
    files.showerFile = METEOR_SOURCE_DIR "/examples/imo-working-list/roje.tab";
    files.correctionFile = METEOR_SOURCE_DIR "/examples/imo-working-list/roje.kor";
    NoMessages messages;
    if (!showerid::readCatalogue(*loaded, files, messages)) fuzz::harnessFault("the working list does not load");
    return loaded;
  }();
  return *catalogue;
}

// Fields of one CSV record as RFC 4180 reads it, or -1 when its quotes do not close.
int csvFields(std::string_view record) {
  int fields = 1;
  bool quoted = false;
  for (char c : record) {
    if (c == '"') quoted = !quoted;
    if (c == ',' && !quoted) ++fields;
  }
  return quoted ? -1 : fields;
}

void checkCsv(const std::string& csv, int fieldCount) {
  std::size_t start = 0;
  bool quoted = false;
  for (std::size_t i = 0; i < csv.size(); ++i) {
    if (csv[i] == '"') quoted = !quoted;
    if (csv[i] != '\n' || quoted) continue;
    if (csvFields(std::string_view(csv).substr(start, i - start)) != fieldCount)
      fuzz::harnessFault("a CSV record with fields other than its header's");
    start = i + 1;
  }
  if (start != csv.size()) fuzz::harnessFault("the CSV does not end with a whole record");
}

void checkSvg(const std::string& svg) {
  if (!svg.starts_with("<svg ") || !svg.ends_with("</svg>\n")) fuzz::harnessFault("an SVG chart not whole");
  if (svg.find("<script") != std::string::npos) fuzz::harnessFault("a script in a chart");
  if (svg.find("nan") != std::string::npos || svg.find("inf") != std::string::npos)
    fuzz::harnessFault("a number that is not finite in a chart");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::setUpHarness();
  workingList();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const std::uint8_t choice = data[0];
  std::string_view rest = fuzz::asText(data + 1, size - 1);
  zhr::ShowerChoice showers;
  zhr::Observations observations;
  for (int file = 0; file < 3 && !rest.empty(); ++file) {
    const std::size_t end = rest.find('\0');
    zhr::FileKind kind{};
    zhr::readImoText(rest.substr(0, end), showers, observations, kind);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
  }
  for (const zhr::RateRow& row : observations.rates) {
    if (!(row.end > row.start) || !(row.teff > 0.0 && row.teff <= 12.0) || row.cloudFactor < 1.0 ||
        !(row.limitingMagnitude > 0.0 && row.limitingMagnitude <= 8.0) || row.meteors < 0.0)
      fuzz::harnessFault("a faulty rate row was kept");
  }
  if (observations.files[0] == 0 || observations.files[2] == 0) return 0;

  zhr::SelectionLimits limits;
  const std::vector<zhr::Period> periods =
      zhr::selectPeriods(observations, workingList(), limits, observations.skips);
  for (const zhr::Period& period : periods) {
    if (!(period.solarLongitude >= 0.0 && period.solarLongitude < 360.0))
      fuzz::harnessFault("a solar longitude outside 0..360");
    if (!(period.elevation >= limits.minElevation && period.elevation <= 90.0))
      fuzz::harnessFault("a period selected below the lowest elevation");
  }
  zhr::ProfileSettings settings;
  if (choice & 1) settings.givenR.forAll = 2.0 + (choice >> 4) * 0.25;
  static constexpr double widths[] = {1.0, 0.25, 5.0, 0.1};
  settings.grid.width = widths[(choice >> 1) & 3];
  settings.grid.start = (choice & 8) ? 359.9 : 0.0;
  settings.gamma = (choice & 64) ? 1.5 : 1.0;
  if (choice & 32) settings.grid.step = settings.grid.width / 2.0;
  if (choice & 128) settings.grid.minMeteors = 20.0;
  settings.fit.enabled = true;
  const std::vector<zhr::ShowerProfile> profiles =
      zhr::profileShowers(observations, workingList(), periods, settings);
  for (const zhr::ShowerProfile& shower : profiles) {
    for (const zhr::ReturnProfile& profile : shower.returns) {
      for (const zhr::ActivityBin& bin : profile.bins) {
        if (!std::isfinite(bin.zhr) || !(bin.zhr > 0.0) || !std::isfinite(bin.zhrError))
          fuzz::harnessFault("a ZHR that is not a positive number");
        if (!(bin.binStart >= 0.0 && bin.binStart < 360.0)) fuzz::harnessFault("a bin start outside 0..360");
        if (bin.observers < 1 || bin.observers > bin.periods) fuzz::harnessFault("observers not within 1..periods");
      }
      if (profile.fitted && profile.fitted->fit.failure == zhr::FitFailure::None) {
        for (const zhr::ProfileComponent& c : profile.fitted->fit.components) {
          if (!(c.zhrMax > 0.0) || !std::isfinite(c.zhrMax) || !(c.bPlus > zhr::lowestSlope) ||
              !(c.bPlus < zhr::highestSlope) || !(c.bMinus > zhr::lowestSlope) || !(c.bMinus < zhr::highestSlope) ||
              !(c.lambdaMax >= 0.0 && c.lambdaMax < 360.0) || !std::isfinite(c.lambdaMaxError))
            fuzz::harnessFault("a fitted component outside its limits");
        }
        if (!(profile.fitted->fit.dispersion >= 1.0)) fuzz::harnessFault("a dispersion below 1");
      }
      if (!profile.bins.empty()) checkSvg(zhr::profileChart(shower, profile));
    }
  }
  checkCsv(zhr::csvReport(profiles), 13);
  checkCsv(zhr::fitCsvReport(profiles), 17);
  checkCsv(zhr::observerCsvReport(profiles), 9);
  const std::string console = zhr::consoleReport(profiles, observations.skips);
  if (console.find("Skipped rows") == std::string::npos) fuzz::harnessFault("the console report has no summary");
  return 0;
}
