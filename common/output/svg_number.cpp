/*
 * Shortens numbers for SVG text to two decimals at most.
 */
#include "common/output/svg_number.hpp"

#include "common/output/decimal_text.hpp"

namespace meteor_output {

void appendSvgNumber(std::string& out, double value) {
  const std::size_t start = out.size();
  appendFixed(out, value, 2);
  // "12.50" becomes "12.5" and "100.00" becomes "100.", whose point goes below; `start` protects
  // what `out` already held.
  while (out.size() > start && out.back() == '0' && out.find('.', start) != std::string::npos)
    out.pop_back();
  if (out.size() > start && out.back() == '.') out.pop_back();
}

void appendNumberAttribute(std::string& out, std::string_view name, double value) {
  out += ' ';
  out += name;
  out += "=\"";
  appendSvgNumber(out, value);
  out += '"';
}

}  // namespace meteor_output
