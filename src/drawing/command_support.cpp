/*
 * Helpers that the editor's commands share. Loading and storing go through readDrawing and
 * WRITEDRAWING, and a failure's message is put into Label8. The undo offer is tied to the current
 * job and to a fingerprint of the drawing as stored. Polygon commands build their vertex list as
 * dash-joined text in EISAGVGH().KORYFES, extending it with addVertex and reading it back with
 * vertexList.
 */
#include "drawing/command_support.h"

#include <cstdlib>
#include <sstream>

#include "drawing/shared_tables.h"
#include "drawing/undo.h"
#include "jobs/coordinate_limit.h"
#include "text/number.h"

namespace zenko::drawing {

int typedPoint(const platform::Control& field, int N) {
  auto v = text::readNumber(field.text);
  // The range check runs before rounding, so a fraction is judged as typed. With N = 5, 2.5 rounds
  // to 2 and 5.4 to 5, while 0.6 and 5.5 give 0.
  if (!v || !(*v >= 1 && *v <= N)) return 0;
  return static_cast<int>(text::roundHalfEven(*v));
}

bool loadDrawing(SXEDIOOUONHS& s, PointsTable& points, LinesTable& lines) {
  auto st = readDrawing(s.job(), points, lines);
  if (!st) {
    s.Label8.caption = st.message();
    return false;
  }
  return true;
}

bool storeDrawing(SXEDIOOUONHS& s, const PointsTable& points, const LinesTable& lines) {
  auto st = WRITEDRAWING(s.job(), points, lines);
  if (!st) {
    s.Label8.caption = st.message();
    return false;
  }
  return true;
}

// Turning the offer on stamps the record with the job key and the fingerprint of the shared
// drawing. If no shared drawing exists, the offer is turned off instead. The undo button is
// updated only if the form has a control named UNDO.
void setUndoEnabled(SXEDIOOUONHS& s, bool on) {
  if (on) {
    // The record belongs to this job and to the drawing as the command left it.
    if (auto d = jobs::sharedDrawing(s.job())) {
      s.UNDO().job = s.jobKey();
      s.UNDO().tables = fingerprintOf(**d);
    } else {
      on = false;
    }
  }
  s.undoOffered = on;
  if (platform::Control* u = s.control("UNDO")) u->enabled = on;
}

bool inRange(double x, double y) {
  return jobs::coordinateInRange(x) && jobs::coordinateInRange(y);
}

jobs::Field currentColour(const SXEDIOOUONHS& s) {
  const std::pair<const platform::Control*, int> order[] = {
      {&s.MAYRO, 0},       {&s.KOKINO, 192},    {&s.MARGENTA, 12583104},
      {&s.PRASINO, 32768}, {&s.MPLE, 12582912}, {&s.GKRI, 12632256}};
  // The options are tried in the listed order, and the first one whose value is 1 gives the
  // colour.
  for (auto [option, colour] : order)
    if (option->value == 1) return jobs::Field::number(colour);
  return jobs::Field::empty();
}

std::string Str(double v) {
  return text::formatSigned(v);
}

ScreenPos screenOf(const View& v, const PointRecord& p) {
  return {v.sx(p.X.num()), v.sy(p.Y.num())};
}

void storeFailed(SXEDIOOUONHS& s) {
  // The reason is saved first and put back afterwards, so it stays in Label8 whatever RESETPROMPT
  // and REPAINT leave there.
  const std::string why = s.Label8.caption;
  s.RESETPROMPT();
  s.REPAINT();
  s.Label8.caption = why;
}

std::vector<int> vertexList(const std::string& list) {
  std::vector<int> v;
  std::istringstream in(list);
  // Empty pieces are skipped: "" gives no vertices, and "3--8" gives 3 and 8. A piece that is not
  // a number becomes 0 through atoi.
  for (std::string n; std::getline(in, n, '-');)
    if (!n.empty()) v.push_back(std::atoi(n.c_str()));
  return v;
}

void addVertex(SXEDIOOUONHS& s, const PointsTable& points, const std::vector<int>& v, int k) {
  auto& e = s.EISAGVGH();
  // v must be the list before k joins it. The dash goes in only when v already has a vertex, and
  // the aid line runs from k to the last vertex, v.back().
  e.KORYFES += (v.empty() ? "" : "-") + std::to_string(k);
  if (v.empty()) return;
  const View view = s.view();
  const ScreenPos a = screenOf(view, points[k]), b = screenOf(view, points[v.back()]);
  TRIMLINE(s.surface(), a.x, a.y, b.x, b.y, kAidColour, 0, 0);
}

int addMadePoint(SXEDIOOUONHS& s, PointsTable& points, double x, double y, const View& view) {
  // The new point's number is the table's new N. Its label position is computed from its screen
  // place, stored in the record, and then used to draw the point.
  auto& r = points.append();
  const int k = points.N;
  r.X = jobs::Field::number(x);
  r.Y = jobs::Field::number(y);
  r.Z = jobs::Field::text("OXI");
  r.STATUS = jobs::Field::number(1);
  platform::Canvas& c = s.surface();
  const ScreenPos at = screenOf(view, r);
  const int code = LABELPOS(c, k, at.x, at.y);
  r.LABELPOS = jobs::Field::number(code);
  DRAWPOINT(c, s.EISAGVGH(), k, at.x, at.y, code, kCommandColour, kCommandColour, 0);
  return k;
}

LineRecord& appendLine(LinesTable& lines, int a, int b, const jobs::Field& colour) {
  LineRecord& l = lines.append();
  l.START = jobs::Field::number(a);
  l.END = jobs::Field::number(b);
  l.COLOUR = colour;
  l.STATUS = jobs::Field::number(1);
  // The two reserved fields are written as 0, so a new line never carries a blank field.
  l.reserved5 = jobs::Field::number(0);
  l.reserved6 = jobs::Field::number(0);
  return l;
}

}  // namespace zenko::drawing
