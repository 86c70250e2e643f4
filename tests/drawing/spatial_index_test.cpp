// The spatial index answers what a plain scan of the tables answers, on random drawings.
#include "drawing/spatial_index.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <random>

namespace zenko::drawing {
namespace {

struct Scan {
  std::vector<int> points, lines;
};

// What the redraw would look at: live points inside, live lines whose box meets the window.
Scan plainScan(const jobs::DrawingValues& v, const GroundBox& b) {
  Scan s;
  for (int k = 1; k <= v.N(); ++k) {
    const auto& p = v.points[static_cast<size_t>(k)];
    if (p.STATUS == 1 && p.X >= b.xmin && p.X <= b.xmax && p.Y >= b.ymin && p.Y <= b.ymax)
      s.points.push_back(k);
  }
  for (int k = 1; k <= v.M(); ++k) {
    const auto& l = v.lines[static_cast<size_t>(k)];
    if (l.STATUS != 1 || !(l.START >= 1 && l.START <= v.N() && l.END >= 1 && l.END <= v.N()))
      continue;
    const auto& a = v.points[static_cast<size_t>(std::lround(l.START))];
    const auto& e = v.points[static_cast<size_t>(std::lround(l.END))];
    if (std::min(a.X, e.X) <= b.xmax && b.xmin <= std::max(a.X, e.X) &&
        std::min(a.Y, e.Y) <= b.ymax && b.ymin <= std::max(a.Y, e.Y))
      s.lines.push_back(k);
  }
  return s;
}

jobs::DrawingValues randomDrawing(std::mt19937& rng, int n, int m, double spread) {
  std::uniform_real_distribution<double> at(-spread, spread);
  std::uniform_int_distribution<int> status(0, 9), pick(0, n + 1);
  jobs::DrawingValues v;
  for (int k = 0; k < n; ++k) {
    // Clusters as on a real job, with a few deleted points.
    double cx = 476000 + (k % 7) * spread, cy = 4206000 + (k % 5) * spread;
    v.points.push_back({cx + at(rng), cy + at(rng), 0, status(rng) ? 1.0 : 0.0, 1, false});
  }
  for (int k = 0; k < m; ++k) {
    // Some ends outside the table (0, n + 1): such lines are never drawn.
    v.lines.push_back({static_cast<double>(pick(rng)), static_cast<double>(pick(rng)), 192,
                       status(rng) ? 1.0 : 0.0});
  }
  return v;
}

TEST(SpatialIndex, AgreesWithAPlainScanOnRandomDrawings) {
  std::mt19937 rng(20261213);
  struct Case {
    int n, m;
    double spread;
  };
  for (const Case& c : {Case{0, 0, 10}, Case{1, 0, 10}, Case{50, 80, 3}, Case{3000, 4000, 400},
                        Case{2000, 500, 0.01}}) {
    auto v = randomDrawing(rng, c.n, c.m, c.spread);
    SpatialIndex index(v);
    std::uniform_real_distribution<double> x(476000 - 3 * c.spread, 476000 + 10 * c.spread),
        y(4206000 - 3 * c.spread, 4206000 + 8 * c.spread), size(0, 4 * c.spread);
    std::vector<int> points, lines;
    for (int q = 0; q < 200; ++q) {
      double x0 = x(rng), y0 = y(rng);
      GroundBox box{x0, x0 + size(rng), y0, y0 + size(rng)};
      Scan s = plainScan(v, box);
      index.query(box, points, lines);
      ASSERT_EQ(points, s.points) << "n " << c.n << " query " << q;
      ASSERT_EQ(lines, s.lines) << "n " << c.n << " query " << q;
      SpatialIndex::scan(v, box, points, lines);
      ASSERT_EQ(points, s.points) << "n " << c.n << " scan " << q;
      ASSERT_EQ(lines, s.lines) << "n " << c.n << " scan " << q;
    }
    // A window over everything gives every live item.
    GroundBox everything{-1e10, 1e10, -1e10, 1e10};
    Scan s = plainScan(v, everything);
    index.query(everything, points, lines);
    EXPECT_EQ(points, s.points);
    EXPECT_EQ(lines, s.lines);
    SpatialIndex::scan(v, everything, points, lines);
    EXPECT_EQ(points, s.points);
    EXPECT_EQ(lines, s.lines);
  }
}

// An index carried over from the state before a command answers what a plain scan of the
// new state answers, step after step: points and lines added, deleted, brought back, lines
// joined anew, and lines whose far end only now comes to be held by the table.
TEST(SpatialIndex, CarriedOverAgreesWithAPlainScanAfterEachEdit) {
  std::mt19937 rng(20261214);
  jobs::DrawingValues v = randomDrawing(rng, 3000, 4000, 400);
  // Lines to points the table does not hold yet: drawn once those are added.
  for (int k = 0; k < 20; ++k) v.lines.push_back({static_cast<double>(k + 1), 3001.0 + k, 192, 1});
  std::shared_ptr<const SpatialIndex> index = std::make_shared<SpatialIndex>(v);
  std::uniform_real_distribution<double> x(476000 - 1200, 476000 + 4000),
      y(4206000 - 1200, 4206000 + 3200), size(0, 1600), far(-1e6, 1e6);
  std::uniform_int_distribution<int> coin(0, 3);
  for (int step = 0; step < 30; ++step) {
    jobs::DrawingValues after = v;
    std::uniform_int_distribution<int> point(1, after.N()), line(1, after.M());
    for (int i = 0; i < 3; ++i) {
      auto& p = after.points[static_cast<size_t>(point(rng))];
      p.STATUS = p.STATUS == 1 ? 0 : 1;
      auto& l = after.lines[static_cast<size_t>(line(rng))];
      if (coin(rng) == 0)
        l.END = point(rng);
      else
        l.STATUS = l.STATUS == 1 ? 0 : 1;
    }
    for (int i = 0; i < coin(rng); ++i)
      after.points.push_back({coin(rng) ? x(rng) : far(rng), y(rng), 0, 1, 1, false});
    after.lines.push_back(
        {static_cast<double>(point(rng)), static_cast<double>(after.N()), 32768, 1});
    auto carried = SpatialIndex::carriedOver(index, v, after);
    ASSERT_TRUE(carried) << "step " << step;
    std::vector<int> points, lines;
    for (int q = 0; q < 60; ++q) {
      const double x0 = x(rng), y0 = y(rng);
      const GroundBox box = q == 0 ? GroundBox{-1e10, 1e10, -1e10, 1e10}
                                   : GroundBox{x0, x0 + size(rng), y0, y0 + size(rng)};
      carried->query(box, points, lines);
      const Scan s = plainScan(after, box);
      ASSERT_EQ(points, s.points) << "step " << step << " query " << q;
      ASSERT_EQ(lines, s.lines) << "step " << step << " query " << q;
    }
    v = std::move(after);
    index = std::move(carried);
  }
  // Not carried over: a point both states hold moved (lines kept in the base would be out of
  // place), the table cut short, or more changed records than looking at each would pay for.
  jobs::DrawingValues moved = v;
  moved.points[7].X += 1;
  EXPECT_FALSE(SpatialIndex::carriedOver(index, v, moved));
  jobs::DrawingValues cut = v;
  cut.points.pop_back();
  EXPECT_FALSE(SpatialIndex::carriedOver(index, v, cut));
  jobs::DrawingValues many = v;
  for (auto& p : many.points) p.STATUS = p.STATUS == 1 ? 0 : 1;
  for (auto& l : many.lines) l.STATUS = l.STATUS == 1 ? 0 : 1;
  EXPECT_FALSE(SpatialIndex::carriedOver(index, v, many));
}

TEST(SpatialIndex, StrayCoordinatesAndLongLinesAreStillFound) {
  jobs::DrawingValues v;
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // 1, 2: a long line across the whole drawing; 3: far beyond what a drawing holds; 4: not a
  // number; 5..204: a dense cluster that sets the buckets small.
  v.points.push_back({0, 0, 0, 1, 1, false});
  v.points.push_back({1000, 1000, 0, 1, 1, false});
  v.points.push_back({5e12, 5e12, 0, 1, 1, false});
  v.points.push_back({nan, nan, 0, 1, 1, false});
  for (int k = 0; k < 200; ++k)
    v.points.push_back({500 + (k % 20) * 0.1, 500 + (k / 20) * 0.1, 0, 1, 1, false});
  v.lines.push_back({1, 2, 192, 1});
  v.lines.push_back({2, 3, 192, 1});
  v.lines.push_back({1, 4, 192, 1});
  SpatialIndex index(v);
  std::vector<int> points, lines;

  // A window off the cluster, on the long line's middle.
  index.query({240, 260, 240, 260}, points, lines);
  EXPECT_TRUE(points.empty());
  EXPECT_EQ(lines, (std::vector<int>{1}));

  // Beyond every bucket, on the far point.
  index.query({4e12, 6e12, 4e12, 6e12}, points, lines);
  EXPECT_EQ(points, (std::vector<int>{3}));
  EXPECT_EQ(lines, (std::vector<int>{2}));

  // The cluster's corner.
  index.query({499.95, 500.15, 499.95, 500.05}, points, lines);
  EXPECT_EQ(points, (std::vector<int>{5, 6}));
  EXPECT_EQ(lines, (std::vector<int>{1}));
}

}  // namespace
}  // namespace zenko::drawing
