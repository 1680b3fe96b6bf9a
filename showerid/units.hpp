// The channels of showerid in the record layer's unit table.
#pragma once

namespace showerid {

inline constexpr int reportUnit = 10;     // the observation report, first command-line argument
inline constexpr int resultUnit = 11;     // radiant listings and meteor result records
inline constexpr int errorLogUnit = 12;   // one line per fault found in the report
inline constexpr int catalogueUnit = 19;  // "roje.tab", then "roje.kor", opened by name

}  // namespace showerid
