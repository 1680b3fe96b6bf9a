// Free-form reading of integers and reals ("3, 4.5 2*7 /").
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

#include "common/record_io/limits.hpp"
#include "common/record_io/records.hpp"

namespace record_io::values {

// The value that could not be converted, kept for a message.
struct ValueFault {
  char text[64];
  std::size_t length = 0;
  bool forInteger = false;
  std::string_view view() const { return std::string_view(text, length); }
};

// Reads values for the items from the next line on, over further lines until every item has
// one, up to a "/", or to the end of the lines.  Fills `fault` when a value does not convert.
ReadResult readFreeForm(records::LineSource& lines, std::span<const InItem> items,
                        ValueFault& fault);

}  // namespace record_io::values
