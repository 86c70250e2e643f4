// Perpendicular foot, mirror image and tangent points against hand-worked points.
#include <cmath>

#include "cogo_fixture.h"

namespace zenko::cogo {
namespace {

using testing::Cogo;

// Used for the tangent points of a point 10 from a centre with radius 5. Each touches at x = r²/d
// = 2.5 along the centre-to-point direction, and off that direction by r·√(d²−r²)/d = 5·√75/10 =
// 5√3/2.
const double kRoot3 = std::sqrt(3.0);

// Each row gives a name, the drawing's points, the fields typed (point, an empty field, line
// start, line end) and the points expected to be added. The slanted row projects the offset (3,4)
// onto direction (1,1): (3+4)/2 = 3.5, giving (503.5,1003.5). Rows with no expected point are
// inputs that must add nothing.
TEST_F(Cogo, PerpendicularFoot) {
  check("KAUETH",
        {
            {"to a horizontal line", {{3, 4}, {0, 0}, {10, 0}}, {"1", "", "2", "3"}, {{3, 0}}},
            {"to a vertical line", {{1, 7}, {5, 0}, {5, 10}}, {"1", "", "2", "3"}, {{5, 7}}},
            {"to a slanted line",
             {{503, 1004}, {500, 1000}, {510, 1010}},
             {"1", "", "2", "3"},
             {{503.5, 1003.5}}},
            {"from a point on the line", {{0, 0}, {2, 2}, {10, 10}}, {"2", "", "1", "3"}, {{2, 2}}},
            {"point is the line's start", {{3, 4}, {0, 0}, {10, 0}}, {"2", "", "2", "3"}, {}},
            {"point is the line's end", {{3, 4}, {0, 0}, {10, 0}}, {"3", "", "2", "3"}, {}},
            {"line of one point", {{3, 4}, {0, 0}, {10, 0}}, {"1", "", "2", "2"}, {}},
            // An empty entry of the table is no place: the number must name a point.
            {"no such point", {{3, 4}, {0, 0}, {10, 0}}, {"1", "", "2", "4"}, {}},
            {"negative number", {{3, 4}, {0, 0}, {10, 0}}, {"-1", "", "2", "3"}, {}},
            {"line of two points at one place", {{3, 4}, {1, 1}, {1, 1}}, {"1", "", "2", "3"}, {}},
        });
}

// Arming the command hides the second field and shows the third, which takes the line's second
// point under the line caption. A foot then draws three yellow aids.
TEST_F(Cogo, PerpendicularFootAidsAndArming) {
  open({{3, 4}, {0, 0}, {10, 0}});
  click("KAUETH");
  EXPECT_FALSE(ed().Text2.visible);
  EXPECT_TRUE(ed().Text3.visible);
  EXPECT_EQ(ed().Label5.caption, "ΕΥΘΕΙΑ ");
  runCommand("KAUETH", {"1", "", "2", "3"});
  EXPECT_EQ(yellowLines(), 3);  // F-P, P4-F, F-P3
}

// Mirror image of the first point in the line through the other two. (3,4) in the diagonal y = x
// swaps to (4,3). In y = 1 it goes from 3 above the line to 3 below, at (3,-2). The far row is the
// diagonal row shifted by (1000,2000), so (1004,2003) checks precision away from the origin.
TEST_F(Cogo, SymmetricPoint) {
  check("SYMMETRIKO",
        {
            {"in the diagonal", {{3, 4}, {0, 0}, {10, 10}}, {"1", "", "2", "3"}, {{4, 3}}},
            {"in a horizontal line", {{3, 4}, {0, 1}, {10, 1}}, {"1", "", "2", "3"}, {{3, -2}}},
            {"in a vertical line", {{1, 7}, {5, 0}, {5, 10}}, {"1", "", "2", "3"}, {{9, 7}}},
            {"far from the origin",
             {{1003, 2004}, {1000, 2000}, {1010, 2010}},
             {"1", "", "2", "3"},
             {{1004, 2003}}},
            {"a point on the line", {{0, 0}, {5, 5}, {10, 10}}, {"2", "", "1", "3"}, {{5, 5}}},
            {"point is the line's end", {{3, 4}, {0, 0}, {10, 10}}, {"1", "", "2", "1"}, {}},
            {"no such point", {{3, 4}, {0, 0}, {10, 10}}, {"1", "", "2", "7"}, {}},
        });
}

// The fifth element of a row is the tolerance for irrational results. In "from the north" the
// point lies 10 above the centre, so both tangent points sit 25/10 = 2.5 above it, at 102.5,
// ±5√3/2 to either side. A point on the circle gives one point, and a point inside gives none.
TEST_F(Cogo, TangentPoints) {
  check(
      "EFAPTOMENH",
      {
          {"from (10,0) to R 5 about (0,0)",
           {{0, 0}, {10, 0}},
           {"1", "5", "2"},
           {{2.5, 5 * kRoot3 / 2}, {2.5, -5 * kRoot3 / 2}},
           1e-8},
          {"from the north",
           {{100, 100}, {100, 110}},
           {"1", "5", "2"},
           {{100 - 5 * kRoot3 / 2, 102.5}, {100 + 5 * kRoot3 / 2, 102.5}},
           1e-8},
          {"a point on the circle touches once", {{0, 0}, {5, 0}}, {"1", "5", "2"}, {{5, 0}}, 1e-8},
          {"a point inside", {{0, 0}, {10, 0}}, {"1", "20", "2"}, {}},
          {"radius 0", {{0, 0}, {10, 0}}, {"1", "0", "2"}, {}},
          {"negative radius", {{0, 0}, {10, 0}}, {"1", "-5", "2"}, {}},
          {"the centre itself", {{0, 0}, {10, 0}}, {"1", "5", "1"}, {}},
          {"no such centre", {{0, 0}, {10, 0}}, {"3", "5", "2"}, {}},
      });
}

// Radius 4 from (10,0) about (0,0) adds two points, so the table reaches 4. That count stays after
// the refused second run with radius 40, which is larger than the distance 10. The centre number
// and radius are kept in PRVTO and DEYTERO.
TEST_F(Cogo, TangentPointsDrawTheCircleAndKeepItsCentreAndRadius) {
  open({{0, 0}, {10, 0}});
  zoomOut(1, 20);
  runCommand("EFAPTOMENH", {"1", "4", "2"});
  EXPECT_EQ(yellowLines(), 50 + 4);  // the circle, then two aids a point
  EXPECT_EQ(state().PRVTO, 1);
  EXPECT_EQ(state().DEYTERO, 4);
  EXPECT_EQ(flashes(), 2);
  // Inside: no circle either.
  runCommand("EFAPTOMENH", {"1", "40", "2"});
  EXPECT_EQ(yellowLines(), 0);
  EXPECT_EQ(points().N, 4);
}

}  // namespace
}  // namespace zenko::cogo
