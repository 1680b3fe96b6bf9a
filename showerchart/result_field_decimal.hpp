// The decimals of associations.csv: rounded exactly as showerid's result file rounds its
// fixed-point fields (the record layer's conversion: the value's 16 significant digits, halves
// away from zero), so that every value agrees with the result file's column, but written in full,
// with a leading zero and without padding: "0.5", "-3.6", "1234567.0".  The charts and the other
// programs write their numbers with common/output's appendFixed instead.
#pragma once

#include <string>

namespace showerchart {

// Appends `value` with `decimals` decimals; nothing for a value that is not finite.
void appendResultFieldDecimal(std::string& out, double value, int decimals);

}  // namespace showerchart
