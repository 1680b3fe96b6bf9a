#include "radiantmap/grid/sky_grid.hpp"

#include <healpix_base.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "common/platform/parallel_for.hpp"

namespace radiantmap {

using platform::parallelFor;

namespace {

// HEALPix's vectors have x toward right ascension 0 and y toward 6h; common/sphere's unit
// vectors are (cos dec sin ra, cos dec cos ra, sin dec).
sphere::Vector3 fromHealpix(const vec3& v) { return {v.y, v.x, v.z}; }
vec3 toHealpix(const sphere::Vector3& v) { return vec3(v[1], v[0], v[2]); }

// Each value of `values` once, in the order of first appearance, equal when their bits are, and
// the place of every value among them.
void distinctValues(const std::vector<double>& values, std::vector<double>& distinct,
                    std::vector<std::int32_t>& places) {
  std::unordered_map<std::uint64_t, std::int32_t> placeOf;
  places.reserve(values.size());
  for (const double value : values) {
    const auto [at, added] = placeOf.try_emplace(__builtin_bit_cast(std::uint64_t, value),
                                                 static_cast<std::int32_t>(distinct.size()));
    if (added) distinct.push_back(value);
    places.push_back(at->second);
  }
}

}  // namespace

struct SkyGrid::Base {
  explicit Base(std::int32_t nside) : healpix(nside, RING, SET_NSIDE) {}
  T_Healpix_Base<int> healpix;
};

SkyGrid::SkyGrid(std::int32_t nside) : nside_(nside), base_(std::make_unique<Base>(nside)) {
  const int cells = base_->healpix.Npix();
  centres_.resize(static_cast<std::size_t>(cells));
  ra_.resize(centres_.size());
  dec_.resize(centres_.size());
  for (int cell = 0; cell < cells; ++cell) {
    const pointing at = base_->healpix.pix2ang(cell);
    const double ra = at.phi / sphere::radiansPerDegree;
    const double dec = 90.0 - at.theta / sphere::radiansPerDegree;
    ra_[cell] = ra;
    dec_[cell] = dec;
    centres_[cell] = fromHealpix(base_->healpix.pix2vec(cell));
    for (int k = 0; k < 3; ++k) axes_[k].push_back(centres_[cell][k]);
    sumPlaces_.push_back(base_->healpix.ring2nest(cell));
  }
  distinctValues(ra_, distinctRa_, raPlaces_);
  distinctValues(dec_, distinctDec_, decPlaces_);
}

SkyGrid::~SkyGrid() = default;

std::int32_t SkyGrid::cellOf(const sphere::Vector3& direction) const {
  return base_->healpix.vec2pix(toHealpix(direction));
}

void SkyGrid::appendCellsWithin(const sphere::Vector3& direction, double radiusDegrees,
                                std::vector<std::int32_t>& cells) const {
  // The inclusive query returns every cell that touches the disc; the centres decide.
  const double radius = std::fmin(radiusDegrees, 180.0) * sphere::radiansPerDegree;
  rangeset<int> touched;
  base_->healpix.query_disc_inclusive(pointing(toHealpix(direction)), radius, touched, 4);
  // The cosine of the angle decides where it is clearly on one side of the radius's cosine; the
  // angle itself (as angleBetween measures it) only in between, so that the cells are the same.
  const double boundary = std::cos(radius);
  constexpr double margin = 1e-12;
  for (tsize i = 0; i < touched.nranges(); ++i)
    for (int cell = touched.ivbegin(i); cell < touched.ivend(i); ++cell) {
      const double cosine = sphere::dot(direction, centres_[cell]);
      const bool within = cosine > boundary + margin ||
                          (cosine >= boundary - margin &&
                           sphere::angleBetween(direction, centres_[cell]) <= radiusDegrees);
      if (within) cells.push_back(cell);
    }
}

void SkyGrid::appendCorners(std::int32_t cell, std::vector<sphere::Vector3>& corners) const {
  std::vector<vec3> out;
  base_->healpix.boundaries(cell, 1, out);
  for (const vec3& corner : out) corners.push_back(fromHealpix(corner));
}

CellNeighbourhoods cellNeighbourhoods(const SkyGrid& grid, double radiusDegrees,
                                      unsigned threads) {
  // Cells in chunks of consecutive numbers, each chunk's lists found on its own, then joined in
  // the order of the cells.
  constexpr std::int32_t chunkCells = 1024;
  const std::int32_t chunks = (grid.cellCount() + chunkCells - 1) / chunkCells;
  std::vector<CellNeighbourhoods> parts(static_cast<std::size_t>(chunks));
  parallelFor(chunks, threads, [&](std::int64_t chunk, unsigned) {
    CellNeighbourhoods& part = parts[static_cast<std::size_t>(chunk)];
    const auto first = static_cast<std::int32_t>(chunk) * chunkCells;
    const std::int32_t end = std::min(grid.cellCount(), first + chunkCells);
    for (std::int32_t cell = first; cell < end; ++cell) {
      grid.appendCellsWithin(grid.centre(cell), radiusDegrees, part.members);
      part.starts.push_back(static_cast<std::int64_t>(part.members.size()));
    }
  });
  CellNeighbourhoods neighbourhoods;
  neighbourhoods.starts.reserve(static_cast<std::size_t>(grid.cellCount()) + 1);
  neighbourhoods.starts.push_back(0);
  for (const CellNeighbourhoods& part : parts) {
    const auto offset = static_cast<std::int64_t>(neighbourhoods.members.size());
    neighbourhoods.members.insert(neighbourhoods.members.end(), part.members.begin(),
                                  part.members.end());
    for (const std::int64_t start : part.starts) neighbourhoods.starts.push_back(offset + start);
  }
  return neighbourhoods;
}

}  // namespace radiantmap
