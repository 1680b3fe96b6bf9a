#include "radiantmap/statistics/memory_estimate.hpp"

#include "radiantmap/statistics/meteor_votes.hpp"
#include "showerid/association.hpp"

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

  // A meteor keeps the cells that the attraction can bring within 90 degrees of its trail's
  // midpoint: those within 90 degrees and the largest attraction of the slowest velocity of it.
  const double slowest =
      settings.velocities.empty()
          ? 20.0
          : *std::min_element(settings.velocities.begin(), settings.velocities.end());
  const double attraction = showerid::zenithCorrection(120.0 * std::numbers::pi / 180.0, slowest);
  const double reachShare = std::min(1.0, (1.0 + std::sin(attraction)) / 2.0);
  const auto batchMeteors = static_cast<std::uint64_t>(meteorBatch(static_cast<std::int32_t>(cells)));
  const std::uint64_t batches = static_cast<std::uint64_t>(std::ceil(
      reachShare * static_cast<double>(batchesHeld * batchMeteors * cells * cellBytes)));

  return sums + scoring + neighbourhoods + kept + batches + fixedAllowance;
}

}  // namespace radiantmap
