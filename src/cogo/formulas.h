#pragma once
// The geometry every construction shares, written once. The constants stand as the rounded
// literals the program has always used, so its points come out to the same last digit.

#include <cmath>
#include <optional>

namespace zenko::cogo {

inline constexpr double kPi = 3.141592654;
inline constexpr double kTwoPi = 6.283185308;
inline constexpr double kHalfPi = kPi / 2.0;  // 1.570796327
// The polar point alone converts its typed angle with this one.
inline constexpr double kPolarPi = 3.14159;

struct XY {
  double x = 0, y = 0;
};

inline double distance(XY a, XY b) {
  return std::sqrt((b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y));
}

// The point at distance s from B whose direction from B is the direction from B to A turned
// clockwise by theta (radians). No direction without a base: nothing when A and B coincide.
inline std::optional<XY> angleDistance(XY A, XY B, double theta, double s) {
  const double D = distance(A, B);
  if (!(D > 0)) return std::nullopt;
  const double ux = (B.x - A.x) / D, uy = (B.y - A.y) / D;
  const double along = D - s * std::cos(theta), across = s * std::sin(theta);
  return XY{A.x + along * ux - across * uy, A.y + along * uy + across * ux};
}

// The angle at B of the triangle with base D = |AB| and sides LA from A and LB from B.
// Rounding can push |c| a hair past 1 on a flat triangle: it is held at 1.
inline double cosineRuleAngle(double D, double LA, double LB) {
  double c = (LB * LB + D * D - LA * LA) / (2 * LB * D);
  c = std::fmax(-1.0, std::fmin(1.0, c));
  const double s = std::sqrt(1 - c * c);
  if (c == 0) return kHalfPi;
  const double g = std::atan(std::fabs(s / c));
  return c > 0 ? g : kPi - g;
}

// The clockwise angle from +X in grads, by quadrants; nothing for the zero vector.
inline std::optional<double> clockwiseFromX(double dx, double dy) {
  if (dx == 0) {
    if (dy > 0) return 300.0;
    if (dy < 0) return 100.0;
    return std::nullopt;
  }
  const double t = std::atan(std::fabs(dy / dx)) * 200 / kPi;
  if (dx > 0 && dy >= 0) return 400 - t;
  if (dx < 0 && dy >= 0) return 200 + t;
  if (dx < 0) return 200 - t;
  return t;
}

// Counterclockwise from +X, grads in [0, 400).
inline std::optional<double> directionAngle(double dx, double dy) {
  auto w = clockwiseFromX(dx, dy);
  if (!w) return std::nullopt;
  double a = 400 - *w;
  return a == 400 ? 0.0 : a;
}

// Clockwise from +Y, grads in [0, 400).
inline std::optional<double> bearing(double dx, double dy) {
  auto w = clockwiseFromX(dx, dy);
  if (!w) return std::nullopt;
  double b = *w + 100;
  return b >= 400 ? b - 400 : b;
}

inline double gradsToRadians(double g) {
  return g * kPi / 200;
}

// Slope and intercept of the line through p and q; the caller has ruled out a vertical line.
struct SlopeIntercept {
  double m = 0, b = 0;
};
inline SlopeIntercept slopeIntercept(XY p, XY q) {
  return {(p.y - q.y) / (p.x - q.x), (p.x * q.y - p.y * q.x) / (p.x - q.x)};
}

// The foot of the perpendicular from P to the line through p3 and p4 (two different places).
inline XY perpendicularFoot(XY P, XY p3, XY p4) {
  if (p3.x == p4.x) return {p3.x, P.y};
  const auto [m, b] = slopeIntercept(p3, p4);
  if (m == 0) return {P.x, p3.y};
  const double m2 = -1 / m, b2 = P.y - m2 * P.x;
  const double x = (b2 - b) / (m - m2);
  return {x, b + x * m};
}

}  // namespace zenko::cogo
