// A file of showerchart's output folder that could not be written.
#pragma once

#include <stdexcept>

namespace showerchart {

// what(): "cannot write <file>: <cause>".
class OutputFault : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace showerchart
