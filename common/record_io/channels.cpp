// Buffered line input and record output over file descriptors.
#include "common/record_io/channels.hpp"

#include <unistd.h>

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

void InputChannel::attach(int fd) {
  fd_ = fd;
  // The buffer is allocated on the first attach and kept through detach, so a channel that is
  // attached again reuses it.
  if (!buffer_) buffer_ = std::make_unique<char[]>(inputBufferSize);
  begin_ = end_ = 0;
  atEnd_ = failed_ = false;
}

void InputChannel::detach() {
  fd_ = -1;
  begin_ = end_ = 0;
  atEnd_ = failed_ = false;
}

ReadResult InputChannel::fill() {
  while (true) {
    // Needs free space after end_: a read of zero bytes would return 0 and be taken for the end of
    // the file.
    const ssize_t got = ::read(fd_, buffer_.get() + end_, inputBufferSize - end_);
    if (got < 0) {
      if (errno == EINTR) continue;
      failed_ = true;
      return ReadResult::Fault;
    }
    if (got == 0) atEnd_ = true;
    end_ += static_cast<std::size_t>(got);
    return ReadResult::Done;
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
  // One call may take only part of the data, so the loop goes on with the remainder.
  while (length > 0) {
    const ssize_t written = ::write(fd_, data, length);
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
    // Counts only what was really written, and needs written_ from before this piece: with 100
    // bytes in the file and 10 more whose last line feed is at index 6, recordEnd_ becomes 107 and
    // written_ 110. A later failure then cuts the file to 107.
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
