// The channels of magdist in the record layer's unit table.
#pragma once

namespace magdist {

// The magnitude report; the first unit used, so it takes the first command-line argument.
inline constexpr int inputUnit = 10;
// The copied frame lines, the message lines and the tables; the second argument.
inline constexpr int outputUnit = 11;

}  // namespace magdist
