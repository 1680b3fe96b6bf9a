/*
 * Reads the report one line at a time and drives a small state machine that copies frame lines,
 * tallies data lines and writes each section's tables. The reading loop passes every line to a
 * dispatcher, which classifies it and hands it to the step for the current state. One walk object
 * carries the state, the section number and the tally from line to line, and the tally is cleared
 * whenever a new data list opens.
 */
#include "magdist/section_walk.hpp"

#include "common/record_io/record_io.hpp"
#include "magdist/distribution_tables.hpp"
#include "magdist/section_tally.hpp"
#include "magdist/units.hpp"

namespace magdist {
namespace {

constexpr std::string_view completeStopWord = "OK";
constexpr std::string_view inputFaultStopWord = "Err Inp";

void copyLine(const InputLine& line) {
  static const record_io::Layout wholeLine{"A80"};
  record_io::writeRecord(outputUnit, wholeLine, {line});
}

// The message, three blanks and columns 1 to 20 of the line it concerns.
void writeLineMessage(std::string_view message, const InputLine& line) {
  static const record_io::Layout messageLine{"A,3X,A20"};
  record_io::writeRecord(outputUnit, messageLine, {message, line});
}

// Holds the settings by reference, so the caller's object must outlive the walk.
struct Walk {
  const ColumnSettings& columns;
  MagdistState state = MagdistState::SeekSeparator;
  std::int32_t sectionNumber = 0;
  SectionTally tally;
};

// Each line before the first section separator gets a message; once that separator is found, this
// state is never entered again.
void seekSeparator(Walk& walk, const InputLine& line, LineKind kind) {
  if (kind != LineKind::SectionSeparator) {
    writeLineMessage("Neznama stavba dat", line);
    return;
  }
  copyLine(line);
  walk.state = MagdistState::ExpectTitle;
}

void seekList(Walk& walk, const InputLine& line, LineKind kind) {
  // Everything up to the list separator is skipped, a section separator too.
  if (kind != LineKind::ListSeparator) return;
  copyLine(line);
  // The number is used before it is advanced, so the first list gets 0 and the tag "AAA", the
  // second 1 and "BAA".
  startSection(walk.tally, walk.sectionNumber);
  ++walk.sectionNumber;
  walk.state = MagdistState::InList;
}

void inList(Walk& walk, const InputLine& line, LineKind kind) {
  if (kind == LineKind::SectionSeparator) {
    // The tables need at least one shower, and they must go out before the separator is copied,
    // since that line already opens the next section.
    if (walk.tally.showerCount > 0) writeDistributionTables(walk.tally);
    copyLine(line);
    walk.state = MagdistState::ExpectTitle;
    return;
  }
  // A list separator inside the list is a data line like any other.
  const LineFault fault = tallyDataLine(line, walk.columns, walk.tally);
  if (fault != LineFault::None) writeLineMessage(faultMessage(fault), line);
}

void onLine(Walk& walk, const InputLine& line) {
  const LineKind kind = lineKind(line);
  switch (walk.state) {
    case MagdistState::SeekSeparator:
      seekSeparator(walk, line, kind);
      return;
    case MagdistState::ExpectTitle:
      // Any line is the title, one that looks like a separator too.
      copyLine(line);
      walk.state = MagdistState::SeekList;
      return;
    case MagdistState::SeekList:
      seekList(walk, line, kind);
      return;
    case MagdistState::InList:
      inList(walk, line, kind);
      return;
  }
}

bool allColumnsHold(const InputLine& line, char c) {
  // Columns 21 to 80 are not looked at, so twenty "=" followed by other text still counts as a
  // separator.
  for (std::size_t i = 0; i < 20; ++i) {
    if (line[i] != c) return false;
  }
  return true;
}

}  // namespace

LineKind lineKind(const InputLine& line) {
  if (allColumnsHold(line, '=')) return LineKind::SectionSeparator;
  if (allColumnsHold(line, '-')) return LineKind::ListSeparator;
  return LineKind::Other;
}

WalkEnd walkSections(const ColumnSettings& columns) {
  static const record_io::Layout wholeLine{"A80"};
  Walk walk{columns, MagdistState::SeekSeparator, 0, SectionTally{}};
  InputLine line = record_io::blankText<80>();
  for (;;) {
    const record_io::ReadResult got = record_io::readRecord(inputUnit, wholeLine, {line});
    // A report must close its last section with a separator: that leaves the state at ExpectTitle.
    // Input ending inside a list fails, and that section's tables are not written; empty input
    // fails too.
    if (got == record_io::ReadResult::EndOfFile && walk.state == MagdistState::ExpectTitle) {
      return {completeStopWord, record_io::RunOutcome::Complete};
    }
    if (got != record_io::ReadResult::Done)
      return {inputFaultStopWord, record_io::RunOutcome::Failed};
    onLine(walk, line);
  }
}

}  // namespace magdist
