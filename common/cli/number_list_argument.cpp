/*
 * Splits the text at commas, trims each member and converts it, giving up on the whole list at the
 * first member that fails.
 */
#include "common/cli/number_list_argument.hpp"

#include "common/platform/decimal_conversion.hpp"

namespace meteor_cli {

std::optional<std::vector<double>> parseNumberListArgument(std::string_view text) {
  std::vector<double> numbers;
  std::size_t at = 0;
  for (;;) {
    const std::size_t comma = text.find(',', at);
    // For "20," the second search starts at the text's end, where substr yields an empty member
    // instead of throwing, and the list is refused.
    std::string_view member = text.substr(at, comma == std::string_view::npos ? text.npos : comma - at);
    while (!member.empty() && (member.front() == ' ' || member.front() == '\t')) member.remove_prefix(1);
    while (!member.empty() && (member.back() == ' ' || member.back() == '\t')) member.remove_suffix(1);
    if (!member.empty() && member.front() == '+') member.remove_prefix(1);
    const std::optional<double> value = platform::finiteNumber(member);
    if (!value) return std::nullopt;
    numbers.push_back(*value);
    if (comma == std::string_view::npos) return numbers;
    at = comma + 1;
  }
}

}  // namespace meteor_cli
