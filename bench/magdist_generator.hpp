// Magnitude lists in sections for the magdist benchmark: the shower code from column 5, the
// magnitude in columns 10-13 (so the columns to type are "5 10").
#pragma once

#include <cstdint>
#include <string>

namespace bench {

struct MagnitudeRequest {
  std::int64_t dataLines = 0;  // data lines of the whole file, faulty ones included
  std::uint64_t seed = 1;
  double faultyShare = 0.05;   // lines with a bad shower code or a bad magnitude
};

inline constexpr int magnitudeShowerColumn = 5;
inline constexpr int magnitudeValueColumn = 10;

bool writeMagnitudeFile(const MagnitudeRequest& request, const std::string& path,
                        std::int64_t& sections);

}  // namespace bench
