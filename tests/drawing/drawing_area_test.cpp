// Nothing the editor draws lands on the bars or the tool panel: every call reaches the surface
// cut to the part they leave free.
#include <gtest/gtest.h>

#include <cmath>

#include "command_fixture.h"

namespace zenko::drawing {
namespace {

using platform::RecordingCanvas;
using testing::Commands;
using testing::Ln;
using testing::Pt;

// The number font's fixed pitch is known by its name, in any case; other faces get more room.
TEST(TextBox, PitchOfTheFaceWhateverTheCaseOfItsName) {
  const struct {
    const char* face;
    double w;
  } cases[] = {{"COURIER NEW", 361}, {"Courier New", 361}, {"courier", 361},
               {"ARIAL", 420},       {"Times New Roman", 420}, {"COURIE", 420}, {"", 420}};
  for (const auto& c : cases) {
    const TextBox b = textBox(1000, 2000, "123", platform::Font{c.face, 10, true});
    EXPECT_EQ(b.right - b.left, c.w) << c.face;
    EXPECT_EQ(b.top, 2000 + 0.2325 * 200) << c.face;
  }
}

// The free part of the design surface, from the screen's own controls: the tool frames end at
// 105 + 2780, the information bar at 600 + 483.
constexpr Area kFree{2885, 1083, kDesignWidth, kDesignHeight};

class DrawingArea : public Commands {
 protected:
  // Every call lies inside the free part, and so does every pixel that is not background.
  void expectAllInside() {
    for (const auto& c : canvas().calls) {
      SCOPED_TRACE(c.what);
      if (c.what == "line") {
        EXPECT_TRUE(kFree.holds(c.at[0], c.at[1]) && kFree.holds(c.at[2], c.at[3]));
      } else if (c.what == "pset" || c.what == "flash") {
        EXPECT_TRUE(kFree.holds(c.at[0], c.at[1]));
      } else if (c.what == "circle") {
        EXPECT_TRUE(kFree.holds(c.at[0] - c.at[2], c.at[1] - c.at[2]) &&
                    kFree.holds(c.at[0] + c.at[2], c.at[1] + c.at[2]));
      } else if (c.what == "text") {
        const TextBox b = textBox(c.at[0], c.at[1], c.text, numberFont());
        EXPECT_TRUE(kFree.holds(b.left, b.top) && kFree.holds(b.right, b.bottom)) << c.text;
      }
    }
    RecordingCanvas& s = canvas();
    const int bg = s.point(5, 5);
    int outside = 0;
    for (int py = 0; py < s.heightPx(); ++py)
      for (int px = 0; px < s.widthPx(); ++px) {
        // A pixel the free part's edge cuts through counts as inside.
        const double x = px * 15.0, y = py * 15.0;
        if (x + 15 > kFree.left && y + 15 > kFree.top) continue;
        outside += s.point(x + 7.5, y + 7.5) != bg;
      }
    EXPECT_EQ(outside, 0);
  }
};

TEST_F(DrawingArea, TheFreePartIsFoundFromTheControls) {
  open({{0, 0}});
  const auto* a = dynamic_cast<AreaCanvas*>(&ed().surface());
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->area().left, kFree.left);
  EXPECT_EQ(a->area().top, kFree.top);
  EXPECT_NEAR(a->area().right, kFree.right, 1e-6);
  EXPECT_NEAR(a->area().bottom, kFree.bottom, 1e-6);
}

TEST_F(DrawingArea, AZoomedViewDrawsNothingOnTheBarsOrThePanel) {
  // A ring of points and lines around point 1; a small window around it leaves most of them
  // beyond every edge, with their labels.
  std::vector<Pt> pts{{0, 0}};
  std::vector<Ln> lns;
  for (int k = 0; k < 24; ++k) {
    const double t = k * 3.141592654 / 12;
    pts.push_back({40 * std::cos(t), 30 * std::sin(t)});
    lns.push_back({1, k + 2});
    lns.push_back({k + 2, k == 23 ? 2 : k + 3});
  }
  open(pts, lns);
  canvas().calls.clear();
  run("ZOOM", {"1", "12"});
  ASSERT_EQ(state().XMAX, 12);
  expectAllInside();
  // What commands draw on top: lengths, a marked point, construction aids and new points far
  // out of the window, a temporary circle larger than it, the blink.
  click("ANAGRAFHMHKVN");
  run("TAYTOTHTA", {"7"});
  run("TOMHKK", {"2", "50", "14", "50"});
  run("KYKLOS", {"1", "25"});
  run("EJOUEN", {"-35", "28"});
  EXPECT_EQ(points().N, 28);
  expectAllInside();
}

TEST_F(DrawingArea, PointsOnTheEdgesOfTheFitKeepTheirMarksAndNumbers) {
  // The fit puts the top points on the top edge of the view; the free part has room above it
  // for their marks and numbers, so none is cut and the numbers still go above.
  open({{0, 0}, {50, 100}, {0, 100}, {50, 0}});
  ASSERT_EQ(ed().view().sy(100), 1600);
  EXPECT_EQ(points()[2].LABELPOS.num(), 1);
  EXPECT_EQ(points()[3].LABELPOS.num(), 1);
  int texts = 0, circles = 0;
  for (const auto& c : canvas().calls) {
    texts += c.what == "text";
    circles += c.what == "circle";
  }
  EXPECT_EQ(texts, 4);
  EXPECT_EQ(circles, 4);
  expectAllInside();
}

TEST(AreaCanvasCuts, LinesCircleRingsTextsAndReads) {
  RecordingCanvas s(16875, 12345);
  AreaCanvas c(s);
  c.setFree(3000, 1000);
  // A line across the whole surface is cut at both edges it crosses.
  c.line(0, 5000, 20000, 5000, 0);
  ASSERT_EQ(s.calls.size(), 1u);
  EXPECT_EQ(s.calls[0].at, (std::vector<double>{3000, 5000, 16875 - 1e-9, 5000}));
  // Wholly outside, or not a number: nothing.
  c.line(0, 0, 2000, 900, 0);
  c.line(NAN, 5000, 6000, 5000, 0);
  c.line(1e300, 5000, INFINITY, 5000, 0);
  EXPECT_EQ(s.calls.size(), 1u);
  // A mark wholly inside goes as it is; one on the edge becomes the pixels of its ring inside.
  c.circle(6000, 6000, 30, 0);
  EXPECT_EQ(s.calls.back().what, "circle");
  s.calls.clear();
  c.circle(3000, 6000, 30, 0);
  ASSERT_FALSE(s.calls.empty());
  for (const auto& k : s.calls) {
    EXPECT_EQ(k.what, "pset");
    EXPECT_GE(k.at[0], 3000);
  }
  // The ring of radius 2 pixels about column 200 sets 10 of its pixels in columns 200 to 202.
  EXPECT_EQ(s.calls.size(), 10u);
  s.calls.clear();
  // A number goes only when its whole box fits.
  c.text(6000, 6000, "12", numberFont(), 0);
  c.text(2950, 6000, "12", numberFont(), 0);
  c.text(16875 - 200, 6000, "12", numberFont(), 0);
  c.text(6000, 1000 - 50, "12", numberFont(), 0);
  ASSERT_EQ(s.calls.size(), 1u);
  EXPECT_EQ(s.calls[0].at, (std::vector<double>{6000, 6000}));
  // Outside reads as outside; the background is read on the surface itself.
  EXPECT_EQ(c.point(2000, 6000), platform::kOutside);
  EXPECT_EQ(c.point(6000, 6000), 0xFFFFFF);
  EXPECT_EQ(background(c), 0xFFFFFF);
}

}  // namespace
}  // namespace zenko::drawing
