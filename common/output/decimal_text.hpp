// Numbers with a fixed number of decimals, as every companion program and chart writes them:
// correctly rounded from the binary value, as std::to_chars rounds (2.675 is 2.67499999... as a
// double and gives "2.67"; 0.125 lies exactly on the half and gives "0.12", ties to even), in
// full with a leading zero, without padding, independent of the C locale.  A value that rounds
// to zero has no sign: "0.00", never "-0.00".
//
// The record layer's conversions of showerid and magdist are their own (the result file's
// columns), and so are the columns of showerchart's CSV that repeat them.
#pragma once

#include <cstdint>
#include <string>

namespace meteor_output {

// Appends `value` with `decimals` decimals (0 to 17); nothing for a value that is not finite.
void appendFixed(std::string& out, double value, int decimals);

// The text appendFixed appends.
std::string fixedText(double value, int decimals);

void appendInteger(std::string& out, std::int32_t value);

}  // namespace meteor_output
