// Loading and checking of the catalogue files.
//
// "roje.tab" holds, in its first section, one record per shower, ended by a record with a blank
// code; its second section holds one block per shower: a header naming the shower and its dated
// radiant positions.  "roje.kor" holds the five speed-class values and the length-factor curve as
// free-form numbers.  Loading runs in three phases (shower records, position blocks,
// corrections).  Within a phase every faulty record is reported and the phase fails when it
// ends, so one run lists all faults of the phase; unreadable files, data that end too early and
// overflowing tables stop at once.  Every stop ends the load as failed (showerid then ends
// the run with "Err Init").

#include "showerid/catalogue/catalogue_loader.hpp"

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "common/platform/paths.hpp"
#include "common/record_io/record_io.hpp"
#include "showerid/catalogue/catalogue.hpp"
#include "showerid/units.hpp"

namespace showerid {

namespace {

using record_io::Layout;
using record_io::ReadResult;

constexpr std::string_view initStopWord = "Err Init";

// Days a radiant position may lie before the first or after the last day of activity.
constexpr std::int32_t positionMarginDays = 5;
// The longest activity period, in days from the first to the last day.
constexpr std::int32_t maxActivitySpan = 180;
constexpr std::int32_t minVelocity = 14;
constexpr std::int32_t maxVelocity = 72;
constexpr std::int32_t maxRadiusClass = 2;
constexpr std::int32_t daysPerYear = 365;
constexpr std::int32_t maxRa = 360;
constexpr std::int32_t minDec = -90;
constexpr std::int32_t maxDec = 90;
constexpr std::int32_t minLengthFactorPoints = 2;

// Everything a phase needs to know about the run so far.
struct LoaderState {
  Catalogue& catalogue;
  const CatalogueFiles& files;
  CatalogueMessages& messages;
  bool loadFailed = false;
};

// Thrown by a fault that ends the load; readCatalogue catches it.
struct LoadStopped {};

[[noreturn]] void stopWith(LoaderState& state, std::string_view message) {
  state.messages.message(message);
  throw LoadStopped{};
}

void reportShower(LoaderState& state, std::string_view message, const ShowerCode& code) {
  std::string line(message);
  line += record_io::view(code);
  state.messages.message(line);
  state.loadFailed = true;
}

[[noreturn]] void stopWithShowerFileError(LoaderState& state) {
  stopWith(state, " Chyba cteni souboru \"roje.tab\"!");
}

[[noreturn]] void stopWithCorrectionFileError(LoaderState& state) {
  stopWith(state, " Chyba cteni souboru \"roje.kor\"!");
}

// A missing file, in showerid's way, stops the load with `missingMessage`, the message of an
// empty file, after a line on the standard error stream that tells where it was looked for:
// the console's message alone would call it incomplete.
bool openCatalogueFile(LoaderState& state, const std::string& name,
                       std::string_view missingMessage) {
  if (!state.files.missingAsEmpty) return record_io::openExistingForReading(catalogueUnit, name);
  if (record_io::openForReading(catalogueUnit, name)) return true;
  if (errno != ENOENT) return false;
  std::error_code unknown;
  const std::filesystem::path folder = std::filesystem::current_path(unknown);
  record_io::reportOnErrorStream("the catalogue file \"" + name + "\" is missing in the folder \"" +
                                 (unknown ? std::string(".") : platform::utf8FromPath(folder)) +
                                 "\"");
  stopWith(state, missingMessage);
}

bool isBlank(const ShowerCode& code) {
  for (char c : code)
    if (c != ' ') return false;
  return true;
}

// Index of the shower with this code among the entries loaded so far, 0 when there is none.
std::int32_t findShower(const ShowerTable& showers, const ShowerCode& code) {
  for (std::int32_t index = 1; index <= showers.showerCount; ++index)
    if (showers.entries[index].code == code) return index;
  return 0;
}

// ---------------------------------------------------------------------------------------------
// Phase one: the shower records of "roje.tab".

struct ShowerRecord {
  ShowerCode code = record_io::blankText<3>();
  record_io::Text<3> firstMonth = record_io::blankText<3>();
  std::int32_t firstDay = 0;
  record_io::Text<3> lastMonth = record_io::blankText<3>();
  std::int32_t lastDay = 0;
  std::int32_t velocity = 0;
  std::int32_t radiusClass = 0;
};

ReadResult readShowerRecord(ShowerRecord& record) {
  // Code in columns 1-3, first day of activity as month (6-8) and day (10-11), last day as
  // month (13-15) and day (17-18), velocity in 21-22 and the radius class in 24.
  static const Layout showerLayout{"A3,2X,A3,1X,I2,1X,A3,1X,I2,2X,I2,1X,I1"};
  return record_io::readRecord(catalogueUnit, showerLayout,
                               {record.code, record.firstMonth, record.firstDay, record.lastMonth,
                                record.lastDay, record.velocity, record.radiusClass});
}

// Checks one shower record and appends it to the table.  Only the first failing check reports;
// a rejected record is not stored.
void takeShowerRecord(LoaderState& state, const ShowerRecord& record) {
  ShowerTable& showers = state.catalogue.showers;
  if (findShower(showers, record.code) != 0) {
    reportShower(state, " Opakuje se popis roje ", record.code);
    return;
  }
  const std::int32_t firstMonth = monthNumber(record_io::view(record.firstMonth));
  const std::int32_t lastMonth = monthNumber(record_io::view(record.lastMonth));
  if (firstMonth < 0 || lastMonth < 0) {
    reportShower(state, " Chybny mesic u roje ", record.code);
    return;
  }
  // Day fields are not range-checked: 31 in a 30-day month counts on into the next month.  A
  // period that ends before it starts runs over the turn of the year.
  const std::int32_t start = catalogueDayNumber(firstMonth, record.firstDay);
  std::int32_t end = catalogueDayNumber(lastMonth, record.lastDay);
  if (end < start) end += daysPerYear;
  if (end - start > maxActivitySpan) {
    reportShower(state, " Chybna data u roje ", record.code);
    return;
  }
  if (record.velocity < minVelocity || record.velocity > maxVelocity) {
    reportShower(state, " Chybna rychlost u roje ", record.code);
    return;
  }
  // Only the classes 0, 1 and 2 have an association radius, so any other digit of column 24
  // rejects the record.  A blank column, or a lone sign, reads 0: no negative value fits in
  // one column.
  if (record.radiusClass < 0 || record.radiusClass > maxRadiusClass) {
    reportShower(state, " Chybna trida polomeru u roje ", record.code);
    return;
  }
  if (showers.showerCount == maxShowers) stopWith(state, " Preplneni seznamu roju!");

  showers.showerCount += 1;
  ShowerEntry& entry = showers.entries[showers.showerCount];
  entry.code = record.code;
  entry.activityStart = static_cast<std::int16_t>(start);
  entry.activityEnd = static_cast<std::int16_t>(end);
  entry.velocity = static_cast<std::int16_t>(record.velocity);
  entry.radiusClass = static_cast<std::int16_t>(record.radiusClass);
  entry.firstPosition = 0;
  entry.positionCount = 0;
}

void loadShowerRecords(LoaderState& state) {
  state.catalogue.showers.showerCount = 0;
  state.loadFailed = false;
  ShowerRecord record;
  for (;;) {
    const ReadResult result = readShowerRecord(record);
    if (result == ReadResult::EndOfFile) stopWith(state, " Neuplna data prve faze inicialisace!");
    if (result == ReadResult::Fault) stopWithShowerFileError(state);
    // The record with a blank code ends the section; its numeric columns were converted like
    // those of any other record.
    if (isBlank(record.code)) break;
    takeShowerRecord(state, record);
  }
  if (state.loadFailed) stopWith(state, " Chyby prve faze inicialisace!");
}

// ---------------------------------------------------------------------------------------------
// Phase two: the position blocks of "roje.tab".

// One record of the second section: a header (day of month zero) carries a shower code in
// columns 1-3, a position its month there, the day of month in 5-6, right ascension in 9-11 and
// declination in 13-15.
struct BlockRecord {
  record_io::Text<3> codeOrMonth = record_io::blankText<3>();
  std::int32_t dayOfMonth = 0;
  std::int32_t ra = 0;
  std::int32_t dec = 0;
};

ReadResult readBlockRecord(BlockRecord& record) {
  static const Layout blockLayout{"A3,1X,I2,2X,I3,1X,I3"};
  return record_io::readRecord(catalogueUnit, blockLayout,
                               {record.codeOrMonth, record.dayOfMonth, record.ra, record.dec});
}

// The block being read.  currentShower is 0 before the first header and -1 while the rest of
// a rejected block is skipped.
struct BlockState {
  std::int32_t currentShower = 0;
  std::int32_t blockPositionCount = 0;
};

constexpr std::int32_t noBlockYet = 0;
constexpr std::int32_t skippingBlock = -1;

void takeHeader(LoaderState& state, BlockState& block, const ShowerCode& code) {
  ShowerTable& showers = state.catalogue.showers;
  if (block.currentShower > 0) {
    ShowerEntry& finished = showers.entries[block.currentShower];
    if (block.blockPositionCount > 0) {
      finished.positionCount = block.blockPositionCount;
      block.blockPositionCount = 0;
    } else {
      reportShower(state, " Neuplne zadani roje ", finished.code);
    }
  }
  const std::int32_t shower = findShower(showers, code);
  if (shower == 0) {
    reportShower(state, " Zadan neznamy roj ", code);
    block.currentShower = skippingBlock;
    return;
  }
  // A shower whose positions were stored by an earlier block is given again.
  if (showers.entries[shower].firstPosition != 0) {
    reportShower(state, " Opakovane zadani roje ", code);
    block.currentShower = skippingBlock;
    return;
  }
  block.currentShower = shower;
  block.blockPositionCount = 0;
}

void takePosition(LoaderState& state, BlockState& block, const BlockRecord& record) {
  ShowerEntry& entry = state.catalogue.showers.entries[block.currentShower];
  RadiantPositionList& list = state.catalogue.positions;

  const std::int32_t month = monthNumber(record_io::view(record.codeOrMonth));
  if (month < 0) {
    reportShower(state, " Chybny mesic u poloh roje ", entry.code);
    return;
  }
  // Positions are dated in the shower's own frame: a date that lies more than the margin
  // before the first day of activity belongs to the new year of a period over the year's end.
  std::int32_t day = catalogueDayNumber(month, record.dayOfMonth);
  if (entry.activityStart - positionMarginDays > day) day += daysPerYear;
  if (day > entry.activityEnd + positionMarginDays) {
    reportShower(state, " Poloha mimo rozmezi dat u roje ", entry.code);
    return;
  }
  if (record.ra < 0 || record.ra > maxRa || record.dec < minDec || record.dec > maxDec) {
    reportShower(state, " Chybna poloha radiantu u roje ", entry.code);
    return;
  }
  list.positionTotal += 1;
  if (list.positionTotal > maxRadiantPositions) stopWith(state, " Preplneni seznamu poloh!");

  if (block.blockPositionCount == 0) {
    entry.firstPosition = list.positionTotal;
  } else if (list.positions[list.positionTotal - 1].day > day) {
    // A date before the previous one: this record's slot stays empty and the rest of the
    // block is skipped.
    reportShower(state, " Chybna posloupnost u roje ", entry.code);
    block.currentShower = skippingBlock;
    block.blockPositionCount = 0;
    return;
  }
  RadiantPosition& position = list.positions[list.positionTotal];
  position.day = static_cast<std::int16_t>(day);
  position.ra = static_cast<std::int16_t>(record.ra);
  position.dec = static_cast<std::int16_t>(record.dec);
  block.blockPositionCount += 1;
}

// At the end of the file every shower must have received a block with positions.  A shower
// without one fails the phase without a message of its own.
void finishBlocks(LoaderState& state, const BlockState& block) {
  ShowerTable& showers = state.catalogue.showers;
  if (block.currentShower <= 0 || block.blockPositionCount == 0) {
    state.loadFailed = true;
    return;
  }
  showers.entries[block.currentShower].positionCount = block.blockPositionCount;
  for (std::int32_t index = 1; index <= showers.showerCount; ++index) {
    const ShowerEntry& entry = showers.entries[index];
    if (entry.firstPosition == 0 || entry.positionCount == 0) state.loadFailed = true;
  }
}

void loadPositionBlocks(LoaderState& state) {
  state.loadFailed = false;
  state.catalogue.positions.positionTotal = 0;
  BlockState block;
  BlockRecord record;
  for (;;) {
    const ReadResult result = readBlockRecord(record);
    if (result == ReadResult::Fault) stopWithShowerFileError(state);
    if (result == ReadResult::EndOfFile) break;
    if (record.dayOfMonth == 0) {
      takeHeader(state, block, record.codeOrMonth);
      continue;
    }
    // Positions before the first header and the rest of a rejected block pass silently.
    if (block.currentShower == noBlockYet || block.currentShower == skippingBlock) continue;
    takePosition(state, block, record);
  }
  finishBlocks(state, block);
  if (state.loadFailed) stopWith(state, " Chyby druhe faze nebo neuplna data inicialisace!");
  if (!record_io::closeUnit(catalogueUnit)) stopWithShowerFileError(state);
}

// ---------------------------------------------------------------------------------------------
// Phase three: "roje.kor".

// Five reads of one integer each, one line per value: anything behind the first value of a
// line is skipped.  The values must increase strictly from above zero.
void loadSpeedClassValues(LoaderState& state) {
  CorrectionTable& corrections = state.catalogue.corrections;
  std::int32_t previousValue = 0;
  for (std::int32_t j = 1; j <= speedClassCount; ++j) {
    // Read straight into the table: a value left empty keeps what the table holds.
    std::int32_t& value = corrections.speedClassValues[j];
    const ReadResult result = record_io::readValues(catalogueUnit, {value});
    if (result == ReadResult::EndOfFile) stopWith(state, " Neuplna data treti faze inicialisace!");
    if (result == ReadResult::Fault) stopWithCorrectionFileError(state);
    if (value <= previousValue) state.loadFailed = true;
    previousValue = value;
  }
}

// Pairs of magnitude and length factor, one pair per line, up to the end of the file; a pair
// cut off by the end of the file is ignored.  Magnitudes increase strictly from above -9,
// factors decrease strictly from below 4 and none is negative.  A pair out of order is still
// stored; a negative factor, or a pair beyond the capacity, is not.
void loadLengthFactorCurve(LoaderState& state) {
  CorrectionTable& corrections = state.catalogue.corrections;
  double previousMagnitude = -9.0;
  double previousFactor = 4.0;
  std::int32_t pointCount = 0;
  // The pair lives across the reads, so a value left empty repeats the one of the line before.
  double magnitude = 0.0;
  double factor = 0.0;
  for (;;) {
    const ReadResult result = record_io::readValues(catalogueUnit, {magnitude, factor});
    if (result == ReadResult::EndOfFile) break;
    if (result == ReadResult::Fault) stopWithCorrectionFileError(state);
    if (!(magnitude > previousMagnitude) || !(factor < previousFactor)) state.loadFailed = true;
    if (factor < 0.0) {
      state.loadFailed = true;
      continue;
    }
    if (pointCount == maxLengthFactorPoints) {
      state.loadFailed = true;
      continue;
    }
    pointCount += 1;
    corrections.lengthFactorCurve[pointCount] = LengthFactorPoint{magnitude, factor};
    previousMagnitude = magnitude;
    previousFactor = factor;
  }
  if (!record_io::closeUnit(catalogueUnit)) stopWithCorrectionFileError(state);
  corrections.lengthFactorPointCount = pointCount;
}

void loadCorrections(LoaderState& state) {
  state.loadFailed = false;
  if (!openCatalogueFile(state, state.files.correctionFile, " Neuplna data treti faze inicialisace!"))
    stopWithCorrectionFileError(state);
  loadSpeedClassValues(state);
  loadLengthFactorCurve(state);
  if (state.catalogue.corrections.lengthFactorPointCount < minLengthFactorPoints)
    stopWith(state, " Neuplna data treti faze inicialisace!");
  if (state.loadFailed) stopWith(state, " Chyby treti faze nebo neuplna data inicialisace!");
}

// The console of showerid: every message on a line of its own, and "Err Init" after a fault.
class ConsoleMessages final : public CatalogueMessages {
 public:
  void message(std::string_view text) override { record_io::writeMessage({text}); }
};

}  // namespace

bool readCatalogue(Catalogue& catalogue, const CatalogueFiles& files,
                   CatalogueMessages& messages) {
  LoaderState state{catalogue, files, messages};
  try {
    messages.message(" Inicializace dat roju");
    if (!openCatalogueFile(state, files.showerFile, " Neuplna data prve faze inicialisace!"))
      stopWithShowerFileError(state);
    loadShowerRecords(state);
    loadPositionBlocks(state);
    loadCorrections(state);
    messages.message(" Konec inicializace");
    return true;
  } catch (const LoadStopped&) {
    // Both files are read through the same unit; the one open at the fault is let go.
    record_io::closeUnit(catalogueUnit);
    return false;
  }
}

void loadCatalogue(Catalogue& catalogue) {
  ConsoleMessages console;
  if (!readCatalogue(catalogue, CatalogueFiles{}, console)) 
    record_io::stopRun(initStopWord, record_io::RunOutcome::Failed);
}

}  // namespace showerid
