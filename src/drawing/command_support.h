#pragma once
// What the editor's own commands share: reading a typed point, loading and storing the tables
// with the failure in Label8, the undo button, the colour of new lines, the vertex list of the
// polygon commands, the points and lines a command makes.

#include <string>
#include <vector>

#include "drawing/tables.h"
#include "drawing/sxediooyonhs.h"

namespace zenko::drawing {

// The editor keeps to the drawing tables' capacity; a command that would make more is refused.
inline constexpr int kEditorCapacity = kMaxLines;
static_assert(kMaxPoints == kMaxLines);

// The point a field names: its number between 1 and N, rounded halves to even; 0 when the
// field names none.
int typedPoint(const platform::Control& field, int N);

// Both tables; on failure the reason goes into Label8 and nothing is done.
bool loadDrawing(SXEDIOOUONHS& s, PointsTable& points, LinesTable& lines);
bool storeDrawing(SXEDIOOUONHS& s, const PointsTable& points, const LinesTable& lines);

// On: the command that wrote the undo record has completed and stored; the record is offered
// for the drawing as it now stands in this job.
void setUndoEnabled(SXEDIOOUONHS& s, bool on);

// Coordinates the drawing holds sensibly; a command whose result lies beyond is refused with
// this message.
bool inRange(double x, double y);
inline constexpr char kMsgFarCoordinate[] =
    "ΣΥΝΤΕΤΑΓΜΕΝΕΣ ΠΕΡΑ ΑΠΟ 1000000000 ΜΕΤΡΑ ΔΕΝ ΓΙΝΟΝΤΑΙ ΔΕΚΤΕΣ: Η ΕΝΤΟΛΗ ΑΚΥΡΩΘΗΚΕ";

// The colour option selected, tested in the program's order; empty when none is.
jobs::Field currentColour(const SXEDIOOUONHS& s);

// The sign-reserving number text of the editor's messages.
std::string Str(double v);

// Screen position of a point in the window of the editor state.
struct ScreenPos {
  double x, y;
};
ScreenPos screenOf(const View& v, const PointRecord& p);

// A store that failed: the prompt bar closes, the drawing is shown as stored, the reason stays
// in Label8.
void storeFailed(SXEDIOOUONHS& s);

// The vertices a polygon command gathers one a OK, kept in KORYFES as "3-8-12".
std::vector<int> vertexList(const std::string& list);
// Vertex k joins the list `v` (as it was before); from the second on, an aid line joins it to
// the one before.
void addVertex(SXEDIOOUONHS& s, const PointsTable& points, const std::vector<int>& v, int k);

// A point a command makes at (x, y): no height, live, its label placed where the drawing leaves
// room, drawn in the command colour. Returns its number.
int addMadePoint(SXEDIOOUONHS& s, PointsTable& points, double x, double y, const View& view);
// A new live line from a to b.
LineRecord& appendLine(LinesTable& lines, int a, int b, const jobs::Field& colour);

}  // namespace zenko::drawing
