/*
 * Keeps two fixed blocks of CSS and appends either one to the caller's string after what is
 * already there, so a chart can take the sky's rules without the text rules.
 */
#include "common/skychart/sky_style.hpp"

#include <string_view>

namespace skychart {

namespace {

// The line classes need fill:none because SVG fills a shape black by default, even an open path.
constexpr std::string_view skyRules =
    ".paper{fill:#f6f2e8}"
    ".below{fill:#e9e4d8}"
    ".above{fill:#fffdf7}"
    ".edge{fill:none;stroke:#9d9686;stroke-width:1}"
    ".horizon{fill:none;stroke:#4d4d4d;stroke-width:1.3;stroke-dasharray:7 4}"
    ".zenith{fill:none;stroke:#6d6d6d;stroke-width:1}"
    ".grid{fill:none;stroke:#d3cab8;stroke-width:.7}"
    ".gl{font-size:10px;fill:#968b73}"
    ".figure{fill:none;stroke:#b4c3d3;stroke-width:.8}"
    ".star{fill:none;stroke:#2e3440;stroke-linecap:round}"
    ".compass{font-size:15px;font-weight:bold;fill:#3d3d3d;text-anchor:middle;"
    "dominant-baseline:central}";

// The selector ".legend .lh" outranks ".legend text" (two classes against a class and an element),
// so headings get 14px, not 12px, whatever the order.
constexpr std::string_view textRules =
    ".title{font-size:20px;font-weight:bold;fill:#222}"
    ".subtitle{font-size:13px;fill:#444}"
    ".legend text{font-size:12px;fill:#333}"
    ".legend .lh{font-size:14px;font-weight:bold;fill:#222}"
    ".legend .count{text-anchor:end}"
    ".legend .code{font-weight:bold}"
    ".legend .note{font-size:11px;fill:#666}";

}  // namespace

void appendSkyStyle(std::string& out) { out += skyRules; }

void appendChartTextStyle(std::string& out) { out += textRules; }

}  // namespace skychart
