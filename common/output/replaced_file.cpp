/*
 * Writes output files under temporary names and renames them onto their targets once a whole run
 * has succeeded. A ReplacedFile is opened by its constructor, filled by write, closed by complete
 * and renamed by commit; CompletedFiles can take over its temporary file between the last two
 * steps. At each moment one object owns a temporary file, through its name's ending and its signal
 * slot, and that owner removes it when no commit comes. replaceAll runs the steps for a group: it
 * checks the targets against the inputs, completes every file, and only then renames.
 */
#include "common/output/replaced_file.hpp"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "common/output/temporary_files.hpp"
#include "common/platform/file_identity.hpp"
#include "common/platform/files.hpp"
#include "common/platform/output_target.hpp"
#include "common/platform/paths.hpp"

namespace meteor_output {

ReplacedFile::ReplacedFile(std::filesystem::path target)
    : target_(platform::utf8FromPath(target)) {
  const platform::OutputTarget where = platform::outputTarget(target_);
  stream_ = where.kind == platform::OutputKind::Stream;
  int descriptor = -1;
  // A copy of the descriptor is opened, so that closing the stream later leaves the process's own
  // descriptor open.
  if (stream_ && where.descriptor >= 0) {
    descriptor = platform::copyDescriptor(where.descriptor);
  } else if (stream_) {
    descriptor = platform::openFile(where.path.c_str(), platform::FileAccess::WriteStream);
  } else {
    // This has to be set before replacedPath() is used below: the temporary file must stand in the
    // folder of the file it replaces, as a rename does not cross file systems.
    if (where.path != target_) replaced_ = where.path;
    // A signal between the file's creation and its registration would leave it behind: the
    // ending signals wait until the handler knows it.
    const EndingSignalsHeld held;
    const std::string prefix = replacedPath() + temporaryMark;
    std::string temporary;
    descriptor = platform::createUniqueFile(prefix, temporary);
    if (descriptor >= 0) {
      // For the target "a.svg" the prefix is "a.svg.tmp-"; a temporary file "a.svg.tmp-Q7" leaves
      // the ending "Q7", from which temporaryPath() builds the name again.
      ending_ = temporary.substr(prefix.size());
      slot_ = registerTemporary(temporary, descriptor);
    }
  }
  if (descriptor < 0) {
    fail(errno);
    return;
  }
  file_ = fdopen(descriptor, "wb");
  if (file_ == nullptr) {
    // Saved first, since the calls that follow may change errno.
    const int cause = errno;
    temporaryClosed(slot_);
    close(descriptor);
    fail(cause);
    discard();
    return;
  }
  constexpr std::size_t bufferBytes = std::size_t{1} << 16;
  buffer_.reset(new char[bufferBytes]);  // not zeroed: the stream writes before it reads
  std::setvbuf(file_, buffer_.get(), _IOFBF, bufferBytes);
}

std::filesystem::path ReplacedFile::target() const { return platform::pathFromUtf8(target_); }

ReplacedFile::~ReplacedFile() {
  if (!committed_) discard();
}

void ReplacedFile::write(std::string_view bytes) {
  // After a fault, or once the file is closed, further bytes are dropped without a word;
  // complete() reports the fault.
  if (file_ == nullptr || failed() || bytes.empty()) return;
  if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) fail(errno);
}

bool ReplacedFile::complete() {
  if (failed()) return false;
  // A repeated call on a closed file: true for a stream, or while the temporary file still waits
  // for its rename.
  if (file_ == nullptr) return stream_ || !ending_.empty();
  std::FILE* file = file_;
  // Cleared before the close, so that neither a second complete() nor discard() closes the stream
  // again.
  file_ = nullptr;
  temporaryClosed(slot_);
  // fflush and fclose report a full disk that buffered writes did not yet meet.
  if (std::fflush(file) != 0 || std::ferror(file)) fail(errno);
  if (std::fclose(file) != 0 && !failed()) fail(errno);
  buffer_.reset();  // a completed file waiting for its commit holds no buffer
  return !failed();
}

bool ReplacedFile::commit() {
  if (stream_) {
    committed_ = complete();
    return committed_;
  }
  // complete() has already noted its own fault; errno is read only when the rename failed, and
  // before discard() can change it.
  if (!complete() || !platform::replaceFile(temporaryPath().c_str(), replacedPath().c_str())) {
    if (!failed()) fail(errno);
    discard();
    return false;
  }
  forgetTemporary(slot_);
  slot_ = nullptr;
  // The temporary name no longer exists after the rename; an empty ending keeps discard() from
  // trying to remove it.
  ending_.clear();
  committed_ = true;
  return true;
}

// The first cause stays, as later faults often only follow from it. An errno of 0 is reported as
// EIO, so that error() names a fault.
void ReplacedFile::fail(int errorNumber) {
  if (failed()) return;
  error_ = target_ + ": " + std::strerror(errorNumber != 0 ? errorNumber : EIO);
}

// Closes the stream first, then removes the file and last forgets its slot, so the signal handler
// knows the file until it is gone. A second call finds nothing left to close or remove.
void ReplacedFile::discard() {
  if (file_ != nullptr) {
    temporaryClosed(slot_);
    std::fclose(file_);
    file_ = nullptr;
    buffer_.reset();
  }
  if (!ending_.empty()) {
    platform::removeFile(temporaryPath().c_str());
    ending_.clear();
  }
  forgetTemporary(slot_);
  slot_ = nullptr;
}

CompletedFiles::~CompletedFiles() { discardAll(); }

CompletedFiles::CompletedFiles(CompletedFiles&& other) noexcept
    : files_(std::move(other.files_)), names_(std::move(other.names_)) {
  // The other list must end up empty, or its destructor would remove temporary files that now
  // belong to this one.
  other.files_.clear();
  other.names_.clear();
}

CompletedFiles& CompletedFiles::operator=(CompletedFiles&& other) noexcept {
  if (this == &other) return *this;
  // Files still waiting in this list are given up, their temporary files removed, before the
  // others move in.
  discardAll();
  files_ = std::move(other.files_);
  names_ = std::move(other.names_);
  other.files_.clear();
  other.names_.clear();
  return *this;
}

bool CompletedFiles::add(std::unique_ptr<ReplacedFile>& file) {
  if (file == nullptr || !file->complete()) return false;
  File entry;
  // An offset and not a pointer, because names_ moves as it grows. Target "a.svg", no other
  // replaced path and ending "Q7" take 6 + 1 + 3 = 10 bytes, so the entry after one at 0 starts at
  // 10.
  entry.names = names_.size();
  entry.slot = file->slot_;
  entry.stream = file->stream_;
  for (const std::string* name : {&file->target_, &file->replaced_, &file->ending_}) {
    names_ += *name;
    names_ += '\0';
  }
  files_.push_back(entry);
  // The temporary file is this list's now: the file object goes without removing it.
  file->slot_ = nullptr;
  file->ending_.clear();
  file->committed_ = true;
  file.reset();
  return true;
}

std::filesystem::path CompletedFiles::target(std::size_t i) const {
  return platform::pathFromUtf8(targetOf(files_[i]));
}

// Steps over the target and its 0 to the second name; an empty one means that the rename replaces
// the target itself.
std::string CompletedFiles::replacedOf(const File& file) const {
  const char* target = targetOf(file);
  const char* replaced = target + std::strlen(target) + 1;
  return *replaced != '\0' ? replaced : target;
}

std::string CompletedFiles::temporaryOf(const File& file) const {
  const char* target = targetOf(file);
  const char* replaced = target + std::strlen(target) + 1;
  const char* ending = replaced + std::strlen(replaced) + 1;
  return replacedOf(file) + ReplacedFile::temporaryMark + ending;
}

std::string CompletedFiles::commit(std::size_t i) {
  File& file = files_[i];
  // A stream's bytes have already gone out, so it is only marked.
  if (file.committed || file.stream) {
    file.committed = true;
    return {};
  }
  const std::string temporary = temporaryOf(file);
  if (!platform::replaceFile(temporary.c_str(), replacedOf(file).c_str())) {
    // Kept before the removal below can change errno.
    const int cause = errno != 0 ? errno : EIO;
    platform::removeFile(temporary.c_str());
    forgetTemporary(file.slot);
    file.slot = nullptr;
    file.committed = true;  // nothing left of it to remove
    return std::string(targetOf(file)) + ": " + std::strerror(cause);
  }
  forgetTemporary(file.slot);
  file.slot = nullptr;
  file.committed = true;
  return {};
}

void CompletedFiles::discardAll() {
  for (File& file : files_) {
    if (file.committed) continue;
    // A stream has no temporary file, and the name built for it would end in a bare ".tmp-".
    if (!file.stream) platform::removeFile(temporaryOf(file).c_str());
    forgetTemporary(file.slot);
    file.slot = nullptr;
    file.committed = true;
  }
  files_.clear();
  names_.clear();
}

void InputFiles::add(const std::string& utf8Name) {
  const std::optional<platform::FileIdentity> identity = platform::fileIdentity(utf8Name);
  if (!identity) return;
  // identities_ and names_ grow together: replacedBy uses the index of a match in one to find the
  // name in the other.
  identities_.emplace_back(identity->volume, identity->file);
  names_.push_back(utf8Name);
}

const std::string* InputFiles::replacedBy(const std::filesystem::path& target) const {
  if (identities_.empty()) return nullptr;
  const std::optional<platform::FileIdentity> identity =
      platform::fileIdentity(platform::utf8FromPath(target));
  // A target without an identity matches no input.
  if (!identity) return nullptr;
  for (std::size_t i = 0; i < identities_.size(); ++i)
    if (identities_[i] == std::pair(identity->volume, identity->file)) return &names_[i];
  return nullptr;
}

std::string replaceAll(const std::vector<std::unique_ptr<ReplacedFile>>& files,
                       const InputFiles& inputs) {
  CompletedFiles none;
  return replaceAll(none, files, inputs);
}

std::string replaceAll(CompletedFiles& completed,
                       const std::vector<std::unique_ptr<ReplacedFile>>& files,
                       const InputFiles& inputs) {
  for (std::size_t i = 0; i < completed.size(); ++i) {
    if (completed.files_[i].stream) continue;
    if (const std::string* input = inputs.replacedBy(completed.target(i)))
      return std::string(completed.targetOf(completed.files_[i])) + ": that is the input file " +
             *input;
  }
  for (const auto& file : files) {
    if (file->writesStream()) continue;  // /dev/stdout may well be the terminal read from
    if (const std::string* input = inputs.replacedBy(file->target()))
      return platform::utf8FromPath(file->target()) + ": that is the input file " + *input;
  }
  // Files that were completed earlier, as writeAll does, pass through here unchanged.
  for (const auto& file : files)
    if (!file->complete()) return file->error();
  // The renames run with the ending signals held, so that a stopped run has replaced all of
  // its files or none.
  EndingSignalsHeld held;
  // An ending signal that came before the hold stops the run here, ahead of the first rename; the
  // message names the first file only to have a target to show.
  if (held.ending() && completed.size() > 0)
    return std::string(completed.targetOf(completed.files_.front())) + ": the run was stopped";
  if (held.ending() && !files.empty())
    return platform::utf8FromPath(files.front()->target()) + ": the run was stopped";
  for (std::size_t i = 0; i < completed.size(); ++i)
    if (std::string fault = completed.commit(i); !fault.empty()) return fault;
  for (const auto& file : files)
    if (!file->commit()) return file->error();
  return {};
}

// Needs no check after opening: for a file that could not be created write() does nothing and
// complete() returns false. On an early return the destructors in `written` remove the temporary
// files made so far.
std::string writeAll(const std::vector<OutputFile>& files, const InputFiles& inputs) {
  std::vector<std::unique_ptr<ReplacedFile>> written;
  for (const OutputFile& file : files) {
    written.push_back(std::make_unique<ReplacedFile>(file.path));
    written.back()->write(file.bytes);
    // Each file is completed (and closed) at once: the number of open files does not grow with
    // the number of files.
    if (!written.back()->complete()) return written.back()->error();
  }
  return replaceAll(written, inputs);
}

}  // namespace meteor_output
