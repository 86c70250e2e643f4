#pragma once
// The rigid two-point fit, the one-step undo and the renumbering, as operations over the
// drawing tables and the undo record, so that every command that writes the record shares them.

#include <algorithm>
#include <cstdint>

#include "drawing/tables.h"
#include "platform/editor_state.h"
#include "platform/in_two.h"

namespace zenko::drawing {

class SXEDIOOUONHS;

// The points a plane command moves, with the numbers their fields read as (the drawing's
// values, kept with the shared tables): the coordinates are read from the numbers, and a move
// writes the field and the number it reads as, so no field is read again and the redraw
// takes the numbers over.
struct PlanePoints {
  PointsTable& points;
  jobs::DrawingValues& values;  // of `points`
  int N() const { return points.N; }
  double X(int k) const { return values.points[static_cast<size_t>(k)].X; }
  double Y(int k) const { return values.points[static_cast<size_t>(k)].Y; }
  void move(int k, double X, double Y);
  // Every point k moved to to(X(k), Y(k)), as move() moves one. A large table is shared by
  // two threads, a half of its blocks each: a move touches its own record and block only.
  template <class To>
  void moveAll(To to) {
    platform::inTwo(static_cast<size_t>(N()) + 1, kMovedByOne,
                    jobs::SharedRecords<jobs::PointRecord>::kBlock, [&](size_t from, size_t end) {
                      for (size_t k = std::max<size_t>(from, 1); k < end; ++k) {
                        const auto [x, y] = to(X(static_cast<int>(k)), Y(static_cast<int>(k)));
                        move(static_cast<int>(k), x, y);
                      }
                    });
  }
  static constexpr size_t kMovedByOne = 8192;
};

// Moves every point rigidly so that A lands on the target A' and B on the line A'B' at its own
// distance from A (a length misfit of the targets is shared by both ends). False, and nothing
// moved, for points outside the table, A = B, A and B at one place, or coinciding targets.
bool fitTwoPoints(PlanePoints p, int A, double XA, double YA, int B, double XB, double YB);

// The record a plane command writes before it moves the points: the counts, point 1 and the
// point farthest from it. False, and nothing written, for fewer than two points.
bool writePlaneUndo(platform::UndoRecord& u, const jobs::DrawingValues& v);

// What an undo record is checked against: every field of both tables but the label places,
// which each redraw chooses afresh.
std::uint64_t drawingFingerprint(const PointsTable& points, const LinesTable& lines);

// The record of a construction, written before it appends to the tables given (as loaded):
// their counts, no move, and this job and drawing as the ones it belongs to.
void writeUndo(SXEDIOOUONHS& s, const PointsTable& points, const LinesTable& lines);

// The record was written in the current job and the drawing is still the one it was left for.
bool undoFits(SXEDIOOUONHS& s);
bool undoFits(SXEDIOOUONHS& s, const PointsTable& points, const LinesTable& lines);

// The tables as they were before the command that wrote the record: the coordinates fitted
// back when it moved them, the counts cut back. `values` are the tables' and follow them.
void undoTables(const platform::UndoRecord& u, PointsTable& points, LinesTable& lines,
                jobs::DrawingValues& values);

// Live points first, then the deleted ones, by the program's exchange loop; the lines follow
// their points.
// `values` are the tables' and follow them.
void renumber(PointsTable& points, LinesTable& lines, jobs::DrawingValues& values);

// The undo button: the tables back, the view kept (or fitted after a plane command), the
// button disabled.
void UNDOLAST(SXEDIOOUONHS& s);

}  // namespace zenko::drawing
