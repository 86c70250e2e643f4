// Point on a line, arc points and the temporary circle.
#include <cmath>

#include "cogo_fixture.h"

namespace zenko::cogo {
namespace {

using testing::Cogo;

// The fields are point A, point B and a distance along A to B measured from A. In the slanted case
// AB is 5 long, so 2.5 gives the midpoint (101.5, 202). Negative distances go behind A, and
// distances past B are allowed. The same number twice, two points at one place and a missing point
// are refused.
TEST_F(Cogo, PointOnALine) {
  check("PYKNVSH", {
                       {"between", {{0, 0}, {10, 0}}, {"1", "2", "4"}, {{4, 0}}},
                       {"beyond B", {{0, 0}, {10, 0}}, {"1", "2", "15"}, {{15, 0}}},
                       {"behind A", {{0, 0}, {10, 0}}, {"1", "2", "-5"}, {{-5, 0}}},
                       {"slanted", {{100, 200}, {103, 204}}, {"1", "2", "2.5"}, {{101.5, 202}}},
                       {"same point", {{0, 0}, {10, 0}}, {"1", "1", "4"}, {}},
                       {"two at one place", {{1, 1}, {1, 1}}, {"1", "2", "4"}, {}},
                       {"no such point", {{0, 0}, {10, 0}}, {"1", "3", "4"}, {}},
                   });
  EXPECT_EQ(state().BUTTONCLICK, "PYKNOSH");
}

// The fields are the count, the centre, the start and the end. Bearings are measured from north,
// with X from the sine, and q is 50 grads. In the second case the arc runs 300 grads clockwise
// from 100 to 400, and its thirds fall at 200 and 300 grads.
TEST_F(Cogo, ArcPoints) {
  const double q = 3.141592654 / 4;
  check("TOJO",
        {
            {"one point at 50 grads",
             {{0, 0}, {0, 10}, {10, 0}},
             {"1", "1", "2", "3"},
             {{10 * std::sin(q), 10 * std::cos(q)}}},
            {"three quarters from east round to north",
             {{0, 0}, {10, 0}, {0, 10}},
             {"2", "1", "2", "3"},
             {{0, -10}, {-10, 0}},
             1e-8},
            {"end farther out: on the circle through S",
             {{0, 0}, {0, 10}, {100, 0}},
             {"1", "1", "2", "3"},
             {{10 * std::sin(q), 10 * std::cos(q)}}},
            {"fractional count: its whole part",
             {{0, 0}, {0, 10}, {10, 0}},
             {"1.5", "1", "2", "3"},
             {{10 * std::sin(3.141592654 / 200 * 40), 10 * std::cos(3.141592654 / 200 * 40)}}},
            {"no points", {{0, 0}, {0, 10}, {10, 0}}, {"0", "1", "2", "3"}, {}},
            {"start is end", {{0, 0}, {0, 10}, {10, 0}}, {"1", "1", "2", "2"}, {}},
            {"start at the centre", {{0, 0}, {0, 10}, {10, 0}}, {"1", "1", "1", "3"}, {}},
            {"one bearing", {{0, 0}, {0, 10}, {0, 20}}, {"1", "1", "2", "3"}, {}},
            {"no such centre", {{0, 0}, {0, 10}, {10, 0}}, {"1", "4", "2", "3"}, {}},
        });
}

// Covers the prompt layout once the command is armed, and what a run and then a refusal each do to
// the prompt.
TEST_F(Cogo, ArcPointsResetThePromptAfterARunAndKeepItAfterARefusal) {
  open({{0, 0}, {10, 0}, {0, 10}});
  zoomOut(1, 20);
  click("TOJO");
  EXPECT_EQ(ed().Label2.left, 3500);
  EXPECT_EQ(ed().Label2.width, 2500);
  EXPECT_EQ(ed().Label4.caption, "   ΚΕΝΤΡΟ ΤΟΞΟΥ :");
  EXPECT_EQ(ed().Text2.left, 9300);
  runCommand("TOJO", {"4", "1", "2", "3"});
  EXPECT_EQ(yellowLines(), 5);  // k + 1 chords
  // One flash for each of the four new points; 3 old points plus 4 new ones gives 7.
  EXPECT_EQ(flashes(), 4);
  EXPECT_EQ(points().N, 7);
  EXPECT_EQ(ed().Label1.caption, "");
  EXPECT_FALSE(ed().Text1.visible);
  EXPECT_EQ(state().BUTTONCLICK, "TOJO");
  // A count of zero is refused, so the prompt and its focus stay up for another try.
  runCommand("TOJO", {"0", "1", "2", "3"});
  EXPECT_EQ(ed().Label1.caption, "ΠΥΚΝΩΣΗ ΣΗΜΕΙΩΝ ΚΑΤΑ ΜΗΚΟΣ ΤΟΞΟΥ ΚΥΚΛΟΥ");
  EXPECT_TRUE(ed().Text1.visible);
  EXPECT_EQ(focus(), "Text1");
  // More than the drawing can take: nothing, and a message.
  const auto before = snapshot();
  // One more point than the room left, so the whole command must refuse rather than store a part.
  const int oneMore = kPointCapacity - points().N + 1;
  runCommand("TOJO", {std::to_string(oneMore), "1", "2", "3"});
  EXPECT_EQ(snapshot(), before);
  EXPECT_EQ(ed().Label8.caption, kMsgFull);
}

// The chord counts are the whole part of 25 times the square root of the radius. For example, a
// radius of 4 gives 50, and 0,0015 gives about 0.97, which is 0. A comma is accepted as the
// decimal mark.
TEST_F(Cogo, TemporaryCircleChordsAndNothingStored) {
  struct C {
    const char* radius;
    int chords;
  };
  open({{0, 0}, {10, 0}});
  zoomOut(2, 150);
  const auto before = snapshot();
  for (C c : {C{"1", 25}, C{"4", 50}, C{"100", 250}, C{"0,0017", 1}, C{"0,0015", 0}, C{"0", 0},
              C{"-4", 0}}) {
    runCommand("KYKLOS", {"2", c.radius});
    EXPECT_EQ(yellowLines(), c.chords) << c.radius;
    EXPECT_EQ(ed().Text1.text, "");
    EXPECT_EQ(ed().Text2.text, "");
    EXPECT_EQ(focus(), "Text1");
  }
  // Point 0 and point 3 do not exist in a two-point drawing, so nothing is drawn.
  for (const char* centre : {"0", "3"}) {
    runCommand("KYKLOS", {centre, "5"});
    EXPECT_EQ(yellowLines(), 0) << centre;
  }
  EXPECT_EQ(snapshot(), before);
  EXPECT_EQ(state().BUTTONCLICK, "KYKLOS");
  // The first chord starts straight above the centre and turns clockwise.
  runCommand("KYKLOS", {"1", "1"});
  // With centre (0,0) and radius 1, the first chord starts at the screen position of (0,1). An end
  // further right means it turns clockwise.
  const drawing::View v = ed().view();
  const auto& first = canvas().calls.front();
  EXPECT_NEAR(first.at[0], v.sx(0), 1e-9);
  EXPECT_NEAR(first.at[1], v.sy(1), 1e-9);
  EXPECT_GT(first.at[2], first.at[0]);
}

}  // namespace
}  // namespace zenko::cogo
