#pragma once
// How far from the origin a coordinate may lie: beyond this the drawing's arithmetic (view
// scale, distances, areas) loses its metres, so such a value is refused where it comes in.

#include <cmath>

namespace zenko::jobs {

// Metres, for X, Y and Z alike.
inline constexpr double kMaxCoordinate = 1e9;

// A coordinate the drawing can hold: finite and within kMaxCoordinate either side of 0.
inline bool coordinateInRange(double v) {
  return std::isfinite(v) && std::fabs(v) <= kMaxCoordinate;
}

}  // namespace zenko::jobs
