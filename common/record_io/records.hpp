// The record engine: walks a layout over the items of one read or write.  The units, the
// console and the text conversions all go through it; only where the lines come from and where
// the finished records go differ.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "common/record_io/record_io.hpp"

namespace record_io::records {

// Where a read takes its lines from.  nextLine gives Done with the line (its data, without the
// line end), EndOfFile or Fault; the line stays valid until the next call.
class LineSource {
 public:
  virtual ReadResult nextLine(std::string_view& line) = 0;

 protected:
  ~LineSource() = default;
};

// Reads lines through the layout into the items (the first line included).
ReadResult readThroughLayout(LineSource& lines, const Layout& layout,
                             std::span<const InItem> items);

// One output record being built.  Columns skipped by nX are only filled with blanks when
// something is written after them, so a record never ends in such blanks.  A builder over a
// string grows it when needed (the string keeps its size between records); a builder over a
// fixed text drops what lies beyond its end.
class RecordBuilder {
 public:
  explicit RecordBuilder(std::string& store)
      : store_(&store), data_(store.data()), capacity_(store.size()) {}
  explicit RecordBuilder(std::span<char> text) : fixed_(text) {}

  void skip(std::size_t columns) { column_ += columns; }
  void put(std::string_view text);
  void putRepeated(char c, std::size_t count);
  // A text right-aligned in `width` columns, or `width` asterisks when it is longer.
  void putRightAligned(std::string_view text, std::size_t width);
  // The next `width` columns, to be written in place (every one of them); nullptr for a
  // builder over a fixed text, which takes put and putRepeated only.
  char* field(std::size_t width) { return reserve(width); }

  std::string_view record() const;
  std::size_t length() const { return length_; }
  void startRecord() { length_ = column_ = 0; }

 private:
  // Blanks from the end of what is written up to the current column, then `count` columns to
  // write there; returns where they start, or nullptr for a builder over a fixed text.
  char* reserve(std::size_t count);
  void grow(std::size_t needed);
  // The same for a fixed text: the pending blanks as far as the text reaches.
  void blankPendingColumns();

  std::string* store_ = nullptr;
  char* data_ = nullptr;  // the store's characters while it keeps its size
  std::size_t capacity_ = 0;
  std::span<char> fixed_;
  std::size_t length_ = 0;
  std::size_t column_ = 0;
};

// Where a write puts its finished records; lineEnd is false for the last record of a layout
// that holds '\'.
class RecordSink {
 public:
  virtual void endRecord(std::string_view record, bool lineEnd) = 0;

 protected:
  ~RecordSink() = default;
};

void writeThroughLayout(const Layout& layout, std::span<const OutItem> items,
                        RecordBuilder& builder, RecordSink& sink);

// A layout used against its items: reported on the standard error stream, then abort.
[[noreturn]] void misuse(const Layout& layout, const char* problem, std::size_t itemNumber);

}  // namespace record_io::records
