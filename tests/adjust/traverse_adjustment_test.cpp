// The adjustment of a traverse: small cases worked by hand, random traverses of every kind
// with noise and one blunder against an independent solution, and the refusals.
#include "adjust/traverse_adjustment.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "independent.h"
#include "solution/synthetic.h"

namespace zenko::adjust {
namespace {

using namespace zenko::solution::testing;

// Reads general field k as a number through text::numberOr0.
double f(const JobData& d, int k) {
  return text::numberOr0(d.general.texts[static_cast<size_t>(k)]);
}

// A kind 10 job (open tied, no orientation) with both ends known. Start (0, 0) is in fields 5 and
// 6, end (30, 40) in fields 8 and 9, which makes them 50 m apart. Field 1 holds the number of
// stations, as in the three-station test below.
JobData twoStationsKind10(double measured) {
  JobData d;
  d.set({0, 4, 7, 10, 15});
  d.field(1, 2);
  d.field(5, 0);
  d.field(6, 0);
  d.field(8, 30);
  d.field(9, 40);
  // In each traverse record, modelOf reads column 1 as the back reading, column 2 as the fore
  // reading and column 3 as the leg.
  d.traverse = {{num(1.5), Field::text(""), Field::text(""), num(measured), num(0), num(1.5)}};
  return d;
}

// Computed 50 less measured 50.006 gives -6 mm. The sigma is 3 mm + 2 ppm of 50.006 m, that is
// 3.100012 mm. w² = 36 / 9.61 ≈ 3.746 falls between the one-dof 2.5% and 97.5% quantiles.
TEST(TraverseAdjustment, TwoStationsBetweenKnownPointsByHand) {
  // Known ends 50 m apart, measured 50.006: residual -6 mm against sigma 3 + 2 * 0.050006 =
  // 3.100012 mm; one redundancy, so s0 = |w| = 6 / 3.100012, and its square 3.746 lies inside
  // (0.00098, 5.024).
  TempJob tj;
  writeJob(tj.job(), twoStationsKind10(50.006));
  auto r = adjustTraverse(tj.job(), Sigmas{});
  ASSERT_TRUE(r.ok()) << r.message();
  const double sigma = 3.100012, w = -6 / sigma;
  EXPECT_EQ(r->dof, 1);
  ASSERT_TRUE(r->sigma0.has_value());
  EXPECT_NEAR(*r->sigma0, -w, 1e-9);
  EXPECT_NEAR(r->chi2, w * w, 1e-9);
  EXPECT_NEAR(r->chi2Low, 0.000982069, 1e-9);
  EXPECT_NEAR(r->chi2High, 5.023886, 1e-6);
  EXPECT_EQ(r->chi2Pass, true);
  // Both stations are held, so no station is adjusted.
  EXPECT_TRUE(r->stations.empty());
  ASSERT_EQ(r->observations.size(), 1u);
  const auto& o = r->observations[0];
  EXPECT_EQ(o.kind, TraverseObsKind::Distance);
  EXPECT_EQ(o.station, 1);
  EXPECT_NEAR(o.residual, -6, 1e-9);
  EXPECT_NEAR(o.sigma, sigma, 1e-12);
  EXPECT_NEAR(*o.w, w, 1e-9);
  // -1 means that nothing is flagged, since the test passes.
  EXPECT_EQ(r->flagged, -1);

  // 20 mm off: 41.6 is past the upper bound, and the one distance is the flagged one.
  writeJob(tj.job(), twoStationsKind10(50.020));
  // Now w = -20 / 3.10004 ≈ -6.45, and its square, about 41.6, exceeds 5.024; the only
  // observation, index 0, is flagged.
  r = adjustTraverse(tj.job(), Sigmas{});
  ASSERT_TRUE(r.ok()) << r.message();
  EXPECT_EQ(r->chi2Pass, false);
  EXPECT_EQ(r->flagged, 0);
  EXPECT_TRUE(r->observations[0].flagged);
}

// In kind 9, modelOf holds station 1 at the origin and station 2's Y at 0. That leaves X2, X3 and
// Y3 unknown against one angle and two legs, so dof is 0.
TEST(TraverseAdjustment, OpenFreeTraverseHasNoRedundancy) {
  // Three stations, beta(2) = 100, legs of 10 m: (0, 0), (10, 0), (10, 10) and nothing to test.
  TempJob tj;
  JobData d;
  d.set({0, 4, 7, 9, 15});
  d.field(1, 3);
  // The angle at station 2 is 350 - 250 = 100 grads, which turns the second leg from +X to +Y.
  d.traverse = {{num(0), Field::text(""), Field::text(""), num(10), num(0), num(0)},
                {num(0), num(250), num(350), num(10), num(0), num(0)}};
  writeJob(tj.job(), d);
  auto r = adjustTraverse(tj.job(), Sigmas{});
  ASSERT_TRUE(r.ok()) << r.message();
  EXPECT_EQ(r->dof, 0);
  EXPECT_FALSE(r->sigma0.has_value());
  EXPECT_FALSE(r->chi2Pass.has_value());
  ASSERT_EQ(r->stations.size(), 2u);
  EXPECT_EQ(r->stations[0].station, 2);
  EXPECT_NEAR(r->stations[0].X, 10, 1e-9);
  EXPECT_NEAR(r->stations[0].Y, 0, 1e-12);
  EXPECT_NEAR(r->stations[1].X, 10, 1e-7);
  EXPECT_NEAR(r->stations[1].Y, 10, 1e-7);
  // Without redundancy, no standard deviations are given.
  EXPECT_FALSE(r->stations[0].SX.has_value());
  ASSERT_EQ(r->observations.size(), 3u);
  for (const auto& o : r->observations) EXPECT_FALSE(o.w.has_value());
}

// The test's own model of a kind: which coordinates are held, and the observations in the
// documented order (start angle, angles by station, closing angle, then the legs).
struct Model {
  int S = 0;
  bool closed = false;
  // Indexed by station number 1..S; slot 0 is unused.
  std::vector<P3> fixedAt;  // by station; used where held
  std::vector<bool> holdX, holdY;
  struct Angle {
    // `at` is where the angle is measured; `named` is the number the library reports, S + 1 for
    // the closing angle of kinds 13 and 14.
    int at, named;
    int from, to;  // stations; 0 means the fixed point `ref`
    P3 ref;
    double value;
  };
  std::vector<Angle> angles;
  std::vector<double> legs;
};

// Derives what each kind holds and observes. Kinds 9 and 13 hold station 1 at the origin and
// station 2's Y. Kinds 10, 11, 14 and 17 hold the start from fields 5 and 6, and kinds 10 and 11
// the end from fields 8 and 9. Kind 12 holds the stations numbered in fields 15 and 16. The
// reference points come from fields 3, 4 (ka) and 11, 12 (kt).
Model modelOf(const JobData& d, int kind, int S) {
  Model m;
  m.S = S;
  m.closed = kind == 13 || kind == 14;
  m.fixedAt.assign(static_cast<size_t>(S + 1), P3{});
  m.holdX.assign(static_cast<size_t>(S + 1), false);
  m.holdY = m.holdX;
  auto hold = [&](int k, double x, double y) {
    m.fixedAt[static_cast<size_t>(k)] = {x, y, 0};
    m.holdX[static_cast<size_t>(k)] = m.holdY[static_cast<size_t>(k)] = true;
  };
  auto rec = [&](int k, int c) {
    return d.traverse[static_cast<size_t>(k - 1)][static_cast<size_t>(c)].num();
  };
  const P3 ka{f(d, 3), f(d, 4), 0}, kt{f(d, 11), f(d, 12), 0};
  if (kind == 9 || kind == 13) {
    hold(1, 0, 0);
    m.holdY[2] = true;
  }
  if (kind == 10 || kind == 11 || kind == 14 || kind == 17) hold(1, f(d, 5), f(d, 6));
  if (kind == 10 || kind == 11) hold(S, f(d, 8), f(d, 9));
  if (kind == 12) {
    hold(static_cast<int>(f(d, 15)), f(d, 17), f(d, 18));
    hold(static_cast<int>(f(d, 16)), f(d, 20), f(d, 21));
  }
  // The start angle at station 1 runs from reference ka to station 2, with its value in field 13.
  if (kind == 11 || kind == 14 || kind == 17) m.angles.push_back({1, 1, 0, 2, ka, f(d, 13)});
  const int last = m.closed ? S : S - 1;
  // Each angle runs from back reading to fore reading. Closed kinds also take station S, whose
  // fore station wraps to 1.
  for (int k = 2; k <= last; ++k)
    m.angles.push_back({k, k, k - 1, k == S ? 1 : k + 1, {}, mod400(rec(k, 2) - rec(k, 1))});
  if (kind == 11) m.angles.push_back({S, S, S - 1, 0, kt, f(d, 14)});
  // Kind 14 closes at station 1, from S to ka, named S + 1, with its value in field 14.
  if (kind == 14) m.angles.push_back({1, S + 1, S, 0, ka, f(d, 14)});
  // Kind 13 closes at station 1, from S to station 2, with its value in field 13.
  if (kind == 13) m.angles.push_back({1, S + 1, S, 2, {}, f(d, 13)});
  // A closed traverse has S legs, the last from S back to 1; an open one has S - 1.
  const int rows = m.closed ? S : S - 1;
  for (int k = 1; k <= rows; ++k) m.legs.push_back(rec(k, 3));
  return m;
}

struct Solved {
  testing::Independent ind;
  std::vector<P3> at;  // adjusted stations
};

Solved solveModel(const Model& m, const std::vector<P3>& start, const Sigmas& sig) {
  // Only the coordinates that are not held become unknowns, in station order.
  std::vector<std::pair<int, int>> unknown;  // station, 0 for X / 1 for Y
  for (int k = 1; k <= m.S; ++k) {
    if (!m.holdX[static_cast<size_t>(k)]) unknown.push_back({k, 0});
    if (!m.holdY[static_cast<size_t>(k)]) unknown.push_back({k, 1});
  }
  auto stations = [&](const Eigen::VectorXd& x) {
    std::vector<P3> p = m.fixedAt;
    for (int k = 1; k <= m.S; ++k)
      if (!m.holdX[static_cast<size_t>(k)] || !m.holdY[static_cast<size_t>(k)]) {
        p[static_cast<size_t>(k)] =
            m.holdX[static_cast<size_t>(k)] && !m.holdY[static_cast<size_t>(k)]
                ? P3{m.fixedAt[static_cast<size_t>(k)].x, 0, 0}
                : P3{};
        if (m.holdY[static_cast<size_t>(k)])
          p[static_cast<size_t>(k)].y = m.fixedAt[static_cast<size_t>(k)].y;
      }
    for (size_t i = 0; i < unknown.size(); ++i) {
      auto& q = p[static_cast<size_t>(unknown[i].first)];
      (unknown[i].second == 0 ? q.x : q.y) = x(static_cast<Eigen::Index>(i));
    }
    return p;
  };
  const size_t nA = m.angles.size();
  Eigen::VectorXd sigma(static_cast<Eigen::Index>(nA + m.legs.size()));
  // Angle sigmas are converted from cc to grads, to match the misfits.
  for (size_t i = 0; i < nA; ++i) sigma(static_cast<Eigen::Index>(i)) = sig.angleCc * 1e-4;
  for (size_t k = 0; k < m.legs.size(); ++k)
    sigma(static_cast<Eigen::Index>(nA + k)) = sig.distance(m.legs[k]);
  auto misfit = [&](const Eigen::VectorXd& x) {
    auto p = stations(x);
    Eigen::VectorXd r(sigma.size());
    for (size_t i = 0; i < nA; ++i) {
      const auto& a = m.angles[i];
      const P3 from = a.from ? p[static_cast<size_t>(a.from)] : a.ref;
      const P3 to = a.to ? p[static_cast<size_t>(a.to)] : a.ref;
      double dv = trueAngle(from, p[static_cast<size_t>(a.at)], to) - a.value;
      // Brings the angle misfit into [-200, 200) for any dv above -600.
      dv = std::fmod(dv + 600, 400) - 200;
      r(static_cast<Eigen::Index>(i)) = dv;
    }
    for (size_t k = 0; k < m.legs.size(); ++k) {
      // Leg k runs from station k to k + 1; in a closed traverse, leg S wraps back to station 1.
      const int a = static_cast<int>(k) + 1, b = a == m.S ? 1 : a + 1;
      r(static_cast<Eigen::Index>(nA + k)) =
          dist(p[static_cast<size_t>(a)], p[static_cast<size_t>(b)]) - m.legs[k];
    }
    return r;
  };
  Eigen::VectorXd x0(static_cast<Eigen::Index>(unknown.size()));
  for (size_t i = 0; i < unknown.size(); ++i) {
    const P3& q = start[static_cast<size_t>(unknown[i].first)];
    x0(static_cast<Eigen::Index>(i)) = unknown[i].second == 0 ? q.x : q.y;
  }
  Solved s;
  s.ind = testing::solveIndependent(misfit, sigma, x0, 1e-4);
  s.at = stations(s.ind.x);
  return s;
}

struct Kind {
  Scenario sc;
  // Per the test below, a kind marked localizable must fail the chi-square test and flag the
  // blunder.
  bool localizable;  // three redundancies: one blunder stands out
};

TEST(TraverseAdjustment, RandomTraversesOfEveryKindAgreeWithAnIndependentSolution) {
  const Kind kinds[] = {
      {{"open free", 9, 6, false, false}, false},
      {{"open tied, no orientation", 10, 6, false, false}, false},
      {{"open tied, oriented", 11, 7, false, false}, true},
      {{"tied at i and j", 12, 8, false, false, 0, {}, 2, 6}, false},
      {{"closed free", 13, 6, false, false}, true},
      {{"closed tied", 14, 7, false, false}, true},
      {{"open tied at start", 17, 6, false, false}, false},
  };
  const Sigmas sig{10, 3, 2};
  for (const auto& kd : kinds) {
    for (unsigned seed = 1; seed <= 12; ++seed) {
      Scenario sc = kd.sc;
      sc.seed = seed;
      SCOPED_TRACE(std::string(sc.name) + " seed " + std::to_string(seed));
      Synthetic syn = makeSynthetic(sc);
      JobData& d = syn.data;
      // Mixing in the kind gives each kind its own noise for the same seed.
      std::mt19937 rng(seed * 101 + static_cast<unsigned>(sc.kind));
      std::normal_distribution<double> N01(0, 1);
      const int S = sc.S;
      const bool closed = sc.kind == 13 || sc.kind == 14;
      // Noise goes on the fore reading of rows after the first, because an angle is the fore
      // reading less the back reading of its row.
      const int rows = closed ? S : S - 1;
      // Errors of the a priori size: the fore reading carries the angle's error.
      for (int k = 1; k <= rows; ++k) {
        auto& r = d.traverse[static_cast<size_t>(k - 1)];
        if (k > 1) r[2] = num(r[2].num() + N01(rng) * 10e-4);
        r[3] = num(r[3].num() + N01(rng) * sig.distance(r[3].num()));
      }
      // Fields 13 and 14 get noise only in kinds whose model observes them, and only when they are
      // filled.
      for (int fld : {13, 14})
        if (!d.general.texts[fld].empty() &&
            (sc.kind == 11 || sc.kind == 13 || sc.kind == 14 || sc.kind == 17))
          d.field(fld, f(d, fld) + N01(rng) * 10e-4);
      // One blunder: an angle in the middle for odd seeds, a leg for even ones.
      const int mid = S / 2 + 1;
      const bool angleBlunder = seed % 2 == 1;
      if (angleBlunder) {
        auto& r = d.traverse[static_cast<size_t>(mid - 1)];
        // 0.03 grads is 300 cc, thirty times the angle sigma.
        r[2] = num(r[2].num() + 0.03);  // 300 cc
      } else {
        auto& r = d.traverse[static_cast<size_t>(mid - 1)];
        r[3] = num(r[3].num() + 0.3);  // 300 mm: legs are far less controlled than angles
      }
      TempJob tj;
      writeJob(tj.job(), d);
      auto r = adjustTraverse(tj.job(), sig);
      ASSERT_TRUE(r.ok()) << r.message();

      // The model is built from the noisy job and is started from the true stations.
      const Model m = modelOf(d, sc.kind, S);
      std::vector<P3> start(static_cast<size_t>(S + 1));
      for (int k = 1; k <= S; ++k)
        start[static_cast<size_t>(k)] = {syn.expected.points[static_cast<size_t>(k - 1)].x,
                                         syn.expected.points[static_cast<size_t>(k - 1)].y, 0};
      const Solved ind = solveModel(m, start, sig);

      EXPECT_EQ(r->dof, ind.ind.dof);
      for (const auto& st : r->stations) {
        EXPECT_NEAR(st.X, ind.at[static_cast<size_t>(st.station)].x, 1e-4) << st.station;
        EXPECT_NEAR(st.Y, ind.at[static_cast<size_t>(st.station)].y, 1e-4) << st.station;
      }
      // The library lists angles first and then legs, the same order as the misfit rows, so index
      // i selects the matching v.
      ASSERT_EQ(r->observations.size(), m.angles.size() + m.legs.size());
      for (size_t i = 0; i < r->observations.size(); ++i) {
        const auto& o = r->observations[i];
        const double v = ind.ind.v(static_cast<Eigen::Index>(i));
        if (i < m.angles.size()) {
          EXPECT_EQ(o.kind, TraverseObsKind::Angle);
          EXPECT_EQ(o.station, m.angles[i].named);
          EXPECT_NEAR(o.residual, v * 1e4, 0.1) << "angle " << o.station;
        } else {
          EXPECT_EQ(o.kind, TraverseObsKind::Distance);
          EXPECT_EQ(o.station, static_cast<int>(i - m.angles.size()) + 1);
          EXPECT_NEAR(o.residual, v * 1000, 0.1) << "leg " << o.station;
        }
        // w is compared only where the independent solution controls the observation, which gives
        // a nonzero w.
        if (ind.ind.dof > 0 && ind.ind.w(static_cast<Eigen::Index>(i)) != 0) {
          ASSERT_TRUE(o.w.has_value()) << i;
          EXPECT_NEAR(*o.w, ind.ind.w(static_cast<Eigen::Index>(i)), 1e-3) << i;
        }
      }
      if (ind.ind.dof == 0) {
        EXPECT_FALSE(r->sigma0.has_value());
        EXPECT_FALSE(r->chi2Pass.has_value());
        continue;
      }
      EXPECT_NEAR(*r->sigma0, ind.ind.s0, 1e-3);
      // A leg blunder sits at index nA + mid - 1; an angle blunder is at whichever angle is named
      // mid.
      size_t blunder = m.angles.size() + static_cast<size_t>(mid - 1);
      if (angleBlunder)
        for (size_t i = 0; i < m.angles.size(); ++i)
          if (m.angles[i].named == mid) blunder = i;
      double most = 0;
      for (Eigen::Index i = 0; i < ind.ind.w.size(); ++i)
        most = std::max(most, std::fabs(ind.ind.w(i)));
      if (kd.localizable) {
        // Three redundancies: the blunder is far beyond the test's bounds.
        EXPECT_EQ(r->chi2Pass, false);
        // The blunder is flagged, unless the geometry cannot tell it from the flagged one: a
        // leg nearly parallel to another has nearly the same standardized residual,
        // (1 - |rho|) |w| apart, and then the errors of the other observations decide.
        ASSERT_GE(r->flagged, 0);
        if (r->flagged != static_cast<int>(blunder)) {
          // Two strongly correlated residuals differ in |w| by only (1 - |rho|) |w|; the check
          // accepts a wrong flag only when that gap stays under 3.
          const double rho = ind.ind.correlation(r->flagged, static_cast<Eigen::Index>(blunder));
          EXPECT_LT((1 - std::fabs(rho)) * std::fabs(*r->observations[blunder].w), 3)
              << "flagged " << r->flagged << " blunder " << blunder << " rho " << rho;
        }
      }
      // One redundancy cannot tell which either: every controlled observation has the same
      // |w| there (and a turned angle hardly changes the known chord of kind 10 at all).
      if (r->flagged >= 0)
        EXPECT_NEAR(std::fabs(*r->observations[static_cast<size_t>(r->flagged)].w), most, 1e-3);
      else
        EXPECT_EQ(r->chi2Pass, true);
    }
  }
}

TEST(TraverseAdjustment, Refusals) {
  struct Case {
    const char* name;
    std::function<void(JobData&)> change;
    std::string message;
  };
  const Case cases[] = {
      {"coordinates, not a traverse",
       [](JobData& d) {
         d.set({1, 4});
       },
       kMsgNotTraverse},
      {"stations by coordinates",
       [](JobData& d) {
         d.set({0, 4, 8, 15});
       },
       kMsgNotTraverse},
      {"empty distance", [](JobData& d) { d.traverse[0][3] = Field::text(""); },
       "ΚΕΝΗ Ή ΜΗ ΑΡΙΘΜΗΤΙΚΗ ΤΙΜΗ ΣΤΙΣ ΜΕΤΡΗΣΕΙΣ ΤΗΣ ΣΤΑΣΗΣ 1: ΔΕΝ ΓΙΝΕΤΑΙ ΣΥΝΟΡΘΩΣΗ"},
      {"zero distance", [](JobData& d) { d.traverse[0][3] = num(0); }, "ΛΑΘΟΣ ΔΕΔΟΜΕΝΑ ΟΔΕΥΣΗΣ"},
      {"known end missing", [](JobData& d) { d.general.texts[8] = ""; },
       "ΚΕΝΗ Ή ΜΗ ΑΡΙΘΜΗΤΙΚΗ ΤΙΜΗ ΣΤΟ ΠΕΔΙΟ 8 ΤΩΝ ΓΕΝΙΚΩΝ ΔΕΔΟΜΕΝΩΝ: ΔΕΝ ΓΙΝΕΤΑΙ ΣΥΝΟΡΘΩΣΗ"},
  };
  for (const auto& c : cases) {
    TempJob tj;
    // Each case starts from the exact 50 m job and changes one thing.
    JobData d = twoStationsKind10(50);
    c.change(d);
    writeJob(tj.job(), d);
    auto r = adjustTraverse(tj.job(), Sigmas{});
    ASSERT_FALSE(r.ok()) << c.name;
    EXPECT_EQ(r.message(), c.message) << c.name;
  }
  TempJob tj;
  writeJob(tj.job(), twoStationsKind10(50));
  // A negative millimetre sigma is refused, and so is a job name with no job behind it.
  EXPECT_FALSE(adjustTraverse(tj.job(), Sigmas{10, -1, 2}).ok());
  EXPECT_FALSE(adjustTraverse(jobs::JobRef{tj.root(), "NOJOB"}, Sigmas{}).ok());
}

}  // namespace
}  // namespace zenko::adjust
