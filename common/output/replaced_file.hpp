// An output file that is replaced whole or not at all: it is written under a temporary name in
// the folder of its target and renamed onto the target only when everything was written and
// closed without fault.  A run that fails half-way (a full disk, a fault in the input) leaves the
// old file, or none, but never one that looks complete and is not.
//
// A target that is a symbolic link is followed: the file at its end is replaced, the link stays.
// A target that is a device, a FIFO or a descriptor of the process (/dev/null, /dev/stdout) is
// not replaced but written as it is (see common/platform/output_target.hpp).  A run ended by a
// signal removes its temporary files (see temporary_files.hpp).
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace meteor_output {

struct TemporarySlot;
class CompletedFiles;
class InputFiles;

class ReplacedFile {
 public:
  // Creates the temporary file beside `target`; failed() tells whether that worked.
  explicit ReplacedFile(std::filesystem::path target);
  ~ReplacedFile();  // removes the temporary file unless commit() succeeded
  ReplacedFile(const ReplacedFile&) = delete;
  ReplacedFile& operator=(const ReplacedFile&) = delete;

  void write(std::string_view bytes);

  // Completes the file under its temporary name: every byte written and the file closed.  False,
  // with the cause in error(), when a write or the close failed.  Files that belong together
  // are all completed before any is committed, so that a fault leaves none of them replaced.
  bool complete();

  // Completes the file (when not yet done) and renames it onto the target (a stream is only
  // completed).  False, with the
  // cause in error(), when any write, the close or the rename failed; the temporary file is
  // then removed.
  bool commit();

  bool failed() const { return !error_.empty(); }
  // "<target>: <cause>", empty while nothing went wrong.
  const std::string& error() const { return error_; }
  std::filesystem::path target() const;
  // True when the target is a stream, written as the bytes come.
  bool writesStream() const { return stream_; }

 private:
  friend class CompletedFiles;
  void fail(int errorNumber);
  void discard();
  const std::string& replacedPath() const { return replaced_.empty() ? target_ : replaced_; }
  std::string temporaryPath() const { return replacedPath() + temporaryMark + ending_; }

  static constexpr const char* temporaryMark = ".tmp-";
  // A run may hold thousands of completed files until they are all committed (showerchart's
  // charts), so a file keeps no more than it needs: its target's name, the path the rename
  // replaces only where that is another (a link's end), and of the temporary file's name only
  // its unique ending after "<replaced>.tmp-".
  std::string target_;     // UTF-8
  std::string replaced_;   // the path that the rename replaces when not the target: a link's end
  std::string ending_;     // empty when there is no temporary file
  TemporarySlot* slot_ = nullptr;  // the temporary file, known to the signal handler
  bool stream_ = false;
  std::FILE* file_ = nullptr;
  // The stream's buffer, given to setvbuf: the C libraries take a buffer size only together
  // with the caller's buffer (the page's keeps its 1 KiB one otherwise, and every kilobyte of a
  // large table becomes a write into the browser's file system).  The stream is closed by
  // complete() or discard(), before the buffer goes.
  std::unique_ptr<char[]> buffer_;
  std::string error_;
  bool committed_ = false;
};

// Files completed under their temporary names and waiting to be committed with the other files
// of a run, kept in a few bytes each (showerchart holds one for every night of a report until
// its run commits): the names of the target, of the path the rename replaces and of the
// temporary file's ending, and the temporary file's entry for the signal handler.
class CompletedFiles {
 public:
  CompletedFiles() = default;
  ~CompletedFiles();  // removes the temporary files of those not committed
  CompletedFiles(CompletedFiles&& other) noexcept;
  CompletedFiles& operator=(CompletedFiles&& other) noexcept;
  CompletedFiles(const CompletedFiles&) = delete;
  CompletedFiles& operator=(const CompletedFiles&) = delete;

  // Takes `file` once complete() has completed it without fault: true.  False for a file that
  // failed, which is left as it is.
  bool add(std::unique_ptr<ReplacedFile>& file);

  std::size_t size() const { return files_.size(); }
  std::filesystem::path target(std::size_t i) const;

 private:
  friend std::string replaceAll(CompletedFiles& completed,
                                const std::vector<std::unique_ptr<ReplacedFile>>& files,
                                const InputFiles& inputs);
  struct File {
    std::size_t names = 0;  // in names_: the target, the replaced path and the ending, each ended by a 0
    TemporarySlot* slot = nullptr;
    bool stream = false;  // written as it came: nothing to rename
    bool committed = false;
  };
  const char* targetOf(const File& file) const { return names_.data() + file.names; }
  std::string replacedOf(const File& file) const;
  std::string temporaryOf(const File& file) const;
  // Renames the i-th file onto its target: empty, else "<target>: <cause>" (its temporary file
  // is then removed).
  std::string commit(std::size_t i);
  void discardAll();

  std::vector<File> files_;
  std::string names_;
};

// The files a run reads, known by their identity (see common/platform/file_identity.hpp): an
// output that names one of them, under any spelling or through a link, must not replace it.
class InputFiles {
 public:
  // Notes the file `utf8Name` names; a name that names nothing is left out.
  void add(const std::string& utf8Name);
  // The name under which the input that `target` would replace was added, or null.
  const std::string* replacedBy(const std::filesystem::path& target) const;

 private:
  std::vector<std::pair<std::uint64_t, std::uint64_t>> identities_;
  std::vector<std::string> names_;
};

// Completes every file, then commits every one, so that a fault leaves none of them replaced.
// A file whose target is one of `inputs` fails before anything is replaced ("<target>: that is
// the input file <name>").  The error() of the first file that failed, or empty.
std::string replaceAll(const std::vector<std::unique_ptr<ReplacedFile>>& files,
                       const InputFiles& inputs = {});
// The same for the completed files first, then `files`.
std::string replaceAll(CompletedFiles& completed,
                       const std::vector<std::unique_ptr<ReplacedFile>>& files,
                       const InputFiles& inputs);

// A whole file's bytes, made before any is written.
struct OutputFile {
  std::filesystem::path path;
  std::string bytes;
};

// Writes each file under a temporary name and replaces them all as replaceAll does.  The error()
// of the first file that failed, or empty.
std::string writeAll(const std::vector<OutputFile>& files, const InputFiles& inputs = {});

}  // namespace meteor_output
