// A file of showerchart's output folder that could not be written, and how its text is handed
// over.
#pragma once

#include <stdexcept>
#include <string>

#include "common/output/replaced_file.hpp"

namespace showerchart {

// what(): "cannot write <file>: <cause>".
class OutputFault : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Hands `text` to the file (which buffers it) and empties it; throws OutputFault when the file
// has failed, so that a full disk ends the run at once, not after the whole report.
inline void handOver(meteor_output::ReplacedFile& file, std::string& text) {
  file.write(text);
  text.clear();
  if (file.failed()) throw OutputFault("cannot write " + file.error());
}

}  // namespace showerchart
