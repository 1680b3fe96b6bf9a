// The limiting magnitude an observer writes in the title line of a section.
#pragma once

#include <optional>
#include <string_view>

namespace popindex {

// The number after the first word "LM" (in any case) of the title that is followed by one:
// "LM" standing alone or followed at once by "=" or ":", then blanks or none, then the number,
// as in "LM 6.2", "lm=5.8", "LM: 6".  The number is digits with an optional decimal part, the
// decimal mark a point or a comma ("LM 6,2" as Czech observers write it).  No value when the
// title names none.
std::optional<double> titleLimitingMagnitude(std::string_view title);

}  // namespace popindex
