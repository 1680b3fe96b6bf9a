// Numbers as the CSV writes them: rounded exactly as the result file rounds its fixed-point
// fields (the value's 16 significant digits, halves away from zero), but in full, with a leading
// zero and without padding: "0.5", "-3.6", "1234567.0".
#pragma once

#include <cstdint>
#include <string>

namespace meteor_output {

// Appends `value` with `decimals` decimals; nothing for a value that is not finite.
void appendDecimal(std::string& out, double value, int decimals);

void appendInteger(std::string& out, std::int32_t value);

}  // namespace meteor_output
