// Runs the built programs for the agreement test: each in its own folder (its working
// directory), with the console input empty and the console output and error stream kept.
// Built with AGREEMENT_LAUNCHER="wine", the test runs the Windows build: each program as
// "wine PROGRAM.exe ARGS...", its console's CR LF line ends read as LF.
#pragma once

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace agreement {

#ifdef AGREEMENT_LAUNCHER
inline constexpr const char* programLauncher = AGREEMENT_LAUNCHER;
#else
inline constexpr const char* programLauncher = "";
#endif

// Every CR LF of the console as the LF it stands for.
inline std::string withLinuxLineEnds(std::string bytes) {
  std::string out;
  for (std::size_t i = 0; i < bytes.size(); ++i)
    if (!(bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')) out += bytes[i];
  return out;
}

inline std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void writeFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

struct ProgramRun {
  int status = -1;  // the exit status, -1 when the program did not exit by itself
  std::string out;
  std::string err;
};

// Runs `program` with `arguments` in `folder`; its console goes to files beside the folder.
inline ProgramRun runProgram(const std::filesystem::path& folder, const std::string& program,
                             const std::vector<std::string>& arguments) {
  const std::filesystem::path outFile = folder.string() + ".stdout";
  const std::filesystem::path errFile = folder.string() + ".stderr";
  std::fflush(nullptr);
  const pid_t child = ::fork();
  if (child == 0) {
    if (::chdir(folder.c_str()) != 0) std::_Exit(120);
    const int in = ::open("/dev/null", O_RDONLY);
    const int out = ::open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in < 0 || out < 0 || err < 0 || ::dup2(in, 0) < 0 || ::dup2(out, 1) < 0 || ::dup2(err, 2) < 0)
      std::_Exit(121);
    std::vector<char*> argv;
    std::string launcher = programLauncher;
    if (!launcher.empty()) argv.push_back(launcher.data());
    std::string name = program;
    argv.push_back(name.data());
    std::vector<std::string> copies = arguments;
    for (std::string& argument : copies) argv.push_back(argument.data());
    argv.push_back(nullptr);
    if (!launcher.empty()) ::execvp(launcher.c_str(), argv.data());
    else ::execv(program.c_str(), argv.data());
    std::_Exit(122);
  }
  ProgramRun run;
  int status = 0;
  if (child < 0 || ::waitpid(child, &status, 0) != child) return run;
  if (WIFEXITED(status)) run.status = WEXITSTATUS(status);
  run.out = readFile(outFile);
  run.err = readFile(errFile);
  if (*programLauncher != '\0') {
    run.out = withLinuxLineEnds(run.out);
    run.err = withLinuxLineEnds(run.err);
  }
  std::filesystem::remove(outFile);
  std::filesystem::remove(errFile);
  return run;
}

}  // namespace agreement
