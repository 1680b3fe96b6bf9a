// Buffered line input and record output over file descriptors.
#include "common/record_io/channels.hpp"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "common/platform/files.hpp"
#include "common/record_io/limits.hpp"

namespace record_io::channels {
namespace {

// The data of a line: up to its first carriage return.
std::string_view lineData(const char* start, std::size_t length) {
  const void* cr = std::memchr(start, '\r', length);
  if (cr != nullptr) length = static_cast<std::size_t>(static_cast<const char*>(cr) - start);
  return std::string_view(start, length);
}

}  // namespace

// --- InputChannel ----------------------------------------------------------------------------

namespace {

constexpr std::size_t rawBufferSize = inputBufferSize / 2;

constexpr unsigned char utf8Mark[] = {0xEF, 0xBB, 0xBF};
constexpr unsigned char utf16LittleEndianMark[] = {0xFF, 0xFE};
constexpr unsigned char utf16BigEndianMark[] = {0xFE, 0xFF};

// True when the first `length` bytes of data could still be the start of `mark`.
template <std::size_t N>
bool couldBeMark(const char* data, std::size_t length, const unsigned char (&mark)[N]) {
  for (std::size_t i = 0; i < length && i < N; ++i)
    if (static_cast<unsigned char>(data[i]) != mark[i]) return false;
  return true;
}

}  // namespace

void InputChannel::attach(int fd) {
  fd_ = fd;
  stream_.attach(fd);
  if (!buffer_) buffer_ = std::make_unique<char[]>(inputBufferSize);
  begin_ = end_ = 0;
  atEnd_ = failed_ = false;
  encoding_ = Encoding::Unknown;
}

void InputChannel::detach() {
  fd_ = -1;
  begin_ = end_ = 0;
  atEnd_ = failed_ = false;
  encoding_ = Encoding::Unknown;
}

ReadResult InputChannel::fillBytes(char* into, std::size_t room, std::size_t& got) {
  while (true) {
    const long count = stream_.read(into, room);
    if (count < 0) {
      if (errno == EINTR) continue;
      failed_ = true;
      return ReadResult::Fault;
    }
    got = static_cast<std::size_t>(count);
    return ReadResult::Done;
  }
}

ReadResult InputChannel::fill() {
  if (encoding_ == Encoding::Unknown) return detectEncoding();
  if (encoding_ == Encoding::Utf16) return fillDecoded();
  std::size_t got = 0;
  if (fillBytes(buffer_.get() + end_, inputBufferSize - end_, got) == ReadResult::Fault)
    return ReadResult::Fault;
  if (got == 0) atEnd_ = true;
  end_ += got;
  return ReadResult::Done;
}

// The first bytes tell the encoding: they are read until they cannot be a byte-order mark any
// more (a console line of one character and its line end is not held back), or the mark is whole.
ReadResult InputChannel::detectEncoding() {
  char* const buffer = buffer_.get();
  while (true) {
    if (end_ >= sizeof utf8Mark && couldBeMark(buffer, sizeof utf8Mark, utf8Mark)) {
      std::memmove(buffer, buffer + sizeof utf8Mark, end_ - sizeof utf8Mark);
      end_ -= sizeof utf8Mark;
      begin_ = 0;
      encoding_ = Encoding::Bytes;
      return ReadResult::Done;
    }
    if (const auto order = meteor_output::utf16Order(std::string_view(buffer, end_));
        order != meteor_output::Utf16Order::None) {
      // The bytes after the mark are the first of the text.
      encoding_ = Encoding::Utf16;
      decoder_ = meteor_output::Utf16Decoder(order);
      if (!raw_) raw_ = std::make_unique<char[]>(rawBufferSize);
      decoded_.clear();
      decodedBegin_ = 0;
      rawAtEnd_ = false;
      decoder_.decode(std::string_view(buffer + 2, end_ - 2), decoded_);
      begin_ = end_ = 0;
      return fillDecoded();
    }
    const bool mayBeMark = couldBeMark(buffer, end_, utf8Mark) ||
                           couldBeMark(buffer, end_, utf16LittleEndianMark) ||
                           couldBeMark(buffer, end_, utf16BigEndianMark);
    if (!mayBeMark || atEnd_) {
      encoding_ = Encoding::Bytes;
      return ReadResult::Done;
    }
    std::size_t got = 0;
    if (fillBytes(buffer + end_, inputBufferSize - end_, got) == ReadResult::Fault)
      return ReadResult::Fault;
    if (got == 0) atEnd_ = true;
    end_ += got;
  }
}

// Moves decoded UTF-8 into the buffer after end_, decoding more of the UTF-16 bytes when none
// waits, until something was moved or the input ended.
ReadResult InputChannel::fillDecoded() {
  while (true) {
    if (decodedBegin_ < decoded_.size()) {
      const std::size_t count =
          std::min(inputBufferSize - end_, decoded_.size() - decodedBegin_);
      std::memcpy(buffer_.get() + end_, decoded_.data() + decodedBegin_, count);
      end_ += count;
      decodedBegin_ += count;
      return ReadResult::Done;
    }
    decoded_.clear();
    decodedBegin_ = 0;
    if (rawAtEnd_) {
      atEnd_ = true;
      return ReadResult::Done;
    }
    std::size_t got = 0;
    if (fillBytes(raw_.get(), rawBufferSize, got) == ReadResult::Fault) return ReadResult::Fault;
    if (got == 0) {
      // What is left cannot be a whole character (an odd last byte, half a pair): U+FFFD.
      rawAtEnd_ = true;
      decoder_.finish(decoded_);
    } else {
      decoder_.decode(std::string_view(raw_.get(), got), decoded_);
    }
  }
}

ReadResult InputChannel::nextLine(std::string_view& line) {
  if (failed_) return ReadResult::Fault;
  char* const buffer = buffer_.get();
  // Everything in front of `scanned` is known to hold no line feed, so after a refill only the new
  // bytes are searched.
  std::size_t scanned = begin_;
  while (true) {
    const void* lf = std::memchr(buffer + scanned, '\n', end_ - scanned);
    if (lf != nullptr) {
      const std::size_t at = static_cast<std::size_t>(static_cast<const char*>(lf) - buffer);
      line = lineData(buffer + begin_, at - begin_);
      begin_ = at + 1;
      return ReadResult::Done;
    }
    scanned = end_;
    if (atEnd_) {
      // A file that ends with a line feed stops here instead of giving one more, empty line.
      if (begin_ == end_) return ReadResult::EndOfFile;
      // A last line without a line feed.
      line = lineData(buffer + begin_, end_ - begin_);
      begin_ = end_;
      return ReadResult::Done;
    }
    // Moves the unfinished line to the front to make room: with begin_ 100 and end_ 130, its 30
    // bytes go to offset 0 and both end_ and scanned become 30. This overwrites earlier lines, so
    // a view from one call must not be used after the next.
    if (begin_ > 0) {
      std::memmove(buffer, buffer + begin_, end_ - begin_);
      end_ -= begin_;
      scanned -= begin_;
      begin_ = 0;
    }
    // The line now starts at offset 0 and fills the whole buffer without a line feed.
    if (end_ == inputBufferSize) return overlongLine(line);
    if (fill() == ReadResult::Fault) return ReadResult::Fault;
  }
}

ReadResult InputChannel::overlongLine(std::string_view& line) {
  // The kept columns need storage of their own, because the loop below reuses the buffer while
  // `line` still refers to them.
  if (!head_) head_ = std::make_unique<char[]>(overlongLineColumns);
  std::memcpy(head_.get(), buffer_.get(), overlongLineColumns);
  line = lineData(head_.get(), overlongLineColumns);
  // Drop the rest of the line, buffer by buffer, up to its line feed or the end of the file.
  while (true) {
    begin_ = end_ = 0;
    if (fill() == ReadResult::Fault) return ReadResult::Fault;
    const void* lf = std::memchr(buffer_.get(), '\n', end_);
    if (lf != nullptr) {
      // What follows the line feed stays in the buffer as the start of the next line.
      begin_ = static_cast<std::size_t>(static_cast<const char*>(lf) - buffer_.get()) + 1;
      return ReadResult::Done;
    }
    if (atEnd_) {
      begin_ = end_ = 0;
      return ReadResult::Done;
    }
  }
}

// --- OutputChannel ---------------------------------------------------------------------------

void OutputChannel::attach(int fd, bool wholeRecords) {
  fd_ = fd;
  stream_.attach(fd);
  if (!buffer_) buffer_ = std::make_unique<char[]>(outputBufferSize);
  used_ = 0;
  wholeRecords_ = wholeRecords;
  written_ = 0;
  recordEnd_ = 0;
}

void OutputChannel::detach() {
  fd_ = -1;
  used_ = 0;
}

int OutputChannel::write(std::string_view bytes) {
  if (bytes.size() > outputBufferSize - used_) {
    if (const int error = flush(); error != 0) return error;
    // The buffer was flushed just before, so writing these bytes directly keeps them in order.
    if (bytes.size() > outputBufferSize) return writeOut(bytes.data(), bytes.size());
  }
  std::memcpy(buffer_.get() + used_, bytes.data(), bytes.size());
  used_ += bytes.size();
  return 0;
}

int OutputChannel::flush() {
  if (used_ == 0) return 0;
  const std::size_t length = used_;
  // Emptied before the write, so bytes of a failed flush are not sent again by a later one.
  used_ = 0;
  return writeOut(buffer_.get(), length);
}

int OutputChannel::writeOut(const char* data, std::size_t length) {
  while (length > 0) {
    const long written = stream_.write(data, length);
    if (written < 0) {
      if (errno == EINTR) continue;
      const int error = errno;
      // Best effort: a device such as /dev/full cannot be cut, and holds nothing anyway.
      if (wholeRecords_ && recordEnd_ != written_ &&
          ::ftruncate(fd_, static_cast<off_t>(recordEnd_)) == 0) {
        written_ = recordEnd_;
      }
      return error;
    }
    const std::size_t count = static_cast<std::size_t>(written);
    if (const char* lf = platform::findLastByte(data, '\n', count); lf != nullptr)
      recordEnd_ = written_ + static_cast<std::uint64_t>(lf - data) + 1;
    written_ += count;
    data += count;
    length -= count;
  }
  return 0;
}

}  // namespace record_io::channels
