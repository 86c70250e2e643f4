#include "adjust/free_station.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <set>

namespace zenko::adjust {
namespace {

using Eigen::MatrixXd;
using Eigen::VectorXd;
using C = std::complex<double>;

// Points as complex numbers Y + iX: a direction of azimuth T is then exp(iT).
C cpx(double X, double Y) {
  return {Y, X};
}

// Below this the readings fix the station too weakly for an answer worth giving (with the
// columns of the design matrix scaled alike, a station this close to the danger circle is
// off by more than a thousand times the errors of its readings).
constexpr double kMinCondition = 1e-3;

struct Start {
  C station;
  double orientation = 0;  // radians
};

// Readings only: (P - S) exp(-ir) conj(u) is real for every point, which is linear and
// homogeneous in q = conj(u) and m = S q. For three points the one null vector is the exact
// resection; for more the smallest singular vector is a start for the iteration.
std::optional<Start> fromReadings(const std::vector<FreeStationObs>& obs, C centre, double scale) {
  MatrixXd A(static_cast<Eigen::Index>(std::max<size_t>(obs.size(), 4)), 4);
  A.setZero();
  for (size_t i = 0; i < obs.size(); ++i) {
    const C e = std::polar(1.0, -toRad(obs[i].hz));
    const C c = (cpx(obs[i].X, obs[i].Y) - centre) / scale * e;
    A.row(static_cast<Eigen::Index>(i)) << c.imag(), c.real(), -e.imag(), -e.real();
  }
  Eigen::JacobiSVD<MatrixXd> svd(A, Eigen::ComputeFullV);
  const VectorXd& s = svd.singularValues();
  // A second null direction: every point of a circle (or line) through the known points fits.
  if (!(s(0) > 0) || s(2) < 1e-9 * s(0)) return std::nullopt;
  const VectorXd n = svd.matrixV().col(3);
  C q(n(0), n(1)), m(n(2), n(3));
  if (std::abs(q) == 0) return std::nullopt;
  C S = m / q;
  // q and -q give the same station; the sign that puts the first point ahead of it.
  const C first = (cpx(obs[0].X, obs[0].Y) - centre) / scale;
  if (((first - S) * std::polar(1.0, -toRad(obs[0].hz)) * q).real() < 0) q = -q;
  Start st;
  st.station = centre + S * scale;
  st.orientation = std::arg(std::conj(q));
  return st;
}

// Two or more distances: P = S + u D exp(ir), a similarity of the polar sketch onto the known
// points, linear in S and u.
std::optional<Start> fromDistances(const std::vector<FreeStationObs>& obs, C centre) {
  std::vector<const FreeStationObs*> with;
  for (const auto& o : obs)
    if (o.d) with.push_back(&o);
  MatrixXd A(static_cast<Eigen::Index>(2 * with.size()), 4);
  VectorXd b(A.rows());
  for (size_t i = 0; i < with.size(); ++i) {
    const C p = std::polar(*with[i]->d, toRad(with[i]->hz));
    const C P = cpx(with[i]->X, with[i]->Y) - centre;
    const auto r = static_cast<Eigen::Index>(2 * i);
    // S + u p = P, in real and imaginary parts.
    A.row(r) << 1, 0, p.real(), -p.imag();
    A.row(r + 1) << 0, 1, p.imag(), p.real();
    b(r) = P.real();
    b(r + 1) = P.imag();
  }
  const VectorXd x = A.colPivHouseholderQr().solve(b);
  if (!x.allFinite()) return std::nullopt;
  const C u(x(2), x(3));
  if (std::abs(u) == 0) return std::nullopt;
  return Start{centre + C(x(0), x(1)), std::arg(u)};
}

bool collinear(const std::vector<FreeStationObs>& obs, double scale) {
  const double x0 = obs[0].X, y0 = obs[0].Y;
  size_t far = 0;
  double best = -1;
  for (size_t i = 1; i < obs.size(); ++i) {
    double d = std::hypot(obs[i].X - x0, obs[i].Y - y0);
    if (d > best) best = d, far = i;
  }
  if (best <= 0) return true;
  const double ux = (obs[far].X - x0) / best, uy = (obs[far].Y - y0) / best;
  for (const auto& o : obs)
    if (std::fabs((o.X - x0) * uy - (o.Y - y0) * ux) > 1e-9 * scale) return false;
  return true;
}

}  // namespace

Result<FreeStation> freeStation(const std::vector<FreeStationObs>& obs, const Sigmas& sigmas) {
  if (!sigmas.valid()) return Error{kMsgBadSigmas};
  std::set<int> seen;
  for (const auto& o : obs)
    if (!seen.insert(o.point).second) return Error{kMsgPointTwice};
  size_t distances = 0;
  for (const auto& o : obs) {
    if (!std::isfinite(o.X) || !std::isfinite(o.Y) || !std::isfinite(o.hz) ||
        (o.d && !(std::isfinite(*o.d) && *o.d > 0)) || (o.dh && !std::isfinite(*o.dh)))
      return Error{kMsgBadObservation};
    if (o.d) ++distances;
  }
  if (obs.size() < 2 || (obs.size() == 2 && distances < 2)) return Error{kMsgTooFewPoints};
  // Two known points in one place are one point given twice.
  for (size_t i = 0; i < obs.size(); ++i)
    for (size_t j = i + 1; j < obs.size(); ++j)
      if (obs[i].X == obs[j].X && obs[i].Y == obs[j].Y) return Error{kMsgPointTwice};

  C centre(0, 0);
  for (const auto& o : obs) centre += cpx(o.X, o.Y);
  centre /= static_cast<double>(obs.size());
  double scale = 0;
  for (const auto& o : obs) scale = std::max(scale, std::abs(cpx(o.X, o.Y) - centre));
  const char* weak = distances == 0 && !collinear(obs, scale) ? kMsgDangerCircle : kMsgOneLine;

  std::optional<Start> start =
      distances >= 2 ? fromDistances(obs, centre) : fromReadings(obs, centre, scale);
  if (!start) return Error{weak};

  // Unknowns X, Y, orientation; observations the readings, then the distances.
  const auto n = static_cast<Eigen::Index>(obs.size());
  Observations l;
  l.value.resize(n + static_cast<Eigen::Index>(distances));
  l.sigma.resize(l.value.size());
  l.angle.assign(static_cast<size_t>(l.value.size()), false);
  std::vector<size_t> distOf;
  for (Eigen::Index i = 0; i < n; ++i) {
    l.value(i) = toRad(obs[static_cast<size_t>(i)].hz);
    l.sigma(i) = sigmas.angle();
    l.angle[static_cast<size_t>(i)] = true;
  }
  for (size_t i = 0; i < obs.size(); ++i) {
    if (!obs[i].d) continue;
    const auto r = n + static_cast<Eigen::Index>(distOf.size());
    l.value(r) = *obs[i].d;
    l.sigma(r) = sigmas.distance(*obs[i].d);
    distOf.push_back(i);
  }
  bool degenerate = false;
  ModelFn model = [&](const VectorXd& x, VectorXd& f, MatrixXd& J) {
    J.setZero();
    for (size_t i = 0; i < obs.size(); ++i) {
      const double dx = obs[i].X - x(0), dy = obs[i].Y - x(1);
      const double s2 = dx * dx + dy * dy;
      if (s2 == 0) degenerate = true;
      const auto r = static_cast<Eigen::Index>(i);
      // reading = azimuth - orientation
      f(r) = std::atan2(dx, dy) - x(2);
      J(r, 0) = -dy / s2;
      J(r, 1) = dx / s2;
      J(r, 2) = -1;
    }
    for (size_t k = 0; k < distOf.size(); ++k) {
      const auto& o = obs[distOf[k]];
      const double dx = o.X - x(0), dy = o.Y - x(1), s = std::hypot(dx, dy);
      const auto r = n + static_cast<Eigen::Index>(k);
      f(r) = s;
      J(r, 0) = -dx / s;
      J(r, 1) = -dy / s;
    }
  };
  VectorXd x0(3);
  x0 << start->station.imag(), start->station.real(), start->orientation;
  auto out = gaussNewton(model, l, x0, kMinCondition);
  if (degenerate) return Error{kMsgBadObservation};
  if (!out.adjusted) return Error{out.failure == LsFailure::Singular ? weak : kMsgBadObservation};
  const Adjusted& a = *out.adjusted;

  FreeStation r;
  r.X = a.x(0);
  r.Y = a.x(1);
  double o = toGrads(wrapAngle(a.x(2)));
  if (o < 0) o += 400;
  if (o >= 400) o -= 400;
  r.orientation = o;
  r.dof = a.dof;
  if (a.dof > 0) {
    const double s0 = std::sqrt(a.vtpv / a.dof);
    r.sigma0 = s0;
    r.SX = s0 * std::sqrt(a.Qxx(0, 0));
    r.SY = s0 * std::sqrt(a.Qxx(1, 1));
  }
  for (size_t i = 0; i < obs.size(); ++i) {
    FreeStationResidual res;
    res.point = obs[i].point;
    const double v = a.v(static_cast<Eigen::Index>(i));
    res.hzCc = toGrads(v) * 1e4;
    res.qMm = v * std::hypot(obs[i].X - r.X, obs[i].Y - r.Y) * 1000;
    r.residuals.push_back(res);
  }
  for (size_t k = 0; k < distOf.size(); ++k)
    r.residuals[distOf[k]].dMm = a.v(n + static_cast<Eigen::Index>(k)) * 1000;

  // The height: the mean over the points that carry one and a height difference.
  double sum = 0;
  int count = 0;
  for (const auto& ob : obs)
    if (ob.Z && ob.dh) sum += *ob.Z - *ob.dh, ++count;
  if (count > 0) r.Z = sum / count;
  return r;
}

}  // namespace zenko::adjust
