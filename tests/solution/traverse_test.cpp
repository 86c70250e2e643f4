// The azimuth and traverse routines on hand-computed cases.
#include "solution/traverse.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "solution/closure_report.h"
#include "solution_fixture.h"
#include "text/number.h"

namespace zenko::solution {
namespace {

// 45 grads of the literal pi differ from 50 by the ratio of the two pis.
const double kHalfRight = 50 * std::numbers::pi / kPi;

TEST(Gvniat, QuadrantsAxesAndCoincidentPoints) {
  struct Case {
    double xt, yt, expected;
  } cases[] = {
      {10, 0, 100},
      {0, -10, 200},
      {-10, 0, 300},
      {0, 10, 0},
      {10, 10, kHalfRight},
      {-10, 10, 400 - kHalfRight},
      {10, -10, 200 - kHalfRight},
      {-10, -10, 200 + kHalfRight},
      {0, 0, 0},
      // atan(1 / sqrt 3) is a sixth of pi.
      {1, std::sqrt(3.0), 200.0 / 6 * std::numbers::pi / kPi},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.xt << "," << c.yt);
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
      {"no distances", 1, 3, 0, true},     {"station 0", 0, 3, 10, false},
      {"beyond the last vertex", kMaxVertex - 1, kMaxVertex + 1, 10, false},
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
  } cases[] = {{"2", "4", true},  {"1", "5", true},  {"0", "3", false},   {"3", "3", false},
               {"4", "2", false}, {"2", "6", false}, {"2.5", "4", false}, {"", "", false}};
  ObservationLists obs;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.i) + "-" + c.j);
    g.texts[15] = c.i;
    g.texts[16] = c.j;
    EXPECT_EQ(setupTraverse(TraverseKind::OpenTiedAtIJ, g, obs, 5).ok(), c.ok);
  }
}

// One small job of each kind with deliberate faults, adjusted by the rules and computed
// independently with the literal pi: every coordinate and height to the micrometre.
TEST(TraverseKinds, MisclosuresAreAdjustedAsTheRulesSay) {
  struct Station {
    double x, y;
    const char* z;  // "" nothing written, "OXI", or the height
  };
  using Fields = testing::GeneralFields;
  using Rows = testing::ObservationRows;
  using testing::kThreeFaultyLegs;
  using testing::kTiedKnownData;
  // Observations shared by several cases besides the three faulty legs: the kind-12 stretch
  // between stations 2 and 4, and a 100 m square.
  const Fields kStretchFields = {{1, "5"},   {15, "2"},    {16, "4"},    {17, "1000"}, {18, "2000"},
                                 {19, "50"}, {20, "1100"}, {21, "2100"}, {22, "52.5"}};
  const Rows kStretchRows = {{"1.5", "", "", "100.02", "0.3", "1.5"},
                             {"1.5", "320.0", "220.004", "100.03", "1.0", "1.5"},
                             {"1.45", "17.5", "117.506", "99.98", "1.64", "1.6"},
                             {"1.52", "250.0", "150.0", "100.01", "-0.5", "1.5"}};
  const Rows kSquareRows = {{"1.5", "", "", "100.02", "0.4", "1.5"},
                            {"1.5", "0.0", "300.004", "99.99", "-0.2", "1.5"},
                            {"1.5", "110.0", "10.0", "100.0", "0.35", "1.5"},
                            {"1.5", "50.5", "350.502", "100.03", "-0.53", "1.5"}};
  struct Case {
    const char* name;
    std::vector<int> options;
    Fields fields;
    Rows rows;
    ClosureErrors errors;
    std::vector<Station> stations;  // closed kinds: station S + 1 last
  } cases[] = {
      // No closure: a sharp turn of 50 grads, heights chained from 0.
      {"open free",
       {0, 5, 7, 9, 15},
       {{1, "3"}},
       {{"1.5", "", "", "10.0", "0.25", "1.5"}, {"1.6", "20.0", "70.0", "20.0", "-0.75", "1.2"}},
       {0.000000000, 0.000000000, 0.000000000, 0.000000000, 30, false},
       {{0.0000000, 0.0000000, "0.0000000"},
        {10.0000000, -0.0000000, "0.2500000"},
        {-4.1421356, 14.1421356, "-0.1000000"}}},
      // One angle 0.006 too large and the end angle 0.002 short: FB -0.004 in four parts;
      // the first leg 0.03 m long; the height chain ends 0.01 m high.
      {"tied with orientation",
       {0, 5, 7, 11, 16},
       kTiedKnownData,
       kThreeFaultyLegs,
       {-0.004000000, -0.016283062, 0.003140417, -0.010000000, 300.01, true},
       {{1000.0000000, 2000.0000000, "50.0000000"},
        {1100.0245709, 2000.0026183, "50.9966658"},
        {1100.0254265, 2100.0036649, "52.4833326"},
        {1200.0000000, 2100.0000000, "52.0000000"}}},
      // The same without vertical constraints: heights from 0, no height closure.
      {"tied with orientation, height rule",
       {0, 5, 7, 11, 15},
       kTiedKnownData,
       kThreeFaultyLegs,
       {-0.004000000, -0.016283062, 0.003140417, 0.000000000, 300.01, true},
       {{1000.0000000, 2000.0000000, "0.0000000"},
        {1100.0245709, 2000.0026183, "1.0000000"},
        {1100.0254265, 2100.0036649, "2.4900000"},
        {1200.0000000, 2100.0000000, "2.0100000"}}},
      // The same observations, nothing to close: the faults stay in the coordinates.
      {"tied at start",
       {0, 5, 7, 16, 17},
       {{1, "4"}, {3, "1000"}, {4, "1900"}, {5, "1000"}, {6, "2000"}, {7, "50"}, {13, "300"}},
       kThreeFaultyLegs,
       {0.000000000, 0.000000000, 0.000000000, 0.000000000, 300.01, false},
       {{1000.0000000, 2000.0000000, "50.0000000"},
        {1100.0300000, 2000.0000000, "51.0000000"},
        {1100.0394248, 2099.9999995, "52.4900000"},
        {1200.0194243, 2099.9905766, "52.0100000"}}},
      // The provisional traverse turned onto the known chord; the rest is linear error.
      {"no orientation",
       {0, 5, 7, 10, 16},
       {{1, "4"}, {5, "1000"}, {6, "2000"}, {7, "50"}, {8, "1200"}, {9, "2100"}, {10, "52"}},
       kThreeFaultyLegs,
       {0.000000000, -0.011770710, -0.005885334, -0.010000000, 300.01, true},
       {{1000.0000000, 2000.0000000, "50.0000000"},
        {1100.0260751, 2000.0056937, "50.9966658"},
        {1100.0239227, 2100.0037320, "52.4833326"},
        {1200.0000000, 2100.0000000, "52.0000000"}}},
      // Solved between stations 2 and 4, carried out to 1 and 5 unadjusted.
      {"stations i and j",
       {0, 5, 7, 12, 16},
       kStretchFields,
       kStretchRows,
       {0.000000000, -0.009715720, -0.009715617, 0.010000000, 200.01, true},
       {{1000.0311418, 1899.9800048, "49.7000000"},
        {1000.0000000, 2000.0000000, "50.0000000"},
        {1100.0251365, 2000.0248587, "51.0050012"},
        {1100.0000000, 2100.0000000, "52.5000000"},
        {1200.0099968, 2100.0251453, "52.0200000"}}},
      // Plan only: the solved stretch has no height, the extensions "OXI".
      {"stations i and j, plan only",
       {0, 4, 7, 12, 15},
       kStretchFields,
       kStretchRows,
       {0.000000000, -0.009715720, -0.009715617, 0.000000000, 200.01, true},
       {{1000.0311418, 1899.9800048, "OXI"},
        {1000.0000000, 2000.0000000, ""},
        {1100.0251365, 2000.0248587, ""},
        {1100.0000000, 2100.0000000, ""},
        {1200.0099968, 2100.0251453, "OXI"}}},
      // Heights without vertical constraints: station i at 0, no height closure.
      {"stations i and j, height rule",
       {0, 5, 7, 12, 15},
       kStretchFields,
       kStretchRows,
       {0.000000000, -0.009715720, -0.009715617, 0.000000000, 200.01, true},
       {{1000.0311418, 1899.9800048, "-0.3000000"},
        {1000.0000000, 2000.0000000, "0.0000000"},
        {1100.0251365, 2000.0248587, "1.0000000"},
        {1100.0000000, 2100.0000000, "2.4900000"},
        {1200.0099968, 2100.0251453, "2.0100000"}}},
      // A 100 m square: FB -0.004 spread over five angles; station 5 returns to station 1.
      {"closed free",
       {0, 5, 7, 13, 15},
       {{1, "4"}, {13, "299.998"}},
       kSquareRows,
       {-0.004000000, -0.020629998, -0.043770178, -0.020000000, 400.04, true},
       {{0.0000000, 0.0000000, "0.0000000"},
        {100.0148420, -0.0096868, "0.3949995"},
        {100.0059159, -100.0106271, "0.1900005"},
        {0.0007590, -100.0190552, "0.5350010"},
        {0.0000000, 0.0000000, "-0.0000000"}}},
      // The square tied to Ka = (900, 2000) and oriented on it; station 5 returns to K1.
      {"closed tied",
       {0, 5, 7, 14, 16},
       {{1, "4"},
        {3, "900"},
        {4, "2000"},
        {5, "1000"},
        {6, "2000"},
        {7, "50"},
        {13, "200.003"},
        {14, "100"}},
       kSquareRows,
       {-0.009000000, -0.017488081, -0.040628085, -0.020000000, 400.04, true},
       {{1000.0000000, 2000.0000000, "50.0000000"},
        {1100.0156275, 1999.9879566, "50.3949995"},
        {1100.0059162, 1899.9878018, "50.1900005"},
        {1000.0015446, 1899.9801591, "50.5350010"},
        {1000.0000000, 2000.0000000, "50.0000000"}}},

  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    jobs::GeneralData g;
    for (int o : c.options) g.options[static_cast<size_t>(o)] = true;
    for (auto [f, t] : c.fields) g.texts[static_cast<size_t>(f)] = t;
    std::vector<jobs::TraverseRecord> records;
    for (const auto& row : c.rows) {
      jobs::TraverseRecord r;
      for (size_t k = 0; k < 6; ++k) r[k] = jobs::Field::text(row[k]);
      records.push_back(r);
    }
    const int S = static_cast<int>(text::numberOr0(g.texts[1]));
    VertexTable v;
    auto e = solveTraverse(g, ObservationLists::fromRecords(records), S, v);
    ASSERT_TRUE(e.ok());
    EXPECT_NEAR(e->FB, c.errors.FB, 1e-9);
    EXPECT_NEAR(e->FX, c.errors.FX, 1e-9);
    EXPECT_NEAR(e->FY, c.errors.FY, 1e-9);
    EXPECT_NEAR(e->FZ, c.errors.FZ, 1e-9);
    // The legs the closure runs over: kind 12 closes between i and j only.
    EXPECT_NEAR(e->L, c.errors.L, 1e-9);
    EXPECT_EQ(e->linear, c.errors.linear);
    for (size_t k = 1; k <= c.stations.size(); ++k) {
      SCOPED_TRACE(::testing::Message() << "station " << k);
      const Station& s = c.stations[k - 1];
      EXPECT_NEAR(v.X[k], s.x, 1e-6);
      EXPECT_NEAR(v.Y[k], s.y, 1e-6);
      const std::string z = s.z;
      if (z.empty()) {
        EXPECT_EQ(v.Z[k].kind, Height::Kind::Empty);
      } else if (z == "OXI") {
        EXPECT_TRUE(v.Z[k].isNone());
      } else {
        ASSERT_EQ(v.Z[k].kind, Height::Kind::Value);
        EXPECT_NEAR(v.Z[k].value, std::stod(z), 1e-6);
      }
    }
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

TEST(ClosureReport, TotalLinearErrorLengthAndRatio) {
  struct Case {
    ClosureErrors e;
    const char* FS;
    const char* L;
    const char* RATIO;
  } cases[] = {
      // 5-12-13: fs 0.13 over 140.17 m is 1 : 1078.2.
      {{0, -0.05, 0.12, 0, 140.17, true}, "0.13", "140.17", "1078"},
      // 3-4-5 again: fs 0.01 over 100.015 m is 1 : 10001.5.
      {{0, 0.006, -0.008, 0, 100.015, true}, "0.01", "100.015", "10001"},
      // fs 0.0016 shows 0.002; the ratio takes the unrounded 0.0016: 1 : 62500.6, not 50000.
      {{0, 0, -0.0016, 0, 100.001, true}, "0.002", "100.001", "62500"},
      {{0, 0.0004, 0, 0, 100, true}, "0", "100", "-"},
      {{0, 0, 0, 0, 123.4567, true}, "0", "123.457", "-"},
      // Open free or tied at the start only: no linear closure, only the length.
      {{0, 0, 0, 0, 30, false}, "-", "30", "-"},
      // No traverse solved.
      {{}, "-", "-", "-"},
      // Negative distances: a length, but no ratio.
      {{0, 0.3, 0.4, 0, -20, true}, "0.5", "-20", "-"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.e.L);
    auto r = linearClosure(c.e);
    EXPECT_EQ(r.FS, c.FS);
    EXPECT_EQ(r.L, c.L);
    EXPECT_EQ(r.RATIO, c.RATIO);
  }
}

}  // namespace
}  // namespace zenko::solution
