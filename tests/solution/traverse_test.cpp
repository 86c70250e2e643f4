// The azimuth and traverse routines on hand-computed cases.
#include "solution/traverse.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "solution/closure_report.h"
#include "text/number.h"

namespace zenko::solution {
namespace {

// 45 grads of the literal pi differ from 50 by the ratio of the two pis.
const double kHalfRight = 50 * std::numbers::pi / kPi;

TEST(Gvniat, QuadrantsAxesAndCoincidentPoints) {
  struct Case {
    double xt, yt, expected;
  } cases[] = {
      {10, 0, 100},   {0, -10, 200},  {-10, 0, 300},  {0, 10, 0},
      {10, 10, kHalfRight},           {-10, 10, 400 - kHalfRight},
      {10, -10, 200 - kHalfRight},    {-10, -10, 200 + kHalfRight},
      {0, 0, 0},
      // atan(1 / sqrt 3) is a sixth of pi.
      {1, std::sqrt(3.0), 200.0 / 6 * std::numbers::pi / kPi},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.xt << "," << c.yt);
    EXPECT_NEAR(GVNIAT(0, c.xt, 0, c.yt), c.expected, 1e-11);
  }
  // The literal, not the exact pi.
  EXPECT_GT(std::fabs(GVNIAT(0, 10, 0, 10) - 50), 5e-9);
  // Argument order XA, XT, YA, YT: from (5, 7) towards (5, 2) is due south.
  EXPECT_EQ(GVNIAT(5, 5, 7, 2), 200);
}

TEST(Gvniat, ReduceOnlyFromAbove) {
  EXPECT_EQ(reduceAzimuth(400), 0);
  EXPECT_EQ(reduceAzimuth(1250.5), 50.5);
  EXPECT_EQ(reduceAzimuth(399.5), 399.5);
  EXPECT_EQ(reduceAzimuth(-30), -30);
  EXPECT_EQ(reduceAzimuth(1e300 + 0), std::fmod(1e300, 400));  // no endless loop
}

ObservationLists angles(std::initializer_list<std::pair<double, double>> readings,
                        std::initializer_list<double> legs) {
  ObservationLists o;
  int k = 2;
  for (auto [back, fore] : readings) {
    o.HZPR[k] = back;
    o.HZEP[k] = fore;
    ++k;
  }
  k = 1;
  for (double d : legs) o.LEPO[k++] = d;
  return o;
}

TEST(Traverse, FreeOpenTraverseOfThreeStations) {
  TraverseInput in;
  in.SARXH = 1;
  in.STELOS = 3;
  in.TA = 300;
  VertexTable v;
  // Readings 20 and 120: the angle at station 2 is 100.
  auto e = EPILYSHODEYSEVN(in, angles({{20, 120}}, {10, 10}), v);
  ASSERT_TRUE(e.ok());
  EXPECT_NEAR(v.X[1], 0, 1e-12);
  EXPECT_NEAR(v.Y[1], 0, 1e-12);
  EXPECT_NEAR(v.X[2], 10, 1e-8);
  EXPECT_NEAR(v.Y[2], 0, 1e-8);
  EXPECT_NEAR(v.X[3], 10, 1e-8);
  EXPECT_NEAR(v.Y[3], 10, 1e-8);
  EXPECT_EQ(e->FB, 0);
  EXPECT_EQ(e->FX, 0);
  EXPECT_EQ(e->FY, 0);
  EXPECT_EQ(e->FZ, 0);
  EXPECT_EQ(v.Z[2].kind, Height::Kind::Empty);  // ZKOD 0 writes no height
}

TEST(Traverse, ClosedFreeSquare) {
  jobs::GeneralData g;
  for (int o : {0, 4, 7, 13, 15}) g.options[static_cast<size_t>(o)] = true;
  g.texts[13] = "300";
  // Angles of 300 from readings that wrap: 350 - 50 and 10 - 110 (+400).
  auto obs = angles({{50, 350}, {110, 10}, {0, 300}}, {10, 10, 10, 10});
  auto in = setupTraverse(TraverseKind::ClosedFree, g, obs, 4);
  ASSERT_TRUE(in.ok());
  EXPECT_EQ(in->STELOS, 5);
  VertexTable v;
  auto e = EPILYSHODEYSEVN(*in, obs, v);
  ASSERT_TRUE(e.ok());
  EXPECT_NEAR(e->FB, 0, 1e-9);
  EXPECT_NEAR(e->FX, 0, 1e-8);
  EXPECT_NEAR(e->FY, 0, 1e-8);
  const double expected[][2] = {{0, 0}, {10, 0}, {10, -10}, {0, -10}, {0, 0}};
  for (int k = 1; k <= 5; ++k) {
    EXPECT_NEAR(v.X[k], expected[k - 1][0], 1e-8) << k;
    EXPECT_NEAR(v.Y[k], expected[k - 1][1], 1e-8) << k;
  }
}

TEST(Traverse, AngularMisclosureIsSpreadEquallyOverTheAngles) {
  // Four angles, computed closing azimuth 300, known 300.004: every azimuth gains 0.001 more
  // than the one before, so the legs towards -X drift north by 10 sin(k 0.001 gr).
  TraverseInput in;
  in.SARXH = 1;
  in.STELOS = 4;
  in.TA = 0;
  in.BA = 100;
  in.BT = 200;
  in.TT = 300.004;
  in.KODG = 1;
  VertexTable v;
  auto e = EPILYSHODEYSEVN(in, angles({{0, 200}, {0, 200}}, {10, 10, 10}), v);
  ASSERT_TRUE(e.ok());
  EXPECT_NEAR(e->FB, 0.004, 1e-9);
  // Leg k drifts north by 10 sin(k milligrads), plus what the literal pi turns 300 grads by.
  auto legY = [](int k) {
    return 10 * std::sin((300 + 0.001 * k) * kPi / 200 - 1.5 * std::numbers::pi);
  };
  EXPECT_NEAR(legY(1), 1.5708e-4 + 6.2e-9, 1e-9);
  EXPECT_NEAR(v.Y[2], legY(1), 1e-12);
  EXPECT_NEAR(v.Y[3], legY(1) + legY(2), 1e-12);
  EXPECT_NEAR(v.Y[4], legY(1) + legY(2) + legY(3), 1e-12);
  EXPECT_NEAR(v.Y[4], 9.42496e-4, 1e-9);
  EXPECT_NEAR(v.X[4], -30, 1e-6);
}

TEST(Traverse, AngularErrorTakesTheShortWayRound) {
  // Computed closing azimuth = 800 + BT reduced; TT against it.
  struct Case {
    double BT, TT, FB;
  } cases[] = {
      {399.998, 0.002, 0.004},   // just below 400 against just above 0
      {0.002, 399.998, -0.004},  // and the reverse
      {0.5, 1.0, 0.5},           // ordinary traverse untouched
      {100, 300, 200},           // 200 stays
      {300, 100, 200},           // -200 becomes 200
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.BT);
    TraverseInput in;
    in.SARXH = 1;
    in.STELOS = 3;
    in.BA = 100;
    in.BT = c.BT;
    in.TT = c.TT;
    in.KODG = 1;
    VertexTable v;
    auto e = EPILYSHODEYSEVN(in, angles({{0, 100}}, {10, 10}), v);
    ASSERT_TRUE(e.ok());
    EXPECT_NEAR(e->FB, c.FB, 1e-9);
  }
}

TEST(Traverse, LinearAndHeightClosuresAreSpreadByLegLength) {
  // Two legs of 10 and 30 m due +X; the end is known 0.8 m further and 0.4 m higher.
  TraverseInput in;
  in.SARXH = 1;
  in.STELOS = 3;
  in.TA = 300;
  in.XK1 = 1000;
  in.YK1 = 2000;
  in.ZK1 = 50;
  in.XKN = 1040.8;
  in.YKN = 2000;
  in.ZKN = 51.4;
  in.KODXY = in.KODZ = in.ZKOD = 1;
  auto obs = angles({{0, 200}}, {10, 30});
  obs.DHEPO[1] = 0.5;
  obs.YORG[1] = 1.5;
  obs.HSTOX[1] = 1.5;
  obs.DHEPO[2] = 0.7;
  obs.YORG[2] = 1.4;
  obs.HSTOX[2] = 1.6;  // chain: 50 + 0.5 + 0.5 = 51.0, FZ = 0.4
  VertexTable v;
  auto e = EPILYSHODEYSEVN(in, obs, v);
  ASSERT_TRUE(e.ok());
  EXPECT_NEAR(e->FX, 0.8, 1e-7);
  EXPECT_NEAR(e->FY, 0, 1e-7);
  EXPECT_NEAR(e->FZ, 0.4, 1e-12);
  EXPECT_NEAR(v.X[2], 1010.2, 1e-7);
  EXPECT_NEAR(v.X[3], 1040.8, 1e-9);
  EXPECT_NEAR(v.Z[2].value, 50.6, 1e-12);
  EXPECT_NEAR(v.Z[3].value, 51.4, 1e-12);
}

TEST(Traverse, FailuresLeaveWhatWasComputedBefore) {
  struct Case {
    const char* what;
    int SA, ST;
    double leg;
    bool startWritten;
  } cases[] = {
      {"no distances", 1, 3, 0, true},
      {"station 0", 0, 3, 10, false},
      {"beyond 200", 199, 201, 10, false},
      {"one station", 2, 2, 10, false},
      {"backwards", 3, 2, 10, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TraverseInput in;
    in.SARXH = c.SA;
    in.STELOS = c.ST;
    in.XK1 = 7;
    in.YK1 = 8;
    in.ZK1 = 9;
    in.KODXY = in.KODZ = in.ZKOD = 1;
    ObservationLists obs;
    obs.LEPO.fill(c.leg);
    VertexTable v;
    v.X.fill(-1);
    v.Y.fill(-1);
    auto e = EPILYSHODEYSEVN(in, obs, v);
    ASSERT_FALSE(e.ok());
    EXPECT_EQ(e.message(), "ΛΑΘΟΣ ΔΕΔΟΜΕΝΑ ΟΔΕΥΣΗΣ");
    int sa = std::max(c.SA, 0);
    EXPECT_EQ(v.X[sa], c.startWritten ? 7 : -1);
    EXPECT_EQ(v.Y[sa], c.startWritten ? 8 : -1);
    EXPECT_EQ(v.X[sa + 1], -1);
    EXPECT_EQ(v.Z[sa].kind, Height::Kind::Empty);
  }
}

TEST(Traverse, ProvisionalTraverseTurnsTheChordOntoTheKnownOne) {
  // Leg 10 m along +X, then a right turn of 300: the provisional end is at (10, -10),
  // direction 150, so BA = 500 - 150.
  auto obs = angles({{0, 300}}, {10, 10});
  EXPECT_NEAR(provisionalBA(obs, 1, 3), 300 + kHalfRight, 1e-7);
  // Straight on: direction 100, BA = 400.
  EXPECT_NEAR(provisionalBA(angles({{0, 200}}, {10, 10}), 1, 3), 400, 1e-7);
}

TEST(Traverse, KindFollowsTheOptionSet) {
  jobs::GeneralData g;
  EXPECT_FALSE(traverseKind(g).ok());
  for (int k : {9, 10, 11, 12, 13, 14, 17}) {
    g.options.fill(false);
    g.options[static_cast<size_t>(k)] = true;
    auto kind = traverseKind(g);
    ASSERT_TRUE(kind.ok());
    EXPECT_EQ(static_cast<int>(*kind), k);
  }
}

TEST(Traverse, StationsIAndJMustLieInTheTraverse) {
  jobs::GeneralData g;
  g.options[12] = true;
  struct Case {
    const char* i;
    const char* j;
    bool ok;
  } cases[] = {{"2", "4", true}, {"1", "5", true}, {"0", "3", false}, {"3", "3", false},
               {"4", "2", false}, {"2", "6", false}, {"2.5", "4", false}, {"", "", false}};
  ObservationLists obs;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.i) + "-" + c.j);
    g.texts[15] = c.i;
    g.texts[16] = c.j;
    EXPECT_EQ(setupTraverse(TraverseKind::OpenTiedAtIJ, g, obs, 5).ok(), c.ok);
  }
}

TEST(ClosureReport, RoundsHalvesUpAndSkipsZeros) {
  auto r = roundErrors({0.00126, -0.0124, 0.0005, 0});
  EXPECT_EQ(formatRounded(r.FB, 4), "0.0013");
  EXPECT_EQ(formatRounded(r.FX, 3), "-0.012");
  EXPECT_EQ(formatRounded(r.FY, 3), "0.001");
  EXPECT_EQ(formatRounded(r.FZ, 3), "0");
  EXPECT_FALSE(reportSkipped(r));

  EXPECT_TRUE(reportSkipped(roundErrors({0, 0.0004, 0, 0})));
  EXPECT_TRUE(reportSkipped(roundErrors({0.00004, -0.0004, -0.0001, 0.00049})));
  EXPECT_FALSE(reportSkipped(roundErrors({0.00006, 0, 0, 0})));
  EXPECT_EQ(formatRounded(text::roundTo(-0.0625, 3), 3), "-0.062");
  EXPECT_EQ(formatRounded(text::roundTo(2.5, 3), 3), "2.5");
  EXPECT_EQ(formatRounded(text::roundTo(-12.0004, 3), 3), "-12");
}

}  // namespace
}  // namespace zenko::solution
