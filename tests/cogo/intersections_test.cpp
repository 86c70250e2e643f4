// Line-line, circle-line and circle-circle intersections against hand-worked points.
#include <cmath>

#include "cogo_fixture.h"

namespace zenko::cogo {
namespace {

using testing::Case;
using testing::Cogo;

// Circles of radius 10 about centres 10 apart meet at the apex of an equilateral triangle, 5√3 off
// the centre line, so the expected points are (5, ±5 kRoot3).
const double kRoot3 = std::sqrt(3.0);

// Each case gives point coordinates numbered from 1, the fields typed and the points expected to
// be stored; an empty list expects nothing stored. Beyond the ends: 1-2 is y = x + 1000 and 3-4 is
// y = -x + 3010, so 2x = 2010 gives (1005, 2005), outside both segments. With one line at X = 103,
// the other (slope 0.2 from (100, 201)) gives Y = 201 + 0.2 · 3 = 201.6, whichever line is typed
// first. 2,5 going to 2 and 3.5 to 4 fits rounding halves to the even number.
TEST_F(Cogo, LineLineIntersection) {
  check("TOMH",
        {
            {"crossing diagonals",
             {{0, 0}, {10, 10}, {0, 10}, {10, 0}},
             {"1", "2", "3", "4"},
             {{5, 5}}},
            {"beyond the ends of both",
             {{1000, 2000}, {1001, 2001}, {1010, 2000}, {1009, 2001}},
             {"1", "2", "3", "4"},
             {{1005, 2005}}},
            {"first line vertical",
             {{103, 200}, {103, 210}, {100, 201}, {110, 203}},
             {"1", "2", "3", "4"},
             {{103, 201.6}}},
            {"second line vertical",
             {{100, 201}, {110, 203}, {103, 200}, {103, 210}},
             {"1", "2", "3", "4"},
             {{103, 201.6}}},
            {"2.5 selects point 2",
             {{0, 0}, {10, 10}, {0, 10}, {10, 0}},
             {"1", "2,5", "3", "4"},
             {{5, 5}}},
            // 3.5 differs from 3 as typed and selects 4: the lines 1-4 and 3-4 meet at point 4.
            {"3.5 selects point 4",
             {{0, 0}, {10, 10}, {0, 10}, {10, 0}},
             {"1", "3.5", "3", "4"},
             {{10, 0}}},
            {"parallel", {{0, 0}, {10, 0}, {0, 5}, {10, 5}}, {"1", "2", "3", "4"}, {}},
            {"both vertical", {{0, 0}, {0, 10}, {5, 0}, {5, 10}}, {"1", "2", "3", "4"}, {}},
            {"same number twice", {{0, 0}, {10, 10}, {0, 10}, {10, 0}}, {"1", "1", "3", "4"}, {}},
            {"no such point", {{0, 0}, {10, 10}, {0, 10}, {10, 0}}, {"1", "2", "3", "5"}, {}},
            {"point 0", {{0, 0}, {10, 10}, {0, 10}, {10, 0}}, {"0", "2", "3", "4"}, {}},
            {"two numbers at one place",
             {{0, 0}, {0, 0}, {0, 10}, {10, 0}},
             {"1", "2", "3", "4"},
             {}},
        });
}

TEST_F(Cogo, LineLineDrawsFourYellowAidsThenThePointAndStaysArmed) {
  // The two diagonals of the 10 square meet at (5, 5), which becomes point 5.
  open({{0, 0}, {10, 10}, {0, 10}, {10, 0}});
  runCommand("TOMH", {"1", "2", "3", "4"});
  const auto& calls = canvas().calls;
  // Four aid lines, the point mark, its circle and its label make at least seven recorded calls.
  ASSERT_GE(calls.size(), 7u);
  const drawing::View v = ed().view();
  // Expected canvas positions are world points mapped through the editor's current view with sx
  // and sy, so they compare directly with the recorded call coordinates.
  auto at = [&](double x, double y) { return std::vector<double>{v.sx(x), v.sy(y)}; };
  auto seg = [&](XY a, XY b) {
    auto s = at(a.x, a.y), e = at(b.x, b.y);
    return std::vector<double>{s[0], s[1], e[0], e[1]};
  };
  const std::vector<std::vector<double>> aids = {seg({0, 0}, {10, 10}), seg({0, 10}, {10, 0}),
                                                 seg({0, 10}, {5, 5}), seg({0, 0}, {5, 5})};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(calls[i].what, "line");
    // All four aids share colour 65535; the point, circle and label below use 192.
    EXPECT_EQ(calls[i].colour, 65535);
    for (size_t k = 0; k < 4; ++k) EXPECT_NEAR(calls[i].at[k], aids[i][k], 1e-6);
  }
  EXPECT_EQ(calls[4].what, "pset");
  EXPECT_EQ(calls[4].colour, 192);
  EXPECT_EQ(calls[5].what, "circle");
  EXPECT_EQ(calls[5].colour, 192);
  EXPECT_EQ(calls[6].what, "text");
  EXPECT_EQ(calls[6].text, "5");
  EXPECT_EQ(calls[6].colour, 192);
  EXPECT_EQ(flashes(), 1);
  // The command stays armed with focus on the first field, so the next entry needs no click.
  EXPECT_EQ(state().BUTTONCLICK, "TOMH");
  EXPECT_EQ(focus(), "Text1");
  // The label position drawn is the one stored.
  EXPECT_EQ(
      drawing::labelBox(5, static_cast<int>(points()[5].LABELPOS.num()), v.sx(5), v.sy(5)).top -
          46.5,
      calls[6].at[1]);
  // At once again: the next point is 6.
  runCommand("TOMH", {"1", "2", "3", "5"});
  EXPECT_EQ(points().N, 6);
}

// Arming circle-circle sets its captions, widens Text2 and Text4 to 800 for radii and clears
// Label8; switching to circle-line narrows Text4 back to 500 while Text2 stays 800.
TEST_F(Cogo, ArmingShowsTheCaptionsAndWidensTheRadius) {
  open({{0, 0}});
  click("TOMHKK");
  EXPECT_EQ(ed().Label1.caption, "ΣΗΜΕΙΑ ΤΟΜΗΣ ΔΥΟ ΚΥΚΛΩΝ");
  EXPECT_EQ(ed().Label2.caption, "             1ος ΚΥΚΛΟΣ");
  EXPECT_EQ(ed().Label7.caption, "ΑΝΤΙΝΑ :");
  EXPECT_EQ(ed().Text1.width, 500);
  EXPECT_EQ(ed().Text2.width, 800);
  EXPECT_EQ(ed().Text4.width, 800);
  EXPECT_TRUE(ed().Text4.visible);
  EXPECT_EQ(ed().Label8.caption, "");
  EXPECT_EQ(focus(), "Text1");
  click("TOMHKE");
  EXPECT_EQ(ed().Label5.caption, "               ΕΥΘΕΙΑ");
  EXPECT_EQ(ed().Text2.width, 800);
  EXPECT_EQ(ed().Text4.width, 500);
}

TEST_F(Cogo, CircleLineIntersection) {
  check("TOMHKE",
        {
            // Centre (1000, 2000), radius 5, the line y = 2003 from P4 (west) to P3 (east).
            {"horizontal line, P3's side first",
             {{1000, 2000}, {990, 2003}, {1010, 2003}},
             {"1", "5", "3", "2"},
             {{1004, 2003}, {996, 2003}}},
            {"the other way round",
             {{1000, 2000}, {990, 2003}, {1010, 2003}},
             {"1", "5", "2", "3"},
             {{996, 2003}, {1004, 2003}}},
            {"vertical line, P3's side along Y first",
             {{0, 0}, {3, -10}, {3, 10}},
             {"1", "5", "2", "3"},
             {{3, -4}, {3, 4}}},
            {"vertical line upwards",
             {{0, 0}, {3, -10}, {3, 10}},
             {"1", "5", "3", "2"},
             {{3, 4}, {3, -4}}},
            {"slanted line through the centre",
             {{7, 7}, {0, 0}, {10, 10}},
             {"1", "5", "2", "3"},
             {{7 - 2.5 * std::sqrt(2.0), 7 - 2.5 * std::sqrt(2.0)},
              {7 + 2.5 * std::sqrt(2.0), 7 + 2.5 * std::sqrt(2.0)}}},
            {"tangent line: the foot alone",
             {{0, 0}, {-10, 3}, {10, 3}},
             {"1", "3", "2", "3"},
             {{0, 3}}},
            {"line misses", {{0, 0}, {-10, 3}, {10, 3}}, {"1", "2", "2", "3"}, {}},
            {"radius 0", {{0, 0}, {-10, 0}, {10, 0}}, {"1", "0", "2", "3"}, {}},
            {"negative radius", {{0, 0}, {-10, 0}, {10, 0}}, {"1", "-5", "2", "3"}, {}},
            {"line of one point", {{0, 0}, {-10, 0}, {10, 0}}, {"1", "5", "2", "2"}, {}},
            {"line of two points at one place", {{0, 0}, {1, 1}, {1, 1}}, {"1", "5", "2", "3"}, {}},
            {"no such centre", {{0, 0}, {-10, 0}, {10, 0}}, {"4", "5", "2", "3"}, {}},
        });
}

TEST_F(Cogo, CircleLineDrawsTheCircleThenThreeAids) {
  open({{0, 0}, {-10, 3}, {10, 3}});
  runCommand("TOMHKE", {"1", "5", "3", "2"});
  // Int(sqrt(5) * 25) = 55 chords, then last-first, last-P3, P4-first.
  EXPECT_EQ(yellowLines(), 55 + 3);
  // The line y = 3 cuts radius 5 at X = ±4: two new points, hence two flashes and N = 5.
  EXPECT_EQ(flashes(), 2);
  EXPECT_EQ(points().N, 5);
}

// 3-4-5: along the centre line a = (25 + 16 - 9) / (2 · 5) = 3.2 and the offset h = √(16 - 3.2²) =
// 2.4, so X = 103.2 and Y = 100 ∓ 2.4, the point right of the direction from the first centre to
// the second first. Touching circles store the one point twice. The fifth member of a case is its
// tolerance.
TEST_F(Cogo, CircleCircleIntersection) {
  check("TOMHKK", {
                      {"radius 10 about (0,0) and (10,0)",
                       {{0, 0}, {10, 0}},
                       {"1", "10", "2", "10"},
                       {{5, -5 * kRoot3}, {5, 5 * kRoot3}},
                       1e-8},
                      {"swapped: right of 2 to 1",
                       {{0, 0}, {10, 0}},
                       {"2", "10", "1", "10"},
                       {{5, 5 * kRoot3}, {5, -5 * kRoot3}},
                       1e-8},
                      {"3-4-5",
                       {{100, 100}, {105, 100}},
                       {"1", "4", "2", "3"},
                       {{103.2, 97.6}, {103.2, 102.4}},
                       1e-8},
                      {"touching outside: twice the one point",
                       {{0, 0}, {10, 0}},
                       {"1", "5", "2", "5"},
                       {{5, 0}, {5, 0}},
                       1e-8},
                      {"too far apart", {{0, 0}, {10, 0}}, {"1", "4", "2", "4"}, {}},
                      {"one inside the other", {{0, 0}, {1, 0}}, {"1", "10", "2", "2"}, {}},
                      {"one centre", {{0, 0}, {10, 0}}, {"1", "10", "1", "10"}, {}},
                      {"two centres at one place", {{0, 0}, {0, 0}}, {"1", "10", "2", "10"}, {}},
                      {"radius 0", {{0, 0}, {10, 0}}, {"1", "0", "2", "10"}, {}},
                  });
}

// Radius 4 each, 10 apart, cannot meet: both circles are still drawn, nothing is stored, and PRVTO
// and DEYTERO hold the second circle's centre and radius.
TEST_F(Cogo, CircleCircleThatDoNotMeetDrawBothAndKeepTheSecond) {
  open({{0, 0}, {10, 0}});
  zoomOut(1, 20);
  runCommand("TOMHKK", {"1", "4", "2", "4"});
  EXPECT_EQ(yellowLines(), 50 + 50);  // Int(sqrt(4) * 25) each
  EXPECT_EQ(points().N, 2);
  EXPECT_EQ(state().PRVTO, 2);
  EXPECT_EQ(state().DEYTERO, 4);
  EXPECT_EQ(ed().Text1.text, "");
  EXPECT_EQ(state().BUTTONCLICK, "TOMHKK");
}

TEST_F(Cogo, AFullDrawingRefusesWithAMessageAndChangesNothing) {
  std::vector<drawing::testing::Pt> pts;
  for (int k = 0; k < kPointCapacity; ++k) pts.push_back({k * 1.0, (k * k % 13) * 1.0});
  open(pts);
  const auto before = snapshot();
  runCommand("TOMH", {"1", "2", "3", "5"});
  EXPECT_EQ(snapshot(), before);
  EXPECT_EQ(ed().Label8.caption, kMsgFull);
  EXPECT_EQ(ed().Text1.text, "");
  // One point short of the capacity takes one more, not two.
  pts.pop_back();
  open(pts);
  runCommand("TOMHKK", {"1", "10", "2", "10"});
  // Circle-circle needs two points with one slot left, so it stores neither; line-line then takes
  // the last slot.
  EXPECT_EQ(points().N, kPointCapacity - 1);
  EXPECT_EQ(ed().Label8.caption, kMsgFull);
  runCommand("TOMH", {"1", "3", "2", "5"});
  EXPECT_EQ(points().N, kPointCapacity);
}

TEST_F(Cogo, AFailedStoreLeavesTheFileAsItWasAndTheUndoOff) {
  open({{0, 0}, {10, 0}});
  const auto before = snapshot();
  // The hook fails every write; it is reset at once so later tests write normally.
  text::gFailWriteForTesting = [](const std::string&) { return true; };
  runCommand("TOMHKK", {"1", "10", "2", "10"});
  text::gFailWriteForTesting = nullptr;
  EXPECT_EQ(snapshot(), before);
  // After the failed store the drawing is as before, undo stays off and Label8 carries a message.
  EXPECT_FALSE(ed().control("UNDO")->enabled);
  EXPECT_NE(ed().Label8.caption, "");
}

}  // namespace
}  // namespace zenko::cogo
