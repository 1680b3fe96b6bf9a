// The file of checked meteors that the input generator writes beside a report, so that the
// association benchmark can build its observations in memory without reading the report.
//
// Layout: the 8 bytes "METOBS01", a 64-bit count, then `count` StoredObservation records as
// they lie in memory (the file is written and read on the same machine).
#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

namespace bench {

struct StoredObservation {
  std::int32_t nightDayNumber = 0;  // day of the year of the evening date, 1 January = 1
  std::int32_t meteorNumber = 0;
  std::int32_t timeSeconds = 0;     // as written in the report, seconds from 0h
  std::int32_t speed = 0;           // value written, or -1 to -5 for the letters A to E
  double magnitude = 0.0;
  double siderealTime = 0.0;        // local sidereal time of the meteor, degrees
  double latitude = 0.0;            // station latitude, degrees
  double beginRa = 0.0, beginDec = 0.0, endRa = 0.0, endDec = 0.0;  // degrees
  char mark = ' ';
};

inline constexpr char observationFileMagic[8] = {'M', 'E', 'T', 'O', 'B', 'S', '0', '1'};

inline bool writeObservationFile(const char* path, const std::vector<StoredObservation>& list) {
  std::FILE* file = std::fopen(path, "wb");
  if (file == nullptr) return false;
  const std::uint64_t count = list.size();
  bool ok = std::fwrite(observationFileMagic, 1, sizeof observationFileMagic, file) ==
                sizeof observationFileMagic &&
            std::fwrite(&count, sizeof count, 1, file) == 1 &&
            std::fwrite(list.data(), sizeof(StoredObservation), list.size(), file) == list.size();
  ok = std::fclose(file) == 0 && ok;
  return ok;
}

inline bool readObservationFile(const char* path, std::vector<StoredObservation>& list) {
  std::FILE* file = std::fopen(path, "rb");
  if (file == nullptr) return false;
  char magic[sizeof observationFileMagic] = {};
  std::uint64_t count = 0;
  bool ok = std::fread(magic, 1, sizeof magic, file) == sizeof magic &&
            std::fread(&count, sizeof count, 1, file) == 1;
  for (std::size_t i = 0; ok && i < sizeof magic; ++i) ok = magic[i] == observationFileMagic[i];
  if (ok) {
    list.resize(count);
    ok = std::fread(list.data(), sizeof(StoredObservation), count, file) == count;
  }
  std::fclose(file);
  return ok;
}

}  // namespace bench
