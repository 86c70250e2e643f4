/*
 * Adjusts a traverse by least squares. It checks the general data and the records, then takes the
 * coordinates the traverse routine computes as the starting values. It holds the coordinates that
 * each traverse kind fixes and builds angle and leg-length observations on a small Net. The model
 * closure computes each angle as the difference of two azimuths and each length as a distance
 * between stations, together with their Jacobian rows, and gaussNewton iterates from the start.
 * The results give each station's coordinates with standard deviations and an error ellipse, each
 * observation's residual and normalized residual, and a two-sided chi-square test.
 */
#include "adjust/traverse_adjustment.h"

#include <cmath>
#include <string>

#include "jobs/job_file.h"
#include "solution/traverse.h"
#include "text/number.h"

namespace zenko::adjust {
namespace {

using Eigen::MatrixXd;
using Eigen::VectorXd;
using solution::TraverseKind;

// Only a network the observations cannot fix at all is refused; a weak one is reported.
constexpr double kMinCondition = 1e-10;

// A direction from a station: to another station, or along an azimuth fixed by known points.
struct Direction {
  int station = 0;     // 0: the fixed azimuth
  double azimuth = 0;  // radians
};

struct AngleObs {
  // at is the station the angle is measured at; named is the number reported with it, which is S +
  // 1 for the closing angle at station 1.
  int at = 0, named = 0;
  Direction from, to;
  // An angle is the azimuth of to minus the azimuth of from, so it is measured clockwise from from
  // to to.
  double value = 0;  // grads
};

// Coordinate vectors are indexed by station number, so entry 0 is left unused.
struct Net {
  int S = 0;
  std::vector<double> X, Y;          // approximate, by station 1..S
  std::vector<Eigen::Index> ix, iy;  // unknown index, -1 held fixed
  std::vector<AngleObs> angles;
  // An open traverse has S - 1 legs and a closed one has S, so the last leg of a closed traverse
  // runs from S back to 1.
  std::vector<int> legs;  // leg k runs from station k to the next
  std::vector<double> lengths;
  bool closed = false;
  // Wraps station S round to 1, so a closed traverse's last leg and closing angle reach station 1.
  int next(int k) const { return k == S ? 1 : k + 1; }
};

bool closedKind(TraverseKind k) {
  return k == TraverseKind::ClosedFree || k == TraverseKind::ClosedTied;
}

// The general data fields each kind reads: known coordinates and the angles at the ends.
std::vector<int> kindFields(TraverseKind k) {
  // These are indices into GeneralData::texts; checkNumbers relies on them matching what
  // setupTraverse reads for the same kind.
  switch (k) {
    case TraverseKind::OpenFree:
      return {};
    case TraverseKind::OpenTiedWithOrientation:
      return {3, 4, 5, 6, 8, 9, 11, 12, 13, 14};
    case TraverseKind::OpenTiedAtStart:
      return {3, 4, 5, 6, 13};
    case TraverseKind::OpenTiedNoOrientation:
      return {5, 6, 8, 9};
    case TraverseKind::OpenTiedAtIJ:
      return {15, 16, 17, 18, 20, 21};
    case TraverseKind::ClosedFree:
      return {13};
    case TraverseKind::ClosedTied:
      return {3, 4, 5, 6, 13, 14};
  }
  return {};
}

bool isNumber(const jobs::Field& f) {
  return !f.isFlag() && text::readWholeNumber(f.raw()).has_value();
}

Error emptyField(const std::string& where) {
  return Error{"ΚΕΝΗ Ή ΜΗ ΑΡΙΘΜΗΤΙΚΗ ΤΙΜΗ " + where + ": ΔΕΝ ΓΙΝΕΤΑΙ ΣΥΝΟΡΘΩΣΗ"};
}

// Every number the adjustment reads must be one: a reading left empty is not a reading of 0.
Status checkNumbers(const jobs::GeneralData& g, const std::vector<jobs::TraverseRecord>& recs,
                    TraverseKind kind, int rows) {
  // readWholeNumber yields nothing for an empty or non-numeric field, which is refused here rather
  // than read as 0.
  for (int f : kindFields(kind))
    if (!text::readWholeNumber(g.texts[static_cast<size_t>(f)]))
      return emptyField("ΣΤΟ ΠΕΔΙΟ " + std::to_string(f) + " ΤΩΝ ΓΕΝΙΚΩΝ ΔΕΔΟΜΕΝΩΝ");
  for (int k = 1; k <= rows; ++k) {
    const std::string where = "ΣΤΙΣ ΜΕΤΡΗΣΕΙΣ ΤΗΣ ΣΤΑΣΗΣ " + std::to_string(k);
    // A traverse with fewer records than rows is treated as having an empty one.
    if (static_cast<size_t>(k) > recs.size()) return emptyField(where);
    const auto& r = recs[static_cast<size_t>(k) - 1];
    if (!isNumber(r[3])) return emptyField(where);
    // Station 1's record is checked only in field 3, because the loop of readings starts at
    // station 2 and station 1's angles come from the general data.
    if (k > 1 && (!isNumber(r[1]) || !isNumber(r[2]))) return emptyField(where);
  }
  return {};
}

}  // namespace

Result<TraverseAdjustment> adjustTraverse(const jobs::GeneralData& g,
                                          const std::vector<jobs::TraverseRecord>& records,
                                          const Sigmas& sigmas) {
  if (!sigmas.valid()) return Error{"ΛΑΘΟΣ ΤΥΠΙΚΕΣ ΑΠΟΚΛΙΣΕΙΣ ΜΕΤΡΗΣΕΩΝ"};
  // The option flags must mark the job as a traverse; any other combination is refused before the
  // kind is read.
  if (!g.options[0] || !g.options[7] || g.options[6] || g.options[8]) return Error{kMsgNotTraverse};
  auto kind = solution::traverseKind(g);
  if (!kind) return kind.error();
  const double sCount = text::numberOr0(g.texts[1]);
  // The negated test also turns away NaN, as well as non-integer counts and counts outside [2,
  // kMaxVertex].
  if (!(sCount >= 2 && sCount <= solution::kMaxVertex && sCount == std::floor(sCount)))
    return Error{solution::kMsgTraverse};
  const int S = static_cast<int>(sCount);
  const bool closed = closedKind(*kind);
  const int rows = closed ? S : S - 1;
  if (auto st = checkNumbers(g, records, *kind, rows); !st) return st.error();

  // The traverse routine's own solution is the start, and its setup the fixed data.
  const auto lists = solution::ObservationLists::fromRecords(records);
  auto in = solution::setupTraverse(*kind, g, lists, S);
  if (!in) return in.error();
  solution::VertexTable vt;
  // A failure of the plain traverse solution stops the adjustment, because its coordinates are the
  // only starting values.
  if (auto e = solution::solveTraverse(g, lists, S, vt); !e) return e.error();

  Net net;
  net.S = S;
  net.closed = closed;
  net.X.assign(static_cast<size_t>(S + 1), 0);
  net.Y.assign(static_cast<size_t>(S + 1), 0);
  for (int k = 1; k <= S; ++k) {
    net.X[static_cast<size_t>(k)] = vt.X[static_cast<size_t>(k)];
    net.Y[static_cast<size_t>(k)] = vt.Y[static_cast<size_t>(k)];
  }
  // The hold lambda overwrites the starting coordinates with the known values, so x0 and coord
  // agree on every fixed station.
  std::vector<bool> fixX(static_cast<size_t>(S + 1), false), fixY = fixX;
  auto hold = [&](int k, double x, double y) {
    fixX[static_cast<size_t>(k)] = fixY[static_cast<size_t>(k)] = true;
    net.X[static_cast<size_t>(k)] = x;
    net.Y[static_cast<size_t>(k)] = y;
  };
  switch (*kind) {
    case TraverseKind::OpenFree:
    case TraverseKind::ClosedFree:
      // Station 1 at the origin and the first leg along +X.
      hold(1, 0, 0);
      // With station 1 and the Y of station 2 held, the free network loses its two shifts and its
      // rotation, and scale comes from the lengths.
      fixY[2] = true;
      net.Y[2] = 0;
      break;
    case TraverseKind::OpenTiedWithOrientation:
    case TraverseKind::OpenTiedNoOrientation:
      hold(1, in->XK1, in->YK1);
      hold(S, in->XKN, in->YKN);
      break;
    case TraverseKind::OpenTiedAtStart:
    case TraverseKind::ClosedTied:
      hold(1, in->XK1, in->YK1);
      break;
    case TraverseKind::OpenTiedAtIJ:
      // SARXH and STELOS name which stations carry the known coordinates, so the held stations
      // need not be 1 and S.
      hold(in->SARXH, in->XK1, in->YK1);
      hold(in->STELOS, in->XKN, in->YKN);
      break;
  }

  // Angles: the start angle on the known orientation, the readings, the closing angle.
  const double back = toRad(in->TA + 200);  // from station 1 towards the start orientation
  const bool oriented = *kind == TraverseKind::OpenTiedWithOrientation ||
                        *kind == TraverseKind::OpenTiedAtStart || *kind == TraverseKind::ClosedTied;
  // The start angle runs from the fixed azimuth back to station 2 as seen from station 1.
  if (oriented) net.angles.push_back({1, 1, {0, back}, {2, 0}, in->BA});
  const int last = closed ? S : S - 1;
  for (int k = 2; k <= last; ++k)
    net.angles.push_back({k, k, {k - 1, 0}, {net.next(k), 0}, lists.angle(k)});
  if (*kind == TraverseKind::OpenTiedWithOrientation)
    net.angles.push_back({S, S, {S - 1, 0}, {0, toRad(in->TT)}, in->BT});
  if (*kind == TraverseKind::ClosedTied)
    net.angles.push_back({1, S + 1, {S, 0}, {0, toRad(in->TT)}, in->BT});
  // A free closed traverse has no fixed azimuth, so its closing angle at station 1 runs from
  // station S to station 2.
  if (*kind == TraverseKind::ClosedFree) net.angles.push_back({1, S + 1, {S, 0}, {2, 0}, in->BT});
  for (int k = 1; k <= rows; ++k) {
    // Leg k's length is read from LEPO[k], and any leg that is not positive and finite stops the
    // adjustment.
    const double d = lists.LEPO[static_cast<size_t>(k)];
    if (!(d > 0) || !std::isfinite(d)) return Error{solution::kMsgTraverse};
    net.legs.push_back(k);
    net.lengths.push_back(d);
  }

  // Unknowns are numbered X before Y, station by station, skipping held coordinates. For example,
  // OpenFree with S = 3 gives X2 = 0, X3 = 1 and Y3 = 2, so u = 3; with one angle and two legs
  // that makes m = 3 and dof = 0.
  Eigen::Index u = 0;
  net.ix.assign(static_cast<size_t>(S + 1), -1);
  net.iy = net.ix;
  for (int k = 1; k <= S; ++k) {
    if (!fixX[static_cast<size_t>(k)]) net.ix[static_cast<size_t>(k)] = u++;
    if (!fixY[static_cast<size_t>(k)]) net.iy[static_cast<size_t>(k)] = u++;
  }
  const auto nA = static_cast<Eigen::Index>(net.angles.size());
  const auto m = nA + static_cast<Eigen::Index>(net.legs.size());
  Observations l;
  l.value.resize(m);
  l.sigma.resize(m);
  l.angle.assign(static_cast<size_t>(m), false);
  for (Eigen::Index i = 0; i < nA; ++i) {
    l.value(i) = toRad(net.angles[static_cast<size_t>(i)].value);
    l.sigma(i) = sigmas.angle();
    l.angle[static_cast<size_t>(i)] = true;
  }
  for (size_t k = 0; k < net.legs.size(); ++k) {
    l.value(nA + static_cast<Eigen::Index>(k)) = net.lengths[k];
    l.sigma(nA + static_cast<Eigen::Index>(k)) = sigmas.distance(net.lengths[k]);
  }

  // With OpenTiedNoOrientation and S = 2 both stations are held, so u = 0; gaussNewton then only
  // checks the one leg against the known points, with dof 1.
  VectorXd x0(u);
  for (int k = 1; k <= S; ++k) {
    if (net.ix[static_cast<size_t>(k)] >= 0)
      x0(net.ix[static_cast<size_t>(k)]) = net.X[static_cast<size_t>(k)];
    if (net.iy[static_cast<size_t>(k)] >= 0)
      x0(net.iy[static_cast<size_t>(k)]) = net.Y[static_cast<size_t>(k)];
  }
  auto coord = [&](const VectorXd& x, int k, double& X, double& Y) {
    const auto ks = static_cast<size_t>(k);
    X = net.ix[ks] >= 0 ? x(net.ix[ks]) : net.X[ks];
    Y = net.iy[ks] >= 0 ? x(net.iy[ks]) : net.Y[ks];
  };
  // Adds the partial derivatives of the azimuth a -> b, times sign, to row r.
  auto azRow = [&](const VectorXd& x, MatrixXd& J, Eigen::Index r, int a, int b, double sign) {
    double xa, ya, xb, yb;
    coord(x, a, xa, ya);
    coord(x, b, xb, yb);
    const double dx = xb - xa, dy = yb - ya, s2 = dx * dx + dy * dy;
    const auto as = static_cast<size_t>(a), bs = static_cast<size_t>(b);
    // The derivatives of atan2(dx, dy) are dy/s2 in dx and -dx/s2 in dy, with the opposite signs
    // for station a. A from direction passes sign -1 because it enters the angle negatively.
    if (net.ix[bs] >= 0) J(r, net.ix[bs]) += sign * dy / s2;
    if (net.iy[bs] >= 0) J(r, net.iy[bs]) += sign * -dx / s2;
    if (net.ix[as] >= 0) J(r, net.ix[as]) -= sign * dy / s2;
    if (net.iy[as] >= 0) J(r, net.iy[as]) -= sign * -dx / s2;
    return std::atan2(dx, dy);
  };
  ModelFn model = [&](const VectorXd& x, VectorXd& f, MatrixXd& J) {
    J.setZero();
    for (Eigen::Index i = 0; i < nA; ++i) {
      const AngleObs& a = net.angles[static_cast<size_t>(i)];
      const double to = a.to.station ? azRow(x, J, i, a.at, a.to.station, 1) : a.to.azimuth;
      const double from =
          a.from.station ? azRow(x, J, i, a.at, a.from.station, -1) : a.from.azimuth;
      // The misclosure of this row is wrapped into (-pi, pi] by gaussNewton because its angle flag
      // is set, so the raw difference may lie outside that range.
      f(i) = to - from;
    }
    for (size_t k = 0; k < net.legs.size(); ++k) {
      const int a = net.legs[k], b = net.next(a);
      double xa, ya, xb, yb;
      coord(x, a, xa, ya);
      coord(x, b, xb, yb);
      const double dx = xb - xa, dy = yb - ya, s = std::hypot(dx, dy);
      const auto r = nA + static_cast<Eigen::Index>(k);
      f(r) = s;
      const auto as = static_cast<size_t>(a), bs = static_cast<size_t>(b);
      if (net.ix[bs] >= 0) J(r, net.ix[bs]) += dx / s;
      if (net.iy[bs] >= 0) J(r, net.iy[bs]) += dy / s;
      if (net.ix[as] >= 0) J(r, net.ix[as]) -= dx / s;
      if (net.iy[as] >= 0) J(r, net.iy[as]) -= dy / s;
    }
  };
  // Unlike the free station, both a singular network and a failure to converge give the same
  // traverse message.
  auto out = gaussNewton(model, l, x0, kMinCondition);
  if (!out.adjusted) return Error{solution::kMsgTraverse};
  const Adjusted& a = *out.adjusted;

  TraverseAdjustment r;
  r.dof = a.dof;
  const bool redundant = a.dof > 0;
  double s0 = 0;
  if (redundant) {
    s0 = std::sqrt(a.vtpv / a.dof);
    r.sigma0 = s0;
    r.chi2 = a.vtpv;
    // The chi-square test is two-sided at 5 percent, and vtpv itself is compared against the
    // bounds for dof degrees of freedom.
    r.chi2Low = chiSquareQuantile(0.025, a.dof);
    r.chi2High = chiSquareQuantile(0.975, a.dof);
    r.chi2Pass = r.chi2 >= r.chi2Low && r.chi2 <= r.chi2High;
  }
  for (int k = 1; k <= S; ++k) {
    const auto ks = static_cast<size_t>(k);
    // Stations with both coordinates held are left out of the results. A partly held station, such
    // as station 2 of a free traverse, is reported with 0 for its held coordinate's deviation.
    if (net.ix[ks] < 0 && net.iy[ks] < 0) continue;
    AdjustedStation st;
    st.station = k;
    coord(a.x, k, st.X, st.Y);
    if (redundant) {
      // A held coordinate has no row in Qxx, so its cofactors count as 0.
      auto q = [&](Eigen::Index i, Eigen::Index j) { return i < 0 || j < 0 ? 0.0 : a.Qxx(i, j); };
      const double qxx = q(net.ix[ks], net.ix[ks]), qyy = q(net.iy[ks], net.iy[ks]);
      st.SX = s0 * std::sqrt(qxx);
      st.SY = s0 * std::sqrt(qyy);
      st.ellipse = errorEllipse(s0 * s0 * qxx, s0 * s0 * qyy, s0 * s0 * q(net.ix[ks], net.iy[ks]));
    }
    r.stations.push_back(st);
  }
  double worst = 0;
  for (Eigen::Index i = 0; i < m; ++i) {
    TraverseObservation o;
    const bool angle = i < nA;
    o.kind = angle ? TraverseObsKind::Angle : TraverseObsKind::Distance;
    if (angle) {
      const AngleObs& an = net.angles[static_cast<size_t>(i)];
      o.station = an.named;
      o.observed = an.value;
      o.sigma = sigmas.angleCc;
      // Angle residuals are reported in cc, since grads times 1e4 gives cc; distance residuals and
      // sigmas are reported in millimetres.
      o.residual = toGrads(a.v(i)) * 1e4;
    } else {
      const size_t k = static_cast<size_t>(i - nA);
      o.station = net.legs[k];
      o.observed = net.lengths[k];
      o.sigma = l.sigma(i) * 1000;
      o.residual = a.v(i) * 1000;
    }
    // An observation with no redundancy of its own (a leg of an open stretch) has no test.
    const double sig2 = l.sigma(i) * l.sigma(i);
    // When qvv is almost 0 the observation is uncontrolled, so its w is left empty and it cannot
    // be flagged.
    if (redundant && a.qvv(i) > 1e-10 * sig2) {
      o.w = a.v(i) / std::sqrt(a.qvv(i));
      if (std::fabs(*o.w) > worst) {
        worst = std::fabs(*o.w);
        r.flagged = static_cast<int>(i);
      }
    }
    r.observations.push_back(o);
  }
  // The worst w is flagged only when the test ran and failed; without redundancy chi2Pass is empty
  // and nothing is flagged.
  if (r.chi2Pass.value_or(true)) r.flagged = -1;
  if (r.flagged >= 0) r.observations[static_cast<size_t>(r.flagged)].flagged = true;
  return r;
}

Result<TraverseAdjustment> adjustTraverse(const jobs::JobRef& job, const Sigmas& sigmas) {
  auto g = jobs::READGENERAL(job);
  if (!g) return g.error();
  auto recs = jobs::READTRAVERSEOBS(job);
  if (!recs) return recs.error();
  return adjustTraverse(*g, *recs, sigmas);
}

}  // namespace zenko::adjust
