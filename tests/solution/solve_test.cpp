// The solve procedure on jobs written to a temporary root.
#include "solution/solve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "jobs/drawing_tables.h"
#include "jobs/job_file.h"
#include "text/files.h"
#include "synthetic.h"

namespace zenko::solution {
namespace {

using namespace testing;
using jobs::PointsTable;

// Checks a solved drawing point by point against the synthetic truth. Plan coordinates must fall
// within tol, but heights must always fall within 1e-9. Each point must also carry status 1, label
// position 1 and empty reserved columns. The count is asserted first so that e.points is never
// indexed past its end.
void expectDrawing(const PointsTable& t, const Expected& e, double tol) {
  ASSERT_EQ(t.N, static_cast<int>(e.points.size()));
  for (int k = 1; k <= t.N; ++k) {
    SCOPED_TRACE(::testing::Message() << "point " << k);
    const auto& p = t[k];
    const auto& x = e.points[static_cast<size_t>(k - 1)];
    // A point whose X is not a number fails here, and the rest of that point's checks are skipped.
    ASSERT_TRUE(p.X.isNumber());
    EXPECT_NEAR(p.X.num(), x.x, tol);
    EXPECT_NEAR(p.Y.num(), x.y, tol);
    // The expected height kind chooses the check: a number, the "OXI" text that a point without a
    // height carries, or an empty field.
    switch (x.zKind) {
      case Expected::Pt::Z::Value:
        ASSERT_TRUE(p.Z.isNumber());
        EXPECT_NEAR(p.Z.num(), x.z, 1e-9);
        break;
      case Expected::Pt::Z::None:
        EXPECT_TRUE(p.Z.isText("OXI"));
        break;
      case Expected::Pt::Z::Empty:
        EXPECT_TRUE(p.Z.isEmpty());
        break;
    }
    EXPECT_EQ(p.STATUS.str(), "1");
    EXPECT_EQ(p.LABELPOS.str(), "1");
    EXPECT_TRUE(p.reserved4.isEmpty());
    EXPECT_TRUE(p.reserved7.isEmpty());
    EXPECT_TRUE(p.reserved8.isEmpty());
  }
}

// repeat(18, 3) gives {18, 18, 18}. It builds uniform counts of points per vertex.
std::vector<int> repeat(int n, int count) { return std::vector<int>(static_cast<size_t>(count), n); }

TEST(SolveSynthetic, EveryKindGivesTheTrueCoordinatesBack) {
  // Each row goes to makeSynthetic as it stands. The numbering test reads one such row as kind 9,
  // 4 stations, 2 branch vertices, and 5, 0, 3, 0, 2, 1 points on vertices 1 to 6. By that
  // reading, the last row puts 18 points on each of vertices 1 to 100.
  const Scenario cases[] = {
      {"free open, branches, points", 9, 5, true, false, 2, {3, 0, 2, 1, 0, 2, 1}},
      {"free open, 100 stations", 9, 100, true, false, 0, {}, 0, 0, 2},
      {"numbering 5,0,3,0,2,1", 9, 4, true, false, 2, {5, 0, 3, 0, 2, 1}, 0, 0, 3},
      {"tied with orientation, 100", 11, 100, true, true, 3, {2, 2, 0, 1}, 0, 0, 4},
      {"tied with orientation, plan only", 11, 6, false, false, 2, {1, 1, 1, 1, 1, 1, 1, 1}},
      {"tied with orientation, height rule", 11, 6, true, false, 1, {0, 2}, 0, 0, 5},
      {"tied at start", 17, 8, true, true, 1, {1, 0, 0, 0, 0, 0, 0, 2, 3}},
      {"tied at start, plan only", 17, 8, false, false, 0, {2}, 0, 0, 6},
      {"no orientation, 100", 10, 100, true, true, 2, {0, 0, 4}, 0, 0, 7},
      {"no orientation, height rule", 10, 7, true, false, 0, {1, 1}, 0, 0, 8},
      {"stations i and j", 12, 9, true, true, 2, {1, 0, 1, 0, 0, 0, 0, 0, 2, 1}, 3, 7},
      {"stations i and j, plan only", 12, 9, false, false, 1, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
       3, 7, 9},
      {"stations i and j, height rule", 12, 9, true, false, 0, {0, 0, 0, 0, 0, 0, 0, 0, 3}, 2,
       5, 10},
      {"stations i and j, 100", 12, 100, true, true, 0, {}, 20, 80, 11},
      {"stations 1 and S", 12, 6, true, true, 0, {1}, 1, 6, 12},
      {"closed free, 100", 13, 100, true, false, 0, {}, 0, 0, 13},
      {"closed free, plan only", 13, 6, false, false, 2, {1, 0, 0, 0, 0, 0, 1, 1}, 0, 0, 14},
      {"closed tied, 100", 14, 100, true, true, 1, {1}, 0, 0, 15},
      {"closed tied, height rule", 14, 5, true, false, 0, {0, 1}, 0, 0, 16},
      {"largest job", 11, 100, true, true, 100, repeat(18, 100), 0, 0, 17},
  };
  // Every scenario gets its own temporary root, so no case sees another's files. SCOPED_TRACE
  // names the row that failed.
  for (const auto& sc : cases) {
    SCOPED_TRACE(sc.name);
    TempJob tj;
    auto syn = makeSynthetic(sc);
    writeJob(tj.job(), syn.data);
    auto r = solveProcedure(tj.job());
    // The observations are derived exactly from true geometry, so no message may appear. The
    // closures may differ from zero only by rounding: 1e-8 in angle, 1e-5 m in plan and 1e-9 m in
    // height.
    EXPECT_TRUE(r.messages.empty());
    ASSERT_TRUE(r.written);
    EXPECT_EQ(r.N, static_cast<int>(syn.expected.points.size()));
    EXPECT_NEAR(r.errors.FB, 0, 1e-8);
    EXPECT_NEAR(r.errors.FX, 0, 1e-5);
    EXPECT_NEAR(r.errors.FY, 0, 1e-5);
    EXPECT_NEAR(r.errors.FZ, 0, 1e-9);
    expectDrawing(readPoints(tj.job()), syn.expected, 1e-5);
    // After a solve the lines table must read back empty, with an M of 0.
    auto lines = jobs::READLINES(tj.job());
    ASSERT_TRUE(lines.ok());
    EXPECT_EQ(lines->M, 0);
  }
}

TEST(SolveSynthetic, NumberingOfStationsBranchesAndPoints) {
  // 4 stations, 2 branch vertices, 5, 0, 3, 0, 2, 1 points on vertices 1 to 6.
  TempJob tj;
  // Stations take numbers 1 to 4 and branch vertices 5 and 6. The 11 points follow in vertex
  // order: 7 to 11 on vertex 1, 12 to 14 on vertex 3, 15 and 16 on vertex 5, and 17 on vertex 6.
  // That gives N = 4 + 2 + 11 = 17.
  auto syn = makeSynthetic({"numbering", 9, 4, true, false, 2, {5, 0, 3, 0, 2, 1}, 0, 0, 3});
  writeJob(tj.job(), syn.data);
  auto r = solveProcedure(tj.job());
  ASSERT_TRUE(r.written);
  EXPECT_EQ(r.N, 17);
  auto t = readPoints(tj.job());
  ASSERT_EQ(t.N, 17);
  // Points 15 and 16 are those of branch vertex 5, 17 that of branch vertex 6.
  const auto& e = syn.expected.points;
  // Expected points are stored 0-based and drawing points 1-based, so point 15 is compared with
  // e[14].
  EXPECT_NEAR(t[15].X.num(), e[14].x, 1e-6);
  EXPECT_NEAR(t[17].Y.num(), e[16].y, 1e-6);
  // The plan distance from station 2 to vertex 5 must equal column 6 of the first branch record,
  // its measured distance.
  EXPECT_NEAR(std::hypot(t[5].X.num() - t[2].X.num(), t[5].Y.num() - t[2].Y.num()),
              syn.data.branch[0][5].num(), 1e-6);
}

TEST(SolveSynthetic, ClosedTraverseKeepsOnlyItsStations) {
  TempJob tj;
  // With no branch vertices or points given, N stays 5: closing back onto station 1 adds no sixth
  // point.
  auto syn = makeSynthetic({"closed 5", 13, 5, true, false});
  writeJob(tj.job(), syn.data);
  auto r = solveProcedure(tj.job());
  ASSERT_TRUE(r.written);
  EXPECT_EQ(r.N, 5);
  EXPECT_EQ(readPoints(tj.job()).N, 5);
}

TEST(SolveSynthetic, KindTwelveFromOneToSIsKindTen) {
  TempJob a("A"), b("B");
  // Job A is a kind-10 job of 8 stations. Job B reuses its data, with the option set restated to
  // include 12, stations i and j set to 1 and 8, and fields 5 to 10 copied into fields 17 to 22.
  // Both solves must give identical coordinates.
  auto syn = makeSynthetic({"ten", 10, 8, true, true, 0, {}, 0, 0, 21});
  writeJob(a.job(), syn.data);
  syn.data.set({0, 5, 7, 12, 16});
  syn.data.field(15, 1);
  syn.data.field(16, 8);
  // Copies six texts one to one: fields 5, 6 and 7 go to 17, 18 and 19, and fields 8, 9 and 10 go
  // to 20, 21 and 22. In the tied known data, fields 5 to 10 hold the start station's X, Y and
  // height, then the end station's.
  for (int f = 0; f < 6; ++f) syn.data.general.texts[17 + f] = syn.data.general.texts[5 + f];
  writeJob(b.job(), syn.data);
  ASSERT_TRUE(solveProcedure(a.job()).written);
  ASSERT_TRUE(solveProcedure(b.job()).written);
  auto pa = readPoints(a.job()), pb = readPoints(b.job());
  ASSERT_EQ(pa.N, pb.N);
  for (int k = 1; k <= pa.N; ++k) {
    // EXPECT_EQ rather than EXPECT_NEAR: kind 12 from 1 to S must run the very same arithmetic as
    // kind 10, not merely agree closely.
    EXPECT_EQ(pa[k].X.num(), pb[k].X.num());
    EXPECT_EQ(pa[k].Y.num(), pb[k].Y.num());
    EXPECT_EQ(pa[k].Z.num(), pb[k].Z.num());
  }
}

TEST(SolveSynthetic, MisclosuresAreReportedKnownMinusComputed) {
  // A tied traverse with one fault at a time: the angle at the end 0.003 too small gives
  // FB = +0.003; the last leg 0.05 m too long and its height difference 0.02 too small give
  // 0.05 m along that leg and FZ = +0.02, and the adjusted end meets the known station.
  for (bool angular : {true, false}) {
    SCOPED_TRACE(angular ? "angle" : "leg");
    TempJob tj;
    auto syn = makeSynthetic({"tied", 11, 6, true, true, 0, {}, 0, 0, 30});
    if (angular) {
      // Field 14 is read as a number, lowered by 0.003 and stored again in shortest form, so only
      // the end angle changes.
      syn.data.field(14, text::numberOr0(syn.data.general.texts[14]) - 0.003);
    } else {
      auto& last = syn.data.traverse.back();
      // Column 4 is the leg's distance and column 5 its height difference. num stores each value
      // back as the shortest text that reads back to it.
      last[3] = num(last[3].num() + 0.05);
      last[4] = num(last[4].num() - 0.02);
    }
    writeJob(tj.job(), syn.data);
    auto r = solveProcedure(tj.job());
    ASSERT_TRUE(r.written);
    auto t = readPoints(tj.job());
    // The angle fault leaves the height chain alone, so FZ stays 0. Coordinates are not checked in
    // this branch.
    if (angular) {
      EXPECT_NEAR(r.errors.FB, 0.003, 1e-8);
      EXPECT_NEAR(r.errors.FZ, 0, 1e-9);
      continue;
    }
    EXPECT_NEAR(r.errors.FB, 0, 1e-8);
    EXPECT_NEAR(std::hypot(r.errors.FX, r.errors.FY), 0.05, 1e-5);
    EXPECT_NEAR(r.errors.FZ, 0.02, 1e-9);
    // After adjustment, the last station (point 6) must sit on the known end station in fields 8,
    // 9 and 10 to 1e-9, even though the observed chain misses it by 0.05 m.
    EXPECT_NEAR(t[6].X.num(), text::numberOr0(syn.data.general.texts[8]), 1e-9);
    EXPECT_NEAR(t[6].Y.num(), text::numberOr0(syn.data.general.texts[9]), 1e-9);
    EXPECT_NEAR(t[6].Z.num(), text::numberOr0(syn.data.general.texts[10]), 1e-9);
  }
}

// Kind 11 with faults in an angle, a leg and a height difference, one branch vertex and two
// stations with tacheometric points.
JobData tiedTraverseWithBranchJob() {
  JobData d;
  // Field 1 of the known data gives 4 stations, and field 2 below gives one branch vertex, so the
  // branch vertex is numbered 5.
  d.set({0, 5, 7, 11, 16});
  for (auto [f, t] : kTiedKnownData) d.general.texts[static_cast<size_t>(f)] = t;
  d.general.texts[2] = "1";
  // Each fixture row is stored as text exactly as written, so "100.03" and the empty readings at
  // station 1 reach the file unchanged.
  for (const auto& r : kThreeFaultyLegs) {
    jobs::TraverseRecord t;
    for (size_t k = 0; k < 6; ++k) t[k] = Field::text(r[k]);
    d.traverse.push_back(t);
  }
  // The branch record's columns are: from vertex 2, instrument height 1.55, oriented on vertex 1
  // reading 35, reading 135 to the new vertex (100 grads right), distance 40, height difference
  // 0.8 and target height 1.3.
  d.branch = {{num(2), num(1.55), num(1), num(35), num(135), num(40), num(0.8), num(1.3)}};
  jobs::StationBlock b3;
  // The header holds orientation vertex 2, the reading 10 on it, instrument height 1.6 and 2
  // points. Each point row holds a reading, a distance, a height difference and a target height.
  b3.header = {num(2), num(10), num(1.6), num(2)};
  b3.points = {{num(110), num(25), num(-0.4), num(1.8)},
               {num(210), num(12.5), num(0.15), num(1.5)}};
  // Blocks are keyed by vertex number: block 3 is station 3's and block 5 is the branch vertex's.
  // Their points take numbers 6 and 7, then 8.
  d.blocks[3] = b3;
  jobs::StationBlock b5;
  b5.header = {num(2), num(0), num(1.5), num(1)};
  b5.points = {{num(200), num(10), num(0), num(1.5)}};
  d.blocks[5] = b5;
  return d;
}

TEST(SolveAdjusted, BranchAndTacheometricPointsFromAdjustedStations) {
  // Kind 11 with faults in an angle, a leg and a height difference (adjusted stations in
  // the traverse tests). Branch vertex 5 from station 2, 100 grads right of station 1:
  // 40 m about north. Station 3 oriented on 2 reads 10 there: 110 is west, 210 north.
  // Vertex 5 oriented on 2 reads 0 there: 200 is 10 m further along 2 -> 5.
  TempJob tj;
  writeJob(tj.job(), tiedTraverseWithBranchJob());

  auto r = solveProcedure(tj.job());
  EXPECT_TRUE(r.messages.empty());
  ASSERT_TRUE(r.written);
  // Known minus computed: the angle 0.006 too large gives -0.006 and the end angle 0.002 short
  // gives +0.002, so FB = -0.004. The height chain 0.01 m high gives FZ = -0.01.
  EXPECT_NEAR(r.errors.FB, -0.004, 1e-9);
  EXPECT_NEAR(r.errors.FZ, -0.01, 1e-9);
  // The rows are points 1 to 8: stations 1 to 4, vertex 5, station 3's two points, then vertex 5's
  // point. Stations 1 and 4 sit exactly on K1 and K4.
  const double expected[][3] = {
      {1000.0000000, 2000.0000000, 50.0000000}, {1100.0245709, 2000.0026183, 50.9966658},
      {1100.0254265, 2100.0036649, 52.4833326}, {1200.0000000, 2100.0000000, 52.0000000},
      {1100.0235238, 2040.0026183, 52.0466658},  // 50.9966658 + 1.55 + 0.8 - 1.3
      {1075.0254265, 2100.0038788, 51.8833326},  // 52.4833326 - 0.4 + 1.6 - 1.8
      {1100.0255335, 2112.5036649, 52.7333326},  // 52.4833326 + 0.15 + 1.6 - 1.5
      {1100.0232620, 2050.0026183, 52.0466658},
  };
  // Every point here has a height, so Z is asserted to be a number before it is compared.
  auto t = readPoints(tj.job());
  ASSERT_EQ(t.N, 8);
  for (int k = 1; k <= 8; ++k) {
    SCOPED_TRACE(::testing::Message() << "point " << k);
    EXPECT_NEAR(t[k].X.num(), expected[k - 1][0], 1e-6);
    EXPECT_NEAR(t[k].Y.num(), expected[k - 1][1], 1e-6);
    ASSERT_TRUE(t[k].Z.isNumber());
    EXPECT_NEAR(t[k].Z.num(), expected[k - 1][2], 1e-6);
  }
}

// The job above with stations 2 and 3 moved to round places, as the least-squares report
// stores them: 1 -> 2 runs east, 2 -> 3 north, so every point is worked by hand.
TEST(SolveAdjusted, MovedStationsCarryTheirBranchAndTacheometricPoints) {
  TempJob tj;
  writeJob(tj.job(), tiedTraverseWithBranchJob());
  // Each entry is a station number with its new X and Y. Stations 2 and 3 move in plan only.
  auto r = solveProcedure(tj.job(), {{2, 1100, 2000}, {3, 1100, 2100}});
  EXPECT_TRUE(r.messages.empty());
  ASSERT_TRUE(r.written);
  // The closure errors are still the traverse routine's.
  EXPECT_NEAR(r.errors.FB, -0.004, 1e-9);
  // Vertex 5: az(1 -> 2) 100 + 135 - 35 + 200 = 400, north of 2. Station 3 oriented on 2
  // (north) reading 10: 110 is west, 210 north. Vertex 5 oriented on 2 (north) reading 0: 200
  // is north again. Heights are the routine's, as without the move.
  const double expected[][3] = {
      {1000, 2000, 50.0000000},    {1100, 2000, 50.9966658},    {1100, 2100, 52.4833326},
      {1200, 2100, 52.0000000},    {1100, 2040, 52.0466658},    {1075, 2100, 51.8833326},
      {1100, 2112.5, 52.7333326},  {1100, 2050, 52.0466658},
  };
  auto t = readPoints(tj.job());
  ASSERT_EQ(t.N, 8);
  for (int k = 1; k <= 8; ++k) {
    SCOPED_TRACE(::testing::Message() << "point " << k);
    // The program's pi of ten digits turns a right angle a few 1e-8 m off over 25 m.
    EXPECT_NEAR(t[k].X.num(), expected[k - 1][0], 1e-7);
    EXPECT_NEAR(t[k].Y.num(), expected[k - 1][1], 1e-7);
    // Heights come from the routine, untouched by the move, so they keep the 1e-6 tolerance of the
    // test above.
    EXPECT_NEAR(t[k].Z.num(), expected[k - 1][2], 1e-6);
  }
}

TEST(SolveAdjusted, MovedStationsTheJobCannotTakeChangeNothing) {
  // Each case hands the procedure a move it must reject: station 0, station 5 of a four-station
  // traverse, a NaN X, or any move at all in a job of coordinates.
  struct Case {
    const char* what;
    std::vector<StationXY> moved;
    bool coordinatesJob;
  } const kCases[] = {
      {"station 0", {{0, 1, 1}}, false},
      {"station past the traverse", {{5, 1, 1}}, false},
      {"no finite place", {{2, std::nan(""), 2000}}, false},
      {"a job of coordinates", {{1, 1, 1}}, true},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    TempJob tj;
    JobData d = tiedTraverseWithBranchJob();
    if (c.coordinatesJob) {
      // Reducing the options to 4 and giving a point count of 1 with one coordinate record makes
      // this a job of coordinates. Its traverse records stay written.
      d.set({4});
      d.field(0, 1);
      d.pointCoords = {{num(1), num(2), num(0)}};
    }
    writeJob(tj.job(), d);
    // The whole job file is captured before solving, so a byte comparison afterwards shows that
    // the refusal left it as it was.
    const std::string before = fileBytes(tj.job());
    auto r = solveProcedure(tj.job(), c.moved);
    // A rejected move gives kMsgNoResults alone and no write.
    EXPECT_EQ(r.messages, std::vector<std::string>{kMsgNoResults});
    EXPECT_FALSE(r.written);
    EXPECT_EQ(fileBytes(tj.job()), before);
  }
}

TEST(SolveSingleStation, FirstPointDefinesTheXAxis) {
  TempJob tj;
  JobData d;
  // A single station: field 1 gives one station, and the header leaves the orientation vertex, its
  // reading and the instrument height empty, with 3 points.
  d.set({0, 4, 6, 9, 15});
  d.general.texts[1] = "1";
  jobs::StationBlock b;
  b.header = {Field::text(""), Field::text(""), Field::text(""), Field::text("3")};
  b.points = {{num(50), num(10), Field::text(""), Field::text("")},
              {num(150), num(20), Field::text(""), Field::text("")},
              {num(250), num(30), Field::text(""), Field::text("")}};
  d.blocks[1] = b;
  writeJob(tj.job(), d);
  auto r = solveProcedure(tj.job());
  ASSERT_TRUE(r.written);
  EXPECT_TRUE(r.messages.empty());
  auto t = readPoints(tj.job());
  ASSERT_EQ(t.N, 4);
  // With no orientation, the first point fixes +X and readings turn clockwise. Reading 50 maps to
  // (10, 0). Reading 150, 100 grads on, maps to (0, -20). Reading 250, 200 grads on, maps to (-30,
  // 0). The station is point 1 at the origin.
  const double xy[][2] = {{0, 0}, {10, 0}, {0, -20}, {-30, 0}};
  for (int k = 1; k <= 4; ++k) {
    EXPECT_NEAR(t[k].X.num(), xy[k - 1][0], 1e-7) << k;
    EXPECT_NEAR(t[k].Y.num(), xy[k - 1][1], 1e-7) << k;
  }
  // Plan only: the station keeps height 0, its points have none.
  EXPECT_TRUE(t[1].Z.isNumber());
  EXPECT_EQ(t[1].Z.num(), 0);
  EXPECT_TRUE(t[2].Z.isText("OXI"));
}

TEST(SolveSingleStation, HeightsFromTheStation) {
  TempJob tj;
  JobData d;
  // Option 5 in place of 4 makes the same single-station job carry heights.
  d.set({0, 5, 6, 9, 15});
  d.general.texts[1] = "1";
  jobs::StationBlock b;
  b.header = {Field::text(""), Field::text(""), num(1.5), num(2)};
  b.points = {{num(0), num(10), num(2.25), num(1.75)}, {num(100), num(5), num(-1), num(0)}};
  d.blocks[1] = b;
  writeJob(tj.job(), d);
  ASSERT_TRUE(solveProcedure(tj.job()).written);
  auto t = readPoints(tj.job());
  ASSERT_EQ(t.N, 3);
  EXPECT_NEAR(t[2].Z.num(), 2.0, 1e-12);  // 0 + 2.25 + 1.5 - 1.75
  // Point 3 gets 0 + (-1) + 1.5 - 0 = 0.5, the zero target height counting as given.
  EXPECT_NEAR(t[3].Z.num(), 0.5, 1e-12);
  EXPECT_NEAR(t[3].X.num(), 0, 1e-7);  // 100 grads on from the first point: -Y
  EXPECT_NEAR(t[3].Y.num(), -5, 1e-7);
}

TEST(SolveCoordinates, PointsAreCopiedWithTheirHeights) {
  struct Case {
    const char* what;
    bool heights;
    const char* z;
    enum { Number, None } kind;
    double value;
  } cases[] = {
      {"height", true, " 12.5", Case::Number, 12.5},
      {"no height in a job with heights", true, "OXI", Case::None, 0},
      {"empty height counts 0", true, "", Case::Number, 0},
      {"blanks and an exponent", true, " 7.25e0 ", Case::Number, 7.25},
      {"plan only", false, " 12.5", Case::None, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempJob tj;
    JobData d;
    // Option 5 takes heights from the records. Option 4 makes the job plan only, in which every
    // height comes out as "OXI".
    d.set({1, c.heights ? 5 : 4});
    d.general.texts[0] = "2";
    // Coordinates are given as raw text to test the reading: " 100.5", with a leading blank, and
    // "1e3", with an exponent, must read exactly 100.5 and 1000. Both records share the case's
    // height text.
    d.pointCoords = {{Field::text(" 100.5"), Field::text("-20"), Field::text(c.z)},
                     {Field::text("1e3"), Field::text("0"), Field::text(c.z)}};
    writeJob(tj.job(), d);
    auto r = solveProcedure(tj.job());
    ASSERT_TRUE(r.written);
    EXPECT_EQ(r.N, 2);
    // Copying coordinates computes no traverse, so the angular misclosure is exactly 0.
    EXPECT_EQ(r.errors.FB, 0);
    auto t = readPoints(tj.job());
    ASSERT_EQ(t.N, 2);
    EXPECT_EQ(t[1].X.num(), 100.5);
    EXPECT_EQ(t[1].Y.num(), -20);
    EXPECT_EQ(t[2].X.num(), 1000);
    EXPECT_EQ(t[2].Y.num(), 0);
    // Only point 1's height is checked, since point 2 carries the same height text.
    if (c.kind == Case::None) {
      EXPECT_TRUE(t[1].Z.isText("OXI"));
    } else {
      ASSERT_TRUE(t[1].Z.isNumber());
      EXPECT_EQ(t[1].Z.num(), c.value);
    }
  }
}

TEST(SolveCoordinates, FortyKeyboardPoints) {
  TempJob tj;
  JobData d;
  d.set({1, 5});
  d.general.texts[0] = "40";
  // Point k is (1.5k, -k, k + 0.25), so point 40 is (60, -40, 40.25).
  for (int k = 1; k <= 40; ++k) d.pointCoords.push_back({num(k * 1.5), num(-k), num(k + 0.25)});
  writeJob(tj.job(), d);
  // Lines drawn before are cleared.
  auto t0 = readPoints(tj.job());
  // A drawing with one line from point 1 is written before the solve, so that the final READLINES
  // proves the solve cleared it.
  jobs::LinesTable l0;
  l0.append().START = num(1);
  ASSERT_TRUE(jobs::WRITEDRAWING(tj.job(), t0, l0).ok());
  auto r = solveProcedure(tj.job());
  ASSERT_TRUE(r.written);
  EXPECT_EQ(r.N, 40);
  auto t = readPoints(tj.job());
  ASSERT_EQ(t.N, 40);
  for (int k = 1; k <= 40; ++k) {
    EXPECT_EQ(t[k].X.num(), k * 1.5);
    EXPECT_EQ(t[k].Y.num(), -k);
    EXPECT_EQ(t[k].Z.num(), k + 0.25);
    // Each copied point must read back as live.
    EXPECT_TRUE(t[k].live());
  }
  EXPECT_EQ(jobs::READLINES(tj.job())->M, 0);
}

TEST(SolveVertexCoordinates, VerticesFromTheirRecords) {
  for (bool heights : {true, false}) {
    SCOPED_TRACE(heights);
    TempJob tj;
    JobData d;
    // Field 1 gives 2 vertices, read from the station coordinate records below. Option 5 or 4
    // chooses heights or plan only.
    d.set({0, heights ? 5 : 4, 8, 9, 15});
    d.general.texts[1] = "2";
    d.general.texts[2] = "5";  // branch vertices belong to a traverse by observations only
    d.stationCoords = {{num(100), num(200), num(50)}, {num(100), num(300), num(60)}};
    jobs::StationBlock b;
    // From vertex 2 oriented on vertex 1 (due south), reading 0 there; a point at 100 grads
    // on is due west.
    b.header = {num(1), num(0), num(1.5), num(1)};
    b.points = {{num(100), num(10), num(-2), num(1.5)}};
    d.blocks[2] = b;
    writeJob(tj.job(), d);
    auto r = solveProcedure(tj.job());
    ASSERT_TRUE(r.written);
    auto t = readPoints(tj.job());
    ASSERT_EQ(t.N, 3);
    // Vertex 2 is at (100, 300) and vertex 1 lies due south. 100 grads clockwise from south is
    // west, so 10 m lands at (90, 300).
    EXPECT_NEAR(t[3].X.num(), 90, 1e-7);
    EXPECT_NEAR(t[3].Y.num(), 300, 1e-7);
    if (heights) {
      // With heights, vertex 2 keeps its record's 60 and the point gets 60 + (-2) + 1.5 - 1.5 =
      // 58. In plan only, both come out as "OXI", though the record holds 60.
      EXPECT_EQ(t[2].Z.num(), 60);
      EXPECT_NEAR(t[3].Z.num(), 58, 1e-12);
    } else {
      EXPECT_TRUE(t[2].Z.isText("OXI"));
      EXPECT_TRUE(t[3].Z.isText("OXI"));
    }
  }
}

TEST(SolveOrientation, EmptyOrientationVertexMeansTheOrigin) {
  // Free traverse (0,0) -> (10,0). Branch vertex from station 2 oriented on nothing (the
  // origin), reading 0 there and 0 to the new vertex at 5 m: halfway back. Station 2's block
  // oriented on nothing too: its point at 10 m, reading 0, lands on the origin.
  TempJob tj;
  JobData d;
  d.set({0, 4, 7, 9, 15});
  d.general.texts[1] = "2";
  d.general.texts[2] = "1";
  // A single traverse row holding only the distance 10 puts station 2 at (10, 0) from the free
  // start at the origin.
  d.traverse = {{Field::text(""), Field::text(""), Field::text(""), num(10), Field::text(""),
                 Field::text("")}};
  // Branch from vertex 2 with no instrument height or orientation vertex, readings 0 and 0, and
  // distance 5: the new vertex lies on the line back to the origin.
  d.branch = {{num(2), Field::text(""), Field::text(""), num(0), num(0), num(5), Field::text(""),
               Field::text("")}};
  jobs::StationBlock b;
  b.header = {Field::text(""), num(0), Field::text(""), num(1)};
  b.points = {{num(0), num(10), Field::text(""), Field::text("")}};
  d.blocks[2] = b;
  writeJob(tj.job(), d);
  auto r = solveProcedure(tj.job());
  ASSERT_TRUE(r.written);
  auto t = readPoints(tj.job());
  // N = 2 stations + branch vertex 3 + one point = 4.
  ASSERT_EQ(t.N, 4);
  EXPECT_NEAR(t[3].X.num(), 5, 1e-7);
  EXPECT_NEAR(t[3].Y.num(), 0, 1e-7);
  EXPECT_NEAR(t[4].X.num(), 0, 1e-7);
  EXPECT_NEAR(t[4].Y.num(), 0, 1e-7);
}

// The drawing an earlier solve and the editor left: what a refused solve must keep.
void writeEditedDrawing(const jobs::JobRef& job) {
  // Three points far from any synthetic geometry, point 2 marked deleted with STATUS 0, and one
  // coloured line from 1 to 3. These are distinctive bytes that a refused solve must leave in
  // place.
  PointsTable t;
  for (int k = 1; k <= 3; ++k) {
    auto& p = t.append();
    p.X = Field::number(25000.125 + k);
    p.Y = Field::number(41000.5 - k);
    p.Z = Field::number(100 + k);
    p.STATUS = p.LABELPOS = Field::number(1);
  }
  t[2].STATUS = Field::number(0);
  jobs::LinesTable l;
  auto& line = l.append();
  line.START = Field::number(1);
  line.END = Field::number(3);
  line.COLOUR = Field::number(32768);
  line.STATUS = Field::number(1);
  ASSERT_TRUE(jobs::WRITEDRAWING(job, t, l).ok());
}

TEST(SolveFailedTraverse, MessageAndTheDrawingAsItWas) {
  struct Case {
    const char* what;
    Scenario scenario;
    void (*change)(JobData&);
  } cases[] = {
      {"legs of no length", {"tied", 11, 4, true, true, 0, {2, 1}, 0, 0, 40},
       [](JobData& d) {
         for (auto& row : d.traverse) row[3] = num(0);
       }},
      {"legs that cancel out", {"free", 9, 3, false, false, 0, {1}, 0, 0, 41},
       [](JobData& d) {
         d.traverse[0][3] = num(12.5);
         d.traverse[1][3] = num(-12.5);
       }},
      {"stations i and j the wrong way round", {"ij", 12, 6, true, true, 0, {}, 2, 5, 42},
       [](JobData& d) {
         d.field(15, 5);
         d.field(16, 2);
       }},
      {"a traverse of one station", {"one", 9, 3, true, false, 0, {}, 0, 0, 43},
       [](JobData& d) { d.field(1, 1); }},
      {"no traverse kind", {"none", 9, 3, true, false, 0, {}, 0, 0, 44},
       [](JobData& d) { d.general.options[9] = false; }},
  };
  // Each case builds a valid job, breaks it with change, and then lays the edited drawing over it.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempJob tj;
    auto syn = makeSynthetic(c.scenario);
    c.change(syn.data);
    writeJob(tj.job(), syn.data);
    writeEditedDrawing(tj.job());
    const std::string before = fileBytes(tj.job());
    auto r = solveProcedure(tj.job());
    // A failed traverse reports kMsgTraverse only, returns N and the errors as zero, and leaves
    // the file byte for byte.
    EXPECT_EQ(r.messages, std::vector<std::string>{kMsgTraverse});
    EXPECT_FALSE(r.written);
    EXPECT_EQ(r.N, 0);
    EXPECT_EQ(r.errors.FB, 0);
    EXPECT_EQ(r.errors.FX, 0);
    EXPECT_EQ(r.errors.L, 0);
    EXPECT_EQ(fileBytes(tj.job()), before);
  }
}

TEST(SolveFailures, NoResultsLeaveTheDrawingAsItWas) {
  // The base is rebuilt for every case, so no change leaks into the next one.
  auto base = [] { return makeSynthetic({"base", 9, 4, true, false, 2, {1, 1}, 0, 0, 50}).data; };
  struct Case {
    const char* what;
    void (*change)(JobData&);
    std::vector<std::string> messages;
  } cases[] = {
      // Four traverse stations and branch vertices one past the last vertex number.
      {"vertex beyond the last", [](JobData& d) { d.field(2, kMaxVertex - 3); },
       {kMsgNoResults}},
      {"branch from a vertex not yet computed",
       [](JobData& d) { d.branch[0][0] = num(6); }, {kMsgNoResults}},
      {"branch oriented on a later vertex", [](JobData& d) { d.branch[1][2] = num(6); },
       {kMsgNoResults}},
      {"branch from no vertex", [](JobData& d) { d.branch[0][0] = Field::text(""); },
       {kMsgNoResults}},
      {"branch record missing", [](JobData& d) { d.branch.pop_back(); }, {kMsgNoResults}},
      {"fractional vertex number", [](JobData& d) { d.branch[0][2] = num(1.5); },
       {kMsgNoResults}},
      {"station block oriented beyond the vertices",
       [](JobData& d) { d.blocks[1].header[0] = num(7); }, {kMsgNoResults}},
      {"fractional station count", [](JobData& d) { d.field(1, 3.5); }, {kMsgNoResults}},
      {"negative branch count", [](JobData& d) { d.field(2, -1); }, {kMsgNoResults}},
      // The procedure stops at the first: the branch vertex is never reached.
      {"failed traverse, then no results",
       [](JobData& d) {
         // Zero-length legs make the traverse fail first. A branch from vertex 9 would also be
         // refused, yet only kMsgTraverse appears.
         for (auto& row : d.traverse) row[3] = num(0);
         d.branch[0][0] = num(9);
       },
       {kMsgTraverse}},
      {"one point more than the drawing holds",
       [](JobData& d) {
         d.set({1, 5});
         // Options 1 and 5 turn the base into a job of coordinates whose point count is one above
         // kMaxPoints.
         d.field(0, jobs::kMaxPoints + 1);
       },
       {kMsgNoResults}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempJob tj;
    JobData d = base();
    // In the first case, 4 stations plus kMaxVertex - 3 branch vertices number the branches 5 to
    // kMaxVertex + 1.
    c.change(d);
    writeJob(tj.job(), d);
    const std::string before = fileBytes(tj.job());
    auto r = solveProcedure(tj.job());
    EXPECT_EQ(r.messages, c.messages);
    EXPECT_FALSE(r.written);
    EXPECT_EQ(r.errors.FB, 0);
    EXPECT_EQ(r.errors.FX, 0);
    EXPECT_EQ(fileBytes(tj.job()), before);
  }
}

TEST(SolveFailures, TacheometricPointsOverTheDrawingCapacity) {
  // The most shots section 8 holds, on stations of a traverse: with the stations themselves,
  // more points than the drawing holds.
  constexpr int kFullStations = jobs::kMaxAllStationPoints / jobs::kMaxStationPoints;
  static_assert(jobs::kMaxAllStationPoints + kFullStations > jobs::kMaxPoints);
  TempJob tj;
  auto syn = makeSynthetic({"over", 9, kFullStations, false, false, 0,
                            repeat(jobs::kMaxStationPoints, kFullStations), 0, 0, 51});
  writeJob(tj.job(), syn.data);
  const std::string before = fileBytes(tj.job());
  auto r = solveProcedure(tj.job());
  EXPECT_EQ(r.messages, std::vector<std::string>{kMsgNoResults});
  EXPECT_FALSE(r.written);
  EXPECT_EQ(fileBytes(tj.job()), before);
}

// A job file that cannot be read or written is no error in the data: each gets the message
// the other commands give for it, and the file is left as it was.
TEST(SolveFailures, FileErrorsGetTheirOwnMessages) {
  struct Case {
    const char* what;
    const char* from;  // text of the good file to replace; nullptr: no file at all
    std::string to;
    bool failWrite;
    std::string (*message)(const jobs::JobRef&);
  } cases[] = {
      {"missing job file", nullptr, "", false, jobs::msgJobMissing},
      // A block claiming one point more than a station holds cannot be written by the
      // program: refused whole, not cut.
      {"station block over its capacity", "\"1.0000\"",
       "\"" + std::to_string(jobs::kMaxStationPoints + 1) + "\"", false, jobs::msgJobTooLarge},
      {"station block with a negative count", "\"1.0000\"", "-1", false,
       [](const jobs::JobRef& j) {
         return jobs::msgJobDamaged(
             j, "Η ΕΝΟΤΗΤΑ \"<<ΔΕΔΟΜΕΝΑ ΤΑΧΥΜΕΤΡΙΚΩΝ ΣΗΜΕΙΩΝ\" ΕΧΕΙ ΛΑΘΟΣ ΠΛΗΘΟΣ ΣΗΜΕΙΩΝ");
       }},
      {"byte undefined in the code page", "\"1.0000\"", "\"\xAA\"", false,
       [](const jobs::JobRef& j) {
         return jobs::msgJobDamaged(j, "ΠΕΡΙΕΧΕΙ ΧΑΡΑΚΤΗΡΕΣ ΕΚΤΟΣ ΤΟΥ ΕΛΛΗΝΙΚΟΥ ΚΩΔΙΚΑ (WINDOWS-1253)");
       }},
      {"full disk", "\"1.0000\"", "1", true,
       [](const jobs::JobRef& j) { return "ΑΠΟΤΥΧΙΑ ΕΓΓΡΑΦΗΣ ΤΟΥ ΑΡΧΕΙΟΥ " + j.path(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempJob tj;
    auto syn = makeSynthetic({"block", 9, 3, true, false, 0, {1}, 0, 0, 52});
    // The point count is stored as the text "1.0000", so the file holds a quoted marker for the
    // search below to find and replace.
    syn.data.blocks[1].header[3] = Field::text("1.0000");
    jobs::JobRef job = tj.job();
    std::string bytes;
    if (c.from) {
      writeJob(job, syn.data);
      bytes = fileBytes(job);
      // If the marker is absent the case stops here, instead of writing back an untouched file.
      auto at = bytes.find(c.from);
      ASSERT_NE(at, std::string::npos);
      bytes.replace(at, std::string(c.from).size(), c.to);
      // The altered bytes are written back in place, so only the replaced field differs from a job
      // the program wrote.
      ASSERT_TRUE(text::writeFileAtomic(job.path(), bytes).ok());
    } else {
      // The renamed job points at a file that was never created.
      job.name = "NOSUCHJOB";
    }
    // The hook makes every write fail. It is cleared right after the call, before any assertion
    // can return early, so later cases and tests write normally.
    if (c.failWrite) text::gFailWriteForTesting = [](const std::string&) { return true; };
    auto r = solveProcedure(job);
    text::gFailWriteForTesting = nullptr;
    // Each message is built from the job, so it names that job's path.
    EXPECT_EQ(r.messages, std::vector<std::string>{c.message(job)});
    EXPECT_FALSE(r.written);
    if (c.from) {
      // The solve must leave the tampered bytes exactly as they were. With no file at all, it must
      // not create one.
      EXPECT_EQ(fileBytes(job), bytes);
    } else {
      EXPECT_FALSE(text::fileExists(job.path()));
    }
  }
}

TEST(SolveAgain, SameDrawingAndTheLinesAreGone) {
  TempJob tj;
  // By the numbering test's reading: kind 13, 6 stations, one branch vertex, and points on
  // vertices 1 and 3.
  auto syn = makeSynthetic({"again", 13, 6, true, false, 1, {2, 0, 1}, 0, 0, 60});
  writeJob(tj.job(), syn.data);
  ASSERT_TRUE(solveProcedure(tj.job()).written);
  const std::string first = fileBytes(tj.job());
  // The editor draws a line and deletes a point.
  auto t = readPoints(tj.job());
  // Point 2 is deleted and a line from 1 to 2 is drawn. ASSERT_NE then confirms the file really
  // changed before the second solve.
  t[2].STATUS = num(0);
  jobs::LinesTable l;
  auto& line = l.append();
  line.START = num(1);
  line.END = num(2);
  line.STATUS = num(1);
  ASSERT_TRUE(jobs::WRITEDRAWING(tj.job(), t, l).ok());
  ASSERT_NE(fileBytes(tj.job()), first);
  ASSERT_TRUE(solveProcedure(tj.job()).written);
  // The second solve writes the very bytes of the first: the deletion and the line are both gone.
  EXPECT_EQ(fileBytes(tj.job()), first);
}

// A number the computation needs that is not one: refused, naming where it stands, before
// anything is computed or written.
TEST(SolveUnreadableNumbers, RefusedNamingSectionAndRecord) {
  // Kind 9, 4 stations with heights, branch vertices 5 and 6, one point on stations 1 and 2.
  auto base = [] { return makeSynthetic({"base", 9, 4, true, false, 2, {1, 1}, 0, 0, 70}).data; };
  // coords turns the base into a job of coordinates. It selects either the station records (option
  // 0, count in field 1) or the work points (option 1, count in field 0), clears the branch count
  // and drops every block.
  auto coords = [](JobData& d, bool stations) {
    d.set({stations ? 0 : 1, 5, 8, 9, 15});
    d.general.texts[stations ? 1 : 0] = "3";
    d.general.texts[2] = "";
    std::vector<jobs::CoordRecord> r = {
        {num(100), num(200), num(10)}, {num(150), num(200), num(11)}, {num(150), num(260), num(12)}};
    (stations ? d.stationCoords : d.pointCoords) = r;
    d.blocks.clear();
  };
  // Message prefixes, one per section. Each case appends the fault with a 1-based record and
  // column or a named header field; for example, traverse[1][3] is reported as record 2, column 4.
  const std::string obs = "Η ΕΝΟΤΗΤΑ \"ΤΑΧΥΜΕΤΡΙΚΑ ΔΕΔΟΜΕΝΑ ΣΤΑΣΕΩΝ\" ΕΧΕΙ ";
  const std::string branch = "Η ΕΝΟΤΗΤΑ \"ΣΤΑΣΕΙΣ ΣΕ ΔΙΑΚΛΑΔΩΣΗ\" ΕΧΕΙ ";
  const std::string points = "Η ΕΝΟΤΗΤΑ \"ΔΕΔΟΜΕΝΑ ΤΑΧΥΜΕΤΡΙΚΩΝ ΣΗΜΕΙΩΝ\" ΕΧΕΙ ";
  const std::string general = "Η ΕΝΟΤΗΤΑ \"ΓΕΝΙΚΑ ΔΕΔΟΜΕΝΑ\" ΕΧΕΙ ";
  const std::string work = "Η ΕΝΟΤΗΤΑ \"ΣΥΝΤΕΤΑΓΜΕΝΕΣ ΣΗΜΕΙΩΝ\" ΕΧΕΙ ";
  const std::string vertex = "Η ΕΝΟΤΗΤΑ \"ΣΥΝΤΕΤΑΓΜΕΝΕΣ ΣΤΑΣΕΩΝ\" ΕΧΕΙ ";
  struct Case {
    const char* what;
    std::function<void(JobData&)> change;
    std::string message;
  } cases[] = {
      {"distance of letters", [](JobData& d) { d.traverse[1][3] = Field::text("abc"); },
       obs + "ΜΗ ΑΡΙΘΜΗΤΙΚΗ ΤΙΜΗ ΣΤΗΝ ΕΓΓΡΑΦΗ 2 , ΣΤΗΛΗ 4"},
      {"distance beyond a double", [](JobData& d) { d.traverse[2][3] = Field::text("1e400"); },
       obs + "ΜΗ ΑΡΙΘΜΗΤΙΚΗ ΤΙΜΗ ΣΤΗΝ ΕΓΓΡΑΦΗ 3 , ΣΤΗΛΗ 4"},
      {"distance with a comma", [](JobData& d) { d.traverse[0][3] = Field::text("45,25"); },
       obs + "ΜΗ ΑΡΙΘΜΗΤΙΚΗ ΤΙΜΗ ΣΤΗΝ ΕΓΓΡΑΦΗ 1 , ΣΤΗΛΗ 4"},
      {"empty distance", [](JobData& d) { d.traverse[2][3] = Field::text(""); },
       obs + "ΚΕΝΗ ΤΙΜΗ ΣΤΗΝ ΕΓΓΡΑΦΗ 3 , ΣΤΗΛΗ 4"},
      {"empty angle reading", [](JobData& d) { d.traverse[1][1] = Field::text("  "); },
       obs + "ΚΕΝΗ ΤΙΜΗ ΣΤΗΝ ΕΓΓΡΑΦΗ 2 , ΣΤΗΛΗ 2"},
      {"missing row", [](JobData& d) { d.traverse.pop_back(); },
       obs + "ΚΕΝΗ ΤΙΜΗ ΣΤΗΝ ΕΓΓΡΑΦΗ 3 , ΣΤΗΛΗ 2"},
      {"height difference of letters", [](JobData& d) { d.traverse[0][4] = Field::text("x"); },
       obs + "ΜΗ ΑΡΙΘΜΗΤΙΚΗ ΤΙΜΗ ΣΤΗΝ ΕΓΓΡΑΦΗ 1 , ΣΤΗΛΗ 5"},
      {"station count of letters", [](JobData& d) { d.general.texts[1] = "four"; },
       general + "ΜΗ ΑΡΙΘΜΗΤΙΚΗ ΤΙΜΗ ΣΤΟ ΠΕΔΙΟ 1"},
      {"branch count of letters", [](JobData& d) { d.general.texts[2] = "2x"; },
       general + "ΜΗ ΑΡΙΘΜΗΤΙΚΗ ΤΙΜΗ ΣΤΟ ΠΕΔΙΟ 2"},
      {"known coordinate left empty",
       [](JobData& d) {
         // The base is replaced whole by a kind-11 job, so that field 8, the known end X, is read
         // at all.
         d = makeSynthetic({"tied", 11, 4, true, true, 0, {}, 0, 0, 71}).data;
         d.general.texts[8] = "";
       },
       general + "ΚΕΝΗ ΤΙΜΗ ΣΤΟ ΠΕΔΙΟ 8"},
      {"known height of letters",
       [](JobData& d) {
         d = makeSynthetic({"tied", 11, 4, true, true, 0, {}, 0, 0, 72}).data;
         d.general.texts[10] = "52.1.3";
       },
       general + "ΜΗ ΑΡΙΘΜΗΤΙΚΗ ΤΙΜΗ ΣΤΟ ΠΕΔΙΟ 10"},
      {"closing angle of a closed traverse left empty",
       [](JobData& d) {
         // A closed traverse of 4 stations reads field 13 and a fourth traverse record, whose
         // distance is the closing leg.
         d = makeSynthetic({"closed", 13, 4, false, false, 0, {}, 0, 0, 73}).data;
         d.general.texts[13] = "";
       },
       general + "ΚΕΝΗ ΤΙΜΗ ΣΤΟ ΠΕΔΙΟ 13"},
      {"closing leg of a closed traverse left empty",
       [](JobData& d) {
         d = makeSynthetic({"closed", 13, 4, false, false, 0, {}, 0, 0, 74}).data;
         d.traverse[3][3] = Field::text("");
       },
       obs + "ΚΕΝΗ ΤΙΜΗ ΣΤΗΝ ΕΓΓΡΑΦΗ 4 , ΣΤΗΛΗ 4"},
      {"branch distance left empty", [](JobData& d) { d.branch[0][5] = Field::text(""); },
       branch + "ΚΕΝΗ ΤΙΜΗ ΣΤΗΝ ΕΓΓΡΑΦΗ 1 (ΚΟΡΥΦΗ 5) , ΣΤΗΛΗ 6"},
      {"branch orientation vertex of letters",
       [](JobData& d) { d.branch[1][2] = Field::text("B"); },
       branch + "ΜΗ ΑΡΙΘΜΗΤΙΚΗ ΤΙΜΗ ΣΤΗΝ ΕΓΓΡΑΦΗ 2 (ΚΟΡΥΦΗ 6) , ΣΤΗΛΗ 3"},
      {"branch target height of letters",
       [](JobData& d) { d.branch[1][7] = Field::text("1.5m"); },
       branch + "ΜΗ ΑΡΙΘΜΗΤΙΚΗ ΤΙΜΗ ΣΤΗΝ ΕΓΓΡΑΦΗ 2 (ΚΟΡΥΦΗ 6) , ΣΤΗΛΗ 8"},
      {"point distance left empty",
       [](JobData& d) { d.blocks[2].points[0][1] = Field::text(""); },
       points + "ΚΕΝΗ ΤΙΜΗ ΣΤΗ ΣΤΑΣΗ 2 , ΣΗΜΕΙΟ 1 , ΣΤΗΛΗ 2"},
      {"point reading of letters",
       [](JobData& d) { d.blocks[1].points[0][0] = Field::text("N"); },
       points + "ΜΗ ΑΡΙΘΜΗΤΙΚΗ ΤΙΜΗ ΣΤΗ ΣΤΑΣΗ 1 , ΣΗΜΕΙΟ 1 , ΣΤΗΛΗ 1"},
      {"orientation reading left empty",
       [](JobData& d) { d.blocks[1].header[1] = Field::text(""); },
       points + "ΚΕΝΗ ΤΙΜΗ ΣΤΗ ΣΤΑΣΗ 1 , ΓΩΝΙΑ ΣΚΟΠΕΥΣΗΣ ΠΡΟΣ ΤΗ ΣΤΑΣΗ ΠΡΟΣΑΝΑΤΟΛΙΣΜΟΥ"},
      {"orientation station of letters",
       [](JobData& d) { d.blocks[2].header[0] = Field::text("A1"); },
       points + "ΜΗ ΑΡΙΘΜΗΤΙΚΗ ΤΙΜΗ ΣΤΗ ΣΤΑΣΗ 2 , ΣΤΑΣΗ ΠΡΟΣΑΝΑΤΟΛΙΣΜΟΥ"},
      {"instrument height of letters",
       [](JobData& d) { d.blocks[2].header[2] = Field::text("1.5.2"); },
       points + "ΜΗ ΑΡΙΘΜΗΤΙΚΗ ΤΙΜΗ ΣΤΗ ΣΤΑΣΗ 2 , ΥΨΟΣ ΟΡΓΑΝΟΥ"},
      {"work point X of letters",
       [&](JobData& d) {
         coords(d, false);
         d.pointCoords[1][0] = Field::text("abc");
       },
       work + "ΜΗ ΑΡΙΘΜΗΤΙΚΗ ΤΙΜΗ ΣΤΗΝ ΕΓΓΡΑΦΗ 2 , ΣΤΗΛΗ 1"},
      {"work point Y left empty",
       [&](JobData& d) {
         coords(d, false);
         d.pointCoords[2][1] = Field::text("");
       },
       work + "ΚΕΝΗ ΤΙΜΗ ΣΤΗΝ ΕΓΓΡΑΦΗ 3 , ΣΤΗΛΗ 2"},
      {"work point height with text after it",
       [&](JobData& d) {
         coords(d, false);
         d.pointCoords[0][2] = Field::text("7.25abc");
       },
       work + "ΜΗ ΑΡΙΘΜΗΤΙΚΗ ΤΙΜΗ ΣΤΗΝ ΕΓΓΡΑΦΗ 1 , ΣΤΗΛΗ 3"},
      {"work point record missing",
       [&](JobData& d) {
         coords(d, false);
         // A count of 4 against three records: record 4 is reported empty in column 1.
         d.general.texts[0] = "4";
       },
       work + "ΚΕΝΗ ΤΙΜΗ ΣΤΗΝ ΕΓΓΡΑΦΗ 4 , ΣΤΗΛΗ 1"},
      {"point count left empty",
       [&](JobData& d) {
         coords(d, false);
         d.general.texts[0] = "";
       },
       general + "ΚΕΝΗ ΤΙΜΗ ΣΤΟ ΠΕΔΙΟ 0"},
      {"vertex Y beyond a double",
       [&](JobData& d) {
         coords(d, true);
         d.stationCoords[1][1] = Field::text("-1e999");
       },
       vertex + "ΜΗ ΑΡΙΘΜΗΤΙΚΗ ΤΙΜΗ ΣΤΗΝ ΕΓΓΡΑΦΗ 2 , ΣΤΗΛΗ 2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempJob tj;
    JobData d = base();
    c.change(d);
    writeJob(tj.job(), d);
    // The edited drawing goes in last, so the refusal must leave it as well as the data.
    writeEditedDrawing(tj.job());
    const std::string before = fileBytes(tj.job());
    auto r = solveProcedure(tj.job());
    // Each refusal gives exactly one message, naming the faulty field.
    EXPECT_EQ(r.messages, std::vector<std::string>{c.message});
    EXPECT_FALSE(r.written);
    EXPECT_EQ(fileBytes(tj.job()), before);
  }
}

// Heights may be left out or marked "OXI" and count 0, as they always did; fields the
// computation never reads (the readings at station 1, heights of a plan-only job, an empty
// orientation station) are not looked at: such jobs solve exactly as before.
TEST(SolveUnreadableNumbers, OptionalAndUnreadFieldsSolveAsBefore) {
  struct Case {
    const char* what;
    bool heights;
    void (*zero)(JobData&);   // the reference: the same job with 0 typed in
    void (*blank)(JobData&);  // the job as the user left it
  } cases[] = {
      {"heights left out", true,
       [](JobData& d) {
         // In the reference job each blanked height is 0. These are record 2's instrument height,
         // record 3's target height, the branch instrument height, block 1's instrument height and
         // block 2's point target.
         d.traverse[1][0] = num(0);
         d.traverse[2][5] = num(0);
         d.branch[0][1] = num(0);
         d.blocks[1].header[2] = num(0);
         d.blocks[2].points[0][3] = num(0);
       },
       [](JobData& d) {
         d.traverse[1][0] = Field::text("");
         d.traverse[2][5] = Field::text("OXI");
         d.branch[0][1] = Field::text("");
         d.blocks[1].header[2] = Field::text("OXI");
         d.blocks[2].points[0][3] = Field::text(" ");
       }},
      {"fields never read", false,
       [](JobData& d) {
         // The reference leaves empty or 0 what kind 9 never reads: station 1's readings, a height
         // difference in a plan-only job, the branch height difference and field 13.
         d.traverse[0][1] = Field::text("");
         d.traverse[0][2] = Field::text("");
         d.traverse[1][4] = num(0);
         d.branch[0][6] = num(0);
         d.general.texts[13] = "";
       },
       [](JobData& d) {
         d.traverse[0][1] = Field::text("abc");
         // A flag field stands where a reading is expected, and it must be ignored like the text
         // around it.
         d.traverse[0][2] = Field::flag(true);
         d.traverse[1][4] = Field::text("1e400");
         d.branch[0][6] = Field::text("x");
         d.general.texts[13] = "not read by kind 9";
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempJob a("A"), b("B");
    // Both jobs come from one synthetic job, so any difference in output can come only from the
    // changed fields.
    auto syn = makeSynthetic({"base", 9, 4, c.heights, false, 2, {1, 1}, 0, 0, 75});
    JobData zero = syn.data, blank = syn.data;
    c.zero(zero);
    c.blank(blank);
    writeJob(a.job(), zero);
    writeJob(b.job(), blank);
    auto ra = solveProcedure(a.job());
    auto rb = solveProcedure(b.job());
    ASSERT_TRUE(ra.written);
    // The first message, if there is one, is printed to show why the blank job was refused.
    ASSERT_TRUE(rb.written) << (rb.messages.empty() ? "" : rb.messages[0]);
    EXPECT_TRUE(rb.messages.empty());
    auto pa = readPoints(a.job()), pb = readPoints(b.job());
    ASSERT_EQ(pa.N, pb.N);
    for (int k = 1; k <= pa.N; ++k) {
      SCOPED_TRACE(k);
      // Comparing str() requires identical stored texts, not just values that are equal once read.
      EXPECT_EQ(pa[k].X.str(), pb[k].X.str());
      EXPECT_EQ(pa[k].Y.str(), pb[k].Y.str());
      EXPECT_EQ(pa[k].Z.str(), pb[k].Z.str());
    }
  }
}

}  // namespace
}  // namespace zenko::solution
