#pragma once
// Which points and lines of the drawing lie in a window, without walking the whole drawing: a
// uniform grid of buckets over the live points and the boxes of the live lines.

#include <cstdint>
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

  // Numbers in ascending order, the drawing order: the live points inside the box (edges
  // included) and the lines whose box meets it.
  void query(const GroundBox& box, std::vector<int>& points, std::vector<int>& lines) const;

  int pointCount() const { return static_cast<int>(pointAt_.size()); }
  int lineCount() const { return static_cast<int>(lineBox_.size()); }

 private:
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
  std::vector<std::pair<int, GroundBox>> lineBox_;                   // number, box
  Cells points_, lines_;
  std::vector<int> longLines_;  // lines over many buckets, looked at on every query
  mutable std::vector<std::uint32_t> seen_;
  mutable std::uint32_t stamp_ = 0;
};

}  // namespace zenko::drawing
