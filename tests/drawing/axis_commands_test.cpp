// Changes of axes and heights, and the undo of a plane command.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "command_fixture.h"
#include "drawing/undo.h"
#include "text/files.h"

namespace zenko::drawing {
namespace {

using testing::Commands;
using testing::Pt;

// Nine points. Point 5 is given status 0 and is therefore deleted; every other point takes the
// default status 1.
const std::vector<Pt> kNine = {{103.25, 207.5}, {150.125, 190},  {170, 260.75},
                               {120.5, 240.25}, {90, 180, 0},    {135.75, 230},
                               {160, 210.5},    {110.25, 260.5}, {180.5, 200.25}};

// Plane distance between points a and b of a table; heights play no part.
double dist(const PointsTable& p, int a, int b) {
  return std::hypot(p[a].X.num() - p[b].X.num(), p[a].Y.num() - p[b].Y.num());
}

// Common start of the message left by every command that moves all coordinates; its trailing space
// joins the command's own part.
const char* kMoved = "ΤΟ ΠΡΟΓΡΑΜΜΑ ΑΛΛΑΞΕ ΤΙΣ ΣΥΝΤΕΤΑΓΜΕΝΕΣ ΟΛΩΝ ΤΩΝ ΣΗΜΕΙΩΝ ";

// Origin at point 4 and X toward point 9. Point 4 must land on (0,0) and point 9 on the X axis at
// its old distance. The loop over every pair checks that the move is rigid.
TEST_F(Commands, NewXAxisKeepsEveryDistanceAndUndoRestoresTheCoordinates) {
  open(kNine);
  const PointsTable before = points();
  run("AJONASX", {"4", "9"});
  PointsTable p = points();
  EXPECT_NEAR(p[4].X.num(), 0, 1e-9);
  EXPECT_NEAR(p[4].Y.num(), 0, 1e-9);
  EXPECT_NEAR(p[9].X.num(), dist(before, 4, 9), 1e-9);
  EXPECT_NEAR(p[9].Y.num(), 0, 1e-9);
  for (int a = 1; a <= 9; ++a)
    for (int b = a + 1; b <= 9; ++b) EXPECT_NEAR(dist(p, a, b), dist(before, a, b), 1e-9);
  EXPECT_EQ(ed().Label8.caption,
            std::string(kMoved) +
                "ΣΥΜΦΩΝΑ ΜΕ ΤΟΝ ΝΕΟ ΑΞΟΝΑ  Χ  ΜΕ ΑΡΧΗ ΤΟ ΣΗΜΕΙΟ   4  ΚΑΙ ΦΟΡΑ ΠΡΟΣ ΤΟ ΣΗΜΕΙΟ   9");
  EXPECT_TRUE(undoEnabled());
  EXPECT_FALSE(ed().Text1.visible);  // the redraw reset the bar
  EXPECT_EQ(state().BUTTONCLICK, "AJONASX");
  // After the move the undo record holds 9, point 1 with its old X (103.25), and point 3 with its
  // old Y (260.75). Point 3 is the point farthest from point 1.
  const auto& u = d.state.UNDO;
  EXPECT_EQ(*u.ARSPR, 9);
  EXPECT_EQ(*u.ASHM, 1);
  EXPECT_EQ(*u.XASHM, 103.25);
  EXPECT_EQ(*u.BSHM, 3);  // the farthest from point 1
  EXPECT_EQ(*u.YBSHM, 260.75);
  // Only live points count, so deleted point 5 cannot pull the fitted minimum down.
  double xmin = 1e9;  // the view fitted to the moved drawing
  for (int k = 1; k <= 9; ++k)
    if (p[k].live()) xmin = std::min(xmin, p[k].X.num());
  EXPECT_EQ(*state().XMIN, xmin);

  click("UNDO");
  p = points();
  for (int k = 1; k <= 9; ++k) {
    EXPECT_NEAR(p[k].X.num(), before[k].X.num(), 1e-9) << k;
    EXPECT_NEAR(p[k].Y.num(), before[k].Y.num(), 1e-9) << k;
  }
  // Undo fits the view again. The least X among live original points is point 1's 103.25; deleted
  // point 5's 90 is ignored.
  EXPECT_NEAR(*state().XMIN, 103.25, 1e-9);  // the whole drawing fitted again (5 is deleted)
  EXPECT_FALSE(undoEnabled());
}

// The shift takes the first field off Y and the third off X: (10,20) becomes (10−50, 20−100) =
// (−40,−80).
TEST_F(Commands, ShiftOfTheAxes) {
  open({{10, 20}, {30, 40}});
  run("KINHSHAJONVN", {"100", "", "50"});
  PointsTable p = points();
  EXPECT_EQ(p[1].X.num(), -40);
  EXPECT_EQ(p[1].Y.num(), -80);
  EXPECT_EQ(p[2].X.num(), -20);
  EXPECT_EQ(ed().Label8.caption,
            std::string(kMoved) +
                "ΒΑΣΕΙ ΤΩΝ ΜΕΤΑΤΟΠΙΣΕΩΝ ΤΩΝ ΑΞΟΝΩΝ ΠΟΥ ΔΟΘΗΚΑΝ  TOY AXONA  X  KATA   100  ΚΑΙ "
                "ΤΟΥ ΑΞΟΝΑ  Υ  ΚΑΤΑ   50");
  // An empty field is no shift, whatever was typed before.
  click("KINHSHAJONVN");
  // Re-arming hides the second field and widens the first. Typing only "-2.5" leaves the third
  // field empty, so X stays at −40 even though 50 was typed there before, and Y becomes −80+2.5 =
  // −77.5.
  EXPECT_FALSE(ed().Text2.visible);
  EXPECT_EQ(ed().Text1.width, 1500);
  ok({"-2.5"});
  p = points();
  EXPECT_EQ(p[1].X.num(), -40);
  EXPECT_EQ(p[1].Y.num(), -77.5);
  click("UNDO");
  EXPECT_NEAR(points()[1].Y.num(), -80, 1e-9);
}

// Turns of the axes, in grads. 100 takes (10,0) to (0,10), 400 is a whole turn, and 50 is half a
// right angle, giving 10/√2 = 7.0710678118 on each axis. 0, 401 and an empty field are refused:
// the file stays the same and focus goes back to the first field. In the message, a value without
// a minus sign gets an extra space. ESC clears each case before the next.
TEST_F(Commands, RotationOfTheAxes) {
  struct Case {
    const char* g;
    double x, y;  // where (10, 0) goes; NAN: refused
  } cases[] = {{"100", 0, 10},
               {"400", 10, 0},
               {"-100", 0, -10},
               {"0", NAN, 0},
               {"401", NAN, 0},
               {"", NAN, 0},
               {"50", 7.0710678118, 7.0710678118}};
  for (const Case& c : cases) {
    open({{10, 0}, {0, 0}});
    const std::string before = file();
    run("STROFHAJONVN", {c.g});
    if (std::isnan(c.x)) {
      EXPECT_EQ(file(), before) << c.g;
      EXPECT_EQ(focus(), "Text1");
      continue;
    }
    PointsTable p = points();
    EXPECT_NEAR(p[1].X.num(), c.x, 1e-8) << c.g;
    EXPECT_NEAR(p[1].Y.num(), c.y, 1e-8) << c.g;
    EXPECT_EQ(ed().Label8.caption, std::string(kMoved) +
                                       "ΒΑΣΕΙ ΤΗΣ ΣΤΡΟΦΗΣ ΤΩΝ ΑΞΟΝΩΝ ΠΟΥ ΔΟΘΗΚΕ  ΚΑΤΑ  " +
                                       (c.g[0] == '-' ? "" : " ") + c.g + "  grand");
    click("ESC");
  }
}

// A fit in two steps. A missing point 9 keeps the first step. At the second step, repeating point
// 1, equal targets or a missing point 4 is refused without a write.
TEST_F(Commands, FitOntoTwoPointsSharesTheMisfit) {
  auto& e = open({{0, 0}, {10, 0}, {5, 5}});
  click("PROSARMOGH");
  EXPECT_FALSE(e.Text2.visible);
  EXPECT_EQ(e.Label3.left, 5400);
  ok({"9", "", "100", "100"});  // no point 9: still the first step
  EXPECT_EQ(e.Label3.caption, "ΠΡΩΤΟ ΣΗΜΕΙΟ :");
  ok({"1", "", "100", "100"});
  EXPECT_EQ(e.Label3.caption, "ΔΕΥΤΕΡΟ ΣΗΜΕΙΟ :");
  EXPECT_EQ(e.Text3.text, "");
  const std::string before = file();
  for (auto f : {std::vector<std::string>{"1", "", "112", "100"},  // the same point twice
                 {"2", "", "100", "100"},                          // the targets coincide
                 {"4", "", "112", "100"}}) {
    ok(f);
    EXPECT_EQ(file(), before);
    EXPECT_EQ(e.Label3.caption, "ΔΕΥΤΕΡΟ ΣΗΜΕΙΟ :");
  }
  // Targets 12 m apart for points 10 m apart: each pulled 1 m in.
  ok({"2", "", "112", "100"});
  PointsTable p = points();
  EXPECT_NEAR(p[1].X.num(), 101, 1e-9);
  EXPECT_NEAR(p[1].Y.num(), 100, 1e-9);
  EXPECT_NEAR(p[2].X.num(), 111, 1e-9);
  EXPECT_NEAR(p[3].X.num(), 106, 1e-9);
  EXPECT_NEAR(p[3].Y.num(), 105, 1e-9);
  EXPECT_EQ(e.Label8.caption, std::string(kMoved) +
                                  "ΣΥΜΦΩΝΑ ΜΕ ΤΗΝ ΠΡΟΣΑΡΜΟΓΗ ΤΟΥΣ ΣΤΙΣ ΣΥΝΤΕΤΑΓΜΕΝΕΣ ΤΩΝ "
                                  "ΣΗΜΕΙΩΝ ΠΟΥ ΔΟΘΗΚΑΝ");
  EXPECT_TRUE(undoEnabled());
  click("UNDO");
  EXPECT_NEAR(points()[3].X.num(), 5, 1e-9);
}

// With a single point, shifting, turning, and an X axis from point 1 to itself all leave the file
// and the undo button untouched.
TEST_F(Commands, APlaneCommandNeedsTwoPoints) {
  open({{10, 20}});
  const std::string before = file();
  for (const char* b : {"KINHSHAJONVN", "STROFHAJONVN"}) run(b, {"50"});
  run("AJONASX", {"1", "1"});
  EXPECT_EQ(file(), before);
  EXPECT_FALSE(undoEnabled());
}

// Point 7 (98.5) is set to 100, so 1.5 is added to every numeric height. An empty height counts as
// 0 and becomes 1.5. Point 4, which has status 0, moves too: −2.25 becomes −0.75. "OXI" stays
// text, and undo ends disabled even though it was enabled before.
TEST_F(Commands, HeightDatumAndHeightOfOnePoint) {
  open({{0, 0}, {1, 0}, {2, 0}, {3, 0, 0}, {4, 0}, {5, 0}, {6, 0}});
  setHeights({"10", "OXI", "", "-2.25", "0.5", "OXI", "98.5"});
  ed().control("UNDO")->enabled = true;
  run("AFETHRIA", {"7", "100"});
  PointsTable p = points();
  EXPECT_EQ(p[1].Z.num(), 11.5);
  EXPECT_TRUE(p[2].Z.isText("OXI"));
  EXPECT_EQ(p[3].Z.num(), 1.5);
  EXPECT_EQ(p[4].Z.num(), -0.75);
  EXPECT_EQ(p[7].Z.num(), 100);
  EXPECT_EQ(ed().Label8.caption,
            "ΤΟ ΠΡΟΓΡΑΜΜΑ ΑΛΛΑΞΕ ΤΑ ΥΨΟΜΕΤΡΑ ΟΛΩΝ ΣΗΜΕΙΩΝ ΣΥΜΦΩΝΑ ΜΕ ΤΗΝ ΑΦΕΤΗΡΙΑ ΠΟΥ ΔΟΘΗΚΕ "
            "ΣΤΟ ΣΗΜΕΙΟ   7  :  100");
  EXPECT_FALSE(undoEnabled());
  EXPECT_FALSE(ed().Text1.visible);
  std::string before = file();
  // Refused: point 2 has no numeric height, point 8 does not exist, and the height field is empty.
  for (auto f : {std::vector<std::string>{"2", "5"}, {"8", "5"}, {"1", ""}}) {
    run("AFETHRIA", f);
    EXPECT_EQ(file(), before);
  }
  // A comma is accepted as the decimal mark. After the command the height field is cleared and
  // focus returns to the first field.
  run("KAUORISMOSZ", {"2", "3,75"});
  EXPECT_EQ(points()[2].Z.num(), 3.75);
  EXPECT_EQ(ed().Text2.text, "");
  EXPECT_EQ(focus(), "Text1");
  before = file();
  ok({"2", ""});
  EXPECT_EQ(file(), before);
}

// The write hook makes every store fail. It is cleared again before the checks, so later writes
// succeed. The preset undo record and the enabled button must survive the failed turn.
TEST_F(Commands, AMoveThatCannotBeStoredKeepsTheLastUndoRecord) {
  open({{10, 20}, {30, 40}, {50, 0}});
  d.state.UNDO.ARSPR = 2;
  d.state.UNDO.ASHM = 0;
  ed().control("UNDO")->enabled = true;
  const std::string before = file();
  text::gFailWriteForTesting = [](const std::string&) { return true; };
  run("STROFHAJONVN", {"100"});
  text::gFailWriteForTesting = nullptr;
  EXPECT_EQ(file(), before);
  EXPECT_NE(ed().Label8.caption, "");  // the store's own message
  EXPECT_EQ(*d.state.UNDO.ARSPR, 2);
  EXPECT_EQ(*d.state.UNDO.ASHM, 0);
  EXPECT_TRUE(undoEnabled());
}

// A command that moves or renumbers the points stores its tables once, redrawn: the file is
// what storing them and then redrawing would leave, label places and window included.
TEST_F(Commands, MovesAndRenumberingStoreWhatTheirRedrawWouldLeave) {
  const struct {
    const char* button;
    std::vector<std::string> fields;
  } cases[] = {{"AJONASX", {"1", "2"}},
               {"KINHSHAJONVN", {"10", "", "5"}},
               {"STROFHAJONVN", {"37"}},
               {"RENUMPER", {}}};
  for (const auto& c : cases) {
    // A crowd of marks by point 3, so the labels take many places; point 4 deleted.
    std::vector<Pt> pts = {{0, 0}, {1000, 700}, {500, 350}, {20, 30, 0}};
    // Thirty marks in a 6 by 5 grid, spaced 4 by 3 from (500,350), crowd point 3 so that its label
    // must take other places.
    for (int i = 0; i < 30; ++i) pts.push_back({500 + (i % 6) * 4.0, 350 + (i / 6) * 3.0});
    open(pts, {{1, 2}, {3, 2}, {5, 34}});
    const std::string opened = file();
    run(c.button, c.fields);
    const std::string stored = file();
    ASSERT_NE(stored, opened) << c.button;
    const PointsTable moved = points();
    std::set<double> places;
    for (int k = 1; k <= moved.N; ++k) places.insert(moved[k].LABELPOS.num());
    EXPECT_GE(places.size(), 3u) << c.button;
    // Stored as they were with every place at 1, then the redraw itself.
    PointsTable reset = moved;
    // With every label place reset to 1 and stored, a repaint must rebuild exactly the stored
    // file. It must also leave the view's XMIN and YMAX where the command put them.
    for (int k = 1; k <= reset.N; ++k) reset[k].LABELPOS = jobs::Field::number(1);
    ASSERT_TRUE(WRITEDRAWING(job(), reset, lines()).ok());
    const double xmin = *state().XMIN, ymax = *state().YMAX;
    ed().REPAINT();
    EXPECT_EQ(file(), stored) << c.button;
    EXPECT_EQ(*state().XMIN, xmin) << c.button;
    EXPECT_EQ(*state().YMAX, ymax) << c.button;
  }
}

}  // namespace
}  // namespace zenko::drawing
