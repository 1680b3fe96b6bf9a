#include "magdist/section_tally.hpp"

namespace magdist {
namespace {

constexpr std::int32_t tagLetters = 24;  // A to X

char tagLetter(std::int32_t offset) { return static_cast<char>('A' + offset); }

}  // namespace

SectionTag sectionTag(std::int32_t sectionNumber) {
  SectionTag tag;
  tag[0] = tagLetter(sectionNumber % tagLetters);
  tag[1] = tagLetter(sectionNumber / tagLetters % tagLetters);
  // The third letter is not wrapped: past "XXX" it goes on to "AAY", "AAZ" and beyond.
  tag[2] = tagLetter(sectionNumber / (tagLetters * tagLetters));
  return tag;
}

void startSection(SectionTally& tally, std::int32_t sectionNumber) {
  tally.sectionTag = sectionTag(sectionNumber);
  tally.showerCount = 0;
  for (auto& row : tally.classCounts) row.fill(0);
}

std::int32_t showerRow(SectionTally& tally, const ShowerCode& code) {
  for (std::int32_t row = 1; row <= tally.showerCount; ++row) {
    if (showerCode(tally, row) == code) return row;
  }
  if (tally.showerCount == maxSectionShowers) return 0;
  ++tally.showerCount;
  tally.sectionShowers[tally.showerCount - 1] = code;
  return tally.showerCount;
}

}  // namespace magdist
