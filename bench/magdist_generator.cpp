/*
 * Writes a magnitude file section by section until the requested number of data lines is used up,
 * then closes it with a rule. Each section has a heading, up to two remarks and its own small
 * choice of showers, from which its data lines draw. Fields are placed by column in one reused
 * line, and a share of the data lines has a field spoiled just before it is written.
 */
#include "bench/magdist_generator.hpp"

#include <algorithm>
#include <cstdio>
#include <iterator>

#include "bench/splitmix64.hpp"
#include "bench/text_line.hpp"

namespace bench {
namespace {

// Entries must be three capitals: writtenCode copies three characters and shifts letters from 'A'
// to 'a'.
constexpr const char* kShowerPool[] = {"PER", "GEM", "ORI", "LEO", "QUA", "LYR", "ETA", "CAP",
                                       "SDA", "KCG", "AUR", "STA", "NTA", "HYD", "MON", "URS",
                                       "SPO", "ANT", "COM", "DLE", "PPU", "JBO", "ERI", "NDA"};
constexpr int kPoolSize = static_cast<int>(std::size(kShowerPool));

// The code as observers write it: mostly capitals, sometimes small or mixed letters.
void writtenCode(SplitMix64& rng, const char* code, char out[4]) {
  // The second chance is tried only when the first fails, so about 5 percent become "per" and 4.75
  // percent "Per".
  for (int i = 0; i < 3; ++i) out[i] = code[i];
  out[3] = '\0';
  if (rng.chance(0.05)) {
    for (int i = 0; i < 3; ++i) out[i] = static_cast<char>(out[i] - 'A' + 'a');
  } else if (rng.chance(0.05)) {
    out[1] = static_cast<char>(out[1] - 'A' + 'a');
    out[2] = static_cast<char>(out[2] - 'A' + 'a');
  }
}

// Overwrites a field already in the line, so it must run after the normal ones are put. Each
// replacement is as wide as the usual text and covers it whole.
void badField(SplitMix64& rng, TextLine& line) {
  static constexpr const char* kBadCodes[] = {"P3R", "   ", "SP-", "G.M"};
  static constexpr const char* kBadMagnitudes[] = {"-9.8", "15.5", " x.5", "2.5 "};
  if (rng.chance(0.5)) {
    line.put(magnitudeShowerColumn, kBadCodes[rng.below(4)]);
  } else {
    line.put(magnitudeValueColumn, kBadMagnitudes[rng.below(4)]);
  }
}

}  // namespace

// Returns false if opening, writing or closing fails. With no data lines requested, the file holds
// only the closing rule.
bool writeMagnitudeFile(const MagnitudeRequest& request, const std::string& path,
                        std::int64_t& sections) {
  std::FILE* out = std::fopen(path.c_str(), "wb");
  if (out == nullptr) return false;
  // Static because the stream uses it until fclose and a megabyte is large for the stack.
  static char buffer[1 << 20];
  std::setvbuf(out, buffer, _IOFBF, sizeof buffer);
  SplitMix64 rng(request.seed);
  TextLine line;
  char text[96];

  std::int64_t remaining = request.dataLines;
  sections = 0;
  while (remaining > 0) {
    ++sections;
    line.put(1, "====================");
    line.write(out);
    std::snprintf(text, sizeof text, "Section %lld  observer %03d  %04d %02d %02d",
                  static_cast<long long>(sections), rng.between(1, 999), rng.between(1951, 2010),
                  rng.between(1, 12), rng.between(1, 28));
    line.put(1, text);
    line.write(out);
    const std::uint32_t remarks = rng.below(3);
    for (std::uint32_t i = 0; i < remarks; ++i) {
      std::snprintf(text, sizeof text, "LM 6.%d  Teff %d.%02d", rng.between(0, 9), rng.between(0, 3),
                    rng.between(0, 99));
      line.put(1, text);
      line.write(out);
    }
    line.put(1, "--------------------");
    line.put(21, "  no. shower  mag");
    line.write(out);

    // Two to twelve showers of the pool; the first ones are seen more often.
    int codes[12];
    const int showerCount = rng.between(2, 12);
    const int first = rng.between(0, kPoolSize - 1);
    // The step 5 shares no factor with the pool size 24, so up to twelve codes are all different;
    // from 22 the next are 3 and 8.
    for (int i = 0; i < showerCount; ++i) codes[i] = (first + i * 5) % kPoolSize;

    // The last section takes what is left: 120 remaining against a draw of 200 gives 120.
    const std::int64_t count = std::min<std::int64_t>(remaining, rng.between(50, 300));
    remaining -= count;
    for (std::int64_t i = 0; i < count; ++i) {
      std::snprintf(text, sizeof text, "%4lld", static_cast<long long>(i + 1));
      line.put(1, text);
      // The smaller of two draws favours low indices; of two showers, the first is picked three
      // times in four.
      const int pick = static_cast<int>(std::min(rng.below(showerCount), rng.below(showerCount)));
      char code[4];
      writtenCode(rng, kShowerPool[codes[pick]], code);
      line.put(magnitudeShowerColumn, code);
      // Four in five are half magnitudes from -2.0 to 6.5, the rest any tenth from -3.0 to 7.0.
      const int tenths = rng.chance(0.8) ? 5 * rng.between(-4, 13) : rng.between(-30, 70);
      std::snprintf(text, sizeof text, "%4.1f", tenths / 10.0);
      line.put(magnitudeValueColumn, text);
      std::snprintf(text, sizeof text, "%02d:%02d", rng.between(0, 23), rng.between(0, 59));
      line.put(16, text);
      if (rng.chance(request.faultyShare)) badField(rng, line);
      line.write(out);
    }
  }
  line.put(1, "====================");
  line.write(out);
  // The error flag must be read before fclose ends the stream. fclose stands first in the return,
  // so it runs even after a failed write.
  const bool written = std::ferror(out) == 0;
  return std::fclose(out) == 0 && written;
}

}  // namespace bench
