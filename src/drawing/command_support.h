#pragma once
// What the editor's own commands share: reading a typed point, loading and storing the tables
// with the failure in Label8, the undo button, the colour of new lines.

#include <string>

#include "drawing/drawing_tables.h"
#include "drawing/sxediooyonhs.h"

namespace zenko::drawing {

// The editor keeps to 1000 points and 1000 lines; a command that would make more is refused.
inline constexpr int kEditorCapacity = 1000;

// The point a field names: its number between 1 and N, rounded halves to even; 0 when the
// field names none.
int typedPoint(const platform::Control& field, int N);

// Both tables; on failure the reason goes into Label8 and nothing is done.
bool loadDrawing(SXEDIOOUONHS& s, PointsTable& points, LinesTable& lines);
bool storeDrawing(SXEDIOOUONHS& s, const PointsTable& points, const LinesTable& lines);

void setUndoEnabled(SXEDIOOUONHS& s, bool on);

// The colour option selected, tested in the program's order; empty when none is.
jobs::Field currentColour(const SXEDIOOUONHS& s);

// The sign-reserving number text of the editor's messages.
std::string Str(double v);

// Screen position of a point in the window of the editor state.
struct ScreenPos {
  double x, y;
};
ScreenPos screenOf(const View& v, const PointRecord& p);

}  // namespace zenko::drawing
