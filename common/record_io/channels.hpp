// Buffered line input and record output over file descriptors.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "common/output/utf16_text.hpp"
#include "common/platform/console.hpp"
#include "common/record_io/record_io.hpp"

namespace record_io::channels {

// Lines from a descriptor through one buffer.  A line is a view into the buffer: its data up to
// the first carriage return or the line feed.  A line longer than the buffer keeps its first
// overlongLineColumns columns; the rest of it is read and dropped.
//
// The text is UTF-8 or bytes of a single-byte code page as it stands, without a UTF-8 byte-order
// mark at its start (what Notepad writes for "UTF-8 with BOM").  A text that starts with the
// byte-order mark of UTF-16 (Notepad's "Unicode", little or big endian) is decoded to UTF-8 as it
// is read, so that it gives the same lines; a unit that cannot be decoded (an unpaired surrogate,
// an odd last byte) becomes U+FFFD.
class InputChannel {
 public:
  void attach(int fd);
  void detach();
  int fd() const { return fd_; }

  // Done with the next line, EndOfFile at the physical end, Fault when reading fails (and from
  // then on).
  ReadResult nextLine(std::string_view& line);

 private:
  enum class Encoding : std::uint8_t { Unknown, Bytes, Utf16 };

  ReadResult fill();  // reads more after end_; Fault on an error
  ReadResult fillBytes(char* into, std::size_t room, std::size_t& got);
  ReadResult fillDecoded();
  ReadResult detectEncoding();
  ReadResult overlongLine(std::string_view& line);

  int fd_ = -1;
  platform::ConsoleInput stream_;
  Encoding encoding_ = Encoding::Unknown;
  std::unique_ptr<char[]> buffer_;
  // UTF-16: the bytes as read, and their text in UTF-8 not yet in the buffer (both keep their
  // capacity from fill to fill).
  meteor_output::Utf16Decoder decoder_{meteor_output::Utf16Order::None};
  std::unique_ptr<char[]> raw_;
  std::string decoded_;
  std::size_t decodedBegin_ = 0;
  bool rawAtEnd_ = false;
  std::unique_ptr<char[]> head_;  // the first columns of an over-long line
  std::size_t begin_ = 0;
  std::size_t end_ = 0;
  bool atEnd_ = false;
  bool failed_ = false;
};

// Output to a descriptor through one buffer.  `write` and `flush` give 0, or the error number
// of a failed write.
class OutputChannel {
 public:
  // With wholeRecords, the descriptor is a file written from its start, and a write that fails
  // part-way cuts the file back to the end of its last complete record (its last line feed), so
  // that no half record is left behind.
  void attach(int fd, bool wholeRecords = false);
  void detach();
  int fd() const { return fd_; }

  int write(std::string_view bytes);
  int flush();
  // Drops what is buffered (after a failed write, when the run ends anyway).
  void discard() { used_ = 0; }

 private:
  int writeOut(const char* data, std::size_t length);

  int fd_ = -1;
  platform::ConsoleOutput stream_;
  std::unique_ptr<char[]> buffer_;
  std::size_t used_ = 0;
  bool wholeRecords_ = false;
  std::uint64_t written_ = 0;    // bytes in the file
  std::uint64_t recordEnd_ = 0;  // bytes in the file up to its last line feed
};

}  // namespace record_io::channels
