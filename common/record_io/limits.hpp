// Fixed capacities of the record layer.
#pragma once

#include <cstddef>

namespace record_io {

// Widths, counts and decimals in a layout notation.
inline constexpr long maxLayoutNumber = 1000000;
inline constexpr std::size_t maxLayoutItems = 100000;
inline constexpr int maxNumericWidth = 1000;  // Iw and Fw.d: the field is collected in a fixed buffer
inline constexpr int maxTextWidth = 1000000;
inline constexpr int maxDecimals = 255;

// The files one run reads (the report, the catalogue files) that its outputs are checked against.
inline constexpr std::size_t maxFilesRead = 16;

// Input of a unit goes through one buffer; a longer line keeps its first overlongLineColumns
// columns and the rest of it is skipped.
inline constexpr std::size_t inputBufferSize = 64 * 1024;
inline constexpr std::size_t overlongLineColumns = 8 * 1024;
inline constexpr std::size_t outputBufferSize = 64 * 1024;

// Unit numbers in use lie from 0 (the console) to maxUnit.
inline constexpr int maxUnit = 99;

}  // namespace record_io
