// Runs one whole-program case and compares everything it produces byte for byte.
//
// A case folder holds:
//   program          the program to run: "showerid", "magdist", or another one given as
//                    --NAME BIN on the runner's command line
//   args             optional: the command-line arguments, one per line (an empty line is an
//                    empty argument)
//   stdin            optional: what is typed at the console (absent: the console input is empty)
//   uses             optional: files or folders of the repository (paths from its root, one per
//                    line) copied into the working directory first; a folder gives its contents
//   input/           optional: files (and folders) copied into the working directory
//   expected/stdout  the console output; "<working folder>" in it and in expected/stderr stands
//                    for the absolute path of the folder the program runs in (Wine: "Z:" first)
//   expected/stderr  optional: the standard error stream (absent: it must stay empty)
//   expected/status  the exit status
//   expected/files/  every file the working directory holds after the run apart from the
//                    unchanged inputs; an input listed here is compared with this copy instead
//   expected/removed optional: the inputs the run removes (paths in the working directory, one
//                    per line); any other input that is gone after the run is a failure
//
// Any other file left in the working directory, any input that changed without being listed,
// and a folder that the run made and left empty, is a failure.
//
// For the Windows build the runner takes "--launcher wine" (the program is run as
// "wine BIN ARGS...") and "--console-line-ends", with which a CR LF on the console and the
// standard error stream counts as the line end it stands for; the files are compared as ever.  With UPDATE_GOLDEN=1 in the environment the runner writes what the
// program produced into expected/ instead of comparing: read every such file before keeping it.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int timeoutSeconds = 300;

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

void writeFile(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

std::vector<std::string> readLines(const fs::path& path) {
  std::vector<std::string> lines;
  std::ifstream in(path, std::ios::binary);
  std::string line;
  while (std::getline(in, line)) lines.push_back(line);
  return lines;
}

// Every regular file below root, keyed by its path relative to root.
std::map<std::string, std::string> snapshot(const fs::path& root) {
  std::map<std::string, std::string> files;
  if (!fs::exists(root)) return files;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (entry.is_regular_file())
      files[fs::relative(entry.path(), root).generic_string()] = readFile(entry.path());
  }
  return files;
}

// Every empty folder below root, by its path relative to root.
std::set<std::string> emptyFolders(const fs::path& root) {
  std::set<std::string> folders;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (entry.is_directory() && !entry.is_symlink() && fs::is_empty(entry.path()))
      folders.insert(fs::relative(entry.path(), root).generic_string());
  }
  return folders;
}

// Shows where two byte strings first differ, with a little context, control bytes escaped.
std::string describeDifference(const std::string& expected, const std::string& actual) {
  std::size_t at = 0;
  while (at < expected.size() && at < actual.size() && expected[at] == actual[at]) ++at;
  auto excerpt = [at](const std::string& s) {
    std::size_t from = at > 40 ? at - 40 : 0;
    std::string out;
    for (std::size_t i = from; i < s.size() && i < at + 40; ++i) {
      unsigned char c = static_cast<unsigned char>(s[i]);
      if (c == '\n') out += "\\n";
      else if (c == '\r') out += "\\r";
      else if (c < 32 || c > 126) { char buf[8]; std::snprintf(buf, sizeof buf, "\\x%02x", c); out += buf; }
      else out += static_cast<char>(c);
    }
    return out;
  };
  std::ostringstream out;
  out << "first difference at byte " << at << " (expected " << expected.size() << " bytes, got "
      << actual.size() << ")\n    expected: ..." << excerpt(expected) << "\n    actual:   ..."
      << excerpt(actual);
  return out.str();
}

struct RunResult {
  int status = -1;
  std::string stdoutBytes;
  std::string stderrBytes;
};

// Every occurrence of `path` in `bytes` becomes the placeholder "<working folder>".
std::string withWorkingFolderPlaceholder(std::string bytes, const std::string& path) {
  static const std::string placeholder = "<working folder>";
  for (std::size_t at = bytes.find(path); at != std::string::npos;
       at = bytes.find(path, at + placeholder.size()))
    bytes.replace(at, path.size(), placeholder);
  return bytes;
}

// The console's line ends as Linux writes them: every CR LF becomes LF.
std::string withLinuxLineEnds(const std::string& bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') continue;
    out += bytes[i];
  }
  return out;
}

RunResult runProgram(const std::string& launcher, const std::string& binary,
                     const std::vector<std::string>& args, const fs::path& workDir,
                     const fs::path& stdinFile, const fs::path& scratch) {
  fs::path outPath = scratch / "stdout";
  fs::path errPath = scratch / "stderr";
  pid_t pid = fork();
  if (pid < 0) {
    std::perror("fork");
    std::exit(2);
  }
  if (pid == 0) {
    if (chdir(workDir.c_str()) != 0) _exit(126);
    int in = stdinFile.empty() ? open("/dev/null", O_RDONLY) : open(stdinFile.c_str(), O_RDONLY);
    int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in < 0 || out < 0 || err < 0) _exit(126);
    dup2(in, 0);
    dup2(out, 1);
    dup2(err, 2);
    std::vector<char*> argv;
    if (!launcher.empty()) argv.push_back(const_cast<char*>(launcher.c_str()));
    argv.push_back(const_cast<char*>(binary.c_str()));
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    if (!launcher.empty()) execvp(launcher.c_str(), argv.data());
    else execv(binary.c_str(), argv.data());
    _exit(127);
  }
  RunResult result;
  int waited = 0;
  int status = 0;
  while (true) {
    pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid) break;
    if (waited >= timeoutSeconds * 10) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      std::cerr << "program did not end within " << timeoutSeconds << " s\n";
      result.status = -1;
      return result;
    }
    usleep(100000);
    ++waited;
  }
  if (WIFEXITED(status)) result.status = WEXITSTATUS(status);
  else result.status = 128 + WTERMSIG(status);
  result.stdoutBytes = readFile(outPath);
  result.stderrBytes = readFile(errPath);
  return result;
}

}  // namespace

int main(int argc, char** argv) {
  std::map<std::string, std::string> binaries;
  fs::path root;
  fs::path caseDir;
  std::string launcher;
  bool consoleLineEnds = false;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--root" && i + 1 < argc) root = argv[++i];
    else if (arg == "--launcher" && i + 1 < argc) launcher = argv[++i];
    else if (arg == "--console-line-ends") consoleLineEnds = true;
    else if (arg.starts_with("--") && i + 1 < argc) binaries[arg.substr(2)] = argv[++i];
    else caseDir = arg;
  }
  if (caseDir.empty() || !fs::is_directory(caseDir)) {
    std::cerr << "usage: case_runner [--PROGRAM BIN]... [--launcher CMD] [--console-line-ends] "
                 "--root REPO_DIR CASE_DIR\n";
    return 2;
  }
  const bool update = std::getenv("UPDATE_GOLDEN") != nullptr;

  auto programLines = readLines(caseDir / "program");
  if (programLines.empty() || !binaries.count(programLines[0])) {
    std::cerr << caseDir << ": 'program' must name a program given as --PROGRAM BIN\n";
    return 2;
  }
  const std::string binary = binaries[programLines[0]];

  char scratchTemplate[] = "/tmp/program-case-XXXXXX";
  if (!mkdtemp(scratchTemplate)) {
    std::perror("mkdtemp");
    return 2;
  }
  const fs::path scratch = scratchTemplate;
  const fs::path workDir = scratch / "work";
  fs::create_directories(workDir);

  for (const auto& name : readLines(caseDir / "uses")) {
    if (name.empty()) continue;
    const fs::path source = root / name;
    const fs::path target = fs::is_directory(source) ? workDir : workDir / source.filename();
    fs::copy(source, target, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  }
  if (fs::exists(caseDir / "input"))
    fs::copy(caseDir / "input", workDir, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  const auto inputs = snapshot(workDir);
  const auto inputFolders = emptyFolders(workDir);

  std::vector<std::string> args;
  if (fs::exists(caseDir / "args")) args = readLines(caseDir / "args");
  fs::path stdinFile = fs::exists(caseDir / "stdin") ? fs::absolute(caseDir / "stdin") : fs::path();

  RunResult run = runProgram(launcher, binary, args, workDir, stdinFile, scratch);
  if (consoleLineEnds) {
    run.stdoutBytes = withLinuxLineEnds(run.stdoutBytes);
    run.stderrBytes = withLinuxLineEnds(run.stderrBytes);
  }
  // A Windows program under Wine sees the folder on drive Z:.
  const std::string folderSeen = (launcher.empty() ? "" : "Z:") + workDir.string();
  run.stdoutBytes = withWorkingFolderPlaceholder(run.stdoutBytes, folderSeen);
  run.stderrBytes = withWorkingFolderPlaceholder(run.stderrBytes, folderSeen);
  auto after = snapshot(workDir);

  const fs::path expected = caseDir / "expected";
  if (update) {
    writeFile(expected / "stdout", run.stdoutBytes);
    writeFile(expected / "status", std::to_string(run.status) + "\n");
    if (!run.stderrBytes.empty()) writeFile(expected / "stderr", run.stderrBytes);
    else fs::remove(expected / "stderr");
    fs::remove_all(expected / "files");
    for (const auto& [name, bytes] : after) {
      auto input = inputs.find(name);
      if (input == inputs.end() || input->second != bytes) writeFile(expected / "files" / name, bytes);
    }
    std::string removed;
    for (const auto& [name, bytes] : inputs)
      if (!after.count(name)) removed += name + "\n";
    if (!removed.empty()) writeFile(expected / "removed", removed);
    else fs::remove(expected / "removed");
    fs::remove_all(scratch);
    std::cout << "updated " << expected << "\n";
    return 0;
  }

  int failures = 0;
  auto fail = [&failures](const std::string& what) {
    ++failures;
    std::cerr << "FAIL: " << what << "\n";
  };

  std::string expectedStatus = readFile(expected / "status");
  while (!expectedStatus.empty() && std::isspace(static_cast<unsigned char>(expectedStatus.back())))
    expectedStatus.pop_back();
  if (std::to_string(run.status) != expectedStatus)
    fail("exit status " + std::to_string(run.status) + ", expected " + expectedStatus);

  std::string expectedStdout = readFile(expected / "stdout");
  if (run.stdoutBytes != expectedStdout)
    fail("console output differs: " + describeDifference(expectedStdout, run.stdoutBytes));

  std::string expectedStderr = fs::exists(expected / "stderr") ? readFile(expected / "stderr") : "";
  if (run.stderrBytes != expectedStderr)
    fail("standard error differs: " + describeDifference(expectedStderr, run.stderrBytes));

  const auto expectedFiles = snapshot(expected / "files");
  for (const auto& [name, bytes] : expectedFiles) {
    auto found = after.find(name);
    if (found == after.end()) fail("file " + name + " was not written");
    else if (found->second != bytes) fail("file " + name + " differs: " + describeDifference(bytes, found->second));
  }
  for (const auto& [name, bytes] : after) {
    if (expectedFiles.count(name)) continue;
    auto input = inputs.find(name);
    if (input == inputs.end()) fail("unexpected file " + name);
    else if (input->second != bytes) fail("input file " + name + " was changed");
  }
  std::vector<std::string> removedLines;
  if (fs::exists(expected / "removed")) removedLines = readLines(expected / "removed");
  const std::set<std::string> removed(removedLines.begin(), removedLines.end());
  for (const auto& [name, bytes] : inputs) {
    const bool gone = !after.count(name);
    if (gone && !removed.count(name)) fail("input file " + name + " was removed");
    if (!gone && removed.count(name)) fail("input file " + name + " should have been removed");
  }

  for (const auto& folder : emptyFolders(workDir))
    if (!inputFolders.count(folder)) fail("the run left an empty folder " + folder);

  if (failures == 0) fs::remove_all(scratch);
  else std::cerr << "working directory kept in " << workDir << "\n";
  return failures == 0 ? 0 : 1;
}
