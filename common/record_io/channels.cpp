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

namespace {

constexpr std::size_t rawBufferSize = inputBufferSize / 2;
// A decoded step writes at most a replacement character and one more character.
constexpr std::size_t decodedStepRoom = 8;
constexpr std::uint32_t replacementCharacter = 0xFFFD;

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

template <std::size_t N>
bool startsWithMark(const char* data, std::size_t length, const unsigned char (&mark)[N]) {
  return length >= N && couldBeMark(data, N, mark);
}

std::size_t putUtf8(char* out, std::uint32_t c) {
  if (c < 0x80) {
    out[0] = static_cast<char>(c);
    return 1;
  }
  if (c < 0x800) {
    out[0] = static_cast<char>(0xC0 | (c >> 6));
    out[1] = static_cast<char>(0x80 | (c & 0x3F));
    return 2;
  }
  if (c < 0x10000) {
    out[0] = static_cast<char>(0xE0 | (c >> 12));
    out[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out[2] = static_cast<char>(0x80 | (c & 0x3F));
    return 3;
  }
  out[0] = static_cast<char>(0xF0 | (c >> 18));
  out[1] = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
  out[2] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
  out[3] = static_cast<char>(0x80 | (c & 0x3F));
  return 4;
}

bool isHighSurrogate(std::uint32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool isLowSurrogate(std::uint32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

}  // namespace

void InputChannel::attach(int fd) {
  fd_ = fd;
  stream_.attach(fd);
  if (!buffer_) buffer_ = std::make_unique<char[]>(inputBufferSize);
  begin_ = end_ = 0;
  atEnd_ = failed_ = false;
  encoding_ = Encoding::Unknown;
  rawBegin_ = rawEnd_ = 0;
  highSurrogate_ = 0;
}

void InputChannel::detach() {
  fd_ = -1;
  begin_ = end_ = 0;
  atEnd_ = failed_ = false;
  encoding_ = Encoding::Unknown;
  rawBegin_ = rawEnd_ = 0;
  highSurrogate_ = 0;
}

std::size_t InputChannel::reserve() const {
  return encoding_ == Encoding::Utf16LittleEndian || encoding_ == Encoding::Utf16BigEndian
             ? decodedStepRoom
             : 1;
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
  if (encoding_ != Encoding::Bytes) return fillDecoded();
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
    const bool utf8 = couldBeMark(buffer, end_, utf8Mark);
    const bool little = couldBeMark(buffer, end_, utf16LittleEndianMark);
    const bool big = couldBeMark(buffer, end_, utf16BigEndianMark);
    if (startsWithMark(buffer, end_, utf8Mark)) {
      std::memmove(buffer, buffer + sizeof utf8Mark, end_ - sizeof utf8Mark);
      end_ -= sizeof utf8Mark;
      begin_ = 0;
      encoding_ = Encoding::Bytes;
      return ReadResult::Done;
    }
    if (startsWithMark(buffer, end_, utf16LittleEndianMark) ||
        startsWithMark(buffer, end_, utf16BigEndianMark)) {
      encoding_ = little ? Encoding::Utf16LittleEndian : Encoding::Utf16BigEndian;
      if (!raw_) raw_ = std::make_unique<char[]>(rawBufferSize);
      rawBegin_ = 0;
      rawEnd_ = end_ - 2;
      std::memcpy(raw_.get(), buffer + 2, rawEnd_);
      begin_ = end_ = 0;
      return fillDecoded();
    }
    if ((!utf8 && !little && !big) || atEnd_) {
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

// Decodes UTF-16 from raw_ into the buffer after end_, reading more when raw_ runs short, until
// something was decoded or the input ended.
ReadResult InputChannel::fillDecoded() {
  char* const buffer = buffer_.get();
  char* const raw = raw_.get();
  const bool little = encoding_ == Encoding::Utf16LittleEndian;
  const std::size_t startEnd = end_;
  bool rawAtEnd = false;
  while (true) {
    while (rawEnd_ - rawBegin_ >= 2 && inputBufferSize - end_ >= decodedStepRoom) {
      const auto first = static_cast<unsigned char>(raw[rawBegin_]);
      const auto second = static_cast<unsigned char>(raw[rawBegin_ + 1]);
      rawBegin_ += 2;
      const std::uint32_t unit = little ? (first | (second << 8)) : ((first << 8) | second);
      if (highSurrogate_ != 0) {
        const std::uint32_t high = highSurrogate_;
        highSurrogate_ = 0;
        if (isLowSurrogate(unit)) {
          end_ += putUtf8(buffer + end_, 0x10000 + ((high - 0xD800) << 10) + (unit - 0xDC00));
          continue;
        }
        end_ += putUtf8(buffer + end_, replacementCharacter);
      }
      if (isHighSurrogate(unit)) highSurrogate_ = unit;
      else end_ += putUtf8(buffer + end_, isLowSurrogate(unit) ? replacementCharacter : unit);
    }
    if (end_ > startEnd || inputBufferSize - end_ < decodedStepRoom) return ReadResult::Done;
    if (rawAtEnd) {
      // What is left cannot be a whole character: an odd last byte, the first half of a pair.
      if (rawEnd_ > rawBegin_ || highSurrogate_ != 0)
        end_ += putUtf8(buffer + end_, replacementCharacter);
      rawBegin_ = rawEnd_ = 0;
      highSurrogate_ = 0;
      atEnd_ = true;
      return ReadResult::Done;
    }
    std::memmove(raw, raw + rawBegin_, rawEnd_ - rawBegin_);
    rawEnd_ -= rawBegin_;
    rawBegin_ = 0;
    std::size_t got = 0;
    if (fillBytes(raw + rawEnd_, rawBufferSize - rawEnd_, got) == ReadResult::Fault)
      return ReadResult::Fault;
    if (got == 0) rawAtEnd = true;
    rawEnd_ += got;
  }
}

ReadResult InputChannel::nextLine(std::string_view& line) {
  if (failed_) return ReadResult::Fault;
  char* const buffer = buffer_.get();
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
      if (begin_ == end_) return ReadResult::EndOfFile;
      // A last line without a line feed.
      line = lineData(buffer + begin_, end_ - begin_);
      begin_ = end_;
      return ReadResult::Done;
    }
    if (begin_ > 0) {
      std::memmove(buffer, buffer + begin_, end_ - begin_);
      end_ -= begin_;
      scanned -= begin_;
      begin_ = 0;
    }
    if (inputBufferSize - end_ < reserve()) return overlongLine(line);
    if (fill() == ReadResult::Fault) return ReadResult::Fault;
  }
}

ReadResult InputChannel::overlongLine(std::string_view& line) {
  if (!head_) head_ = std::make_unique<char[]>(overlongLineColumns);
  std::memcpy(head_.get(), buffer_.get(), overlongLineColumns);
  line = lineData(head_.get(), overlongLineColumns);
  // Drop the rest of the line, buffer by buffer, up to its line feed or the end of the file.
  while (true) {
    begin_ = end_ = 0;
    if (fill() == ReadResult::Fault) return ReadResult::Fault;
    const void* lf = std::memchr(buffer_.get(), '\n', end_);
    if (lf != nullptr) {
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
    if (bytes.size() > outputBufferSize) return writeOut(bytes.data(), bytes.size());
  }
  std::memcpy(buffer_.get() + used_, bytes.data(), bytes.size());
  used_ += bytes.size();
  return 0;
}

int OutputChannel::flush() {
  if (used_ == 0) return 0;
  const std::size_t length = used_;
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
