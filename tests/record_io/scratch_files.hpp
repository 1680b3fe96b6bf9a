// Scratch files for the record layer tests: one temporary folder per test process.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace record_io_test {

inline const std::filesystem::path& scratchFolder() {
  static const std::filesystem::path folder = [] {
    char pattern[] = "/tmp/record-io-test-XXXXXX";
    const char* made = mkdtemp(pattern);
    return std::filesystem::path(made != nullptr ? made : "/tmp");
  }();
  return folder;
}

inline std::string scratchPath(const std::string& name) { return (scratchFolder() / name).string(); }

inline void writeBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

inline std::string readBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

}  // namespace record_io_test
