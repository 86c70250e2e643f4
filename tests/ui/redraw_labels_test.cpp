// A whole redraw writes its labels from two threads: the pixels and the places must be exactly
// those one thread gives, whatever order the points are numbered in.
#include "drawing/redraw_labels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <numeric>
#include <random>

#include "ui/image_canvas.h"

namespace zenko::ui {
namespace {

using drawing::ShownPoint;

constexpr int kW = 9000, kH = 6750;  // twips: 600 by 450 pixels

struct Drawn {
  QImage image;
  std::vector<unsigned char> code;
  bool shared = false;
};

// The labels over a few lines, on the editor's drawing area, as the redraw writes them.
Drawn labelled(const std::vector<ShownPoint>& shown, int threads) {
  ImageCanvas surface(kW, kH);
  surface.clear(0xFFFFFF);
  drawing::AreaCanvas area(surface);
  area.setFree(700, 1200);
  std::mt19937 rng(5);
  std::uniform_real_distribution<double> x(-300, kW + 300), y(-300, kH + 300);
  for (int i = 0; i < 60; ++i) area.line(x(rng), y(rng), x(rng), y(rng), i % 2 ? 192 : 32768);
  platform::EditorState e;
  e.KYKLAKIA = "ARXIKOSXEDIO";
  Drawn d;
  d.code.assign(100001, 0);
  d.shared = drawing::drawLabels(area, e, shown, d.code, threads);
  d.image = surface.image().copy();
  return d;
}

// n points at distinct numbers up to 100 000, placed by `at`, then put in the order `before`.
template <class At, class Before>
std::vector<ShownPoint> points(int n, At at, Before before) {
  std::mt19937 rng(static_cast<unsigned>(n));
  std::vector<int> numbers(100000);
  std::iota(numbers.begin(), numbers.end(), 1);
  std::shuffle(numbers.begin(), numbers.end(), rng);
  std::vector<ShownPoint> shown;
  for (int i = 0; i < n; ++i) {
    const auto [sx, sy] = at(i, rng);
    shown.push_back({numbers[static_cast<size_t>(i)], sx, sy});
  }
  std::stable_sort(shown.begin(), shown.end(), before);
  return shown;
}

TEST(RedrawLabels, TwoThreadsWriteWhatOneWrites) {
  // Past every edge of the drawing area, but not at the surface's top left corner.
  auto anywhere = [](int, std::mt19937& rng) {
    return std::pair{std::uniform_real_distribution<double>(-600, kW + 600)(rng),
                     std::uniform_real_distribution<double>(600, kH + 600)(rng)};
  };
  auto grid = [](int i, std::mt19937&) {
    return std::pair{800 + (i % 90) * 92.5, 900 + (i / 90) * 95.0};
  };
  // A label that might write the top left pixel, which every label reads for the ground.
  auto corner = [](int, std::mt19937& rng) {
    return std::pair{std::uniform_real_distribution<double>(-300, kW)(rng),
                     std::uniform_real_distribution<double>(-300, kH)(rng)};
  };
  auto crowd = [](int, std::mt19937& rng) {
    std::normal_distribution<double> x(kW / 2.0, 400), y(kH / 2.0, 300);
    return std::pair{x(rng), y(rng)};
  };
  auto asNumbered = [](const ShownPoint& a, const ShownPoint& b) { return a.k < b.k; };
  auto byRows = [](const ShownPoint& a, const ShownPoint& b) { return a.sy < b.sy; };
  auto byColumns = [](const ShownPoint& a, const ShownPoint& b) { return a.sx < b.sx; };
  enum Sharing { kShared, kAlone, kEither };
  struct Case {
    const char* name;
    std::vector<ShownPoint> shown;
    Sharing sharing;  // whether two threads must share it, must not, or may
  };
  // Points no view can place (a coordinate that is no number) among the others: the cut keeps
  // them off its cells, and the run ends with the same pixels.
  std::vector<ShownPoint> unplaceable = points(6000, anywhere, asNumbered);
  unplaceable[700].sx = std::numeric_limits<double>::quiet_NaN();
  unplaceable[2500].sy = std::numeric_limits<double>::infinity();
  unplaceable[4100].sx = -std::numeric_limits<double>::infinity();
  const Case cases[] = {
      {"anywhere, past the edges too", points(6000, anywhere, asNumbered), kShared},
      {"anywhere, with points no view places", unplaceable, kShared},
      {"a grid numbered row by row", points(6300, grid, byRows), kShared},
      {"a grid numbered column by column", points(6300, grid, byColumns), kShared},
      {"a crowd about the middle", points(5000, crowd, asNumbered), kEither},
      {"the top left corner among them", points(6000, corner, asNumbered), kAlone},
      {"too few to share", points(1500, anywhere, asNumbered), kAlone},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Drawn one = labelled(c.shown, 1);
    EXPECT_FALSE(one.shared);
    // A wait left out shows only when the threads happen to meet: a few rounds.
    for (int round = 0; round < 3; ++round) {
      const Drawn two = labelled(c.shown, 2);
      if (c.sharing != kEither) EXPECT_EQ(two.shared, c.sharing == kShared);
      EXPECT_EQ(one.code, two.code);
      EXPECT_TRUE(one.image == two.image);
    }
    // The rule had choices to make: the labels do not all stand at the first place.
    const auto moved = std::count_if(c.shown.begin(), c.shown.end(), [&](const ShownPoint& p) {
      return one.code[static_cast<size_t>(p.k)] > 1;
    });
    EXPECT_GT(moved, static_cast<long>(c.shown.size() / 10));
  }
}

// Two threads may write labels apart only while every pixel a label's text changes lies within
// the reach of its places and 300 twips more: the font the surface maps the number font to
// must keep to that, at every place and for every length of number.
TEST(RedrawLabels, TextStaysNearItsPlaces) {
  platform::EditorState e;
  e.KYKLAKIA = "ARXIKOSXEDIO";
  for (int number : {1, 8, 47, 888, 4096, 77777, 100000, 8888888})
    for (int code = 1; code <= 8; ++code) {
      ImageCanvas canvas(kW, kH);
      canvas.clear(0xFFFFFF);
      const double sx = kW / 2.0, sy = kH / 2.0;
      drawing::DRAWPOINT(canvas, e, number, sx, sy, code, drawing::kRedrawColour,
                         drawing::kRedrawColour, 0);
      const QImage img = canvas.image();
      const drawing::LabelBox reach = drawing::labelBox(number, 1, 0, 0);
      const double across = reach.w + 95 + 300, down = reach.h + 95 + 300;
      int inked = 0;
      for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
          if (img.pixel(x, y) == 0xFFFFFFFFu) continue;
          ++inked;
          EXPECT_GE(x * 15, sx - across) << number << " at " << code;
          EXPECT_LT(x * 15, sx + across) << number << " at " << code;
          EXPECT_GE(y * 15, sy - down) << number << " at " << code;
          EXPECT_LT(y * 15, sy + down) << number << " at " << code;
        }
      EXPECT_GT(inked, 0) << number << " at " << code;
    }
}

}  // namespace
}  // namespace zenko::ui
