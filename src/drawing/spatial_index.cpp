/*
 * Finds the live points and drawn lines that fall in a ground box. A full index sorts points, and
 * the boxes of lines, into a uniform grid of buckets with a counting sort. A query visits the
 * buckets under the box, tests each candidate exactly, and uses per-line stamps so that a line
 * found in several buckets is reported once. carriedOver builds a small index of only the records
 * that changed and lays it over an older full index: a query takes the base's answer, drops the
 * changed numbers and merges in their current matches. scan gives the same answer by walking every
 * record.
 */
#include "drawing/spatial_index.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "jobs/coordinate_limit.h"

namespace zenko::drawing {
namespace {

// A line over more buckets than this is kept aside: a long boundary would fill a column of
// buckets otherwise.
constexpr long kMaxLineCells = 64;
// Caps columns and rows at 2048 each, so a grid has at most 2048 × 2048 buckets.
constexpr int kMaxSide = 2048;

// Positions that are not finite or lie past the coordinate limit do not widen the grid's bounds;
// col and row put them in edge buckets.
bool held(double v) { return std::isfinite(v) && std::fabs(v) <= jobs::kMaxCoordinate; }

bool meets(const GroundBox& a, const GroundBox& b) {
  return a.xmin <= b.xmax && b.xmin <= a.xmax && a.ymin <= b.ymax && b.ymin <= a.ymax;
}

// The ends as the redraw takes them: the nearest point number the table holds.
bool drawnLine(const jobs::LineValues& l, int N) {
  // The ends are checked as numbers in 1..N before boxOf rounds them; for example START 0.6 fails
  // here even though it rounds to 1.
  return l.STATUS == 1 && l.START >= 1 && l.START <= N && l.END >= 1 && l.END <= N;
}

GroundBox boxOf(const jobs::DrawingValues& v, const jobs::LineValues& l) {
  const auto& a = v.points[static_cast<size_t>(std::lround(l.START))];
  const auto& b = v.points[static_cast<size_t>(std::lround(l.END))];
  return {std::min(a.X, b.X), std::max(a.X, b.X), std::min(a.Y, b.Y), std::max(a.Y, b.Y)};
}

}  // namespace

void SpatialIndex::keep(const jobs::DrawingValues& v, const std::vector<int>& points,
                        const std::vector<int>& lines) {
  for (int k : points) {
    const auto& p = v.points[static_cast<size_t>(k)];
    // Dead points and undrawn lines among the numbers are left out here, yet stay in the changed
    // lists, so a query drops them from the base's answer and adds nothing back: that is how a
    // removed record disappears.
    if (p.STATUS == 1) pointAt_.push_back({k, {p.X, p.Y}});
  }
  for (int k : lines) {
    const auto& l = v.lines[static_cast<size_t>(k)];
    if (drawnLine(l, v.N())) lineBox_.push_back({k, boxOf(v, l)});
  }
}

std::shared_ptr<const SpatialIndex> SpatialIndex::carriedOver(
    std::shared_ptr<const SpatialIndex> base, const jobs::DrawingValues& before,
    const jobs::DrawingValues& after) {
  const int N0 = before.N(), N1 = after.N(), M0 = before.M(), M1 = after.M();
  // Fewer records after than before means some were cut off; the base would still name those
  // numbers.
  if (!base || N1 < N0 || M1 < M0) return nullptr;
  std::vector<int> points, lines;
  // Records added, and records of both states that differ where the index looks.
  for (int k = 1; k <= N1; ++k) {
    if (k <= N0) {
      const auto &a = before.points[static_cast<size_t>(k)],
                 &b = after.points[static_cast<size_t>(k)];
      if (!(a.X == b.X && a.Y == b.Y)) return nullptr;
      // The same position and the same status mean the base's answer for this point still holds.
      if (a.STATUS == b.STATUS) continue;
    }
    points.push_back(k);
  }
  auto sameLine = [&](int k) {
    const auto &a = before.lines[static_cast<size_t>(k)], &b = after.lines[static_cast<size_t>(k)];
    // A record as it was still changes where the table now holds its far end, or no longer.
    return a.START == b.START && a.END == b.END && a.STATUS == b.STATUS &&
           drawnLine(a, N0) == drawnLine(b, N1);
  };
  for (int k = 1; k <= M1; ++k)
    if (k > M0 || !sameLine(k)) lines.push_back(k);
  // A base that is itself carried over gives way to its own, with both steps' records.
  if (base->base_) {
    std::vector<int> p, l;
    // set_union needs both inputs ascending: the loops above push numbers in order, and the stored
    // changed lists were built the same way.
    std::set_union(points.begin(), points.end(), base->changedPoints_.begin(),
                   base->changedPoints_.end(), std::back_inserter(p));
    std::set_union(lines.begin(), lines.end(), base->changedLines_.begin(),
                   base->changedLines_.end(), std::back_inserter(l));
    points = std::move(p);
    lines = std::move(l);
    base = base->base_;
  }
  // Past a few thousand records a new index costs less than looking at each on every query.
  if (points.size() + lines.size() > 4096) return nullptr;
  auto index = std::make_shared<SpatialIndex>();
  index->keep(after, points, lines);
  // The base stays alive through this shared pointer for as long as the carried index does.
  index->base_ = std::move(base);
  index->changedPoints_ = std::move(points);
  index->changedLines_ = std::move(lines);
  return index;
}

SpatialIndex::SpatialIndex(const jobs::DrawingValues& v) {
  const int N = v.N(), M = v.M();
  bool any = false;
  auto cover = [&](double x, double y) {
    // The first position within bounds sets the box. With none, all_ stays the zero box and the
    // 1e-9 floors below give the cell size.
    if (!any) all_ = {x, x, y, y};
    any = true;
    all_.xmin = std::min(all_.xmin, x);
    all_.xmax = std::max(all_.xmax, x);
    all_.ymin = std::min(all_.ymin, y);
    all_.ymax = std::max(all_.ymax, y);
  };
  for (int k = 1; k <= N; ++k) {
    const auto& p = v.points[static_cast<size_t>(k)];
    if (p.STATUS != 1) continue;
    pointAt_.push_back({k, {p.X, p.Y}});
    if (held(p.X) && held(p.Y)) cover(p.X, p.Y);
  }
  for (int k = 1; k <= M; ++k) {
    const auto& l = v.lines[static_cast<size_t>(k)];
    if (drawnLine(l, N)) lineBox_.push_back({k, boxOf(v, l)});
  }

  // The grid aims at about n buckets, shaped like the drawing. For example, with n = 10000, w =
  // 2000 and h = 500, cols = sqrt(40000) = 200 and rows = 10000 / 200 = 50.
  const size_t n = std::max<size_t>(1, pointAt_.size() + lineBox_.size() / 2);
  // The floor keeps the cells non-zero when all points lie on one horizontal or vertical line, or
  // there is only one point.
  const double w = std::max(all_.xmax - all_.xmin, 1e-9), h = std::max(all_.ymax - all_.ymin, 1e-9);
  cols_ = std::clamp(static_cast<int>(std::sqrt(static_cast<double>(n) * w / h)), 1, kMaxSide);
  rows_ = std::clamp(static_cast<int>(static_cast<double>(n) / cols_), 1, kMaxSide);
  cellW_ = w / cols_;
  cellH_ = h / rows_;
  const size_t cells = static_cast<size_t>(cols_) * static_cast<size_t>(rows_);

  // Counting sort into buckets: one pass to count, one to place. A point beyond what the
  // drawing holds goes to the nearest edge bucket, where the box test of a query decides.
  auto bucketOf = [&](double x, double y) {
    return static_cast<size_t>(row(y)) * static_cast<size_t>(cols_) + static_cast<size_t>(col(x));
  };
  points_.start.assign(cells + 1, 0);
  // Counts go one slot ahead; the prefix sum below then turns start[b] into bucket b's first slot.
  for (const auto& [k, at] : pointAt_) ++points_.start[bucketOf(at.first, at.second) + 1];
  for (size_t b = 0; b < cells; ++b) points_.start[b + 1] += points_.start[b];
  points_.items.resize(pointAt_.size());
  {
    // `fill` is each bucket's next free slot. Items hold indexes into pointAt_, not point numbers.
    std::vector<std::uint32_t> fill(points_.start.begin(), points_.start.end() - 1);
    for (size_t i = 0; i < pointAt_.size(); ++i)
      points_.items[fill[bucketOf(pointAt_[i].second.first, pointAt_[i].second.second)]++] =
          static_cast<int>(i);
  }

  lines_.start.assign(cells + 1, 0);
  auto span = [&](const GroundBox& g, auto&& each) {
    const int c0 = col(g.xmin), c1 = col(g.xmax), r0 = row(g.ymin), r1 = row(g.ymax);
    for (int r = r0; r <= r1; ++r)
      for (int c = c0; c <= c1; ++c)
        each(static_cast<size_t>(r) * static_cast<size_t>(cols_) + static_cast<size_t>(c));
  };
  auto isLong = [&](const GroundBox& g) {
    // A box with any coordinate out of bounds goes to longLines_ rather than being clamped across
    // the whole grid.
    if (!(held(g.xmin) && held(g.xmax) && held(g.ymin) && held(g.ymax))) return true;
    long across = col(g.xmax) - col(g.xmin) + 1, down = row(g.ymax) - row(g.ymin) + 1;
    // For example, a box over 10 columns and 7 rows covers 70 buckets, more than 64, so it is kept
    // aside.
    return across * down > kMaxLineCells;
  };
  for (size_t i = 0; i < lineBox_.size(); ++i) {
    if (isLong(lineBox_[i].second)) {
      longLines_.push_back(static_cast<int>(i));
      continue;
    }
    span(lineBox_[i].second, [&](size_t b) { ++lines_.start[b + 1]; });
  }
  for (size_t b = 0; b < cells; ++b) lines_.start[b + 1] += lines_.start[b];
  lines_.items.resize(lines_.start[cells]);
  {
    std::vector<std::uint32_t> fill(lines_.start.begin(), lines_.start.end() - 1);
    size_t next = 0;
    for (size_t i = 0; i < lineBox_.size(); ++i) {
      // longLines_ was filled in ascending i, so one forward cursor skips the same lines as the
      // counting pass did, keeping the counts and the placements in step.
      if (next < longLines_.size() && longLines_[next] == static_cast<int>(i)) {
        ++next;
        continue;
      }
      span(lineBox_[i].second, [&](size_t b) { lines_.items[fill[b]++] = static_cast<int>(i); });
    }
  }
  // One stamp per entry in lineBox_; seen_ and stamp_ are mutable so that the const query can mark
  // lines.
  seen_.assign(lineBox_.size(), 0);
}

// Buckets of positions outside the bounds (or not numbers) are the edge ones.
int SpatialIndex::col(double x) const {
  double c = std::floor((x - all_.xmin) / cellW_);
  // The negated test also sends NaN to bucket 0.
  if (!(c >= 0)) return 0;
  return c >= cols_ ? cols_ - 1 : static_cast<int>(c);
}

int SpatialIndex::row(double y) const {
  double r = std::floor((y - all_.ymin) / cellH_);
  if (!(r >= 0)) return 0;
  return r >= rows_ ? rows_ - 1 : static_cast<int>(r);
}

void SpatialIndex::scan(const jobs::DrawingValues& v, const GroundBox& box,
                        std::vector<int>& points, std::vector<int>& lines) {
  points.clear();
  lines.clear();
  for (int k = 1; k <= v.N(); ++k) {
    const auto& p = v.points[static_cast<size_t>(k)];
    if (p.STATUS == 1 && p.X >= box.xmin && p.X <= box.xmax && p.Y >= box.ymin && p.Y <= box.ymax)
      points.push_back(k);
  }
  for (int k = 1; k <= v.M(); ++k) {
    const auto& l = v.lines[static_cast<size_t>(k)];
    if (drawnLine(l, v.N()) && meets(boxOf(v, l), box)) lines.push_back(k);
  }
}

void SpatialIndex::query(const GroundBox& box, std::vector<int>& points,
                         std::vector<int>& lines) const {
  points.clear();
  lines.clear();
  auto inside = [&](double x, double y) {
    return x >= box.xmin && x <= box.xmax && y >= box.ymin && y <= box.ymax;
  };
  // A carried index has no grid of its own: it tests its few changed records one by one.
  if (base_) {
    // The base's answer without the records that changed, then those as they stand now.
    base_->query(box, points, lines);
    auto drop = [](std::vector<int>& found, const std::vector<int>& changed) {
      auto c = changed.begin();
      size_t kept = 0;
      // Both lists ascend, so each lower_bound resumes from the last match instead of searching
      // from the start.
      for (int k : found) {  // both ascending
        c = std::lower_bound(c, changed.end(), k);
        if (c == changed.end() || *c != k) found[kept++] = k;
      }
      found.resize(kept);
    };
    drop(points, changedPoints_);
    drop(lines, changedLines_);
    const auto p = points.size(), l = lines.size();
    for (const auto& [k, at] : pointAt_)
      if (inside(at.first, at.second)) points.push_back(k);
    for (const auto& [k, b] : lineBox_)
      if (meets(b, box)) lines.push_back(k);
    // The base's survivors and the additions are each ascending, and they share no number, because
    // every changed number was dropped from the base's answer, so one merge restores the order.
    std::inplace_merge(points.begin(), points.begin() + static_cast<std::ptrdiff_t>(p),
                       points.end());
    std::inplace_merge(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(l), lines.end());
    return;
  }
  // An index built from nothing answers nothing.
  if (pointAt_.empty() && lineBox_.empty()) return;

  const int c0 = col(box.xmin), c1 = col(box.xmax), r0 = row(box.ymin), r1 = row(box.ymax);
  for (int r = r0; r <= r1; ++r)
    for (int c = c0; c <= c1; ++c) {
      size_t b = static_cast<size_t>(r) * static_cast<size_t>(cols_) + static_cast<size_t>(c);
      // Each point lies in exactly one bucket, so points need no de-duplication; lines span
      // several buckets and are de-duplicated by stamp.
      for (auto i = points_.start[b]; i < points_.start[b + 1]; ++i) {
        const auto& [k, at] = pointAt_[static_cast<size_t>(points_.items[i])];
        if (inside(at.first, at.second)) points.push_back(k);
      }
    }
  // A new stamp per query marks every line as unseen without clearing seen_; only a wrap, after
  // 2^32 queries, forces a clear.
  if (++stamp_ == 0) {  // the stamps wrapped: start them again
    std::fill(seen_.begin(), seen_.end(), 0);
    stamp_ = 1;
  }
  auto take = [&](int i) {
    auto& s = seen_[static_cast<size_t>(i)];
    if (s == stamp_) return;
    s = stamp_;
    if (meets(lineBox_[static_cast<size_t>(i)].second, box))
      lines.push_back(lineBox_[static_cast<size_t>(i)].first);
  };
  for (int r = r0; r <= r1; ++r)
    for (int c = c0; c <= c1; ++c) {
      size_t b = static_cast<size_t>(r) * static_cast<size_t>(cols_) + static_cast<size_t>(c);
      for (auto i = lines_.start[b]; i < lines_.start[b + 1]; ++i) take(lines_.items[i]);
    }
  for (int i : longLines_) take(i);
  // Buckets are visited by position, so the numbers are sorted into drawing order.
  std::sort(points.begin(), points.end());
  std::sort(lines.begin(), lines.end());
}

}  // namespace zenko::drawing
