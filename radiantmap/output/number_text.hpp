// Numbers as radiantmap writes them beside the CSV's decimals.
#pragma once

#include <string>

namespace radiantmap {

// A velocity in km/s: "40" for a whole number, else one decimal ("35.5").
void appendVelocity(std::string& out, double velocity);

// A right ascension with one decimal, 0.0 to 359.9 (one that rounds to 360.0 is 0.0).
void appendRightAscension(std::string& out, double ra);

}  // namespace radiantmap
