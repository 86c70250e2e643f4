/*
 * Holds the shared run of the construction commands and the temporary circle. run() snapshots the
 * four typed fields and state values, loads the drawing, calls the command's body, then finish().
 * The body calls begin() before any add(), because begin() writes the undo record that finish()
 * may restore. The whole run is stored at most once. add() or aid() may already have drawn on the
 * screen when a far point or a failed store leaves the file unchanged, so finish() repaints.
 */
#include "cogo/construction.h"

#include <cmath>

#include "cogo/commands.h"
#include "drawing/command_support.h"
#include "drawing/undo.h"
#include "text/number.h"

namespace zenko::cogo {

using drawing::kAidColour;
using platform::num;

// Field i+1 goes to slot i; text that is no number reads as 0.
Construction::Construction(drawing::SXEDIOOUONHS& s) : s_(s) {
  auto& e = s.EISAGVGH();
  const platform::Real* v[4] = {&e.PRVTO, &e.DEYTERO, &e.TRITO, &e.TETARTO};
  for (int i = 0; i < 4; ++i) {
    typed_[i] = text::numberOr0(s.field(i + 1)->text);
    value_[i] = num(*v[i]);
  }
}

// The view is taken only after a good read, so add() and aid() map coordinates with it.
bool Construction::load() {
  auto st = jobs::readDrawing(s_.job(), points_, lines_);
  if (!st) {
    s_.Label8.caption = st.message();
    return false;
  }
  view_ = s_.view();
  return true;
}

int Construction::pointIn(int i) const {
  double t = typed(i);
  // Checked before rounding and written negated so NaN fails: with N = 5, 5.4 passes and rounds to
  // 5, 5.6 fails, and 0.6 fails though it would round to 1.
  if (!(t >= 1 && t <= points_.N)) return 0;
  // Half-even: 2.5 gives 2, 3.5 gives 4.
  return static_cast<int>(text::roundHalfEven(t));
}

XY Construction::at(int k) const {
  return {points_[k].X.num(), points_[k].Y.num()};
}

bool Construction::begin(int count) {
  // With N = 99999, count 2 gives 100001 and is refused before any undo is written.
  if (points_.N + count > kPointCapacity) {
    s_.Label8.caption = kMsgFull;
    return false;
  }
  // Saved before writeUndo replaces it, for finish() to put back.
  before_ = s_.UNDO();
  drawing::writeUndo(s_, points_, lines_);
  return true;
}

int Construction::add(XY p) {
  // Once one point is too far, every later add is skipped, so added_ counts only points really
  // appended.
  if (far_) return 0;
  if (!drawing::inRange(p.x, p.y)) {
    far_ = true;
    return 0;
  }
  const int k = drawing::addMadePoint(s_, points_, p.x, p.y, view_);
  s_.surface().flash(view_.sx(p.x), view_.sy(p.y));
  ++added_;
  drawn_ = true;
  return k;
}

void Construction::aid(XY a, XY b) {
  drawn_ = true;
  drawing::TRIMLINE(s_.surface(), view_.sx(a.x), view_.sy(a.y), view_.sx(b.x), view_.sy(b.y),
                    kAidColour, 0, 0);
}

void Construction::circle(double centre, double R) {
  s_.Text1.text = text::formatSigned(centre);
  s_.Text2.text = text::formatSigned(R);
  s_.Text3.text.clear();
  s_.EISAGVGH().PRVTO = centre;
  s_.EISAGVGH().DEYTERO = R;
  drawn_ = true;
  temporaryCircle(s_, points_);
}

bool Construction::finish() {
  // A far point outranks any points added: none are stored.
  if (far_) {
    s_.UNDO() = before_;
    // The points and aids drawn before the refusal are not in the file: the drawing as stored.
    if (drawn_) s_.redrawInPlace();
    s_.Label8.caption = drawing::kMsgFarCoordinate;
    // True, so run() still clears the fields or resets the prompt.
    return true;
  }
  // Nothing added: no store, and the undo stays as begin() left it.
  if (added_ == 0) return true;
  // One store for all the points of the run: a failure leaves the file as it was.
  auto st = jobs::WRITEDRAWING(s_.job(), points_, lines_);
  if (!st) {
    // The screen shows the file again, not the points it could not take.
    s_.REPAINT();
    s_.Label8.caption = st.message();
    return false;
  }
  drawing::setUndoEnabled(s_, true);
  return true;
}

void run(drawing::SXEDIOOUONHS& s, void (*body)(Construction&)) {
  Construction c(s);
  if (c.load()) {
    body(c);
    // A failed store leaves the fields as typed.
    if (!c.finish()) return;
  }
  // Without added points, or after a far point, the fields are cleared instead.
  if (c.resetPrompt_ && c.added_ > 0 && !c.far_) {
    s.RESETPROMPT();
  } else {
    s.refuseInput();  // clears the fields, the focus back to Text1
  }
}

void temporaryCircle(drawing::SXEDIOOUONHS& s, const jobs::PointsTable& points) {
  const double typed = text::numberOr0(s.Text1.text);
  const int k = static_cast<int>(text::roundHalfEven(num(s.EISAGVGH().PRVTO)));
  // Both the typed number and PRVTO rounded must name a point of the table.
  if (typed >= 1 && typed <= points.N && k >= 1 && k <= points.N) {
    const XY C{points[k].X.num(), points[k].Y.num()};
    const double R = num(s.EISAGVGH().DEYTERO);
    // Below 0.0016 m there is not one chord (nor for no radius); a radius of 1000 km has
    // 25 000, enough for any view.
    const double chords = std::floor(std::sqrt(R) * 25);
    if (chords >= 1) {
      const int n = chords > 25000 ? 25000 : static_cast<int>(chords);
      const double step = kTwoPi / n;
      const drawing::View v = s.view();
      // Sine for x and cosine for y walk the circle clockwise from +Y.
      auto sx = [&](double t) { return v.sx(C.x + R * std::sin(t)); };
      auto sy = [&](double t) { return v.sy(C.y + R * std::cos(t)); };
      for (int i = 1; i <= n; ++i)
        drawing::TRIMLINE(s.surface(), sx((i - 1) * step), sy((i - 1) * step), sx(i * step),
                          sy(i * step), kAidColour, 0, 0);
    }
  }
  // Runs whether or not anything was drawn.
  s.refuseInput();
}

void circleOperation(drawing::SXEDIOOUONHS& s) {
  auto points = jobs::READPOINTS(s.job());
  // With the points unread, the empty table fails the check, so no circle is drawn but the fields
  // are still cleared.
  if (!points) s.Label8.caption = points.message();
  temporaryCircle(s, points ? *points : jobs::PointsTable{});
}

std::vector<drawing::Command> circleCommands() {
  drawing::Arming kyklos;
  kyklos.title = "ΠΡΟΣΩΡΙΝΗ ΣΧΕΔΙΑΣΗ ΚΥΚΛΟΥ";
  kyklos.captions = {"", "ΚΕΝΤΡΟ :", "ΑΚΤΙΝΑ(m) :", "", "", ""};
  kyklos.fields = 2;
  kyklos.extra = [](drawing::SXEDIOOUONHS& s) { s.Text2.width = 800; };
  return {{"KYKLOS", "KYKLOS", kyklos, circleOperation, nullptr}};
}

// Text1 is hidden and emptied, so the value is typed into Text3.
void toValueStage(drawing::SXEDIOOUONHS& s, const char* label5, const char* label6) {
  s.Label3.caption.clear();
  s.Label4.caption.clear();
  s.Label4.visible = true;
  s.Label5.caption = label5;
  s.Label5.visible = true;
  s.Label6.caption = label6;
  s.Label6.visible = true;
  s.Text1.text.clear();
  s.Text1.visible = false;
  s.Text3.visible = true;
  s.Text3.width = 1500;
  s.desktop().setFocus(s.Text3);
}

}  // namespace zenko::cogo
