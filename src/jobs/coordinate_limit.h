#pragma once
// The largest coordinate the drawing holds sensibly, in metres.

#include <cmath>

namespace zenko::jobs {

inline constexpr double kMaxCoordinate = 1e9;

inline bool coordinateInRange(double v) {
  return std::isfinite(v) && std::fabs(v) <= kMaxCoordinate;
}

}  // namespace zenko::jobs
