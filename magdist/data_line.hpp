// The checks of one data line of a section's list and its counting in the section tally.
//
//   columns  showerColumn .. showerColumn+2   shower code, three letters of either case
//            magnitudeColumn                  sign or blank
//            magnitudeColumn+1                units digit
//            magnitudeColumn+2                not read (the decimal point)
//            magnitudeColumn+3                tenths digit
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "common/record_io/record_io.hpp"
#include "magdist/column_settings.hpp"
#include "magdist/section_tally.hpp"

namespace magdist {

using InputLine = record_io::Text<80>;

enum class LineFault { None, ShowerCode, ShowerOverflow, Magnitude };

// The text of the message line for a fault ("Nepripustny popis roje", ...); empty for None.
std::string_view faultMessage(LineFault fault);

// The shower code at `showerColumn`, folded to upper case; nothing when one of its three
// characters is not a letter A to Z or a to z.
std::optional<ShowerCode> readShowerCode(const InputLine& line, std::int32_t showerColumn);

// The magnitude in tenths from the sign, units and tenths characters of the field at
// `magnitudeColumn`, read as I3 (blanks ignored, so a blank field is 0); nothing when they do
// not convert.
std::optional<std::int32_t> readMagnitudeTenths(const InputLine& line,
                                                std::int32_t magnitudeColumn);

// Checks the line step by step and counts its meteor; the first failing step decides the
// fault.  A new shower code takes its row before the magnitude is checked.
LineFault tallyDataLine(const InputLine& line, const ColumnSettings& columns,
                        SectionTally& tally);

}  // namespace magdist
