// The mouse wheel on the drawing: 1.25 times a notch about the ground point under the pointer,
// between a window of 1 mm and one of 100 km; the armed command is left as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "command_fixture.h"
#include "drawing/view.h"

namespace zenko::drawing {
namespace {

using testing::Commands;

constexpr int W = kDesignWidth, H = kDesignHeight;

// The design surface: AW = 12875, AH = 10245. The window 0..100 by 0..50 takes S = 128.75
// (its width decides), OX = 3500 and OY = 1600 + (10245 - 6437.5) / 2 = 3503.75.
const Window kWide{0, 100, 0, 50};

void expectWindow(const Window& got, const Window& want, const std::string& what) {
  const double tol = 1e-12 * std::max(want.XMAX - want.XMIN, want.YMAX - want.YMIN);
  EXPECT_NEAR(got.XMIN, want.XMIN, tol) << what;
  EXPECT_NEAR(got.XMAX, want.XMAX, tol) << what;
  EXPECT_NEAR(got.YMIN, want.YMIN, tol) << what;
  EXPECT_NEAR(got.YMAX, want.YMAX, tol) << what;
}

TEST(WheelZoom, NotchesAboutThePointerHandWorked) {
  struct Case {
    const char* what;
    int delta;
    double x, y;
    Window want;
  } cases[] = {
      // The middle of the area, x = 9937.5, y = 6722.5, is the ground point (50, 25).
      {"in, middle", 120, 9937.5, 6722.5, {10, 90, 5, 45}},
      {"out, middle", -120, 9937.5, 6722.5, {-12.5, 112.5, -6.25, 56.25}},
      // (3500, 3503.75) is the window's top left corner, the ground point (0, 50).
      {"in, corner", 120, 3500, 3503.75, {0, 80, 10, 50}},
      {"two notches in, corner", 240, 3500, 3503.75, {0, 64, 18, 50}},
      {"two notches out, corner", -240, 3500, 3503.75, {0, 156.25, -28.125, 50}},
  };
  for (const Case& c : cases) {
    auto w = wheelZoom(kWide, W, H, c.delta, c.x, c.y);
    ASSERT_TRUE(w) << c.what;
    expectWindow(*w, c.want, c.what);
  }
}

TEST(WheelZoom, ThePointUnderThePointerStaysPut) {
  const Window windows[] = {kWide,
                            {0, 50, 0, 100},  // its height decides: centred across
                            {500000, 500100, 4200000, 4200030},
                            {-7, -7, 3, 90},  // no width: points on one vertical line
                            {5, 5, 5, 5}};    // one point: the one-metre window
  const int deltas[] = {120, -120, 240, -240, 60, -1, 7 * 120};
  const double pointers[][2] = {{9937.5, 6722.5},
                                {3500, 1600},
                                {16375, 11845},
                                {3000, 1200},  // in the margin the window leaves free
                                {12345.6, 2345.6}};
  for (const Window& w : windows)
    for (int delta : deltas)
      for (const auto& p : pointers) {
        const std::string what = std::to_string(w.XMIN) + " " + std::to_string(delta) + " at " +
                                 std::to_string(p[0]) + "," + std::to_string(p[1]);
        auto z = wheelZoom(w, W, H, delta, p[0], p[1]);
        ASSERT_TRUE(z) << what;
        const View before = VIEWSCALE(w, W, H), after = VIEWSCALE(*z, W, H);
        const Window shown = viewedWindow(w);
        const double size = std::max(shown.XMAX - shown.XMIN, shown.YMAX - shown.YMIN);
        EXPECT_NEAR(after.groundX(p[0]), before.groundX(p[0]), 1e-9 * size) << what;
        EXPECT_NEAR(after.groundY(p[1]), before.groundY(p[1]), 1e-9 * size) << what;
        // The scale grows by exactly the factor of the notches.
        EXPECT_NEAR(after.S / before.S, std::pow(1.25, delta / 120.0), 1e-9) << what;
      }
}

TEST(WheelZoom, StopsAtOneMillimetreAndAtOneHundredKilometres) {
  const double x = 9937.5, y = 6722.5;  // the middle: every window keeps its centre
  struct Case {
    const char* what;
    Window w;
    int delta;
    double side;  // the larger side after; 0: the wheel changes nothing
  } cases[] = {
      {"in, cut short at 1 mm", {0, 0.0011, 0, 0.0005}, 120, 0.001},
      {"in, at 1 mm", {0, 0.001, 0, 0.0004}, 120, 0},
      {"out, from 1 mm", {0, 0.001, 0, 0.0004}, -120, 0.00125},
      {"in, 14 notches cut short", {0, 0.01, 0, 0.01}, 1680, 0.001},
      {"out, cut short at 100 km", {0, 90000, 0, 1000}, -120, 100000},
      {"out, at 100 km", {0, 1000, 0, 100000}, -120, 0},
      {"in, from 100 km", {0, 1000, 0, 100000}, 120, 80000},
      {"out, a drawing wider than 100 km", {0, 1e6, 0, 1}, -120, 0},
      {"in, a drawing wider than 100 km", {0, 1e6, 0, 1}, 120, 800000},
  };
  for (const Case& c : cases) {
    auto z = wheelZoom(c.w, W, H, c.delta, x, y);
    if (c.side == 0) {
      EXPECT_FALSE(z) << c.what;
      continue;
    }
    ASSERT_TRUE(z) << c.what;
    EXPECT_NEAR(std::max(z->XMAX - z->XMIN, z->YMAX - z->YMIN), c.side, 1e-12 * c.side) << c.what;
    // The same shape, smaller or larger.
    EXPECT_NEAR((z->XMAX - z->XMIN) * (c.w.YMAX - c.w.YMIN),
                (z->YMAX - z->YMIN) * (c.w.XMAX - c.w.XMIN), 1e-9 * c.side * c.side)
        << c.what;
  }
  EXPECT_FALSE(wheelZoom(kWide, W, H, 0, x, y));
}

TEST_F(Commands, TheWheelKeepsTheArmedCommandAndRedrawsWithLabels) {
  auto& e = open({{0, 0}, {100, 0}, {100, 50}, {0, 50}}, {{1, 2}, {2, 3}});
  ASSERT_NEAR(*state().XMAX, 100, 1e-12);
  click("EYUEIANAI");
  type("Text1", "3");
  const std::string label1 = e.Label1.caption, label8 = e.Label8.caption;
  canvas().calls.clear();
  // Out, so that the whole drawing stays in sight, about (50, 25) nearly.
  ASSERT_TRUE(d.wheel("SXEDIOOUONHS", -120, 9937, 6722).ok());
  EXPECT_NEAR(*state().XMAX - *state().XMIN, 125, 1e-9);
  EXPECT_NEAR(*state().YMAX - *state().YMIN, 62.5, 1e-9);
  EXPECT_EQ(state().BUTTONCLICK, "EYUEIANAI");
  EXPECT_EQ(e.Text1.text, "3");
  EXPECT_TRUE(e.Text2.visible);
  EXPECT_EQ(focus(), "Text1");
  EXPECT_EQ(e.Label1.caption, label1);
  EXPECT_EQ(e.Label8.caption, label8);
  // The whole drawing again, point numbers included.
  int numbers = 0, lines = 0;
  for (const auto& c : canvas().calls) {
    numbers += c.what == "text";
    lines += c.what == "line";
  }
  EXPECT_EQ(numbers, 4);
  EXPECT_EQ(lines, 2);
  // The command goes on in the new window.
  type("Text2", "1");
  click("OKBUTTON");
  EXPECT_EQ(READLINES(job())->M, 3);

  // Over the tool panel and the bars the wheel is not the drawing's.
  const Window now = windowOf(state());
  canvas().calls.clear();
  for (auto [x, y] : {std::pair{1000, 5000}, std::pair{9000, 800}, std::pair{9000, 300}}) {
    ASSERT_TRUE(d.wheel("SXEDIOOUONHS", 120, x, y).ok());
    EXPECT_EQ(windowOf(state()).XMIN, now.XMIN);
    EXPECT_EQ(windowOf(state()).XMAX, now.XMAX);
  }
  EXPECT_TRUE(canvas().calls.empty());
}

}  // namespace
}  // namespace zenko::drawing
