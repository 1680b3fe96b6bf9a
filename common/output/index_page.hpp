// The index pages that the charting programs write beside their charts: one look for all of
// them (the head and its style sheet), and the heading of a night's section.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace meteor_output {

// The page up to its <h1> heading `title`: the head with the shared style, `maxWidth` pixels
// wide at most, and the rules `moreStyle` of the page's own (each ending with a line end).
void appendIndexPageStart(std::string& out, std::string_view title, std::int32_t maxWidth,
                          std::string_view moreStyle);

// "<h2>Night 3: LABEL</h2>" and the start of the line under it, up to and with the
// " &middot; " after the locality; the label and the locality are escaped, an empty
// `eveningDate` reads "no valid date".
void appendNightHeading(std::string& out, std::int32_t ordinal, std::string_view label,
                        std::string_view eveningDate, std::string_view locality);

}  // namespace meteor_output
