// The parallel to a segment and the parallel polyline against hand-worked offsets.
#include <cmath>

#include "cogo_fixture.h"
#include "drawing/command_support.h"

namespace zenko::cogo {
namespace {

using testing::Cogo;

// A positive distance offsets to the left of the direction from the first point to the second, a
// negative one to the right; typing 2 then 1 turns the direction to -X, so distance 2 gives (10,
// -2) then (0, -2). Slanted: (6, 8) has length 10, u = (0.6, 0.8), left normal (-0.8, 0.6), times
// 5 is (-4, 3). An empty distance counts as 0.
TEST_F(Cogo, ParallelLine) {
  check("PARALLHLH",
        {
            {"left of the direction", {{0, 0}, {10, 0}}, {"1", "2", "2"}, {{0, 2}, {10, 2}}},
            {"right of the direction", {{0, 0}, {10, 0}}, {"1", "2", "-2"}, {{0, -2}, {10, -2}}},
            {"reversed direction", {{0, 0}, {10, 0}}, {"2", "1", "2"}, {{10, -2}, {0, -2}}},
            // 3-4-5 triangle: u = (0.6, 0.8), left normal (-0.8, 0.6).
            {"slanted, large coordinates",
             {{250000, 4200000}, {250006, 4200008}},
             {"1", "2", "5"},
             {{249996, 4200003}, {250002, 4200011}},
             1e-8},
            {"no distance: on the line", {{0, 0}, {10, 0}}, {"1", "2", ""}, {{0, 0}, {10, 0}}},
            {"same number twice", {{0, 0}, {10, 0}}, {"1", "1", "2"}, {}},
            {"no such point", {{0, 0}, {10, 0}}, {"1", "3", "2"}, {}},
            {"point 0", {{0, 0}, {10, 0}}, {"0", "2", "2"}, {}},
            {"two numbers at one place", {{5, 5}, {5, 5}}, {"1", "2", "2"}, {}},
        });
}

// Arming shows only Text3, at width 800, for the distance; the result is drawn as one yellow
// segment and stored as two points with no line record.
TEST_F(Cogo, ParallelLineArmsItsFieldsAndDrawsTheNewSegmentInYellow) {
  open({{0, 0}, {10, 0}});
  click("PARALLHLH");
  EXPECT_EQ(ed().Label1.caption, "ΔΗΜΙΟΥΡΓΙΑ ΠΑΡΑΛΛΗΛΟΥ ΕΥΘΕΙΑΣ");
  EXPECT_EQ(ed().Label6.caption, "ΣΕ ΑΠΟΣΤΑΣΗ :");
  EXPECT_TRUE(ed().Text3.visible);
  EXPECT_FALSE(ed().Text4.visible);
  EXPECT_EQ(ed().Text3.width, 800);
  EXPECT_EQ(focus(), "Text1");
  runCommand("PARALLHLH", {"1", "2", "3"});
  EXPECT_EQ(yellowLines(), 1);
  // No line record: the parallel is its two end points.
  EXPECT_EQ(jobs::READLINES(job())->M, 0);
  EXPECT_EQ(state().BUTTONCLICK, "PARALLHLH");
}

struct ChainCase {
  const char* name;
  std::vector<testing::Pt> pts;
  std::vector<std::string> chain;  // corners as typed; "" is Enter on an empty field
  std::string d;
  std::vector<XY> want;  // the new points in order; none: nothing stored
  // Expected exact Label8 text; empty checks nothing.
  const char* message = "";
};

class Chain : public Cogo {
 protected:
  // Drives the corner stage one OK per corner, then types the distance and presses OK once more.
  void enter(const std::vector<std::string>& chain, const std::string& d) {
    click("POLYGVNIKH");
    for (const auto& c : chain) {
      if (!ed().Text1.visible) return;  // cancelled or in the distance stage
      // Each corner replaces the field's text, so an empty string sends OK on an empty field.
      ed().Text1.text.clear();
      if (!c.empty()) type("Text1", c);
      click("OKBUTTON");
    }
    if (!ed().Text3.visible) return;
    type("Text3", d);
    // Only the calls of the final OK stay recorded.
    canvas().calls.clear();
    click("OKBUTTON");
  }
};

// Open chain at distance 1: edge 1-2 along +X offsets to Y = 1, edge 2-3 along +Y to X = 9, and
// the new corner is where they meet, (9, 1). The square is entered clockwise, so left is outward
// and -2 moves inward. A collinear middle corner gives two new points, not three.
TEST_F(Chain, ParallelPolyline) {
  const std::vector<testing::Pt> square = {{0, 0}, {0, 10}, {10, 10}, {10, 0}};
  const std::vector<ChainCase> cases = {
      {"open chain", {{0, 0}, {10, 0}, {10, 10}}, {"1", "2", "3", ""}, "1",
       {{0, 1}, {9, 1}, {9, 10}}},
      {"open chain on the right", {{0, 0}, {10, 0}, {10, 10}}, {"1", "2", "3", ""}, "-1",
       {{0, -1}, {11, -1}, {11, 10}}},
      {"closed square", square, {"1", "2", "3", "4", "1"}, "1",
       {{-1, 11}, {11, 11}, {11, -1}, {-1, -1}}},
      {"closed square inwards", square, {"1", "2", "3", "4", "1"}, "-2",
       {{2, 8}, {8, 8}, {8, 2}, {2, 2}}},
      {"collinear middle corner", {{0, 0}, {5, 0}, {10, 0}}, {"1", "2", "3", ""}, "2",
       {{0, 2}, {10, 2}}},
      {"vertical then slanted, large coordinates",
       {{300000, 4100000}, {300000, 4100010}, {300010, 4100020}},
       {"1", "2", "3", ""},
       "1",
       // The left offset of the vertical edge is X = 299999; of the 45° edge, the line
       // Y - X = 3800010 + sqrt 2.
       {{299999, 4100000},
        {299999, 4100010 + std::sqrt(2.0) - 1},
        {300010 - std::sqrt(0.5), 4100020 + std::sqrt(0.5)}}},
      {"one point then Enter", square, {"1", ""}, "1", {},
       "Η ΠΟΛΥΓΩΝΙΚΗ ΘΕΛΕΙ ΤΟΥΛΑΧΙΣΤΟΝ ΔΥΟ ΣΗΜΕΙΑ: ΔΕΝ ΔΗΜΙΟΥΡΓΗΘΗΚΕ ΠΑΡΑΛΛΗΛΗ"},
      {"ring of two points", square, {"1", "2", "1"}, "1", {},
       "Η ΚΛΕΙΣΤΗ ΠΟΛΥΓΩΝΙΚΗ ΘΕΛΕΙ ΤΟΥΛΑΧΙΣΤΟΝ ΤΡΙΑ ΣΗΜΕΙΑ: ΔΕΝ ΔΗΜΙΟΥΡΓΗΘΗΚΕ ΠΑΡΑΛΛΗΛΗ"},
      {"two numbers at one place", {{0, 0}, {0, 0}, {5, 5}}, {"1", "2", "3", ""}, "1", {},
       "ΔΥΟ ΔΙΑΔΟΧΙΚΑ ΣΗΜΕΙΑ ΣΥΜΠΙΠΤΟΥΝ: ΔΕΝ ΔΗΜΙΟΥΡΓΗΘΗΚΕ ΠΑΡΑΛΛΗΛΗ"},
      {"same corner twice", square, {"1", "2", "2"}, "1", {}},
      {"no such point", square, {"1", "5"}, "1", {}},
      {"point 0", square, {"1", "0"}, "1", {}},
      {"deleted corner", {{0, 0}, {10, 0, 0}, {10, 10}}, {"1", "2"}, "1", {}},
  };
  for (const ChainCase& c : cases) {
    SCOPED_TRACE(c.name);
    open(c.pts);
    // Undo starts off so a refused case can show it stays off.
    if (auto* u = ed().control("UNDO")) u->enabled = false;
    const auto before = snapshot();
    const int n0 = points().N;
    enter(c.chain, c.d);
    auto p = points();
    auto l = *jobs::READLINES(job());
    // One new point per expected one, none when refused.
    ASSERT_EQ(p.N, n0 + static_cast<int>(c.want.size()));
    if (*c.message) {
      EXPECT_EQ(ed().Label8.caption, c.message);
    }
    if (c.want.empty()) {
      if (!*c.message) {
        EXPECT_EQ(state().BUTTONCLICK, "");  // a refused corner ends it
      }
      EXPECT_EQ(snapshot(), before);
      EXPECT_FALSE(ed().control("UNDO")->enabled);
      continue;
    }
    for (size_t i = 0; i < c.want.size(); ++i) {
      const auto& r = p[n0 + 1 + static_cast<int>(i)];
      EXPECT_NEAR(r.X.num(), c.want[i].x, 1e-8) << "point " << i + 1;
      EXPECT_NEAR(r.Y.num(), c.want[i].y, 1e-8) << "point " << i + 1;
      EXPECT_EQ(r.STATUS.num(), 1);
    }
    // A chain is closed when its last corner repeats the first; it then gets k new lines,
    // otherwise k - 1.
    const bool closed = c.chain.back() == c.chain.front();
    const int k = static_cast<int>(c.want.size());
    ASSERT_EQ(l.M, closed ? k : k - 1);
    // Line i joins new points n0 + i and n0 + i + 1; a closed chain adds line k from the first new
    // point to the last.
    for (int i = 1; i < k; ++i) {
      EXPECT_EQ(l[i].START.num(), n0 + i);
      EXPECT_EQ(l[i].END.num(), n0 + i + 1);
      EXPECT_EQ(l[i].STATUS.num(), 1);
    }
    if (closed) {
      EXPECT_EQ(l[k].START.num(), n0 + 1);
      EXPECT_EQ(l[k].END.num(), n0 + k);
    }
    // ARSPR keeps the point count before the command, and undoing back to it restores the whole
    // snapshot.
    EXPECT_EQ(d.state.UNDO.ARSPR, n0);
    EXPECT_TRUE(ed().control("UNDO")->enabled);
    EXPECT_FALSE(ed().OKBUTTON.visible);  // the prompt bar is reset
    click("UNDO");
    EXPECT_EQ(snapshot(), before);
  }
}

// Label3, Label6 and Label7 show the last three corners, newest first, and each entered edge is
// drawn in yellow; repeating the last corner ends the command and hides the field and the OK
// button.
TEST_F(Chain, CornerStageKeepsItsLabelsAndCancelsOnARepeat) {
  open({{0, 0}, {10, 0}, {10, 10}});
  click("POLYGVNIKH");
  EXPECT_EQ(ed().Label8.caption.rfind("ΔΙΔΟΝΤΑΙ ΤΑ ΔΙΑΔΟΧΙΚΑ ΣΗΜΕΙΑ ΤΗΣ ΠΟΛΥΓΩΝΙΚΗΣ ΓΡΑΜΜΗΣ.", 0), 0u);
  EXPECT_FALSE(ed().Label4.visible);
  for (const char* c : {"1", "2", "3"}) {
    type("Text1", c);
    click("OKBUTTON");
  }
  EXPECT_EQ(state().KORYFES, "1-2-3");
  EXPECT_EQ(ed().Label3.caption, "3");
  EXPECT_EQ(ed().Label6.caption, "2");
  EXPECT_EQ(ed().Label7.caption, "1");
  EXPECT_EQ(yellowLines(), 2);
  EXPECT_EQ(focus(), "Text1");
  type("Text1", "3");
  click("OKBUTTON");
  EXPECT_EQ(state().BUTTONCLICK, "");
  EXPECT_FALSE(ed().Text1.visible);
  EXPECT_FALSE(ed().OKBUTTON.visible);
}

TEST_F(Chain, NewLinesTakeTheSelectedColour) {
  open({{0, 0}, {10, 0}, {10, 10}});
  click("KOKINO");
  enter({"1", "2", "3", ""}, "1");
  auto l = *jobs::READLINES(job());
  ASSERT_EQ(l.M, 2);
  EXPECT_FALSE(l[1].COLOUR.isEmpty());
  EXPECT_EQ(l[1].COLOUR.num(), l[2].COLOUR.num());
  EXPECT_EQ(l[1].COLOUR.num(), drawing::currentColour(ed()).num());
}

TEST_F(Chain, ACenturyOfCornersIsTheMost) {
  std::vector<testing::Pt> pts;
  std::vector<std::string> chain;
  // X = i and Y alternating 0 and 1 keep every corner at its own place with no three in a row.
  for (int i = 0; i < 101; ++i) {
    pts.push_back({static_cast<double>(i), static_cast<double>(i % 2)});
    chain.push_back(std::to_string(i + 1));
  }
  open(pts);
  const auto before = snapshot();
  enter(chain, "1");
  // The 101st corner refuses the whole chain and stores nothing.
  EXPECT_EQ(ed().Label8.caption,
            "Η ΠΟΛΥΓΩΝΙΚΗ ΧΩΡΑΕΙ ΤΟ ΠΟΛΥ 100 ΣΗΜΕΙΑ: ΔΕΝ ΔΗΜΙΟΥΡΓΗΘΗΚΕ ΠΑΡΑΛΛΗΛΗ");
  EXPECT_EQ(snapshot(), before);
  chain.pop_back();
  chain.push_back("");
  // 100 corners then an empty OK is accepted: 101 points plus 100 new ones.
  enter(chain, "1");
  EXPECT_EQ(points().N, 201);
}

}  // namespace
}  // namespace zenko::cogo
