// The record engine: a layout walked over the items of a read or a write.
#include "common/record_io/records.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "common/record_io/fields.hpp"

namespace record_io::records {
namespace {

using Kind = Layout::Kind;

// Only these kinds use up an item of the caller; the write loop relies on this to know where to
// stop once the items are used up.
bool isData(Kind kind) { return kind == Kind::Text || kind == Kind::Integer || kind == Kind::Real; }

const char* itemKindName(InItem::Kind kind) {
  switch (kind) {
    case InItem::Kind::Integer: return "an integer";
    case InItem::Kind::Real: return "a real";
    case InItem::Kind::Text: return "a text";
  }
  return "?";
}

const char* itemKindName(OutItem::Kind kind) {
  switch (kind) {
    case OutItem::Kind::Integer: return "an integer";
    case OutItem::Kind::Real: return "a real";
    case OutItem::Kind::Text: return "a text";
  }
  return "?";
}

// The layout item kind that takes a value of the item kind.
Kind fieldKindOf(InItem::Kind kind) {
  switch (kind) {
    case InItem::Kind::Integer: return Kind::Integer;
    case InItem::Kind::Real: return Kind::Real;
    case InItem::Kind::Text: return Kind::Text;
  }
  // Reached only by a kind outside the enumeration, since the switch returns for each named one.
  return Kind::Text;
}

Kind fieldKindOf(OutItem::Kind kind) {
  switch (kind) {
    case OutItem::Kind::Integer: return Kind::Integer;
    case OutItem::Kind::Real: return Kind::Real;
    case OutItem::Kind::Text: return Kind::Text;
  }
  return Kind::Text;
}

// itemNumber counts from 1, because misuse takes 0 to mean that no item is concerned.
[[noreturn]] void kindMismatch(const Layout& layout, const char* itemKind, std::size_t itemNumber) {
  char problem[96];
  std::snprintf(problem, sizeof problem, "%s does not fit its layout item", itemKind);
  misuse(layout, problem, itemNumber);
}

// Converts one input field at `column` of `line`; returns false on a conversion failure.
bool readField(const Layout::Item& field, const InItem& item, std::string_view line,
               std::size_t& column) {
  if (field.kind == Kind::Text) {
    std::span<char> text = item.text();
    // An A without a width is stored as width 0 and takes as many columns as the receiving text is
    // long.
    const std::size_t width = field.width > 0 ? static_cast<std::size_t>(field.width) : text.size();
    fields::readTextField(line, column, width, text);
    column += width;
    return true;
  }
  const std::size_t width = static_cast<std::size_t>(field.width);
  bool converted = false;
  if (field.kind == Kind::Integer) {
    // The next column comes from the conversion and not from column + width, because a comma ends
    // a field early: with I4 on "12,345" the field is "12," and the next one starts at column 3.
    column = fields::readIntegerField(line, column, width, item.integer(), converted);
  } else {
    column = fields::readRealField(line, column, width, field.decimals, item.real(), converted);
  }
  return converted;
}

void writeField(const Layout::Item& field, const OutItem& item, RecordBuilder& builder) {
  const std::size_t width = static_cast<std::size_t>(field.width);
  char text[fields::formattedCapacity];
  switch (field.kind) {
    case Kind::Text: {
      const std::string_view value = item.text();
      // Output text keeps its first columns, where input keeps the last ones: "ABCDE" through A3
      // gives "ABC", while "AB" through A4 gets two blanks in front.
      if (field.width == 0) {
        builder.put(value);
      } else if (width > value.size()) {
        builder.putRightAligned(value, width);
      } else {
        builder.put(value.substr(0, width));
      }
      return;
    }
    case Kind::Integer:
      // A null target means the number cannot be formatted in place; it then goes through the
      // local buffer and is copied from there.
      if (char* target = builder.field(width)) {
        fields::formatIntegerField(item.integer(), width, target);
        return;
      }
      builder.putRightAligned(std::string_view(text, fields::formatInteger(item.integer(), text)),
                              width);
      return;
    case Kind::Real: {
      const std::size_t length = fields::formatFixed(item.real(), field.decimals, text);
      // Length 0 is how formatFixed reports a value that is not finite, so the field is filled
      // with asterisks instead of being left blank.
      if (length == 0) builder.putRepeated('*', width);
      else builder.putRightAligned(std::string_view(text, length), width);
      return;
    }
    default:
      return;
  }
}

}  // namespace

void misuse(const Layout& layout, const char* problem, std::size_t itemNumber) {
  const std::string_view notation = layout.notation();
  if (itemNumber == 0) {
    std::fprintf(stderr, "record layout \"%.*s\" used wrongly: %s\n",
                 static_cast<int>(notation.size()), notation.data(), problem);
  } else {
    std::fprintf(stderr, "record layout \"%.*s\" used with item %zu: %s\n",
                 static_cast<int>(notation.size()), notation.data(), itemNumber, problem);
  }
  std::abort();
}

// A line is taken before the items are looked at, so an empty item list still uses up one record.
ReadResult readThroughLayout(LineSource& lines, const Layout& layout,
                             std::span<const InItem> items) {
  std::string_view line;
  if (const ReadResult first = lines.nextLine(line); first != ReadResult::Done) return first;

  const std::span<const Layout::Item> fields = layout.items();
  std::size_t column = 0;
  std::size_t at = 0;
  std::size_t itemIndex = 0;
  std::size_t itemsBeforePass = 0;
  // The walk ends with the last item filled; whatever follows in the layout is not followed, so a
  // trailing '/' takes no further line.
  while (itemIndex < items.size()) {
    if (at == fields.size()) {
      // The layout ran out before the items: the next line, from the restart item on.
      if (itemIndex == itemsBeforePass) misuse(layout, "no field of the layout takes it", itemIndex + 1);
      // Remembering the count lets the check above stop a pass that fills nothing, which would
      // otherwise repeat for as long as lines come. With "I4,(2X)" and two items, the first pass
      // fills one, the second none, and the run aborts.
      itemsBeforePass = itemIndex;
      if (const ReadResult next = lines.nextLine(line); next != ReadResult::Done) return next;
      column = 0;
      // With "I4,2(F5.1)" the restart index is 1, so a fourth item is read by F5.1 from column 0
      // of the next line, not by I4.
      at = layout.restartIndex();
      continue;
    }
    const Layout::Item& field = fields[at++];
    switch (field.kind) {
      case Kind::Skip:
        // A skip stops at the end of the line but never moves back when an earlier field already
        // ran past it. On a 10-column line, 5X from column 8 leads to 10, and from column 12 it
        // stays at 12.
        column = std::min(column + static_cast<std::size_t>(field.width), std::max(column, line.size()));
        break;
      case Kind::NewRecord:
        if (const ReadResult next = lines.nextLine(line); next != ReadResult::Done) return next;
        column = 0;
        break;
      case Kind::NoLineEnd:
        break;
      case Kind::Literal:
        misuse(layout, "a quoted text cannot be read", itemIndex + 1);
      case Kind::Text:
      case Kind::Integer:
      case Kind::Real: {
        const InItem& item = items[itemIndex];
        if (fieldKindOf(item.kind()) != field.kind)
          kindMismatch(layout, itemKindName(item.kind()), itemIndex + 1);
        // Items before the failing one keep their new values and those after it are untouched.
        if (!readField(field, item, line, column)) return ReadResult::Fault;
        ++itemIndex;
        break;
      }
    }
  }
  return ReadResult::Done;
}

void writeThroughLayout(const Layout& layout, std::span<const OutItem> items,
                        RecordBuilder& builder, RecordSink& sink) {
  const std::span<const Layout::Item> fields = layout.items();
  builder.startRecord();
  std::size_t at = 0;
  std::size_t itemIndex = 0;
  std::size_t itemsBeforePass = 0;
  while (true) {
    if (at == fields.size()) {
      // Unlike a read, a write with no items left still goes on through skips, quoted texts and
      // '/' until a data field or the end of the layout.
      if (itemIndex == items.size()) break;
      // The layout ran out before the items: the record ends, a new one starts at the restart.
      if (itemIndex == itemsBeforePass) misuse(layout, "no field of the layout takes it", itemIndex + 1);
      itemsBeforePass = itemIndex;
      sink.endRecord(builder.record(), true);
      builder.startRecord();
      at = layout.restartIndex();
      continue;
    }
    const Layout::Item& field = fields[at];
    if (isData(field.kind)) {
      // With the items used up, the layout is followed up to its next field and no further.
      if (itemIndex == items.size()) break;
      const OutItem& item = items[itemIndex];
      if (fieldKindOf(item.kind()) != field.kind)
        kindMismatch(layout, itemKindName(item.kind()), itemIndex + 1);
      writeField(field, item, builder);
      ++itemIndex;
    } else if (field.kind == Kind::Skip) {
      builder.skip(static_cast<std::size_t>(field.width));
    } else if (field.kind == Kind::Literal) {
      builder.put(layout.literalText(field));
    } else if (field.kind == Kind::NewRecord) {
      sink.endRecord(builder.record(), true);
      builder.startRecord();
    }
    ++at;
  }
  // A '\' has no effect during the walk. It counts for the layout as a whole, even when the walk
  // stopped before reaching it, and it holds back the line end of this last record only.
  sink.endRecord(builder.record(), !layout.hasNoLineEnd());
}

// --- RecordBuilder ---------------------------------------------------------------------------

void RecordBuilder::grow(std::size_t needed) {
  // At least doubling keeps repeated small additions from resizing each time: 300 columns needed
  // with 256 present gives 512.
  store_->resize(std::max({needed, 2 * store_->size(), std::size_t{256}}));
  // Resizing may move the characters, so the cached pointer and capacity are renewed, and a target
  // handed out earlier must not be used any more.
  data_ = store_->data();
  capacity_ = store_->size();
}

// Returns null, with nothing changed, when the record goes to a fixed text. Otherwise the columns
// already count as written, so the caller must fill all of them.
char* RecordBuilder::reserve(std::size_t count) {
  if (store_ == nullptr) return nullptr;
  const std::size_t needed = column_ + count;
  if (needed > capacity_) grow(needed);
  // Columns between length_ and column_ were skipped and are blanked only now that text follows.
  // With length 4, column 7 and count 2, columns 4 to 6 become blanks, the target is column 7 and
  // both counters end at 9.
  if (column_ > length_) std::memset(data_ + length_, ' ', column_ - length_);
  char* const target = data_ + column_;
  column_ = needed;
  length_ = needed;
  return target;
}

void RecordBuilder::blankPendingColumns() {
  for (std::size_t i = length_; i < column_ && i < fixed_.size(); ++i) fixed_[i] = ' ';
}

void RecordBuilder::put(std::string_view text) {
  // An empty text writes nothing, so the columns skipped before it stay pending.
  if (text.empty()) return;
  if (char* target = reserve(text.size())) {
    std::memcpy(target, text.data(), text.size());
    return;
  }
  // A fixed text: what lies beyond its end is dropped.
  blankPendingColumns();
  for (std::size_t i = 0; i < text.size() && column_ + i < fixed_.size(); ++i)
    fixed_[column_ + i] = text[i];
  // The column advances by the whole text even where characters were dropped, so later fields keep
  // their places. In a fixed text of 5, "ABCD" at column 3 stores "AB" and moves on to 7.
  column_ += text.size();
  length_ = column_;
}

void RecordBuilder::putRepeated(char c, std::size_t count) {
  if (count == 0) return;
  if (char* target = reserve(count)) {
    std::memset(target, c, count);
    return;
  }
  blankPendingColumns();
  for (std::size_t i = 0; i < count && column_ + i < fixed_.size(); ++i) fixed_[column_ + i] = c;
  column_ += count;
  length_ = column_;
}

void RecordBuilder::putRightAligned(std::string_view text, std::size_t width) {
  if (width == 0) return;
  char* const target = reserve(width);
  if (target == nullptr) {
    if (text.size() > width) {
      putRepeated('*', width);
      return;
    }
    // When the text fills the width exactly this writes nothing, and put blanks the skipped
    // columns itself.
    putRepeated(' ', width - text.size());
    put(text);
    return;
  }
  if (text.size() > width) {
    std::memset(target, '*', width);
    return;
  }
  const std::size_t blanks = width - text.size();
  std::memset(target, ' ', blanks);
  std::memcpy(target + blanks, text.data(), text.size());
}

std::string_view RecordBuilder::record() const {
  if (store_ != nullptr) return std::string_view(data_, length_);
  // length_ also counts columns dropped beyond the fixed text, so it is cut to the real size here.
  return std::string_view(fixed_.data(), std::min(length_, fixed_.size()));
}

}  // namespace record_io::records
