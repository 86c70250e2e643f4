// The free station construction in the editor: the list of known points gathered one OK at a
// time, the new point with its undo, and the refusals in the information line.
#include <cmath>

#include "adjust/free_station.h"
#include "cogo/cogo_fixture.h"
#include "drawing/commands.h"

namespace zenko::cogo {
namespace {

class FreeStationEditor : public testing::Cogo {
 protected:
  // The command has no place on the full tool panel yet: armed as its button would arm it.
  void arm() { ed().arm(*drawing::commandForKey("ELEYUERHSTASH")); }
  void ok(const std::string& p, const std::string& hz, const std::string& d = "") {
    type("Text1", p);
    type("Text2", hz);
    type("Text3", d);
    click("OKBUTTON");
  }
};

TEST_F(FreeStationEditor, ThreeReadingsMakeTheStationWithItsUndo) {
  // The resection by hand: the centre (100, 200) of A, B, C, reading zero on azimuth 30.
  open({{100, 300}, {200, 200}, {100, 100}});
  arm();
  EXPECT_EQ(ed().Label1.caption, "ΕΛΕΥΘΕΡΗ ΣΤΑΣΗ");
  ok("1", "370");
  EXPECT_EQ(ed().Label2.caption, "ΓΝΩΣΤΑ : 1");
  ok("2", "70");
  ok("3", "170");
  EXPECT_EQ(state().KORYFES, "1/370;2/70;3/170");
  EXPECT_EQ(points().N, 3);  // nothing stored while the list grows
  ok("", "");
  auto p = points();
  ASSERT_EQ(p.N, 4);
  EXPECT_NEAR(p[4].X.num(), 100, 1e-6);
  EXPECT_NEAR(p[4].Y.num(), 200, 1e-6);
  EXPECT_TRUE(p[4].Z.isText("OXI"));
  EXPECT_EQ(ed().Label8.caption,
            "ΕΛΕΥΘΕΡΗ ΣΤΑΣΗ 4 :   X =  100    Y =  200    ΠΡΟΣΑΝΑΤΟΛΙΣΜΟΣ =  30");
  EXPECT_EQ(state().KORYFES, "");
  EXPECT_EQ(ed().Label2.caption, "ΓΝΩΣΤΑ : 0");
  EXPECT_EQ(state().BUTTONCLICK, "ELEYUERHSTASH");  // armed for the next station
  EXPECT_EQ(d.state.UNDO.ARSPR, 3);
  ASSERT_TRUE(ed().control("UNDO")->enabled);
  click("UNDO");
  EXPECT_EQ(points().N, 3);
}

TEST_F(FreeStationEditor, DistancesAndRedundancy) {
  // Exact readings and distances from (0, 0) with reading zero on azimuth 50: five
  // observations for three unknowns, so s0 is shown, and it is 0.
  open({{0, 100}, {100, 0}, {0, -100}});
  arm();
  ok("1", "350", "100,0");  // decimal comma
  ok("2", "50", "100");
  ok("3", "150");
  EXPECT_EQ(state().KORYFES, "1/350/100;2/50/100;3/150");
  ok("", "");
  auto p = points();
  ASSERT_EQ(p.N, 4);
  EXPECT_NEAR(p[4].X.num(), 0, 1e-6);  // the ten-digit pi of the grads
  EXPECT_NEAR(p[4].Y.num(), 0, 1e-6);
  EXPECT_EQ(ed().Label8.caption,
            "ΕΛΕΥΘΕΡΗ ΣΤΑΣΗ 4 :   X =  0    Y =  0    ΠΡΟΣΑΝΑΤΟΛΙΣΜΟΣ =  50    Σ0 =  0");
}

TEST_F(FreeStationEditor, Refusals) {
  // On the circle through the three points: the danger circle, and nothing stored.
  open({{100, 300}, {200, 200}, {100, 100}, {50, 50, 0}});
  const auto before = snapshot();
  arm();
  ok("9", "10");        // no such point: ignored
  ok("4", "10");        // deleted: ignored
  ok("1", "");          // no reading: ignored
  ok("1", "10", "-5");  // no such distance: ignored
  EXPECT_EQ(state().KORYFES, "");
  ok("1", "40");
  ok("1", "41");
  EXPECT_EQ(ed().Label8.caption, adjust::kMsgPointTwice);
  ok("2", "90");
  ok("3", "140");
  ok("", "");
  EXPECT_EQ(ed().Label8.caption, adjust::kMsgDangerCircle);
  EXPECT_EQ(snapshot(), before);
  EXPECT_FALSE(ed().control("UNDO")->enabled);
  // Too few: two readings.
  ok("1", "40");
  ok("2", "90");
  ok("", "");
  EXPECT_EQ(ed().Label8.caption, adjust::kMsgTooFewPoints);
  EXPECT_EQ(snapshot(), before);
}

}  // namespace
}  // namespace zenko::cogo
