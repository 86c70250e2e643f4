// Both partitions of a parcel against parcels worked by hand; the area cut off is measured
// again from the stored points.
#include <cmath>
#include <optional>

#include "cogo_fixture.h"
#include "text/number.h"

namespace zenko::cogo {
namespace {

using testing::Cogo;
using drawing::READLINES;
using testing::Pt;

const char kTooLarge[] =
    "Η ΚΑΤΑΤΜΗΣΗ ΑΚΥΡΩΘΗΚΕ ΔΙΟΤΙ ΤΟ ΕΜΒΑΔΟ ΤΗΣ ΑΠΟΤΜΗΣΗΣ ΕΔΟΘΗ ΜΕΓΑΛΥΤΕΡΟ ΑΠΟ ΤΟ ΕΜΒΑΔΟ ΤΟΥ "
    "ΠΟΛΥΓΩΝΟΥ";
const char kNotConvex[] =
    "Η ΚΑΤΑΤΜΗΣΗ ΑΚΥΡΩΘΗΚΕ ΔΙΟΤΙ ΤΟ ΑΠΟΤΕΜΝΟΜΕΝΟ ΕΜΒΑΔΟ ΧΩΡΙΖΕΤΑΙ ΣΕ ΔΥΟ ΤΜΗΜΑΤΑ ΛΟΓΩ ΜΗ "
    "ΚΥΡΤΟΤΗΤΑΣ ΤΟΥ ΠΟΛΥΓΩΝΟΥ";

const std::vector<Pt> kSquare = {{0, 0}, {0, 10}, {10, 10}, {10, 0}};
const std::vector<Pt> kTrapezoid = {{0, 0}, {0, 10}, {8, 10}, {12, 0}};
// A U open at the top between X = 4 and X = 6, down to Y = 2.
const std::vector<Pt> kU = {{0, 0}, {0, 10}, {4, 10}, {4, 2}, {6, 2}, {6, 10}, {10, 10}, {10, 0}};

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
  double tol = 1e-9;
};

class Partition : public Cogo {
 protected:
  void enterCorners(const std::string& button, const std::vector<std::string>& corners) {
    click(button);
    for (const auto& c : corners) {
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
      S += (a.X.num() - p[ring[0]].X.num()) * (b.Y.num() - p[ring[0]].Y.num()) -
           (b.X.num() - p[ring[0]].X.num()) * (a.Y.num() - p[ring[0]].Y.num());
    }
    return std::fabs(S) / 2;
  }
};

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
    if (ed().Text3.visible) {
      type("Text3", c.area);
      canvas().calls.clear();
      click("OKBUTTON");
    }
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
    EXPECT_TRUE(p[n0 + 1].Z.isText("OXI"));
    std::vector<int> ring = c.cutOff;
    ring.push_back(n0 + 1);
    EXPECT_NEAR(area(ring), text::numberOr0(c.area), 0.005);
    auto l = *READLINES(job());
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
    const double t = -2 * M_PI * i / 100;
    pts.push_back({100 * std::cos(t), 100 * std::sin(t)});
  }
  for (int i = 1; i <= 99; ++i) corners.push_back(std::to_string(i));
  open(pts);
  auto more = corners;
  more.push_back("100");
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
  for (int k = 2; k <= 99; ++k) {
    ring.push_back(k);
    std::vector<int> withQ = ring;
    withQ.push_back(101);
    if (std::fabs(area(withQ) - 1000) < 0.005) return;
  }
  ADD_FAILURE() << "no fan of the corners and the new point has the area typed";
}

}  // namespace
}  // namespace zenko::cogo
