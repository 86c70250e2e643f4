#include "adjust/least_squares.h"

#include <unsupported/Eigen/SpecialFunctions>

#include <cmath>
#include <limits>
#include <numbers>

#include "solution/traverse.h"

namespace zenko::adjust {

using Eigen::MatrixXd;
using Eigen::VectorXd;

double toGrads(double rad) {
  return rad * 200 / solution::kPi;
}
double toRad(double grads) {
  return solution::toRadians(grads);
}

double Sigmas::angle() const {
  return toRad(angleCc * 1e-4);
}
double Sigmas::distance(double d) const {
  return (distMm + ppm * std::fabs(d) / 1000) / 1000;
}
bool Sigmas::valid() const {
  return std::isfinite(angleCc) && std::isfinite(distMm) && std::isfinite(ppm) && angleCc > 0 &&
         distMm >= 0 && ppm >= 0 && distMm + ppm > 0;
}

double wrapAngle(double a) {
  // Computed directions come from atan2, whose turn is the true 2 pi.
  constexpr double pi = std::numbers::pi, twoPi = 2 * std::numbers::pi;
  a = std::fmod(a, twoPi);
  if (a > pi) a -= twoPi;
  if (a <= -pi) a += twoPi;
  return a;
}

namespace {

VectorXd misclosure(const Observations& obs, const VectorXd& f) {
  VectorXd l = obs.value - f;
  for (Eigen::Index i = 0; i < l.size(); ++i)
    if (obs.angle[static_cast<size_t>(i)]) l(i) = wrapAngle(l(i));
  return l;
}

// Singular values of the weighted design matrix with unit columns: least over largest.
double condition(const MatrixXd& Jw) {
  MatrixXd s = Jw;
  for (Eigen::Index c = 0; c < s.cols(); ++c) {
    double n = s.col(c).norm();
    if (n == 0) return 0;
    s.col(c) /= n;
  }
  Eigen::JacobiSVD<MatrixXd> svd(s);
  const VectorXd& sv = svd.singularValues();
  if (sv.size() == 0 || sv(0) == 0) return 0;
  return sv(sv.size() - 1) / sv(0);
}

}  // namespace

LsOutcome gaussNewton(const ModelFn& model, const Observations& obs, VectorXd x,
                      double minCondition) {
  LsOutcome out;
  const Eigen::Index m = obs.value.size(), u = x.size();
  if (m < u) return out;
  const VectorXd w = obs.sigma.cwiseInverse();
  VectorXd f(m);
  MatrixXd J(m, u);
  if (u == 0) {
    // Everything held: the observations are only checked against the known data.
    model(x, f, J);
    Adjusted a;
    a.x = x;
    a.v = -misclosure(obs, f);
    a.qvv = obs.sigma.cwiseAbs2();
    a.vtpv = (w.asDiagonal() * a.v).squaredNorm();
    a.dof = static_cast<int>(m);
    if (!a.v.allFinite()) return out;
    out.adjusted = std::move(a);
    return out;
  }
  bool settled = false;
  double lastStep = std::numeric_limits<double>::infinity();
  for (int it = 0; it < 50 && !settled; ++it) {
    model(x, f, J);
    const MatrixXd Jw = w.asDiagonal() * J;
    if (!Jw.allFinite() || condition(Jw) < minCondition) return out;
    const VectorXd lw = w.asDiagonal() * misclosure(obs, f);
    const MatrixXd N = Jw.transpose() * Jw;
    Eigen::LDLT<MatrixXd> ldlt(N);
    if (ldlt.info() != Eigen::Success) return out;
    const VectorXd dx = ldlt.solve(Jw.transpose() * lw);
    if (!dx.allFinite()) return out;
    x += dx;
    // Metres and radians: a nanometre, or what the size of the coordinates leaves of one; a
    // step that stops shrinking below a micrometre is the rounding of the coordinates.
    const double step = dx.cwiseAbs().maxCoeff();
    settled = step < std::max(1e-9, 1e-14 * x.cwiseAbs().maxCoeff()) ||
              (step < 1e-6 && step >= 0.5 * lastStep);
    lastStep = step;
  }
  if (!settled) {
    out.failure = LsFailure::NoConvergence;
    return out;
  }
  model(x, f, J);
  const MatrixXd Jw = w.asDiagonal() * J;
  if (!Jw.allFinite() || condition(Jw) < minCondition) return out;
  const MatrixXd N = Jw.transpose() * Jw;
  Eigen::LDLT<MatrixXd> ldlt(N);
  if (ldlt.info() != Eigen::Success) return out;
  Adjusted a;
  a.x = x;
  a.Qxx = ldlt.solve(MatrixXd::Identity(u, u));
  a.v = -misclosure(obs, f);
  a.qvv.resize(m);
  for (Eigen::Index i = 0; i < m; ++i) {
    const double q = obs.sigma(i) * obs.sigma(i) - J.row(i) * a.Qxx * J.row(i).transpose();
    // Rounding may leave a controlled observation a hair below zero.
    a.qvv(i) = std::max(q, 0.0);
  }
  a.vtpv = (w.asDiagonal() * a.v).squaredNorm();
  a.dof = static_cast<int>(m - u);
  out.adjusted = std::move(a);
  return out;
}

double regularizedGammaP(double a, double x) {
  if (x <= 0) return 0;
  return Eigen::numext::igamma(a, x);
}

double chiSquareQuantile(double p, int k) {
  if (k <= 0 || !(p > 0 && p < 1)) return std::numeric_limits<double>::quiet_NaN();
  const double a = k / 2.0;
  auto cdf = [&](double x) { return regularizedGammaP(a, x / 2); };
  double lo = 0, hi = std::max(1.0, 2.0 * k);
  while (cdf(hi) < p) hi *= 2;
  // The cdf is increasing: bisection to the last bit.
  for (int i = 0; i < 2000 && hi - lo > 1e-15 * hi; ++i) {
    const double mid = lo + (hi - lo) / 2;
    if (mid <= lo || mid >= hi) break;
    (cdf(mid) < p ? lo : hi) = mid;
  }
  return lo + (hi - lo) / 2;
}

Ellipse errorEllipse(double sxx, double syy, double sxy) {
  const double mean = (sxx + syy) / 2;
  const double r = std::hypot((sxx - syy) / 2, sxy);
  Ellipse e;
  e.A = std::sqrt(std::max(mean + r, 0.0));
  e.B = std::sqrt(std::max(mean - r, 0.0));
  // The major axis as an azimuth from +Y towards +X.
  double t = toGrads(0.5 * std::atan2(2 * sxy, syy - sxx));
  if (t < 0) t += 200;
  if (t >= 200) t -= 200;
  e.azimuth = t;
  return e;
}

}  // namespace zenko::adjust
