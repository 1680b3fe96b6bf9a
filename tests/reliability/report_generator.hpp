// Seeded observation reports for the whole-program property tests: nights all over the year,
// clean meteor lines, lines with one known fault, and lines mutated at random, together with
// what the generator knows about every line it wrote.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace reliability {

// A small deterministic generator (xorshift), the same on every platform.
class Rng {
 public:
  explicit Rng(std::uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ULL + 1) {}
  std::uint32_t next();
  int below(int n) { return static_cast<int>(next() % static_cast<std::uint32_t>(n)); }
  int between(int low, int high) { return low + below(high - low + 1); }
  bool percent(int p) { return below(100) < p; }

 private:
  std::uint64_t state_;
};

struct GeneratedMeteor {
  enum class Kind {
    Clean,   // valid by construction: gives result records (none in a night without radiants)
    Faulty,  // one known fault: gives exactly the fault line `faultCode`
    Mutated  // changed at random: gives a fault line or result records, never both
  };
  int number = 0;  // meteor number within its list
  Kind kind = Kind::Clean;
  std::string faultCode;  // "CAS", "XXX", "VEL" or "POS" for Faulty
  // For Clean lines: columns 1-21 of the record the meteor must get (number, clock time,
  // magnitude, mark, speed with the letter replaced by its class value).
  std::string recordStart;
};

struct GeneratedBlock {
  std::string label;                     // columns 1-20 of the header line
  std::vector<GeneratedMeteor> meteors;  // the lines of its meteor list
};

struct BlockFaultLine {
  std::string label;
  std::string text;
  bool operator==(const BlockFaultLine&) const = default;
};

struct GeneratedReport {
  std::string text;
  std::vector<GeneratedBlock> blocks;
  // Every block fault line the report must give, in order.
  std::vector<BlockFaultLine> blockFaults;
  // Whether the error log is written before the result file (a block fault before the first
  // meteor list opens), and so takes the second command-line argument.
  bool errorLogFirst = false;
};

// A report of `blockCount` blocks with about `meteorsPerBlock` meteor lines each, ending with a
// block separator.  The speed letters A to E stand for `speedClassValues`.
GeneratedReport generateReport(std::uint64_t seed, int blockCount, int meteorsPerBlock,
                               const int (&speedClassValues)[5]);

// One clean meteor line of 43 columns (used by the large-input tests as well).
std::string cleanMeteorLine(int number, int hours, int minutes, int seconds);

}  // namespace reliability
