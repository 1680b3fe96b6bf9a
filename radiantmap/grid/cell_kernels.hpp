// The two loops of the maps that take nearly all their time, over the cells of one meteor:
// where each cell's radiant stands in the trail's frame (once per meteor and velocity), and the
// weights of the cells near the way back along a turned trail (once per map).
//
// Each is compiled twice on x86-64 Linux, for every processor and for those with AVX2, and the
// one the processor can run is taken; both are the same additions, multiplications, divisions
// and square roots in the same order (no fused multiply-add), so the results are the same bits.
#pragma once

#include <cmath>
#include <cstddef>

#include "common/sphere/sphere.hpp"

namespace radiantmap {

// The constants of one meteor at one velocity for placeCells.
struct CellFrameSettings {
  sphere::Vector3 zenith, midpoint, forward, pole;
  double kScale = 0.0, qScale = 0.0;  // of the attraction, below
  double halfLengthRatio = 0.0;       // tan(l/2)
  double logSpeedRatio = 0.0;         // ln(speed d / v): ln(speed / w) = this - ln(sin D)
  double speedScale = 0.0;            // 2 speedError^2
};

void placeCells(const CellFrameSettings& settings, std::size_t count, const double* rxs,
                const double* rys, const double* rzs, double* upOut, double* limitOut,
                double* angleOut, double* speedOut);

// psi, the distance of a position angle from `back` (degrees, back from 180 to 540).
inline double directionAngle(double angle, double back) {
  double offset = angle - back;  // within (-540, 180)
  offset = offset + (offset < -180.0 ? 360.0 : 0.0);
  offset = offset + (offset < -180.0 ? 360.0 : 0.0);
  return std::fabs(offset);
}

// The weights of `count` cells in a row: w = exp(-psi^2 inverseScale) times the speed weight,
// exp(ln(speed weight) - psi^2 inverseScale), where psi <= widest, else 0.
void runWeights(const double* angles, const double* logSpeedWeights, std::size_t count, double back,
                double widest, double inverseScale, double* weights);

}  // namespace radiantmap
