// The view transform, the fit to the drawing, the drag zoom and the pan, the label places.
#include "drawing/view.h"

#include <gtest/gtest.h>

#include <cmath>

namespace zenko::drawing {
namespace {

TEST(View, TheWorkedTwoPointView) {
  View v = VIEWSCALE({0, 100, 0, 50}, 16000, 10100);
  EXPECT_EQ(v.AW, 12000);
  EXPECT_EQ(v.AH, 8000);
  EXPECT_DOUBLE_EQ(v.S, 120);
  EXPECT_DOUBLE_EQ(v.OX, 3500);
  EXPECT_DOUBLE_EQ(v.OY, 2600);
  EXPECT_DOUBLE_EQ(v.sx(0), 3500);
  EXPECT_DOUBLE_EQ(v.sy(0), 8600);
  EXPECT_DOUBLE_EQ(v.sx(100), 15500);
  EXPECT_DOUBLE_EQ(v.sy(50), 2600);
  EXPECT_DOUBLE_EQ(v.groundX(15500), 100);
  EXPECT_DOUBLE_EQ(v.groundY(2600), 50);
}

TEST(View, ATallWindowIsCentredAcross) {
  // 10 x 100 m in 12000 x 8000 twips: S = 80 from the height, 800 twips wide, centred.
  View v = VIEWSCALE({0, 10, 0, 100}, 16000, 10100);
  EXPECT_DOUBLE_EQ(v.S, 80);
  EXPECT_DOUBLE_EQ(v.OX, 3500 + (12000 - 800) / 2.0);
  EXPECT_DOUBLE_EQ(v.OY, 1600);
}

TEST(View, WindowsWithoutSizeGetAScale) {
  // Points on one vertical line: the height alone decides.
  View line = VIEWSCALE({5, 5, 0, 100}, 16000, 10100);
  EXPECT_DOUBLE_EQ(line.S, 80);
  EXPECT_DOUBLE_EQ(line.sx(5), 3500 + 6000);
  // One point: a window of one metre around it, the point in the middle of the area.
  View one = VIEWSCALE({7, 7, 3, 3}, 16000, 10100);
  EXPECT_DOUBLE_EQ(one.S, 8000);
  EXPECT_DOUBLE_EQ(one.sx(7), 3500 + 6000);
  EXPECT_DOUBLE_EQ(one.sy(3), 1600 + 4000);
  // Nothing at all: finite numbers, nothing else asked.
  View none = VIEWSCALE({100000000, -100000000, 100000000, -100000000}, 16000, 10100);
  EXPECT_TRUE(std::isfinite(none.S) && none.S > 0);
}

TEST(View, ExtentsOfLivePointsAndLiveLineEnds) {
  PointsTable p;
  LinesTable l;
  auto add = [&](double x, double y, int st) {
    auto& r = p.append();
    r.X = jobs::Field::number(x);
    r.Y = jobs::Field::number(y);
    r.STATUS = jobs::Field::number(st);
  };
  Window empty = EXTENTS(p, l);
  EXPECT_EQ(empty.XMIN, 100000000);
  EXPECT_EQ(empty.YMIN, 100000000);
  EXPECT_EQ(empty.XMAX, -100000000);
  EXPECT_EQ(empty.YMAX, -100000000);
  add(0, 0, 1);
  add(-50, 70, 0);    // deleted, but the end of a live line
  add(900, -900, 0);  // deleted and alone: left out
  add(10, 20, 1);
  auto& ln = l.append();
  ln.START = jobs::Field::number(2);
  ln.END = jobs::Field::number(4);
  ln.STATUS = jobs::Field::number(1);
  Window w = EXTENTS(p, l);
  EXPECT_EQ(w.XMIN, -50);
  EXPECT_EQ(w.XMAX, 10);
  EXPECT_EQ(w.YMIN, 0);
  EXPECT_EQ(w.YMAX, 70);
}

TEST(View, DragZoomAndPanArithmetic) {
  // S = 120, OX = 3500, OY = 2600: twips (3500 + 120 X, 8600 - 120 Y).
  const Window w{0, 100, 0, 50};
  auto at = [](double X, double Y) { return std::pair{3500 + 120 * X, 8600 - 120 * Y}; };
  auto [x1, y1] = at(10, 10);
  auto [x2, y2] = at(30, 15);
  // To the right: m = 25, d = 20, s = +1: h = 25 - 0.3 * 45 = 11.5 around (20, 12.5).
  Window in = dragZoom(w, 16000, 10100, x1, y1, x2, y2);
  EXPECT_NEAR(in.XMIN, 20 - 11.5, 1e-9);
  EXPECT_NEAR(in.XMAX, 20 + 11.5, 1e-9);
  EXPECT_NEAR(in.YMIN, 12.5 - 11.5, 1e-9);
  EXPECT_NEAR(in.YMAX, 12.5 + 11.5, 1e-9);
  // Downwards on the ground and longer in Y: d = 12, s = -1: h = 25 + 0.3 * 37 = 36.1.
  auto [x3, y3] = at(12, -2);
  Window out = dragZoom(w, 16000, 10100, x1, y1, x3, y3);
  EXPECT_NEAR(out.XMAX - out.XMIN, 2 * 36.1, 1e-9);
  EXPECT_NEAR((out.YMAX + out.YMIN) / 2, 4, 1e-9);
  // Equal extents count as across: d = 5 to the left, s = -1.
  auto [x4, y4] = at(5, 15);
  Window diag = dragZoom(w, 16000, 10100, x1, y1, x4, y4);
  EXPECT_NEAR(diag.XMAX - diag.XMIN, 2 * (25 + 0.3 * 30), 1e-9);
  // A click keeps the size and centres on the point.
  Window click = dragZoom(w, 16000, 10100, x2, y2, x2, y2);
  EXPECT_NEAR(click.XMIN, 30 - 25, 1e-9);
  EXPECT_NEAR(click.YMAX, 15 + 25, 1e-9);
  // A zoom-in drag of 7/3 m or more keeps a tenth of m rather than an empty window.
  auto [x5, y5] = at(10 + 60, 10);
  Window deep = dragZoom(w, 16000, 10100, x1, y1, x5, y5);
  EXPECT_NEAR(deep.XMAX - deep.XMIN, 2 * 2.5, 1e-9);

  // The pan moves the window against the drag: the ground under the press comes to the release.
  Window moved = pan(w, 16000, 10100, x1, y1, x2, y2);
  EXPECT_NEAR(moved.XMIN, -20, 1e-9);
  EXPECT_NEAR(moved.XMAX, 80, 1e-9);
  EXPECT_NEAR(moved.YMIN, -5, 1e-9);
  EXPECT_NEAR(moved.YMAX, 45, 1e-9);
}

TEST(View, TrimlineShortensEachEndAndSkipsASpot) {
  platform::RecordingCanvas c(16875, 12345);
  TRIMLINE(c, 1000, 1000, 1000, 2000, 7, 30, 0);
  TRIMLINE(c, 500, 500, 500, 500, 7, 30, 30);
  ASSERT_EQ(c.calls.size(), 1u);
  EXPECT_EQ(c.calls[0].at, (std::vector<double>{1000, 1030, 1000, 2000}));
}

TEST(Labels, BoxesAndTheirPlaces) {
  LabelBox one = labelBox(7, 1, 6000, 6000);
  EXPECT_EQ(one.w, 120);
  EXPECT_EQ(one.h, 129);
  EXPECT_EQ(one.left, 6000 - 60);
  EXPECT_EQ(one.top, 6000 - 129 - 90);
  EXPECT_EQ(labelBox(12, 1, 0, 0).w, 241);
  EXPECT_EQ(labelBox(123, 1, 0, 0).w, 361);
  // The width follows the number's characters across each new digit, a sign included.
  for (auto [number, w] : {std::pair{9, 120}, {10, 241}, {99999, 602}, {100000, 722},
                           {2147483647, 1204}, {-1, 241}, {-10, 361}, {0, 120}})
    EXPECT_EQ(labelBox(number, 1, 0, 0).w, w) << number;
  struct Case {
    int code;
    double left, top;
  } cases[] = {{2, 5940, 6090}, {3, 6090, 5935.5}, {4, 5790, 5935.5}, {5, 6063, 5808},
               {6, 6063, 6063}, {7, 5817, 5808},   {8, 5817, 6063}};
  for (const Case& k : cases) {
    LabelBox b = labelBox(7, k.code, 6000, 6000);
    EXPECT_EQ(b.left, k.left) << k.code;
    EXPECT_EQ(b.top, k.top) << k.code;
  }
}

TEST(Labels, FirstFreeBoxThenFewestThenLowest) {
  platform::RecordingCanvas c(16875, 12345);
  c.clear(0xFFFFFF);
  EXPECT_EQ(LABELPOS(c, 7, 6000, 6000), 1);
  // A short line across box 1 only: box 2 is the first free one.
  c.line(5950, 5850, 6050, 5850, 0);
  EXPECT_EQ(LABELPOS(c, 7, 6000, 6000), 2);
  // Vertical and horizontal lines through the point cross boxes 1 to 4: box 5 is free.
  c.line(6000, 5000, 6000, 7000, 0);
  c.line(5000, 6000, 7000, 6000, 0);
  EXPECT_EQ(LABELPOS(c, 7, 6000, 6000), 5);
  // Everything occupied alike: the lowest code.
  c.clear(0);
  c.pset(5, 5, 0xFFFFFF);
  EXPECT_EQ(LABELPOS(c, 7, 6000, 6000), 1);
}

TEST(Labels, FewestOccupiedSamplesAndTheTieRule) {
  platform::RecordingCanvas c(16875, 12345);
  c.clear(0xFFFFFF);
  // Boxes 3 to 8: a line along the vertical sample line of each, so all are full.
  for (int code = 3; code <= 8; ++code) {
    LabelBox b = labelBox(7, code, 6000, 6000);
    c.line(b.left + b.w / 2, b.top - 10, b.left + b.w / 2, b.top + b.h + 10, 0);
  }
  // One pixel row across the vertical samples of box 1 and one across box 2: four samples each.
  c.line(5970, 5820, 6040, 5820, 0);
  c.line(5970, 6135, 6040, 6135, 0);
  EXPECT_EQ(LABELPOS(c, 7, 6000, 6000), 1);
  // A second row in box 1: box 2 has fewer.
  c.line(5970, 5790, 6040, 5790, 0);
  EXPECT_EQ(LABELPOS(c, 7, 6000, 6000), 2);
}

TEST(Labels, SamplesOutsideTheSurfaceAreOccupied) {
  platform::RecordingCanvas c(16875, 12345);
  c.clear(0xFFFFFF);
  // At the top edge every upper box reaches outside: below is the first free box.
  EXPECT_EQ(LABELPOS(c, 7, 100, 50), 2);
  // In the bottom right corner only the upper left box lies wholly inside.
  EXPECT_EQ(LABELPOS(c, 7, 16875 - 30, 12345 - 30), 7);
}

// The sampling as written out point by point, the rule the placement's counting must keep.
int labelPlaceOneByOne(const platform::Canvas& c, int number, double sx, double sy, int bg) {
  int best = 1, fewest = 1000000;
  for (int code = 1; code <= 8; ++code) {
    LabelBox b = labelBox(number, code, sx, sy);
    int count = 0;
    double mx = b.left + b.w / 2, my = b.top + b.h / 2;
    const int down = static_cast<int>((b.h + 10) / 4), across = static_cast<int>((b.w + 10) / 4);
    for (int i = 0; i <= down; ++i)
      if (c.point(mx, b.top - 5 + 4.0 * i) != bg) ++count;
    for (int i = 0; i <= across; ++i)
      if (c.point(b.left - 5 + 4.0 * i, my) != bg) ++count;
    if (count < fewest) {
      fewest = count;
      best = code;
      if (count == 0) break;
    }
  }
  return best;
}

// The surface's counting reads each pixel once for the run of samples on it; the count must
// be the one the samples give one by one, exact below the limit and at least the limit past it.
TEST(Labels, RunCountingCountsAsSampleBySample) {
  platform::RecordingCanvas surface(3000, 2000);
  surface.clear(0xFFFFFF);
  for (int i = 0; i < 40; ++i) {
    surface.line(37.0 * i, 0, 37.0 * i + 500, 2000, 0);
    surface.line(0, 53.0 * i, 3000, 53.0 * i - 300, 255);
  }
  // Whole and fractional starts, some a hair off a whole twip or a pixel's edge, and far ones.
  const double starts[] = {-97.3,  -15,    -0.5,      0,          3,          7.25,
                           14.999, 15,     1 - 1e-16, 29.9999999, 45.0000004, 1234.567,
                           1999.9, 2990.1, -4e6,      1e12};
  const double steps[] = {4.0, 0.37, 1, 7, 15, 16.5};
  int compared = 0;
  for (double a : starts)
    for (double b : {-3.0, 0.0, 444.4, 1990.0, 2995.0})
      for (double step : steps)
        for (bool across : {true, false})
          for (int colour : {0xFFFFFF, 0, platform::kOutside})
            for (int limit : {1000000, 7}) {
              const double x = across ? a : b, y = across ? b : a;
              const double dx = across ? step : 0, dy = across ? 0 : step;
              const int fast = surface.countOther(colour, x, y, dx, dy, 3, 160, limit);
              const int slow = surface.Canvas::countOther(colour, x, y, dx, dy, 3, 160, 1000000);
              if (slow < limit)
                EXPECT_EQ(fast, slow) << x << " " << y << " " << step << " " << across;
              else
                EXPECT_GE(fast, limit) << x << " " << y << " " << step << " " << across;
              compared += slow > 0 && slow < 158;
            }
  EXPECT_GT(compared, 100);  // most runs crossed both drawn and empty pixels
}

TEST(Labels, CountingAtOnceChoosesAsSampleBySample) {
  platform::RecordingCanvas surface(16875, 12345);
  surface.clear(0xFFFFFF);
  // A crowded surface: a lattice of lines and rings, with a few holes of every size.
  for (int i = 0; i < 60; ++i) {
    surface.line(200.0 + 277 * i, 0, 200.0 + 277 * i + 900, 12345, (i % 3) * 192);
    surface.line(0, 150.0 + 203 * i, 16875, 150.0 + 203 * i - 700, 0);
    surface.circle(300.0 + 271 * i, 400.0 + 191 * i, 40 + 7 * (i % 9), 32768);
  }
  AreaCanvas area(surface);
  area.setFree(2500, 1100);
  int checked = 0;
  for (int k = 0; k < 400; ++k) {
    const double x = -200 + std::fmod(k * 431.7, 17300), y = -150 + std::fmod(k * 317.3, 12700);
    const int number = 1 + (k * 7919) % 100000;
    EXPECT_EQ(LABELPOS(surface, number, x, y),
              labelPlaceOneByOne(surface, number, x, y, background(surface)))
        << x << " " << y;
    EXPECT_EQ(LABELPOS(area, number, x, y),
              labelPlaceOneByOne(area, number, x, y, background(area)))
        << x << " " << y;
    checked += LABELPOS(area, number, x, y) != 1;
  }
  EXPECT_GT(checked, 100);  // the crowding moved most labels off the first place
  // Points by the free area's edges, where some places reach out of it and some do not.
  int edged = 0;
  for (double off = -900; off <= 900; off += 7) {
    for (auto [x, y] : {std::pair{2500 + off, 6000.0}, {9000.0, 1100 + off}}) {
      const int got = LABELPOS(area, 4711, x, y);
      EXPECT_EQ(got, labelPlaceOneByOne(area, 4711, x, y, background(area))) << x << " " << y;
      edged += got != LABELPOS(surface, 4711, x, y);
    }
  }
  EXPECT_GT(edged, 10);  // the edge changed the place of many
  // On an empty surface the first place loses to the second by the one sample of its run that
  // falls above the free area: the last half pixel before the edge is counted too.
  platform::RecordingCanvas empty(16875, 12345);
  empty.clear(0xFFFFFF);
  AreaCanvas open(empty);
  open.setFree(2500, 1100);
  const double h = labelBox(4711, 1, 0, 0).h;
  for (double y = 1100 + h + 88; y <= 1100 + h + 97; y += 0.5) {
    const int want = y - h - 90 - 5 < 1100 ? 2 : 1;
    EXPECT_EQ(LABELPOS(open, 4711, 9000, y), want) << y;
    EXPECT_EQ(labelPlaceOneByOne(open, 4711, 9000, y, background(open)), want) << y;
  }
}

}  // namespace
}  // namespace zenko::drawing
