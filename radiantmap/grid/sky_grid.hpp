// The sky grid of the radiant maps: HEALPix cells in the RING numbering, each cell's centre a
// candidate radiant (right ascension and declination before the zenith attraction, as the
// catalogue gives radiants).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "common/sphere/sphere.hpp"

namespace radiantmap {

class SkyGrid {
 public:
  // nside a power of two from 1 to 8192: 12 nside^2 cells of equal area.
  explicit SkyGrid(std::int32_t nside);
  ~SkyGrid();
  SkyGrid(const SkyGrid&) = delete;
  SkyGrid& operator=(const SkyGrid&) = delete;

  std::int32_t nside() const { return nside_; }
  std::int32_t cellCount() const { return static_cast<std::int32_t>(centres_.size()); }

  // The unit vector of a cell's centre (common/sphere's components).
  const sphere::Vector3& centre(std::int32_t cell) const { return centres_[cell]; }
  // The components of every cell's centre, cell by cell: axis 0, 1 or 2 of centre().
  const double* axis(int component) const { return axes_[component].data(); }
  double ra(std::int32_t cell) const { return ra_[cell]; }    // degrees, 0 to 360
  double dec(std::int32_t cell) const { return dec_[cell]; }  // degrees

  // Each right ascension and each declination of the cells once (a ring's cells share one
  // declination, and rings of the same length their right ascensions), and for every cell the
  // place of its own among them: a drift moves equal coordinates alike, so that the sines and
  // cosines of the moved ones are taken once each.
  std::span<const double> distinctRa() const { return distinctRa_; }
  std::span<const double> distinctDec() const { return distinctDec_; }
  const std::int32_t* raPlaces() const { return raPlaces_.data(); }
  const std::int32_t* decPlaces() const { return decPlaces_.data(); }

  // The cell that holds `direction`.
  std::int32_t cellOf(const sphere::Vector3& direction) const;

  // Where a cell's sum stands in a map of sums: its number in HEALPix's nested order, in which
  // the cells near one another on the sky stand near one another in memory too (the cells are
  // numbered by rings, which a meteor's votes cross).  sumPlaces()[cell] for every cell.
  const std::int32_t* sumPlaces() const { return sumPlaces_.data(); }

  // Appends the cells whose centres lie within `radiusDegrees` of `direction` (angleBetween of
  // the two unit vectors), in increasing cell number.
  void appendCellsWithin(const sphere::Vector3& direction, double radiusDegrees,
                         std::vector<std::int32_t>& cells) const;

  // The four corners of a cell, north, west, south, east.
  void appendCorners(std::int32_t cell, std::vector<sphere::Vector3>& corners) const;

 private:
  struct Base;
  std::int32_t nside_;
  std::unique_ptr<Base> base_;
  std::vector<sphere::Vector3> centres_;
  std::array<std::vector<double>, 3> axes_;
  std::vector<double> ra_, dec_;
  std::vector<std::int32_t> sumPlaces_;
  std::vector<double> distinctRa_, distinctDec_;
  std::vector<std::int32_t> raPlaces_, decPlaces_;
};

// For every cell, the cells whose centres lie within a radius of its centre: cells
// [starts[p], starts[p + 1]) of `members`, in increasing cell number.
struct CellNeighbourhoods {
  std::vector<std::int64_t> starts;
  std::vector<std::int32_t> members;

  std::span<const std::int32_t> of(std::int32_t cell) const {
    return std::span<const std::int32_t>(members).subspan(
        static_cast<std::size_t>(starts[cell]),
        static_cast<std::size_t>(starts[cell + 1] - starts[cell]));
  }
};

// Found on `threads` threads, the same for any number of them.
CellNeighbourhoods cellNeighbourhoods(const SkyGrid& grid, double radiusDegrees,
                                      unsigned threads = 1);

}  // namespace radiantmap
