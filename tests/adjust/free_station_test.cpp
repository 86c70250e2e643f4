// Free station: a resection worked by hand, random stations against an independent solution,
// and the refusals.
#include "adjust/free_station.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>

#include "independent.h"

namespace zenko::adjust {
namespace {

struct XY {
  double x, y;
};

// Grid azimuth from a to b in grads, zero along +Y and 100 along +X, since atan2 takes the X
// difference first; the (-200, 200] result is moved into [0, 400), so b due -X gives -100 and then
// 300.
double az(XY a, XY b) {
  double t = std::atan2(b.x - a.x, b.y - a.y) * 200 / std::numbers::pi;
  return t < 0 ? t + 400 : t;
}
// Brings an angle difference into (-200, 200] so misfits take the short way round; fmod keeps the
// sign, so 390 becomes -10 and -250 becomes 150.
double wrap200(double g) {
  g = std::fmod(g, 400);
  if (g > 200) g -= 400;
  if (g <= -200) g += 400;
  return g;
}

// Readings from a station with the given orientation, with or without distances.
std::vector<FreeStationObs> observe(XY st, double orient, const std::vector<XY>& known,
                                    bool distances) {
  // Points are numbered from 1 in the order given; heights and height differences stay unset.
  std::vector<FreeStationObs> obs;
  int n = 1;
  for (XY p : known) {
    FreeStationObs o;
    o.point = n++;
    o.X = p.x;
    o.Y = p.y;
    // The reading is the azimuth less the orientation, with 800 added so fmod sees a positive
    // value: azimuth 0 with orientation 30 gives 770, then 370, as in the hand case below.
    o.hz = std::fmod(az(st, p) - orient + 800, 400);
    if (distances) o.d = std::hypot(p.x - st.x, p.y - st.y);
    obs.push_back(o);
  }
  return obs;
}

// From (100, 200) the azimuths to A, B and C are 0, 100 and 200; less 30 they give 370, 70 and
// 170. Three readings for three unknowns leave no redundancy.
TEST(FreeStation, ThreePointResectionByHand) {
  // The station at the centre of A (100, 300), B (200, 200), C (100, 100), reading zero on
  // azimuth 30: A is read 370, B 70, C 170.
  std::vector<FreeStationObs> obs = {{1, 100, 300, {}, 370, {}, {}},
                                     {2, 200, 200, {}, 70, {}, {}},
                                     {3, 100, 100, {}, 170, {}, {}}};
  // Sigmas{} holds the defaults: 10 cc, and 3 mm + 2 ppm.
  auto r = freeStation(obs, Sigmas{});
  ASSERT_TRUE(r.ok()) << r.message();
  EXPECT_NEAR(r->X, 100, 1e-7);
  EXPECT_NEAR(r->Y, 200, 1e-7);
  EXPECT_NEAR(r->orientation, 30, 1e-7);
  EXPECT_EQ(r->dof, 0);
  EXPECT_FALSE(r->sigma0.has_value());
  ASSERT_EQ(r->residuals.size(), 3u);
  for (const auto& res : r->residuals) {
    EXPECT_NEAR(res.hzCc, 0, 1e-6);
    EXPECT_FALSE(res.dMm.has_value());
  }
}

// Four observations for three unknowns, so dof is 1. From (0.004, -0.004), hypot gives 100.004 to
// A and 99.996 to B. The azimuth to A is slightly below 400, so reading 0 puts the orientation
// there.
TEST(FreeStation, TwoPointsWithDistancesByHand) {
  // A 100 m north and B 100 m east of (0, 0), read 0 and 100 with distances 100.004 and
  // 99.996: the station moves 4 mm away from A and towards B, where both distances fit; its
  // readings then fit as well with reading zero turned by atan(0.004 / 100.004).
  std::vector<FreeStationObs> obs = {{7, 0, 100, {}, 0, 100.004, {}},
                                     {9, 100, 0, {}, 100, 99.996, {}}};
  auto r = freeStation(obs, Sigmas{});
  ASSERT_TRUE(r.ok()) << r.message();
  EXPECT_EQ(r->dof, 1);
  EXPECT_NEAR(r->X, 0.004, 1e-6);
  EXPECT_NEAR(r->Y, -0.004, 1e-6);
  EXPECT_NEAR(r->orientation, 400 - std::atan(0.004 / 100.004) * 200 / std::numbers::pi, 1e-6);
  ASSERT_TRUE(r->sigma0.has_value());
  EXPECT_NEAR(*r->sigma0, 0, 1e-4);
  // Residuals come back in input order and keep the input point numbers.
  EXPECT_EQ(r->residuals[0].point, 7);
  EXPECT_EQ(r->residuals[1].point, 9);
  for (const auto& res : r->residuals) {
    EXPECT_NEAR(*res.dMm, 0, 1e-3);
    EXPECT_NEAR(res.hzCc, 0, 1e-3);
    // Per the random test below, qMm is the reading residual in radians times the distance, in
    // millimetres.
    EXPECT_NEAR(res.qMm, 0, 1e-3);
  }
}

TEST(FreeStation, RandomStationsAgreeWithAnIndependentSolution) {
  // A fixed seed makes every run draw the same stations and noise.
  std::mt19937 rng(7);
  auto U = [&](double a, double b) { return std::uniform_real_distribution<double>(a, b)(rng); };
  std::normal_distribution<double> N01(0, 1);
  const Sigmas sig{10, 3, 2};
  // With n = 2 only mode 0 runs: two bare readings, or one distance, are refused further down.
  for (int n = 2; n <= 8; ++n) {
    for (int mode = 0; mode < 3; ++mode) {  // distances to all, none, every other point
      if (n == 2 && mode != 0) continue;
      if (n == 3 && mode == 1) continue;  // exact resection: tested by hand
      SCOPED_TRACE("n=" + std::to_string(n) + " mode=" + std::to_string(mode));
      // Local coordinates, and the size of a national grid's.
      const XY base = mode == 2 ? XY{470000, 4200000} : XY{30000, 40000};
      const XY st{U(-500, 500) + base.x, U(-500, 500) + base.y};
      const double orient = U(0, 400);
      std::vector<XY> known;
      for (int i = 0; i < n; ++i) {
        // The points lie roughly evenly around the station, each jittered by up to 0.3 rad, at 40
        // to 400 m.
        double a = 2 * std::numbers::pi * i / n + U(-0.3, 0.3), d = U(40, 400);
        known.push_back({st.x + d * std::sin(a), st.y + d * std::cos(a)});
      }
      auto obs = observe(st, orient, known, true);
      for (size_t i = 0; i < obs.size(); ++i) {
        // 10e-4 grads is 10 cc, the angle sigma of `sig`. Each kept distance gets noise of its own
        // sigma.
        obs[i].hz += N01(rng) * 10e-4;
        if (mode == 1 || (mode == 2 && i % 2 == 1)) obs[i].d.reset();
        if (obs[i].d) *obs[i].d += N01(rng) * sig.distance(*obs[i].d);
      }
      auto r = freeStation(obs, sig);
      ASSERT_TRUE(r.ok()) << r.message();

      // Unknowns X, Y, orientation in grads; readings in grads, distances in metres.
      std::vector<std::pair<size_t, bool>> rows;  // observation, is distance
      // Rows list all readings first and then the distances; the same order maps `ind.v` back to
      // observations below.
      for (size_t i = 0; i < obs.size(); ++i) rows.push_back({i, false});
      for (size_t i = 0; i < obs.size(); ++i)
        if (obs[i].d) rows.push_back({i, true});
      Eigen::VectorXd sigma(static_cast<Eigen::Index>(rows.size()));
      for (size_t k = 0; k < rows.size(); ++k)
        sigma(static_cast<Eigen::Index>(k)) =
            rows[k].second ? sig.distance(*obs[rows[k].first].d) : 10e-4;
      // Computed minus observed. A reading is computed as the azimuth less the orientation unknown
      // x(2).
      auto misfit = [&](const Eigen::VectorXd& x) {
        Eigen::VectorXd f(static_cast<Eigen::Index>(rows.size()));
        for (size_t k = 0; k < rows.size(); ++k) {
          const auto& o = obs[rows[k].first];
          XY s{x(0), x(1)}, p{o.X, o.Y};
          f(static_cast<Eigen::Index>(k)) = rows[k].second ? std::hypot(p.x - s.x, p.y - s.y) - *o.d
                                                           : wrap200(az(s, p) - x(2) - o.hz);
        }
        return f;
      };
      Eigen::VectorXd x0(3);
      x0 << st.x, st.y, orient;
      auto ind = testing::solveIndependent(misfit, sigma, x0, 1e-5);
      EXPECT_NEAR(r->X, ind.x(0), 1e-4);
      EXPECT_NEAR(r->Y, ind.x(1), 1e-4);
      // Both orientations go through wrap200, so 399.99999 and 0.00001 still agree. The difference
      // times 1e4 is in cc and must stay within 0.1 cc.
      EXPECT_NEAR(wrap200(r->orientation - ind.x(2)) * 1e4, 0, 0.1);
      EXPECT_EQ(r->dof, ind.dof);
      if (ind.dof > 0) {
        ASSERT_TRUE(r->sigma0.has_value());
        EXPECT_NEAR(*r->sigma0, ind.s0, 1e-3);
      } else {
        EXPECT_FALSE(r->sigma0.has_value());
      }
      for (size_t k = 0; k < rows.size(); ++k) {
        // Each residual entry belongs to one observation and holds both its reading and its
        // distance parts.
        const auto& res = r->residuals[rows[k].first];
        const double v = ind.v(static_cast<Eigen::Index>(k));
        if (rows[k].second) {
          // v is in metres here, so times 1000 gives millimetres. For readings, times 1e4 turns
          // grads into cc.
          EXPECT_NEAR(*res.dMm, v * 1000, 0.1);
        } else {
          EXPECT_NEAR(res.hzCc, v * 1e4, 0.1);
          const auto& o = obs[rows[k].first];
          EXPECT_NEAR(
              res.qMm,
              v * std::numbers::pi / 200 * std::hypot(o.X - ind.x(0), o.Y - ind.x(1)) * 1000, 0.1);
        }
        // A distance residual exists exactly where a distance was given.
        EXPECT_EQ(res.dMm.has_value(), obs[rows[k].first].d.has_value());
      }
    }
  }
}

// Each station height is the point's Z less its dh: 50 - 1.5 = 48.5 and 52 - 3.7 = 48.3, mean
// 48.4. Point 3 has a Z but no dh, so it is left out; with no dh at all, no height comes back.
TEST(FreeStation, HeightIsTheMeanOverPointsWithHeights) {
  auto obs = observe({0, 0}, 0, {{0, 100}, {100, 0}, {0, -100}}, true);
  obs[0].Z = 50;
  obs[0].dh = 1.5;  // station 48.5
  obs[1].Z = 52;
  obs[1].dh = 3.7;  // station 48.3
  obs[2].Z = 60;    // no height difference read: not used
  auto r = freeStation(obs, Sigmas{});
  ASSERT_TRUE(r.ok()) << r.message();
  ASSERT_TRUE(r->Z.has_value());
  EXPECT_NEAR(*r->Z, 48.4, 1e-12);
  obs[0].dh.reset();
  obs[1].dh.reset();
  EXPECT_FALSE(freeStation(obs, Sigmas{})->Z.has_value());
}

TEST(FreeStation, Refusals) {
  const std::vector<XY> tri = {{100, 300}, {200, 200}, {100, 100}};
  // On the circle through the three points (centre (100, 200), radius 100).
  const XY onCircle{100 - 100 * std::sin(1.0), 200 - 100 * std::cos(1.0)};
  struct Case {
    const char* name;
    std::vector<FreeStationObs> obs;
    const char* message;
  };
  auto twice = observe({0, 0}, 10, {{0, 100}, {100, 0}, {0, -100}}, false);
  // The third observation reuses number 1.
  twice[2].point = 1;
  auto samePlace = observe({0, 0}, 10, {{0, 100}, {100, 0}, {0, 100}}, false);
  // The third point sits at the first point's coordinates under a new number, and is refused the
  // same way.
  samePlace[2].point = 5;
  auto oneDistance = observe({0, 0}, 10, {{0, 100}, {100, 0}}, true);
  // Two readings and one distance: the expected message is still too few points.
  oneDistance[1].d.reset();
  auto badDistance = observe({0, 0}, 10, {{0, 100}, {100, 0}}, true);
  // A zero distance is refused as a bad observation.
  badDistance[0].d = 0;
  const Case cases[] = {
      {"point twice", twice, kMsgPointTwice},
      {"two numbers, one place", samePlace, kMsgPointTwice},
      {"one point", observe({0, 0}, 10, {{0, 100}}, true), kMsgTooFewPoints},
      {"two readings", observe({0, 0}, 10, {{0, 100}, {100, 0}}, false), kMsgTooFewPoints},
      {"two points, one distance", oneDistance, kMsgTooFewPoints},
      {"zero distance", badDistance, kMsgBadObservation},
      {"danger circle", observe(onCircle, 37, tri, false), kMsgDangerCircle},
      {"danger circle, four points",
       observe(onCircle, 37, {{100, 300}, {200, 200}, {100, 100}, {0, 200}}, false),
       kMsgDangerCircle},
      {"on the line of the points", observe({400, 0}, 37, {{0, 0}, {100, 0}, {250, 0}}, false),
       kMsgOneLine},
  };
  for (const auto& c : cases) {
    auto r = freeStation(c.obs, Sigmas{});
    ASSERT_FALSE(r.ok()) << c.name;
    EXPECT_EQ(r.message(), c.message) << c.name;
  }
  // Sigmas with zero cc are invalid, per the Sigmas test.
  EXPECT_EQ(freeStation(observe({0, 0}, 0, tri, false), Sigmas{0, 3, 2}).message(), kMsgBadSigmas);
}

TEST(FreeStation, NearTheDangerCircleButClearOfItIsSolved) {
  // A tenth of the radius inside the circle: weak, still well defined (the weak geometry
  // magnifies the program's ten-digit pi to micrometres).
  const std::vector<XY> tri = {{100, 300}, {200, 200}, {100, 100}};
  // At 90 m from the centre, so the station is a tenth of the radius inside the circle.
  const XY st{100 - 90 * std::sin(1.0), 200 - 90 * std::cos(1.0)};
  auto r = freeStation(observe(st, 37, tri, false), Sigmas{});
  ASSERT_TRUE(r.ok()) << r.message();
  // This tolerance is looser than the 1e-7 of the hand case, because the weak geometry magnifies
  // rounding.
  EXPECT_NEAR(r->X, st.x, 1e-5);
  EXPECT_NEAR(r->Y, st.y, 1e-5);
  EXPECT_NEAR(r->orientation, 37, 1e-5);
}

}  // namespace
}  // namespace zenko::adjust
