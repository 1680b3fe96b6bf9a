// The walk through the magnitude report, section by section.
//
// A section is: a separator of twenty "=", a title line (any line), skipped lines, a separator
// of twenty "-" that opens the data list, the data lines, and the next "=" separator, which
// closes the section and opens the next one.  The frame lines are copied to the output; each
// rejected data line gives a message line there; a closing separator brings the section's
// tables first.
#pragma once

#include <string_view>

#include "common/record_io/record_io.hpp"
#include "magdist/column_settings.hpp"
#include "magdist/data_line.hpp"

namespace magdist {

enum class MagdistState { SeekSeparator, ExpectTitle, SeekList, InList };

enum class LineKind { SectionSeparator, ListSeparator, Other };

// Recognised on columns 1 to 20 alone.
LineKind lineKind(const InputLine& line);

// How the walk ended: its stop word and whether the run is complete.
struct WalkEnd {
  std::string_view stopWord;
  record_io::RunOutcome outcome;
};

// Reads the input unit to its end and returns the stop word: "OK" (complete) when the input
// ended where a title line was due, "Err Inp" (failed) for any other end and for a line that
// cannot be read.
WalkEnd walkSections(const ColumnSettings& columns);

}  // namespace magdist
