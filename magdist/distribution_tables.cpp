#include "magdist/distribution_tables.hpp"

#include <array>
#include <cstddef>
#include <span>
#include <utility>

#include "common/record_io/record_io.hpp"
#include "magdist/units.hpp"

namespace magdist {
namespace {

using record_io::OutItem;

// The classes that may widen the first table's range below and above the fixed 20 to 30.
constexpr std::int32_t brightClassesEnd = 20;
constexpr std::int32_t faintClassesStart = 31;

constexpr std::int32_t wholeColumnCount = 25;
// An item for "Shw" or the tag and code, then one per column.
constexpr std::size_t maxClassItems = 2 + lastValidClass;
constexpr std::size_t maxWholeItems = 2 + wholeColumnCount;

template <std::size_t N>
using Items = std::array<OutItem, N>;

// OutItem has no default value: the arrays start with placeholders that every write
// overwrites before it passes them on.  One array of each size serves a whole section.
template <std::size_t N>
Items<N> placeholderItems() {
  return []<std::size_t... I>(std::index_sequence<I...>) {
    return Items<N>{((void)I, OutItem(std::int32_t{0}))...};
  }(std::make_index_sequence<N>{});
}

template <std::size_t N>
std::span<const OutItem> firstItems(const Items<N>& items, std::size_t count) {
  return std::span<const OutItem>(items.data(), count);
}

bool classInUse(const SectionTally& tally, std::int32_t magnitudeClass) {
  for (std::int32_t row = 1; row <= tally.showerCount; ++row) {
    if (classCount(tally, row, magnitudeClass) > 0) return true;
  }
  return false;
}

// The column label of a class: its whole magnitude as I3 for an even class, blanks for an odd one.
using ClassLabel = record_io::Text<3>;

std::array<ClassLabel, lastValidClass> makeClassLabels() {
  static const record_io::Layout labelLayout{"I3"};
  std::array<ClassLabel, lastValidClass> labels{};
  for (std::int32_t c = firstValidClass; c <= lastValidClass; ++c) {
    ClassLabel& label = labels[static_cast<std::size_t>(c - 1)];
    label = record_io::blankText<3>();
    if (c % 2 == 0) record_io::writeToText(label, labelLayout, {(c - 20) / 2});
  }
  return labels;
}

const ClassLabel& classLabel(std::int32_t magnitudeClass) {
  static const std::array<ClassLabel, lastValidClass> labels = makeClassLabels();
  return labels[static_cast<std::size_t>(magnitudeClass - 1)];
}

std::size_t columnCount(std::int32_t first, std::int32_t last) {
  return static_cast<std::size_t>(last - first + 1);
}

void writeClassHeader(const ColumnRange& range, Items<maxClassItems>& items) {
  static const record_io::Layout header{"4X,A3,1X,50A3"};
  static const record_io::Layout rule{"'----',A3,'-',50A3"};
  const std::size_t count = 1 + columnCount(range.firstClass, range.lastClass);

  items[0] = OutItem("Shw");
  std::size_t at = 1;
  for (std::int32_t c = range.firstClass; c <= range.lastClass; ++c) items[at++] = classLabel(c);
  record_io::writeRecord(outputUnit, header, firstItems(items, count));

  // The rule has "---" under "Shw" and under each class.
  for (std::size_t i = 0; i < count; ++i) items[i] = OutItem("---");
  record_io::writeRecord(outputUnit, rule, firstItems(items, count));
}

// Writes a shower's row of the first table and returns the number of its meteors in it.
std::int32_t writeClassRow(const SectionTally& tally, std::int32_t row, const ColumnRange& range,
                           Items<maxClassItems>& items) {
  static const record_io::Layout rowLayout{"A3,1X,A3,1X,50I3"};
  items[0] = tally.sectionTag;
  items[1] = showerCode(tally, row);
  std::size_t at = 2;
  std::int32_t meteors = 0;
  for (std::int32_t c = range.firstClass; c <= range.lastClass; ++c) {
    const std::int32_t count = classCount(tally, row, c);
    items[at++] = count;
    meteors += count;
  }
  record_io::writeRecord(outputUnit, rowLayout, firstItems(items, at));
  return meteors;
}

// "        Roj ma   61 meteoru, doporucuji delit": the text "Roj ma" is followed by a blank of its
// own before the four columns of the count, so 61 stands three blanks behind "ma" and a count of
// 1000 or more stays apart from the word ("Roj ma 1000", "Roj ma ****").
void writeSplitRecommendation(std::int32_t meteors) {
  static const record_io::Layout recommendation{"8X,'Roj ma ',I4,' meteoru, doporucuji delit'"};
  record_io::writeRecord(outputUnit, recommendation, {meteors});
}

void writeWholeHeader(const ColumnRange& range, Items<maxWholeItems>& items) {
  static const record_io::Layout header{"4X,A3,1X,25(I4,1X)"};
  static const record_io::Layout rule{"'--------',25A5"};

  items[0] = OutItem("Shw");
  std::size_t at = 1;
  for (std::int32_t k = range.firstWhole; k <= range.lastWhole; ++k) items[at++] = k - 10;
  record_io::writeRecord(outputUnit, header, firstItems(items, at));

  const std::size_t columns = columnCount(range.firstWhole, range.lastWhole);
  for (std::size_t i = 0; i < columns; ++i) items[i] = OutItem("-----");
  record_io::writeRecord(outputUnit, rule, firstItems(items, columns));
}

void writeWholeRow(const SectionTally& tally, std::int32_t row, const ColumnRange& range,
                   Items<maxWholeItems>& items) {
  static const record_io::Layout rowLayout{"2(A3,1X),25F5.1"};
  items[0] = tally.sectionTag;
  items[1] = showerCode(tally, row);
  std::size_t at = 2;
  for (std::int32_t k = range.firstWhole; k <= range.lastWhole; ++k) {
    items[at++] = wholeMagnitudeValue(tally, row, k);
  }
  record_io::writeRecord(outputUnit, rowLayout, firstItems(items, at));
}

}  // namespace

ColumnRange columnRange(const SectionTally& tally) {
  ColumnRange range;
  for (std::int32_t c = firstValidClass; c < brightClassesEnd; ++c) {
    if (classInUse(tally, c)) {
      range.firstClass = c;
      break;
    }
  }
  for (std::int32_t c = lastValidClass; c >= faintClassesStart; --c) {
    if (classInUse(tally, c)) {
      range.lastClass = c;
      break;
    }
  }
  range.firstWhole = range.firstClass / 2;
  if (range.firstWhole < 1) range.firstWhole = 1;
  range.lastWhole = (range.lastClass + 1) / 2;
  return range;
}

double wholeMagnitudeValue(const SectionTally& tally, std::int32_t row, std::int32_t k) {
  const double below = classCount(tally, row, 2 * k - 1);
  const double at = classCount(tally, row, 2 * k);
  const double above = classCount(tally, row, 2 * k + 1);
  return (below + 2.0 * at + above) / 2.0;
}

void writeDistributionTables(const SectionTally& tally) {
  static const record_io::Layout textLine{"A"};
  const ColumnRange range = columnRange(tally);

  Items<maxClassItems> classItems = placeholderItems<maxClassItems>();
  record_io::writeRecord(outputUnit, textLine, {" Magnitude data (total):"});
  writeClassHeader(range, classItems);
  for (std::int32_t row = 1; row <= tally.showerCount; ++row) {
    const std::int32_t meteors = writeClassRow(tally, row, range, classItems);
    if (meteors > splitLimit) writeSplitRecommendation(meteors);
  }
  record_io::writeRecord(outputUnit, textLine, {"-------------------"});

  Items<maxWholeItems> wholeItems = placeholderItems<maxWholeItems>();
  record_io::writeRecord(outputUnit, textLine, {" Magnitude data:"});
  writeWholeHeader(range, wholeItems);
  for (std::int32_t row = 1; row <= tally.showerCount; ++row)
    writeWholeRow(tally, row, range, wholeItems);
}

}  // namespace magdist
