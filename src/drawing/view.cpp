#include "drawing/view.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace zenko::drawing {

using platform::num;

const platform::Font& numberFont() {
  static const platform::Font f{"COURIER NEW", 10, true};
  return f;
}

Window windowOf(const platform::EditorState& e) {
  return {num(e.XMIN), num(e.XMAX), num(e.YMIN), num(e.YMAX)};
}

void storeWindow(platform::EditorState& e, const Window& w) {
  e.XMIN = w.XMIN;
  e.XMAX = w.XMAX;
  e.YMIN = w.YMIN;
  e.YMAX = w.YMAX;
}

View VIEWSCALE(const Window& win, int W, int H) {
  View v;
  v.AW = static_cast<float>(W - 3500 - 500);
  v.AH = static_cast<float>(H - 1600 - 500);
  Window w = win;
  double dx = w.XMAX - w.XMIN, dy = w.YMAX - w.YMIN;
  if (!(dx > 0) && !(dy > 0)) {
    // No size on either axis (one point, or nothing at all): a small window around its middle.
    double cx = std::isfinite(w.XMIN + w.XMAX) && dx == 0 ? w.XMIN : 0;
    double cy = std::isfinite(w.YMIN + w.YMAX) && dy == 0 ? w.YMIN : 0;
    if (dx < 0 || dy < 0) cx = cy = 0;  // the empty drawing
    w = {cx - kMinWindow / 2, cx + kMinWindow / 2, cy - kMinWindow / 2, cy + kMinWindow / 2};
    dx = dy = kMinWindow;
  }
  // A window of no width (points on one vertical line) takes its scale from its height alone.
  const double inf = std::numeric_limits<double>::infinity();
  double SX = dx > 0 ? v.AW / dx : inf;
  double SY = dy > 0 ? v.AH / dy : inf;
  if (SX < SY) {
    v.S = SX;
    v.OX = 3500;
    v.OY = 1600 + (v.AH - v.S * std::max(dy, 0.0)) / 2;
  } else {
    v.S = SY;
    v.OX = 3500 + (v.AW - v.S * std::max(dx, 0.0)) / 2;
    v.OY = 1600;
  }
  v.XMIN = w.XMIN;
  v.YMIN = w.YMIN;
  return v;
}

Window EXTENTS(const PointsTable& points, const LinesTable& lines) {
  Window w{100000000, -100000000, 100000000, -100000000};
  auto widen = [&](const PointRecord& p) {
    double x = p.X.num(), y = p.Y.num();
    w.XMAX = std::max(w.XMAX, x);
    w.XMIN = std::min(w.XMIN, x);
    w.YMAX = std::max(w.YMAX, y);
    w.YMIN = std::min(w.YMIN, y);
  };
  for (int k = 1; k <= points.N; ++k)
    if (points[k].live()) widen(points[k]);
  for (int k = 1; k <= lines.M; ++k) {
    if (lines[k].STATUS.num() == 0) continue;
    for (double end : {lines[k].START.num(), lines[k].END.num()}) {
      int p = static_cast<int>(std::lround(end));
      if (p >= 1 && p <= points.N) widen(points[p]);
    }
  }
  return w;
}

Window dragZoom(const Window& w, int W, int H, double xd, double yd, double xu, double yu) {
  double m = std::min((w.XMAX - w.XMIN) / 2, (w.YMAX - w.YMIN) / 2);
  if (!(m > 0)) m = kMinWindow / 2;
  View v = VIEWSCALE(w, W, H);
  double Xd = v.groundX(xd), Yd = v.groundY(yd), Xu = v.groundX(xu), Yu = v.groundY(yu);
  double cx = (Xd + Xu) / 2, cy = (Yd + Yu) / 2;
  double d, s;
  auto sign = [](double a) { return a > 0 ? 1.0 : a < 0 ? -1.0 : 0.0; };
  if (std::abs(Yu - Yd) > std::abs(Xu - Xd)) {
    d = std::abs(Yu - Yd);
    s = sign(Yu - Yd);
  } else {
    d = std::abs(Xu - Xd);
    s = sign(Xu - Xd);
  }
  double h = m - 0.3 * s * (d + m);
  // A long zoom-in drag would empty the window or turn it inside out: at most tenfold a drag.
  h = std::max(h, m / 10);
  return {cx - h, cx + h, cy - h, cy + h};
}

Window pan(const Window& w, int W, int H, double xd, double yd, double xu, double yu) {
  View v = VIEWSCALE(w, W, H);
  double dX = v.groundX(xu) - v.groundX(xd), dY = v.groundY(yu) - v.groundY(yd);
  return {w.XMIN - dX, w.XMAX - dX, w.YMIN - dY, w.YMAX - dY};
}

void TRIMLINE(platform::Canvas& c, double x1, double y1, double x2, double y2, int colour,
              double t1, double t2) {
  double L = std::hypot(x2 - x1, y2 - y1);
  if (!(L > 0)) return;  // both ends on one spot: no direction to draw
  c.line(x1 + t1 * (x2 - x1) / L, y1 + t1 * (y2 - y1) / L, x2 + t2 * (x1 - x2) / L,
         y2 + t2 * (y1 - y2) / L, colour);
}

LabelBox labelBox(int number, int code, double sx, double sy) {
  int n = static_cast<int>(std::to_string(number).size());
  double w = std::floor(0.5 + 10.0 * (620.0 * n + 11420.0 * n) / 1000);
  double h = std::floor(0.5 + 10.0 * 12860 / 1000);
  LabelBox b{0, 0, w, h};
  switch (code) {
    case 1:
      b.left = sx - w / 2;
      b.top = sy - h - 90;
      break;
    case 2:
      b.left = sx - w / 2;
      b.top = sy + 90;
      break;
    case 3:
      b.left = sx + 90;
      b.top = sy - h / 2;
      break;
    case 4:
      b.left = sx - w - 90;
      b.top = sy - h / 2;
      break;
    case 5:
      b.left = sx + 63;
      b.top = sy - h - 63;
      break;
    case 6:
      b.left = sx + 63;
      b.top = sy + 63;
      break;
    case 7:
      b.left = sx - w - 63;
      b.top = sy - h - 63;
      break;
    default:
      b.left = sx - w - 63;
      b.top = sy + 63;
      break;  // 8
  }
  return b;
}

int background(const platform::Canvas& c) {
  return c.point(5, 5);
}

int LABELPOS(const platform::Canvas& c, int number, double sx, double sy) {
  int bg = background(c);
  int best = 1, fewest = 1000000;
  for (int code = 1; code <= 8; ++code) {
    LabelBox b = labelBox(number, code, sx, sy);
    int count = 0;
    double mx = b.left + b.w / 2, my = b.top + b.h / 2;
    for (double y = b.top - 5; y <= b.top + b.h + 5; y += 4)
      if (c.point(mx, y) != bg) ++count;
    for (double x = b.left - 5; x <= b.left + b.w + 5; x += 4)
      if (c.point(x, my) != bg) ++count;
    if (count < fewest) {
      fewest = count;
      best = code;
      if (count == 0) break;
    }
  }
  return best;
}

void DRAWPOINT(platform::Canvas& c, const platform::EditorState& e, int number, double sx,
               double sy, int code, int colour, int circleColour, double extraRadius) {
  if (circleColour == 1) circleColour = background(c);
  if (e.KYKLAKIA != "ARXIKOSXEDIO") {
    c.pset(sx, sy, colour);
    c.circle(sx, sy, kMarkRadius + extraRadius, circleColour);
  }
  LabelBox b = labelBox(number, code, sx, sy);
  c.text(b.left, b.top - 46.5, std::to_string(number), numberFont(), colour);
}

}  // namespace zenko::drawing
