// Both partitions of a parcel against parcels worked by hand; the area cut off is measured
// again from the stored points.
#include <cmath>
#include <ctime>
#include <iostream>
#include <optional>

#include "cogo_fixture.h"
#include "text/number.h"

namespace zenko::cogo {
namespace {

using testing::Cogo;
using jobs::READLINES;
using testing::Pt;

// Refusal messages compared by more than one case below.
const char kTooLarge[] =
    "Η ΚΑΤΑΤΜΗΣΗ ΑΚΥΡΩΘΗΚΕ ΔΙΟΤΙ ΤΟ ΕΜΒΑΔΟ ΤΗΣ ΑΠΟΤΜΗΣΗΣ ΕΔΟΘΗ ΜΕΓΑΛΥΤΕΡΟ ΑΠΟ ΤΟ ΕΜΒΑΔΟ ΤΟΥ "
    "ΠΟΛΥΓΩΝΟΥ";
const char kNotConvex[] =
    "Η ΚΑΤΑΤΜΗΣΗ ΑΚΥΡΩΘΗΚΕ ΔΙΟΤΙ ΤΟ ΑΠΟΤΕΜΝΟΜΕΝΟ ΕΜΒΑΔΟ ΧΩΡΙΖΕΤΑΙ ΣΕ ΔΥΟ ΤΜΗΜΑΤΑ ΛΟΓΩ ΜΗ "
    "ΚΥΡΤΟΤΗΤΑΣ ΤΟΥ ΠΟΛΥΓΩΝΟΥ";

// Taken 1-2-3-4 this square runs clockwise; the trapezoid's area is (8 + 12) / 2 · 10 = 100.
const std::vector<Pt> kSquare = {{0, 0}, {0, 10}, {10, 10}, {10, 0}};
const std::vector<Pt> kTrapezoid = {{0, 0}, {0, 10}, {8, 10}, {12, 0}};
// A U open at the top between X = 4 and X = 6, down to Y = 2.
const std::vector<Pt> kU = {{0, 0}, {0, 10}, {4, 10}, {4, 2}, {6, 2}, {6, 10}, {10, 10}, {10, 0}};

// Returns a moved copy, for cases far from the origin.
std::vector<Pt> shifted(std::vector<Pt> pts, double dx, double dy) {
  for (Pt& p : pts) {
    p.x += dx;
    p.y += dy;
  }
  return pts;
}

struct PartCase {
  const char* name;
  std::vector<Pt> pts;
  std::vector<std::string> corners;
  std::string area;
  std::optional<XY> want;     // the new point; none: nothing stored
  std::vector<int> cutOff;    // the corners of the part cut off, before the new point
  const char* message = "";
  // Tolerance on the new point's coordinates.
  double tol = 1e-9;
};

class Partition : public Cogo {
 protected:
  void enterCorners(const std::string& button, const std::vector<std::string>& corners) {
    click(button);
    for (const auto& c : corners) {
      // Stops once Text1 hides or Label6 shows the area caption, so corners after a refusal or
      // after the closing one are not typed.
      if (!ed().Text1.visible || ed().Label6.caption == "ΑΠΟΤΜΗΣΗΣ :  ") return;
      type("Text1", c);
      click("OKBUTTON");
    }
  }
  // Shoelace area of stored points.
  double area(const std::vector<int>& ring) {
    auto p = points();
    double S = 0;
    for (size_t i = 0; i < ring.size(); ++i) {
      const auto& a = p[ring[i]];
      const auto& b = p[ring[(i + 1) % ring.size()]];
      // Coordinates are taken relative to the first corner, so the products stay small for points
      // near Y = 4200000 and the area keeps its small digits.
      S += (a.X.num() - p[ring[0]].X.num()) * (b.Y.num() - p[ring[0]].Y.num()) -
           (b.X.num() - p[ring[0]].X.num()) * (a.Y.num() - p[ring[0]].Y.num());
    }
    // Absolute value: the ring may run either way round.
    return std::fabs(S) / 2;
  }
};

// The cut runs from corner 1 to a new point Q on an edge. Square, 25: triangle 1-2-Q with Q = (5,
// 10) has ½ · 10 · 5 = 25. Square, 75: the fan 1-2-3 gives 50 and 1-3-Q with Q = (10, 5) adds 25.
// Counterclockwise the first edge is 1-4, so 25 ends at (10, 5) on 4-3. Area 0 puts Q on corner 2.
TEST_F(Partition, ThroughAPoint) {
  const std::vector<std::string> square = {"1", "2", "3", "4", "1"};
  const std::vector<PartCase> cases = {
      {"square, 25", kSquare, square, "25", XY{5, 10}, {1, 2}},
      {"square, 75", kSquare, square, "75", XY{10, 5}, {1, 2, 3}},
      {"square, nothing: along the first edge", kSquare, square, "0", XY{0, 10}, {1}},
      // F(3) = 40 < 60; the cut ends on 3-4, two thirds of the way from 4.
      {"trapezoid, 60", kTrapezoid, square, "60", XY{28.0 / 3, 20.0 / 3}, {1, 2, 3}},
      {"trapezoid far from the origin", shifted(kTrapezoid, 350000, 4200000), square, "60",
       XY{350000 + 28.0 / 3, 4200000 + 20.0 / 3}, {1, 2, 3}, "", 1e-8},
      {"counterclockwise", kSquare, {"1", "4", "3", "2", "1"}, "25", XY{10, 5}, {1, 4}},
      {"area of the whole", kSquare, square, "100", {}, {}, kTooLarge},
      {"area beyond the whole", kSquare, square, "120", {}, {}, kTooLarge},
      {"negative area", kSquare, square, "-5", {}, {},
       "Η ΚΑΤΑΤΜΗΣΗ ΑΚΥΡΩΘΗΚΕ ΔΙΟΤΙ ΤΟ ΕΜΒΑΔΟ ΤΗΣ ΑΠΟΤΜΗΣΗΣ ΠΡΕΠΕΙ ΝΑ ΕΙΝΑΙ ΘΕΤΙΚΟ"},
      // The line from 1 to (10, 6) leaves corner 4 of the cut-off part below it.
      {"U-shaped", kU, {"1", "2", "3", "4", "5", "6", "7", "8", "1"}, "54", {}, {}, kNotConvex},
      {"first corner on the line of the cut edge", {{0, 0}, {0, 5}, {0, 10}, {10, 10}, {10, 0}},
       {"1", "2", "3", "4", "5", "1"}, "0", {}, {},
       "Η ΚΑΤΑΤΜΗΣΗ ΑΚΥΡΩΘΗΚΕ ΔΙΟΤΙ ΤΟ ΠΡΩΤΟ ΣΗΜΕΙΟ ΒΡΙΣΚΕΤΑΙ ΣΤΗΝ ΕΥΘΕΙΑ ΤΗΣ ΠΛΕΥΡΑΣ ΠΟΥ "
       "ΤΕΜΝΕΤΑΙ"},
      {"an edge of no length", {{0, 0}, {0, 10}, {0, 10}, {10, 0}}, square, "10", {}, {},
       "Η ΚΑΤΑΤΜΗΣΗ ΑΚΥΡΩΘΗΚΕ ΔΙΟΤΙ ΔΥΟ ΔΙΑΔΟΧΙΚΕΣ ΚΟΡΥΦΕΣ ΒΡΙΣΚΟΝΤΑΙ ΣΤΗ ΙΔΙΑ ΘΕΣΗ"},
      {"closed on two corners", kSquare, {"1", "2", "1"}, "10", {}, {},
       "Η ΚΑΤΑΤΜΗΣΗ ΑΚΥΡΩΘΗΚΕ ΔΙΟΤΙ ΤΟ ΠΟΛΥΓΩΝΟ ΘΕΛΕΙ ΤΟΥΛΑΧΙΣΤΟΝ ΤΡΕΙΣ ΚΟΡΥΦΕΣ"},
      {"same corner twice", kSquare, {"1", "2", "2"}, "10", {}, {}},
      {"point 0", kSquare, {"1", "0"}, "10", {}, {}},
      {"no such point", kSquare, {"1", "2", "9"}, "10", {}, {}},
      {"deleted corner", {{0, 0}, {0, 10, 0}, {10, 10}, {10, 0}}, {"1", "2"}, "10", {}, {}},
  };
  for (const PartCase& c : cases) {
    SCOPED_TRACE(c.name);
    open(c.pts);
    if (auto* u = ed().control("UNDO")) u->enabled = false;
    const auto before = snapshot();
    const int n0 = points().N;
    enterCorners("KATATMDIERX", c.corners);
    // A refused corner stage never reaches the area field.
    if (ed().Text3.visible) {
      type("Text3", c.area);
      canvas().calls.clear();
      click("OKBUTTON");
    }
    // Label8 must match exactly, and stays empty on success.
    EXPECT_EQ(ed().Label8.caption, c.message);
    if (!c.want) {
      EXPECT_EQ(snapshot(), before);
      EXPECT_FALSE(ed().control("UNDO")->enabled);
      continue;
    }
    auto p = points();
    ASSERT_EQ(p.N, n0 + 1);
    EXPECT_NEAR(p[n0 + 1].X.num(), c.want->x, c.tol);
    EXPECT_NEAR(p[n0 + 1].Y.num(), c.want->y, c.tol);
    // Z of the new point holds the text OXI, not a number.
    EXPECT_TRUE(p[n0 + 1].Z.isText("OXI"));
    std::vector<int> ring = c.cutOff;
    ring.push_back(n0 + 1);
    // The listed cut-off corners plus Q must enclose the typed area within 0.005.
    EXPECT_NEAR(area(ring), text::numberOr0(c.area), 0.005);
    auto l = *READLINES(job());
    // One new line, from corner 1 to Q.
    ASSERT_EQ(l.M, 1);
    EXPECT_EQ(l[1].START.num(), 1);
    EXPECT_EQ(l[1].END.num(), n0 + 1);
    EXPECT_EQ(l[1].STATUS.num(), 1);
    EXPECT_EQ(d.state.UNDO.ARSPR, n0);
    EXPECT_TRUE(ed().control("UNDO")->enabled);
    EXPECT_FALSE(ed().OKBUTTON.visible);
    click("UNDO");
    EXPECT_EQ(snapshot(), before);
  }
}

// Label5 shows the running sum: with 1-2-3, (0 - 0)(10 - 0) = 0; corner 4 adds (0 - 10)(0 - 10) =
// 100. Closing on 1 shows the total and moves to the area field without storing anything.
TEST_F(Partition, ThroughAPointCornerStage) {
  open(kSquare);
  enterCorners("KATATMDIERX", {"1", "2", "3"});
  EXPECT_EQ(state().KORYFES, "1-2-3");
  EXPECT_EQ(ed().Label3.caption, "3");
  EXPECT_EQ(ed().Label6.caption, "2");
  EXPECT_EQ(ed().Label7.caption, "1");
  EXPECT_EQ(ed().Label5.caption, " 0");  // (X1 - X2)(Y3 - Y1)
  EXPECT_EQ(yellowLines(), 2);
  type("Text1", "4");
  click("OKBUTTON");
  EXPECT_EQ(ed().Label5.caption, " 100");  // + (X1 - X3)(Y4 - Y2)
  const auto before = snapshot();
  type("Text1", "1");
  click("OKBUTTON");
  EXPECT_EQ(ed().Label8.caption,
            "ΕΜΒΑΔΟ ΣΥΝΟΛΙΚΟΥ ΠΡΟΣ ΚΑΤΑΤΜΗΣΗ ΠΟΛΥΓΩΝΟΥ  : 1-2-3-4-1  =  100  M2");
  EXPECT_EQ(ed().Label6.caption, "ΑΠΟΤΜΗΣΗΣ :  ");
  EXPECT_FALSE(ed().Text1.visible);
  EXPECT_TRUE(ed().Text3.visible);
  EXPECT_EQ(ed().Text3.width, 1500);
  EXPECT_EQ(focus(), "Text3");
  EXPECT_EQ(snapshot(), before);  // nothing stored before the cut
}

TEST_F(Partition, ThroughAPointTakesNinetyNineCornersAndNoMore) {
  // Corners on a circle, convex.
  std::vector<Pt> pts;
  std::vector<std::string> corners;
  for (int i = 0; i < 100; ++i) {
    // Negative angles place the 100 corners clockwise on a circle of radius 100.
    const double t = -2 * M_PI * i / 100;
    pts.push_back({100 * std::cos(t), 100 * std::sin(t)});
  }
  for (int i = 1; i <= 99; ++i) corners.push_back(std::to_string(i));
  open(pts);
  auto more = corners;
  more.push_back("100");
  // Corner 100 is refused with the limit message.
  enterCorners("KATATMDIERX", more);
  EXPECT_EQ(ed().Label8.caption,
            "Η ΚΑΤΑΤΜΗΣΗ ΑΚΥΡΩΘΗΚΕ ΔΙΟΤΙ ΤΟ ΠΟΛΥΓΩΝΟ ΜΠΟΡΕΙ ΝΑ ΕΧΕΙ ΤΟ ΠΟΛΥ 99 ΚΟΡΥΦΕΣ");
  corners.push_back("1");
  enterCorners("KATATMDIERX", corners);
  type("Text3", "1000");
  click("OKBUTTON");
  ASSERT_EQ(points().N, 101);
  // Corners 1 to k and the new point, for the k whose fan just passes 1000 m².
  std::vector<int> ring = {1};
  // The test passes at the first k where corners 1 to k and Q enclose 1000 within 0.005; the
  // return skips the failure below.
  for (int k = 2; k <= 99; ++k) {
    ring.push_back(k);
    std::vector<int> withQ = ring;
    withQ.push_back(101);
    if (std::fabs(area(withQ) - 1000) < 0.005) return;
  }
  ADD_FAILURE() << "no fan of the corners and the new point has the area typed";
}

struct ParallelCase {
  const char* name;
  std::vector<Pt> pts;
  std::vector<std::string> corners;
  std::string p1, p2, area;
  std::vector<XY> want;    // the two new points; none: nothing stored
  std::vector<int> cutOff;  // corners of the part cut off, from the second new point on
  const char* message = "";
};

// The part cut off lies left of the direction from the first typed point to the second. 1 to 4 is
// +X, so 30 m² is the strip above Y = 7; 4 to 1 is -X, the strip below Y = 3. 2 to 4 along the
// diagonal leaves the triangle at corner 3, ½ · 10 · 10 = 50. On the house, Y = 10 leaves the
// roof, ½ · 10 · 5 = 25.
TEST_F(Partition, ParallelToALine) {
  const std::vector<std::string> square = {"1", "2", "3", "4", "1"};
  // An L: its lower arm 10 by 4, its upper arm 4 wide up to Y = 10.
  const std::vector<Pt> L = {{0, 0}, {0, 10}, {4, 10}, {4, 4}, {10, 4}, {10, 0}};
  const std::vector<Pt> house = {{0, 0}, {0, 10}, {5, 15}, {10, 10}, {10, 0}};
  const std::vector<ParallelCase> cases = {
      {"square, direction +X", kSquare, square, "1", "4", "30", {{0, 7}, {10, 7}}, {3, 2}},
      {"square, direction -X", kSquare, square, "4", "1", "30", {{0, 3}, {10, 3}}, {4, 1}},
      {"square far from the origin", shifted(kSquare, 420000, 4300000), square, "1", "4", "30",
       {{420000, 4300007}, {420010, 4300007}}, {3, 2}},
      {"trapezoid, direction +Y", kTrapezoid, square, "1", "2", "20",
       // Left of +Y is X < c: 10c - c²/10... the strip 0 ≤ X ≤ 2 has 10·2 = 20.
       {{2, 10}, {2, 0}}, {1, 2}},
      {"diagonal through two corners", kSquare, square, "2", "4", "50", {{0, 10}, {10, 0}},
       {3}},
      // The line Y = 10 meets corners 2 and 4 exactly: each counts once.
      {"line through two corners", house, {"1", "2", "3", "4", "5", "1"}, "1", "5", "25",
       {{0, 10}, {10, 10}}, {3}},
      {"area of the whole", kSquare, square, "1", "4", "100", {}, {}, kTooLarge},
      {"no area", kSquare, square, "1", "4", "0", {}, {},
       "Η ΚΑΤΑΤΜΗΣΗ ΑΚΥΡΩΘΗΚΕ ΔΙΟΤΙ ΤΟ ΕΜΒΑΔΟ ΤΗΣ ΑΠΟΤΜΗΣΗΣ ΠΡΕΠΕΙ ΝΑ ΕΙΝΑΙ ΘΕΤΙΚΟ"},
      {"negative area", kSquare, square, "1", "4", "-3", {}, {},
       "Η ΚΑΤΑΤΜΗΣΗ ΑΚΥΡΩΘΗΚΕ ΔΙΟΤΙ ΤΟ ΕΜΒΑΔΟ ΤΗΣ ΑΠΟΤΜΗΣΗΣ ΠΡΕΠΕΙ ΝΑ ΕΙΝΑΙ ΘΕΤΙΚΟ"},
      {"one point twice", kSquare, square, "1", "1", "30", {}, {},
       "Η ΚΑΤΑΤΜΗΣΗ ΑΚΥΡΩΘΗΚΕ ΔΙΟΤΙ ΤΑ ΔΥΟ ΣΗΜΕΙΑ ΤΗΣ ΠΑΡΑΛΛΗΛΗΣ ΣΥΜΠΙΠΤΟΥΝ"},
      // Shown as 100.00 but 99.996 in fact: 99.998 cannot be cut off.
      {"area between the exact and the shown total", {{0, 0}, {0, 9.9996}, {10, 9.9996}, {10, 0}},
       square, "1", "4", "99.998", {}, {},
       "Η ΚΑΤΑΤΜΗΣΗ ΑΚΥΡΩΘΗΚΕ ΔΙΟΤΙ ΔΕΝ ΒΡΕΘΗΚΕ ΘΕΣΗ ΤΗΣ ΠΑΡΑΛΛΗΛΗΣ ΜΕ ΤΟ ΕΜΒΑΔΟ ΠΟΥ ΔΟΘΗΚΕ"},
      // The line X + Y = 12 cuts 2 m² off each arm, crossing four edges.
      {"L crossing four edges", L, {"1", "2", "3", "4", "5", "6", "1"}, "2", "6", "4", {}, {},
       kNotConvex},
      {"no such direction point", kSquare, square, "1", "7", "30", {}, {}},
      {"deleted direction point", {{0, 0}, {0, 10}, {10, 10}, {10, 0}, {5, 5, 0}}, square, "1",
       "5", "30", {}, {}},
  };
  for (const ParallelCase& c : cases) {
    SCOPED_TRACE(c.name);
    open(c.pts);
    if (auto* u = ed().control("UNDO")) u->enabled = false;
    const auto before = snapshot();
    const int n0 = points().N;
    enterCorners("KATATMPARAL", c.corners);
    // Text2 shows only once the corners close and the area stage begins.
    ASSERT_TRUE(ed().Text2.visible);
    type("Text1", c.p1);
    type("Text2", c.p2);
    type("Text3", c.area);
    click("OKBUTTON");
    // The message is checked when a case gives one and for every refused case, where an empty one
    // expects Label8 empty.
    if (*c.message || c.want.empty()) {
      EXPECT_EQ(ed().Label8.caption, c.message);
    }
    if (c.want.empty()) {
      EXPECT_EQ(snapshot(), before);
      EXPECT_FALSE(ed().control("UNDO")->enabled);
      continue;
    }
    auto p = points();
    ASSERT_EQ(p.N, n0 + 2);
    for (int i = 0; i < 2; ++i) {
      EXPECT_NEAR(p[n0 + 1 + i].X.num(), c.want[i].x, 2e-5) << i;
      EXPECT_NEAR(p[n0 + 1 + i].Y.num(), c.want[i].y, 2e-5) << i;
    }
    // The ring runs new point 1, new point 2, then the cut-off corners in ParallelCase order, so
    // it goes round the part without crossing.
    std::vector<int> ring = {n0 + 1, n0 + 2};
    ring.insert(ring.end(), c.cutOff.begin(), c.cutOff.end());
    EXPECT_NEAR(area(ring), text::numberOr0(c.area), 0.005);
    auto l = *READLINES(job());
    ASSERT_EQ(l.M, 1);
    EXPECT_EQ(l[1].START.num(), n0 + 1);
    EXPECT_EQ(l[1].END.num(), n0 + 2);
    EXPECT_EQ(d.state.UNDO.ARSPR, n0);
    EXPECT_TRUE(ed().control("UNDO")->enabled);
    click("UNDO");
    EXPECT_EQ(snapshot(), before);
  }
}

TEST_F(Partition, ParallelCornerStageShowsTheTotalToTheCentimetre) {
  // Area 10 · 10.0049 = 100.049 is shown as 100.05, and EMBADO keeps the rounded 100.05.
  open({{0, 0}, {0, 10.0049}, {10, 10.0049}, {10, 0}});
  enterCorners("KATATMPARAL", {"1", "2", "3", "4", "1"});
  EXPECT_EQ(ed().Label8.caption,
            "ΕΜΒΑΔΟ ΤΟΥ ΣΥΝΟΛΙΚΟΥ ΠΡΟΣ ΚΑΤΑΤΜΗΣΗ ΠΟΛΥΓΩΝΟΥ  : 1-2-3-4-1 =  100.05 M2");
  EXPECT_EQ(state().EMBADO, 100.05);
  EXPECT_EQ(ed().Label3.caption, "1o ΣΗΜΕΙΟ :");
  EXPECT_EQ(ed().Label4.caption, "2o ΣΗΜΕΙΟ :");
  EXPECT_TRUE(ed().Text1.visible && ed().Text2.visible && ed().Text3.visible);
  EXPECT_EQ(ed().Text3.width, 1500);
  EXPECT_EQ(focus(), "Text1");
}

TEST_F(Partition, ParallelOnNinetyNineCornersIsQuick) {
  std::vector<Pt> pts;
  std::vector<std::string> corners;
  for (int i = 0; i < 99; ++i) {
    // 99 corners clockwise on an ellipse 300 by 200 about a point far from the origin.
    const double t = -2 * M_PI * i / 99;
    pts.push_back({500000 + 300 * std::cos(t), 4200000 + 200 * std::sin(t)});
    corners.push_back(std::to_string(i + 1));
  }
  corners.push_back("1");
  open(pts);
  enterCorners("KATATMPARAL", corners);
  type("Text1", "1");
  type("Text2", "50");
  type("Text3", "12345.67");
  // The thread's own processor time: a busy machine lengthens the wall time, not this.
  auto cpuMs = [] {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
  };
  // Only the OK that computes the cut is timed, against 50 ms of the thread's processor time; the
  // time is also printed.
  const double t0 = cpuMs();
  click("OKBUTTON");
  const double ms = cpuMs() - t0;
  EXPECT_LT(ms, 50);
  // 99 corners plus the two new points.
  ASSERT_EQ(points().N, 101);
  std::cout << "parallel partition of 99 corners: " << ms << " ms\n";
}

}  // namespace
}  // namespace zenko::cogo
