/*
 * Bytes go through a buffered stream into a temporary file, which takes the target's place at
 * commit(). The first fault is kept in error_ and stops later writes and the commit. complete()
 * closes the stream but keeps the temporary name, so replaceAll() can close a whole group before
 * it renames the first file.
 */
#include "common/output/replaced_file.hpp"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "common/platform/files.hpp"
#include "common/platform/paths.hpp"

namespace meteor_output {

ReplacedFile::ReplacedFile(std::filesystem::path target) : target_(std::move(target)) {
  const int descriptor =
      platform::createUniqueFile(platform::utf8FromPath(target_) + ".tmp-", temporary_);
  if (descriptor < 0) {
    fail(errno);
    return;
  }
  file_ = fdopen(descriptor, "wb");
  if (file_ == nullptr) {
    // Saved first because close() may change errno. The descriptor is closed here since discard()
    // closes only a stream.
    const int cause = errno;
    close(descriptor);
    fail(cause);
    discard();
    return;
  }
  constexpr std::size_t bufferBytes = std::size_t{1} << 16;
  buffer_.reset(new char[bufferBytes]);  // not zeroed: the stream writes before it reads
  std::setvbuf(file_, buffer_.get(), _IOFBF, bufferBytes);
}

ReplacedFile::~ReplacedFile() {
  if (!committed_) discard();
}

void ReplacedFile::write(std::string_view bytes) {
  if (file_ == nullptr || failed() || bytes.empty()) return;
  if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) fail(errno);
}

bool ReplacedFile::complete() {
  if (failed()) return false;
  // Already closed: true while the temporary file awaits its rename, false once its name has been
  // cleared.
  if (file_ == nullptr) return !temporary_.empty();
  std::FILE* file = file_;
  // Cleared before the close, so that discard() cannot close the stream a second time.
  file_ = nullptr;
  // fflush and fclose report a full disk that buffered writes did not yet meet.
  if (std::fflush(file) != 0 || std::ferror(file)) fail(errno);
  if (std::fclose(file) != 0 && !failed()) fail(errno);
  return !failed();
}

bool ReplacedFile::commit() {
  if (!complete() ||
      !platform::replaceFile(temporary_.c_str(), platform::utf8FromPath(target_).c_str())) {
    if (!failed()) fail(errno);
    discard();
    return false;
  }
  temporary_.clear();
  committed_ = true;
  return true;
}

void ReplacedFile::fail(int errorNumber) {
  if (failed()) return;
  // A stream fault can leave errno at 0, which would name no error; EIO stands in.
  error_ = platform::utf8FromPath(target_) + ": " + std::strerror(errorNumber != 0 ? errorNumber : EIO);
}

void ReplacedFile::discard() {
  if (file_ != nullptr) {
    std::fclose(file_);
    file_ = nullptr;
  }
  if (!temporary_.empty()) {
    platform::removeFile(temporary_.c_str());
    temporary_.clear();
  }
}

std::string replaceAll(const std::vector<std::unique_ptr<ReplacedFile>>& files) {
  for (const auto& file : files)
    if (!file->complete()) return file->error();
  for (const auto& file : files)
    if (!file->commit()) return file->error();
  return {};
}

std::string writeAll(const std::vector<OutputFile>& files) {
  std::vector<std::unique_ptr<ReplacedFile>> written;
  for (const OutputFile& file : files) {
    written.push_back(std::make_unique<ReplacedFile>(file.path));
    written.back()->write(file.bytes);
    // Leaving here destroys `written`, whose destructors remove the temporary files; no target has
    // been touched yet.
    if (written.back()->failed()) return written.back()->error();
  }
  return replaceAll(written);
}

}  // namespace meteor_output
