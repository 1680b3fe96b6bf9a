/*
 * Builds the whole report as one string, section by section, and leaves the printing to the
 * caller. Showers and their estimates are separate lists matched by position.
 */
#include "popindex/console_report.hpp"

#include <cstddef>

#include "common/output/decimal_text.hpp"

namespace popindex {
namespace {

constexpr std::string_view columnHeader =
    "  tag shower  meteors  left out      L      r  sigma_r\n";

// Pads on the left: "38.0" in width 12 gets eight blanks. Longer text is not cut, so it pushes the
// rest of the row to the right.
void appendRight(std::string& out, const std::string& text, std::size_t width) {
  if (text.size() < width) out.append(width - text.size(), ' ');
  out += text;
}

// The widths follow the header: two blanks, a three-letter tag, a blank and a three-letter code
// fill 9 columns, and 12 more end under the last letter of "meteors" at column 21. Change both
// together.
void appendShowerRow(std::string& out, const ShowerCounts& counts,
                     const ShowerEstimate& estimate, const SectionEstimates& section) {
  const bool known = section.limitingMagnitude.has_value();
  out += "  ";
  out += counts.tag;
  out += ' ';
  out += counts.code;
  appendRight(out, meteor_output::fixedText(estimate.meteors, 1), 12);
  appendRight(out, known ? meteor_output::fixedText(estimate.leftOut, 1) : "-", 10);
  appendRight(out, known ? meteor_output::fixedText(*section.limitingMagnitude, 2) : "-", 7);
  if (estimate.reason == NoEstimate::None) {
    appendRight(out, meteor_output::fixedText(estimate.populationIndex, 2), 7);
    appendRight(out, meteor_output::fixedText(estimate.error, 2), 9);
  } else {
    out += "  ";
    out += noEstimateReason(estimate.reason);
  }
  out += '\n';
}

}  // namespace

std::string consoleReport(const std::vector<SectionEstimates>& sections) {
  std::string out;
  for (const SectionEstimates& section : sections) {
    // The text is empty only before the first section, so blank lines fall between sections and
    // none leads the report.
    if (!out.empty()) out += '\n';
    out += section.title;
    out += '\n';
    if (section.section->showers.empty()) {
      out += "  no meteors in this section\n";
      continue;
    }
    out += columnHeader;
    for (std::size_t i = 0; i < section.showers.size(); ++i)
      appendShowerRow(out, section.section->showers[i], section.showers[i], section);
  }
  return out;
}

}  // namespace popindex
