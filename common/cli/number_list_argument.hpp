// An option's value that lists numbers: "20,30,40", "0.5,-0.1".
#pragma once

#include <optional>
#include <string_view>
#include <vector>

namespace meteor_cli {

// The numbers of a list separated by commas (blanks around them allowed); none when a member
// is empty or not a finite number.
std::optional<std::vector<double>> parseNumberListArgument(std::string_view text);

}  // namespace meteor_cli
