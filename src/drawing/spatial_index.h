#pragma once
// Which points and lines of the drawing lie in a window, without walking the whole drawing: a
// uniform grid of buckets over the live points and the boxes of the live lines.

#include <cstdint>
#include <memory>
#include <vector>

#include "jobs/drawing_tables.h"

namespace zenko::drawing {

struct GroundBox {
  double xmin = 0, xmax = 0, ymin = 0, ymax = 0;
};

class SpatialIndex {
 public:
  SpatialIndex() = default;
  // Live points and live lines whose both ends the table holds, as the redraw draws them.
  explicit SpatialIndex(const jobs::DrawingValues& v);

  // The index of `after`, a later state of the drawing whose index for `before` is `base`:
  // the base answers for the records the two share, and the ones that differ are looked at
  // one by one. Null when that would not be sound (a point both hold moved, so lines kept in
  // the base would stand elsewhere; records cut off) or would not pay (many records differ).
  static std::shared_ptr<const SpatialIndex> carriedOver(std::shared_ptr<const SpatialIndex> base,
                                                         const jobs::DrawingValues& before,
                                                         const jobs::DrawingValues& after);

  // Numbers in ascending order, the drawing order: the live points inside the box (edges
  // included) and the lines whose box meets it.
  void query(const GroundBox& box, std::vector<int>& points, std::vector<int>& lines) const;
  // The same answer for the drawing `v`, by a look at each of its records: for a box that shows
  // nearly all of a drawing whose index is not built, the look costs less than the building.
  static void scan(const jobs::DrawingValues& v, const GroundBox& box, std::vector<int>& points,
                   std::vector<int>& lines);

 private:
  // The points and lines of `v` among these numbers, as the index keeps them.
  void keep(const jobs::DrawingValues& v, const std::vector<int>& points,
            const std::vector<int>& lines);

  struct Cells {
    std::vector<std::uint32_t> start;  // bucket b holds items[start[b] .. start[b + 1])
    std::vector<int> items;
  };
  int col(double x) const;
  int row(double y) const;

  GroundBox all_{};
  int cols_ = 0, rows_ = 0;
  double cellW_ = 1, cellH_ = 1;
  std::vector<std::pair<int, std::pair<double, double>>> pointAt_;  // number, (X, Y)
  std::vector<std::pair<int, GroundBox>> lineBox_;                  // number, box
  Cells points_, lines_;
  std::vector<int> longLines_;  // lines over many buckets, looked at on every query
  // Carried over: what the base answers, but for the records numbered here, which are the
  // ones in pointAt_ and lineBox_ (those live, in order).
  std::shared_ptr<const SpatialIndex> base_;
  std::vector<int> changedPoints_, changedLines_;
  mutable std::vector<std::uint32_t> seen_;
  mutable std::uint32_t stamp_ = 0;
};

}  // namespace zenko::drawing
