// Runs code that writes through the record layer in a child process of its own, and hands back
// what it showed on the console and wrote to the result file.
//
// The record layer binds a unit once per process and completes its files only when the run
// stops, so each capture forks: the child works in a fresh folder, takes "result.txt" as its
// first command-line argument (the result file is the first unit it writes), runs the code and
// ends through the stop word "Fin".
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "common/record_io/record_io.hpp"

namespace showerid::capture {

struct Captured {
  bool childEndedNormally = false;
  std::string console;      // standard output of the child
  bool resultWritten = false;
  std::string result;       // the result file, line ends included
};

inline std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

template <typename Body>
Captured captureRecords(Body&& body) {
  char pattern[] = "/tmp/showerid-records-XXXXXX";
  const char* made = mkdtemp(pattern);
  if (made == nullptr) {
    ADD_FAILURE() << "cannot make a scratch folder";
    return {};
  }
  const std::filesystem::path dir(made);
  std::fflush(nullptr);
  std::cout.flush();
  const pid_t child = fork();
  if (child == 0) {
    std::filesystem::current_path(dir);
    const int console = open("console.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (console < 0 || dup2(console, 1) < 0) _exit(3);
    char program[] = "association_tests";
    char resultName[] = "result.txt";
    char* argv[] = {program, resultName, nullptr};
    record_io::setCommandLine(2, argv);
    body();
    record_io::stopRun("Fin");
  }
  int status = 0;
  waitpid(child, &status, 0);
  Captured captured;
  captured.childEndedNormally = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  captured.console = readFile(dir / "console.txt");
  captured.resultWritten = std::filesystem::exists(dir / "result.txt");
  if (captured.resultWritten) captured.result = readFile(dir / "result.txt");
  std::filesystem::remove_all(dir);
  return captured;
}

}  // namespace showerid::capture
