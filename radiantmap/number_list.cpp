/*
 * Turns a comma-separated text into its finite numbers, or into nothing at all when one member is
 * empty or malformed.
 */
#include "radiantmap/number_list.hpp"

#include <charconv>
#include <cmath>

namespace radiantmap {

std::optional<std::vector<double>> parseNumberList(std::string_view text) {
  std::vector<double> numbers;
  std::size_t at = 0;
  for (;;) {
    const std::size_t comma = text.find(',', at);
    std::string_view member = text.substr(at, comma == std::string_view::npos ? text.npos : comma - at);
    while (!member.empty() && (member.front() == ' ' || member.front() == '\t')) member.remove_prefix(1);
    while (!member.empty() && (member.back() == ' ' || member.back() == '\t')) member.remove_suffix(1);
    // from_chars takes no plus sign, so one is dropped first: +5 gives 5.
    if (!member.empty() && member.front() == '+') member.remove_prefix(1);
    // A comma at the end still opens another member: "1,2," fails on the empty third.
    if (member.empty()) return std::nullopt;
    double value = 0.0;
    const auto [end, error] = std::from_chars(member.data(), member.data() + member.size(), value);
    if (error != std::errc() || end != member.data() + member.size() || !std::isfinite(value))
      return std::nullopt;
    numbers.push_back(value);
    if (comma == std::string_view::npos) return numbers;
    at = comma + 1;
  }
}

}  // namespace radiantmap
