/*
 * Solves a surveying traverse in grads. setupTraverse reads the general data into a TraverseInput
 * for the kind the options select. EPILYSHODEYSEVN then turns the observation columns into station
 * coordinates and heights, computing the angular, linear and height closures and spreading them
 * over the traverse; solveTraverse chains the two. For the kind tied at stations i and j,
 * provisionalBA supplies the start angle and extendTiedAtIJ carries the solved stretch outward.
 * Azimuths run clockwise from the Y axis, so X grows with the sine and Y with the cosine, and
 * every step writes into the caller's VertexTable by station number.
 */
#include "solution/traverse.h"

#include <cmath>

#include "text/number.h"

namespace zenko::solution {
namespace {

Error traverseError() { return Error{kMsgTraverse}; }

bool finite(double a, double b) { return std::isfinite(a) && std::isfinite(b); }

// A station number from the general data: whole, else it names no station.
bool wholeStation(double v, int& out) {
  if (!std::isfinite(v) || v != std::floor(v) || std::fabs(v) > 1e6) return false;
  out = static_cast<int>(v);
  return true;
}

}  // namespace

double toRadians(double grads) { return grads * kPi / 200; }

double reduceAzimuth(double t) {
  // Subtracting 400 from a double is exact here, so fmod gives what repeated subtraction
  // would, without looping on absurd values.
  if (t >= 400) t = std::fmod(t, 400);
  return t;
}

// Takes the angle off the Y axis from |dx/dy| and places it by quadrant: dx 1, dy 1 gives 50; dx
// 1, dy −1 gives 150; dx −1, dy −1 gives 250; dx −1, dy 1 gives 350. A zero dy is settled first,
// so it is never divided by.
double GVNIAT(double XA, double XT, double YA, double YT) {
  double dy = YT - YA;
  double dx = XT - XA;
  if (dy == 0) {
    if (dx > 0) return 100;
    if (dx < 0) return 300;
    return 0;
  }
  double a = 200 / kPi * std::fabs(std::atan(dx / dy));
  if (dy > 0) return dx >= 0 ? a : 400 - a;
  return dx >= 0 ? 200 - a : 200 + a;
}

// Record i goes to position i + 1, so stations start at 1 and position 0 stays 0. Records past
// kMaxVertex are dropped, and the last one kept lands on index kMaxVertex, the last the arrays
// hold.
ObservationLists ObservationLists::fromRecords(const std::vector<jobs::TraverseRecord>& records) {
  ObservationLists o;
  size_t n = std::min(records.size(), static_cast<size_t>(kMaxVertex));
  for (size_t i = 0; i < n; ++i) {
    const auto& r = records[i];
    size_t k = i + 1;
    o.YORG[k] = r[0].num();
    o.HZPR[k] = r[1].num();
    o.HZEP[k] = r[2].num();
    o.LEPO[k] = r[3].num();
    o.DHEPO[k] = r[4].num();
    o.HSTOX[k] = r[5].num();
  }
  return o;
}

// Only one wrap: readings 350 then 50 give −300 + 400 = 100. The result lies in [0, 400) when both
// readings do.
double ObservationLists::angle(int k) const {
  double b = HZEP[k] - HZPR[k];
  return b < 0 ? b + 400 : b;
}

Result<ClosureErrors> EPILYSHODEYSEVN(const TraverseInput& in, const ObservationLists& obs,
                                      VertexTable& v) {
  const int SA = in.SARXH, ST = in.STELOS;
  // SA < ST also guarantees at least one leg, so N is at least 2.
  if (SA < 1 || ST > kMaxVertex || SA >= ST) return traverseError();
  const int N = ST - SA + 1;
  auto beta = [&](int k) {
    if (k == SA) return in.BA;
    if (k == ST) return in.BT;
    return obs.angle(k);
  };

  ClosureErrors e;
  if (in.KODG == 1) {
    double sum = 0;
    for (int k = SA; k <= ST; ++k) sum += beta(k);
    // Each of the N angles turns the azimuth by itself plus 200, so the computed closing azimuth
    // is TA plus the angle sum plus 200N, reduced.
    double Tc = reduceAzimuth(in.TA + sum + 200.0 * N);
    e.FB = in.TT - Tc;
    // Two azimuths either side of north differ by nearly 400: the error is the short way round.
    if (e.FB > 200 || e.FB <= -200) {
      // For example, TT 10 against Tc 395 gives −385; fmod leaves it as it is, and the test below
      // lifts it to 15.
      e.FB = std::fmod(e.FB, 400);
      if (e.FB > 200) e.FB -= 400;
      if (e.FB <= -200) e.FB += 400;
    }
    // Checked after the wrap, because a NaN fails both range tests and passes through them
    // unchanged.
    if (!std::isfinite(e.FB)) return traverseError();
  }

  std::array<double, kMaxVertex + 1> legAzimuth{};
  double sumDx = 0, sumDy = 0, L = 0;
  double Tp = in.TA;
  for (int k = SA; k < ST; ++k) {
    // Each angle takes an equal share FB/N of the angular error. FB is 0 unless KODG is 1, so
    // otherwise the observed angles stand.
    double T = reduceAzimuth(Tp + beta(k) + 200 + e.FB / N);
    double d = obs.LEPO[k];
    double t = toRadians(T);
    sumDx += d * std::sin(t);
    sumDy += d * std::cos(t);
    L += d;
    legAzimuth[k] = t;
    Tp = T;
  }
  // Without KODXY, FX and FY stay 0 and the spreading below adds nothing.
  if (in.KODXY == 1) {
    e.FX = in.XKN - (in.XK1 + sumDx);
    e.FY = in.YKN - (in.YK1 + sumDy);
    e.linear = true;
  }
  e.L = L;

  // The start station is written before the check, so it stays written even when the routine
  // fails.
  v.X[SA] = in.XK1;
  v.Y[SA] = in.YK1;
  // The errors are spread in proportion to the legs: no length, nothing to spread them by.
  if (L == 0 || !finite(e.FX, e.FY) || !std::isfinite(L)) return traverseError();
  for (int k = SA; k < ST; ++k) {
    double d = obs.LEPO[k];
    // Each leg takes a share of the linear error in proportion to its length. FX 0.06 over legs
    // 100 and 200 (L 300) adds 0.02 and then 0.04, so the last station lands on XKN up to
    // rounding.
    double x = v.X[k] + d * std::sin(legAzimuth[k]) + e.FX * d / L;
    double y = v.Y[k] + d * std::cos(legAzimuth[k]) + e.FY * d / L;
    if (!finite(x, y)) return traverseError();
    v.X[k + 1] = x;
    v.Y[k + 1] = y;
  }

  // ZKOD decides whether heights are carried at all, and KODZ adds the closure on ZKN. Without
  // KODZ, FZ stays 0 and the heights are carried unadjusted.
  if (in.ZKOD == 1) {
    v.Z[SA] = Height::of(in.ZK1);
    if (in.KODZ == 1) {
      v.Z[ST] = Height::of(in.ZKN);
      double z = in.ZK1;
      for (int k = SA; k < ST; ++k) z = z + obs.DHEPO[k] + obs.YORG[k] - obs.HSTOX[k];
      e.FZ = in.ZKN - z;
      if (!std::isfinite(e.FZ)) return traverseError();
    }
    for (int k = SA; k < ST; ++k) {
      double d = obs.LEPO[k];
      double z = v.Z[k].num() + obs.DHEPO[k] + obs.YORG[k] - obs.HSTOX[k] + e.FZ * d / L;
      if (!std::isfinite(z)) return traverseError();
      v.Z[k + 1] = Height::of(z);
    }
  }
  return e;
}

// Builds a..b in a local frame: a at the origin, its first leg along azimuth 100, the rest turned
// by the observed angles; P is the azimuth of the chord. With TA running from the end point back
// to the start, the first leg comes out at TA + BA + 200 ≡ known chord azimuth + 100 − P. With one
// leg, P is 100 and BA is 400, so the first leg is TA + 200, straight along the known chord.
double provisionalBA(const ObservationLists& obs, int a, int b) {
  double X = obs.LEPO[a], Y = 0, Tp = 100;
  for (int k = a + 1; k <= b - 1; ++k) {
    // A negative T is left by reduceAzimuth as it is; sin and cos take it unchanged.
    double T = reduceAzimuth(Tp + obs.HZEP[k] - obs.HZPR[k] + 200);
    double d = obs.LEPO[k];
    X = X + d * std::sin(toRadians(T));
    Y = Y + d * std::cos(toRadians(T));
    Tp = T;
  }
  double P = GVNIAT(0, X, 0, Y);
  // For P in [0, 400), 500 − P lies in (100, 500], so at most one subtraction is needed: P 100
  // leaves 400, and P 50 gives 450 − 400 = 50.
  double BA = 500 - P;
  while (BA > 400) BA -= 400;
  return BA;
}

void extendTiedAtIJ(const ObservationLists& obs, int i, int j, int S, int ZKOD, VertexTable& v) {
  // Backwards from i, the first azimuth runs from i + 1 to i. Each step turns by the negated angle
  // plus 200 and walks leg k − 1 from its far end, with heights falling by what they rose going
  // forward. An i of 1 leaves this loop empty.
  double Tp = GVNIAT(v.X[i + 1], v.X[i], v.Y[i + 1], v.Y[i]);
  for (int k = i; k >= 2; --k) {
    double T = reduceAzimuth(Tp + obs.HZPR[k] - obs.HZEP[k] + 200);
    double d = obs.LEPO[k - 1];
    v.X[k - 1] = v.X[k] + d * std::sin(toRadians(T));
    v.Y[k - 1] = v.Y[k] + d * std::cos(toRadians(T));
    // Outside i..j, heights become none when ZKOD is not 1. The solved stretch keeps what the
    // table held, since the routine writes heights only with ZKOD 1.
    v.Z[k - 1] = ZKOD == 1 ? Height::of(v.Z[k].num() - obs.DHEPO[k - 1] - obs.YORG[k - 1] +
                                        obs.HSTOX[k - 1])
                           : Height::none();
    Tp = T;
  }
  // Forwards from j, the walk continues the solved leg j − 1 to j with the observed angles; a j of
  // S leaves this loop empty.
  Tp = GVNIAT(v.X[j - 1], v.X[j], v.Y[j - 1], v.Y[j]);
  for (int k = j; k <= S - 1; ++k) {
    double T = reduceAzimuth(Tp + obs.HZEP[k] - obs.HZPR[k] + 200);
    double d = obs.LEPO[k];
    v.X[k + 1] = v.X[k] + d * std::sin(toRadians(T));
    v.Y[k + 1] = v.Y[k] + d * std::cos(toRadians(T));
    v.Z[k + 1] = ZKOD == 1
                     ? Height::of(v.Z[k].num() + obs.DHEPO[k] + obs.YORG[k] - obs.HSTOX[k])
                     : Height::none();
    Tp = T;
  }
}

// The kinds are tried in this fixed order and the first one set wins, so when several are set
// OpenTiedAtStart is chosen last.
Result<TraverseKind> traverseKind(const jobs::GeneralData& g) {
  for (TraverseKind k : {TraverseKind::OpenFree, TraverseKind::OpenTiedNoOrientation,
                         TraverseKind::OpenTiedWithOrientation, TraverseKind::OpenTiedAtIJ,
                         TraverseKind::ClosedFree, TraverseKind::ClosedTied,
                         TraverseKind::OpenTiedAtStart}) {
    if (g.options[static_cast<size_t>(k)]) return k;
  }
  return traverseError();
}

Result<TraverseInput> setupTraverse(TraverseKind kind, const jobs::GeneralData& g,
                                    const ObservationLists& obs, int S) {
  // A traverse has at least two stations, and a closed one ends on station S + 1.
  if (S < 2 || S > kMaxVertex) return traverseError();
  auto f = [&](int n) { return text::numberOr0(g.texts[static_cast<size_t>(n)]); };
  // heights sets ZKOD; vertical decides whether the start height is read and the height closure
  // used.
  const bool heights = g.options[5];
  const bool vertical = g.options[16];

  TraverseInput in;
  in.SARXH = 1;
  in.STELOS = S;
  in.ZKOD = heights ? 1 : 0;
  auto startPoint = [&] {
    in.XK1 = f(5);
    in.YK1 = f(6);
    in.ZK1 = vertical ? f(7) : 0;
  };

  switch (kind) {
    // No start point is read, so the traverse starts at the origin. TA 300 plus BA 0 plus 200
    // reduces to 100, so the first leg runs along +X.
    case TraverseKind::OpenFree:
      in.TA = 300;
      break;
    case TraverseKind::OpenTiedWithOrientation:
      startPoint();
      in.BA = f(13);
      in.XKN = f(8);
      in.YKN = f(9);
      in.ZKN = f(10);
      in.BT = f(14);
      // TA runs from the back point (texts 3, 4) to the start, and TT from the end to the forward
      // point (texts 11, 12).
      in.TA = GVNIAT(f(3), in.XK1, f(4), in.YK1);
      in.TT = GVNIAT(in.XKN, f(11), in.YKN, f(12));
      in.KODG = 1;
      in.KODXY = 1;
      in.KODZ = vertical ? 1 : 0;
      break;
    case TraverseKind::OpenTiedAtStart:
      startPoint();
      in.BA = f(13);
      in.TA = GVNIAT(f(3), in.XK1, f(4), in.YK1);
      break;
    case TraverseKind::OpenTiedNoOrientation:
      startPoint();
      in.XKN = f(8);
      in.YKN = f(9);
      in.ZKN = f(10);
      // TA runs from the end point back to the start, the direction that provisionalBA builds BA
      // against. KODG stays 0 because no orientation is known.
      in.TA = GVNIAT(in.XKN, in.XK1, in.YKN, in.YK1);
      in.BA = provisionalBA(obs, 1, S);
      in.KODXY = 1;
      in.KODZ = vertical ? 1 : 0;
      break;
    case TraverseKind::OpenTiedAtIJ: {
      int i = 0, j = 0;
      // Both station numbers must be whole with 1 ≤ i < j ≤ S: 3 and 3, or 2.5, are refused.
      if (!wholeStation(f(15), i) || !wholeStation(f(16), j) || i < 1 || i >= j || j > S)
        return traverseError();
      in.SARXH = i;
      in.STELOS = j;
      in.XK1 = f(17);
      in.YK1 = f(18);
      in.ZK1 = vertical ? f(19) : 0;
      in.XKN = f(20);
      in.YKN = f(21);
      in.ZKN = f(22);
      in.TA = GVNIAT(in.XKN, in.XK1, in.YKN, in.YK1);
      in.BA = provisionalBA(obs, i, j);
      in.KODXY = 1;
      in.KODZ = vertical ? 1 : 0;
      break;
    }
    case TraverseKind::ClosedFree:
      // STELOS S + 1 is the start reached again. The start and end points both stay at the origin,
      // so the closure is back onto it. TT 100 is the first leg's azimuth.
      in.STELOS = S + 1;
      in.BT = f(13);
      in.TA = 300;
      in.TT = 100;
      in.KODG = in.KODXY = in.KODZ = 1;
      break;
    case TraverseKind::ClosedTied:
      startPoint();
      in.STELOS = S + 1;
      in.BA = f(13);
      in.BT = f(14);
      // The end point is the start point, and TT is the back point seen from the start, which is
      // TA turned by 200.
      in.XKN = in.XK1;
      in.YKN = in.YK1;
      in.ZKN = in.ZK1;
      in.TA = GVNIAT(f(3), in.XK1, f(4), in.YK1);
      in.TT = GVNIAT(in.XK1, f(3), in.YK1, f(4));
      in.KODG = in.KODXY = in.KODZ = 1;
      break;
  }
  return in;
}

Result<ClosureErrors> solveTraverse(const jobs::GeneralData& g, const ObservationLists& obs,
                                    int S, VertexTable& v) {
  auto kind = traverseKind(g);
  if (!kind) return kind.error();
  auto in = setupTraverse(*kind, g, obs, S);
  if (!in) return in.error();
  auto e = EPILYSHODEYSEVN(*in, obs, v);
  // A failed stretch gives nothing to carry further.
  if (e && *kind == TraverseKind::OpenTiedAtIJ)
    extendTiedAtIJ(obs, in->SARXH, in->STELOS, S, in->ZKOD, v);
  return e;
}

}  // namespace zenko::solution
