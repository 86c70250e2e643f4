// The full redraw and the blink of a new point.
#include <cmath>

#include "drawing/sxediooyonhs.h"
#include "text/number.h"

namespace zenko::drawing {

using platform::num;

bool SXEDIOOUONHS::loadTables(PointsTable& points, LinesTable& lines) {
  auto st = readDrawing(job(), points, lines);
  if (!st) {
    Label8.caption = st.message();
    points = {};
    lines = {};
    return false;
  }
  return true;
}

void SXEDIOOUONHS::REDRAW() {
  RESETPROMPT();
  PointsTable points;
  LinesTable lines;
  if (!loadTables(points, lines)) return;
  auto& e = EISAGVGH();
  const Window now = windowOf(e);
  const int W = canvas_->width(), H = canvas_->height();
  Window w;
  const std::string key = e.BUTTONCLICK;
  bool store = true;
  if (e.windowJob != jobKey()) {
    // The window and the key were set in another job: this one opens as at first, on its
    // whole drawing, and no zoom, drag or undo of that job is taken up here later.
    e.BUTTONCLICK.clear();
    w = EXTENTS(points, lines);
  } else if (key == "ZOOM") {
    int p = static_cast<int>(text::roundHalfEven(num(e.PRVTO)));
    double D = num(e.DEYTERO);
    // A point the drawing no longer holds (solved anew since) shows everything.
    if (p >= 1 && p <= points.N) {
      double X = points[p].X.num(), Y = points[p].Y.num();
      w = {X - D, X + D, Y - D, Y + D};
    } else {
      w = EXTENTS(points, lines);
    }
  } else if (key == "ZOOMR") {
    w = dragZoom(now, W, H, num(e.XDOWN), num(e.YDOWN), num(e.XUP), num(e.YUP));
  } else if (key == "KINHSHSXEDIOY") {
    w = pan(now, W, H, num(e.XDOWN), num(e.YDOWN), num(e.XUP), num(e.YUP));
  } else if (key == "UNDO" && num(UNDO().ASHM) == 0) {
    w = now;
    store = false;
  } else {
    w = EXTENTS(points, lines);
  }
  if (store) {
    storeWindow(e, w);
    e.windowJob = jobKey();
  }
  drawTables(points, lines);
}

bool SXEDIOOUONHS::drawTables(PointsTable& points, LinesTable& lines) {
  auto& e = EISAGVGH();
  platform::Canvas& c = surface();
  const View v = view();
  auto pointNo = [&](const jobs::Field& f) {
    double n = f.num();
    return n >= 1 && n <= points.N ? static_cast<int>(std::lround(n)) : 0;
  };
  for (int k = 1; k <= lines.M; ++k) {
    const LineRecord& l = lines[k];
    if (!l.live()) continue;
    int a = pointNo(l.START), b = pointNo(l.END);
    if (a == 0 || b == 0) continue;  // an end the table does not hold has no place to draw
    TRIMLINE(c, v.sx(points[a].X.num()), v.sy(points[a].Y.num()), v.sx(points[b].X.num()),
             v.sy(points[b].Y.num()), static_cast<int>(l.COLOUR.num()),
             points[a].live() ? kMarkRadius : 0, points[b].live() ? kMarkRadius : 0);
  }
  for (int k = 1; k <= points.N; ++k) {
    if (!points[k].live()) continue;
    double sx = v.sx(points[k].X.num()), sy = v.sy(points[k].Y.num());
    c.pset(sx, sy, kRedrawColour);
    c.circle(sx, sy, kMarkRadius, kRedrawColour);
  }
  e.KYKLAKIA = "ARXIKOSXEDIO";
  for (int k = 1; k <= points.N; ++k) {
    if (!points[k].live()) continue;
    double sx = v.sx(points[k].X.num()), sy = v.sy(points[k].Y.num());
    int code = LABELPOS(c, k, sx, sy);
    points[k].LABELPOS = jobs::Field::number(code);
    DRAWPOINT(c, e, k, sx, sy, code, kRedrawColour, kRedrawColour, 0);
  }
  auto st = WRITEDRAWING(job(), points, lines);
  if (!st) Label8.caption = st.message();
  e.KYKLAKIA.clear();
  return st.ok();
}

void SXEDIOOUONHS::REPAINT() {
  canvas_->clear(background(*canvas_));
  REDRAW();
}

void SXEDIOOUONHS::FLASHLAST() {
  auto points = READPOINTS(job());
  if (!points || points->N < 1) return;
  const View v = view();
  const PointRecord& p = (*points)[points->N];
  surface().flash(v.sx(p.X.num()), v.sy(p.Y.num()));
}

}  // namespace zenko::drawing
