// A block header's texts as the charting programs show them beside showerid's own outputs.
#pragma once

#include <string>
#include <string_view>

#include "showerid/report/report_reader.hpp"

namespace showerid {

// The evening of the night as "1995-08-12"; empty when the date is faulty for the years
// 1901 to 2099 (calendarDateFault).
std::string eveningDateText(const BlockHeader& header);

// `text` without the blanks and tabs at its ends: a label, a locality or a shower code cut at
// fixed columns.
std::string_view withoutEdgeBlanks(std::string_view text);

}  // namespace showerid
