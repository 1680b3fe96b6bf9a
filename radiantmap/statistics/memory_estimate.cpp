#include "radiantmap/statistics/memory_estimate.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace radiantmap {
namespace {

constexpr std::uint64_t doubleBytes = sizeof(double);
constexpr std::uint64_t floatBytes = sizeof(float);
constexpr std::uint64_t cellNumberBytes = sizeof(std::int32_t);
constexpr std::uint64_t scoreChunkCells = 512;      // as MapScoring cuts the cells
constexpr std::uint64_t fixedAllowance = 64u << 20;  // the program, its reports, thread stacks

}  // namespace

std::uint64_t estimatedMapMemory(const std::vector<RadiantMap>& maps, std::size_t meteorCount,
                                 const MapSettings& settings) {
  const std::uint64_t nside = static_cast<std::uint64_t>(std::max(settings.nside, 1));
  const std::uint64_t cells = 12 * nside * nside;
  const std::uint64_t K = static_cast<std::uint64_t>(std::max(settings.nullMaps, 1));
  const std::uint64_t threads = std::max(1u, settings.threads);
  const std::uint64_t velocities = std::max<std::size_t>(settings.velocities.size(), 1);

  const bool allMap = std::any_of(maps.begin(), maps.end(), [](const RadiantMap& map) {
    return map.allNights && map.usedMeteors > 0;
  });
  const std::uint64_t sumSets = allMap && settings.drift.none() ? 2 : 1;
  const std::uint64_t oneSet = (K + 1) * cells * doubleBytes;
  const std::uint64_t sums = (sumSets + 1) * oneSet + sumSets * meteorCount;

  const std::uint64_t chunks = (cells + scoreChunkCells - 1) / scoreChunkCells;
  const std::uint64_t scoring =
      4 * cells * doubleBytes + chunks * K * doubleBytes + threads * 2 * (K + 1) * doubleBytes;

  // A cap of radius r holds (1 - cos r) / 2 of the sky's cells.
  const double capShare = (1.0 - std::cos(settings.peakRadius * std::numbers::pi / 180.0)) / 2.0;
  const auto neighbours = static_cast<std::uint64_t>(std::ceil(capShare * static_cast<double>(cells))) + 1;
  const std::uint64_t neighbourhoods = 2 * cells * neighbours * cellNumberBytes;

  const std::uint64_t kept =
      static_cast<std::uint64_t>(maps.size()) * (cells * floatBytes + velocities * K * doubleBytes);

  return sums + scoring + neighbourhoods + kept + fixedAllowance;
}

}  // namespace radiantmap
