// The two-column speed code of a meteor line: a speed letter A to E or a number.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace showerid {

// Speed letters come as -1 (A) to -5 (E); a number written in digits is taken as it stands.
//   "A " .. "E " (two-character comparison by character code): the letter of the first column
//   " A" .. " E": the letter of the second column
//   otherwise the two columns read as an integer of two columns ("  " is 0).
// Empty when the code is not a number, and for numbers below -5: those stand for no letter
// class, and the association looks negative speeds up among the five class values.
// Precondition: code holds at least two characters.
std::optional<std::int32_t> decodeSpeed(std::string_view code);

}  // namespace showerid
