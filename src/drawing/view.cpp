#include "drawing/view.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <string_view>

#include "jobs/coordinate_limit.h"

namespace zenko::drawing {

using platform::num;

Area drawingArea(int W, int H) {
  return {3500, 1600, W - 500.0, H - 500.0};
}

namespace {

bool finite(std::initializer_list<double> v) {
  for (double d : v)
    if (!std::isfinite(d)) return false;
  return true;
}

// Liang-Barsky: cuts the segment to the area; false when nothing of it is inside.
bool clipTo(const Area& a, double& x1, double& y1, double& x2, double& y2) {
  double t0 = 0, t1 = 1;
  const double dx = x2 - x1, dy = y2 - y1;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {x1 - a.left, a.right - x1, y1 - a.top, a.bottom - y1};
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0) {
      if (q[i] < 0) return false;
      continue;
    }
    const double r = q[i] / p[i];
    if (p[i] < 0)
      t0 = std::max(t0, r);
    else
      t1 = std::min(t1, r);
    if (t0 > t1) return false;
  }
  const double ox = x1, oy = y1;
  if (t0 > 0) {
    x1 = ox + t0 * dx;
    y1 = oy + t0 * dy;
  }
  if (t1 < 1) {
    x2 = ox + t1 * dx;
    y2 = oy + t1 * dy;
  }
  // Rounding at the cut must not step over the edge.
  x1 = std::clamp(x1, a.left, a.right);
  x2 = std::clamp(x2, a.left, a.right);
  y1 = std::clamp(y1, a.top, a.bottom);
  y2 = std::clamp(y2, a.top, a.bottom);
  return true;
}

// The middle of the pixel p, in twips.
double pixelMiddle(double p) {
  return p * platform::kTwipsPerPixel + platform::kTwipsPerPixel / 2.0;
}

}  // namespace

void AreaCanvas::line(double x1, double y1, double x2, double y2, int colour) {
  if (!finite({x1, y1, x2, y2}) || !clipTo(area(), x1, y1, x2, y2)) return;
  c_.line(x1, y1, x2, y2, colour);
}

void AreaCanvas::circle(double cx, double cy, double r, int colour) {
  if (!finite({cx, cy, r})) return;
  const Area a = area();
  // The pixels the surface's rasteriser sets: a ring of `rad` pixels about the centre's pixel.
  const double x0 = std::floor(cx / platform::kTwipsPerPixel);
  const double y0 = std::floor(cy / platform::kTwipsPerPixel);
  const double rad = std::round(std::abs(r) / platform::kTwipsPerPixel);
  const double west = pixelMiddle(x0 - rad), east = pixelMiddle(x0 + rad);
  const double north = pixelMiddle(y0 - rad), south = pixelMiddle(y0 + rad);
  if (a.holds(west, north) && a.holds(east, south)) return c_.circle(cx, cy, r, colour);
  if (east < a.left || west > a.right || south < a.top || north > a.bottom) return;
  // Cut by an edge: the same midpoint ring, pixel by pixel, only inside. The marks are a few
  // pixels wide; a ring larger than any surface has nothing to show that a mark would need.
  if (rad > 100000) return;
  const int R = static_cast<int>(rad);
  int x = R, y = 0, err = 1 - R;
  while (x >= y) {
    const int pts[8][2] = {{x, y}, {y, x}, {-y, x}, {-x, y}, {-x, -y}, {-y, -x}, {y, -x}, {x, -y}};
    for (const auto& p : pts) {
      const double px = pixelMiddle(x0 + p[0]), py = pixelMiddle(y0 + p[1]);
      if (a.holds(px, py)) c_.pset(px, py, colour);
    }
    ++y;
    if (err < 0) {
      err += 2 * y + 1;
    } else {
      --x;
      err += 2 * (y - x) + 1;
    }
  }
}

void AreaCanvas::pset(double x, double y, int colour) {
  if (finite({x, y}) && area().holds(x, y)) c_.pset(x, y, colour);
}

TextBox textBox(double x, double y, const std::string& s, const platform::Font& font) {
  const double em = (font.size > 0 ? font.size : 10) * 20;  // twips
  size_t chars = 0;
  for (unsigned char ch : s)
    if ((ch & 0xC0) != 0x80) ++chars;
  // A fixed pitch of 0.602 em gives the label box of the number font; other faces are given
  // room for their widest capitals. Asked for every label: the name is not copied.
  constexpr std::string_view kCourier = "COURIER";
  const std::string& name = font.name;
  const auto courier = std::search(name.begin(), name.end(), kCourier.begin(), kCourier.end(),
                                   [](char a, char b) {
                                     return std::toupper(static_cast<unsigned char>(a)) == b;
                                   });
  const double pitch = courier != name.end() ? 0.602 : 0.7;
  const double w = std::floor(0.5 + pitch * em * static_cast<double>(chars));
  return {x, y + 0.2325 * em, x + w, y + 0.8775 * em};
}

void AreaCanvas::text(double x, double y, const std::string& s, const platform::Font& font,
                      int colour) {
  if (!finite({x, y})) return;
  const TextBox b = textBox(x, y, s, font);
  const Area a = area();
  if (a.holds(b.left, b.top) && a.holds(b.right, b.bottom)) c_.text(x, y, s, font, colour);
}

int AreaCanvas::point(double x, double y) const {
  return finite({x, y}) && area().holds(x, y) ? c_.point(x, y) : platform::kOutside;
}

int AreaCanvas::countOther(int colour, double x, double y, double dx, double dy, int from, int to,
                           int limit) const {
  const Area a = area();
  auto inside = [&](int i) {
    const double sx = x + dx * i, sy = y + dy * i;
    return finite({sx, sy}) && a.holds(sx, sy);
  };
  // The samples lie on a line and the area is a box: those inside are one run, read from the
  // surface at once, and the rest lie at its two ends.
  int i = from, j = to, outside = 0;
  while (i <= j && !inside(i)) ++i, ++outside;
  while (j >= i && !inside(j)) --j, ++outside;
  if (colour == platform::kOutside) outside = 0;
  if (outside >= limit || i > j) return outside;
  return outside + c_.countOther(colour, x, y, dx, dy, i, j, limit - outside);
}

const platform::Canvas& AreaCanvas::countingSurface(double left, double top, double right,
                                                    double bottom) const {
  // Every sample inside the area reads the surface, as countOther itself would.
  const Area a = area();
  if (finite({left, top, right, bottom}) && a.holds(left, top) && a.holds(right, bottom))
    return c_.countingSurface(left, top, right, bottom);
  return *this;
}

void AreaCanvas::flash(double x, double y) {
  if (finite({x, y}) && area().holds(x, y)) c_.flash(x, y);
}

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

Window viewedWindow(const Window& win) {
  Window w = win;
  const double dx = w.XMAX - w.XMIN, dy = w.YMAX - w.YMIN;
  if (!(dx > 0) && !(dy > 0)) {
    // No size on either axis (one point, or nothing at all): a small window around its middle.
    double cx = std::isfinite(w.XMIN + w.XMAX) && dx == 0 ? w.XMIN : 0;
    double cy = std::isfinite(w.YMIN + w.YMAX) && dy == 0 ? w.YMIN : 0;
    if (dx < 0 || dy < 0) cx = cy = 0;  // the empty drawing
    w = {cx - kMinWindow / 2, cx + kMinWindow / 2, cy - kMinWindow / 2, cy + kMinWindow / 2};
  }
  return w;
}

View VIEWSCALE(const Window& win, int W, int H) {
  View v;
  v.AW = static_cast<float>(W - 3500 - 500);
  v.AH = static_cast<float>(H - 1600 - 500);
  const Window w = viewedWindow(win);
  const double dx = w.XMAX - w.XMIN, dy = w.YMAX - w.YMIN;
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
  return EXTENTS(jobs::DrawingValues::of(points, lines));
}

Window EXTENTS(const jobs::DrawingValues& v) {
  Window w{100000000, -100000000, 100000000, -100000000};
  const int N = v.N();
  auto widen = [&](const jobs::PointValues& p) {
    if (!jobs::coordinateInRange(p.X) || !jobs::coordinateInRange(p.Y)) return;
    w.XMAX = std::max(w.XMAX, p.X);
    w.XMIN = std::min(w.XMIN, p.X);
    w.YMAX = std::max(w.YMAX, p.Y);
    w.YMIN = std::min(w.YMIN, p.Y);
  };
  for (int k = 1; k <= N; ++k)
    if (v.points[static_cast<size_t>(k)].STATUS == 1) widen(v.points[static_cast<size_t>(k)]);
  for (int k = 1; k <= v.M(); ++k) {
    const jobs::LineValues& l = v.lines[static_cast<size_t>(k)];
    if (l.STATUS == 0) continue;
    for (double end : {l.START, l.END}) {
      int p = static_cast<int>(std::lround(end));
      if (p >= 1 && p <= N) widen(v.points[static_cast<size_t>(p)]);
    }
  }
  return w;
}

namespace {

// A square or oblong window about (cx, cy) with half-sizes hx, hy, kept within the coordinates
// the drawing holds: repeated drags can neither grow it without end nor carry it away.
Window keepInRange(double cx, double cy, double hx, double hy) {
  const double far = jobs::kMaxCoordinate;
  if (!std::isfinite(hx) || hx > far) hx = far;
  if (!std::isfinite(hy) || hy > far) hy = far;
  cx = std::isfinite(cx) ? std::clamp(cx, -far, far) : 0;
  cy = std::isfinite(cy) ? std::clamp(cy, -far, far) : 0;
  return {cx - hx, cx + hx, cy - hy, cy + hy};
}

}  // namespace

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
  h = std::max(h, std::min(m, kMinDragHalf));
  return keepInRange(cx, cy, h, h);
}

Window pan(const Window& w, int W, int H, double xd, double yd, double xu, double yu) {
  View v = VIEWSCALE(w, W, H);
  double dX = v.groundX(xu) - v.groundX(xd), dY = v.groundY(yu) - v.groundY(yd);
  if (!std::isfinite(dX)) dX = 0;
  if (!std::isfinite(dY)) dY = 0;
  Window moved{w.XMIN - dX, w.XMAX - dX, w.YMIN - dY, w.YMAX - dY};
  const double far = jobs::kMaxCoordinate;
  if (std::abs(moved.XMIN + moved.XMAX) / 2 <= far && std::abs(moved.YMIN + moved.YMAX) / 2 <= far)
    return moved;
  return keepInRange((moved.XMIN + moved.XMAX) / 2, (moved.YMIN + moved.YMAX) / 2,
                     (moved.XMAX - moved.XMIN) / 2, (moved.YMAX - moved.YMIN) / 2);
}

std::optional<Window> wheelZoom(const Window& win, int W, int H, int delta, double x, double y) {
  const Window w = viewedWindow(win);
  const double size = std::max(w.XMAX - w.XMIN, w.YMAX - w.YMIN);
  if (delta == 0 || !std::isfinite(size) || !(size > 0)) return std::nullopt;
  const View v = VIEWSCALE(w, W, H);
  const double X = v.groundX(x), Y = v.groundY(y);
  double f = std::pow(kWheelFactor, delta / kWheelNotch);
  if (f > 1)
    f = std::min(f, std::max(1.0, size / kWheelMinWindow));
  else
    f = std::max(f, std::min(1.0, size / kWheelMaxWindow));
  if (f == 1 || !std::isfinite(f)) return std::nullopt;
  // Every edge's distance from (X, Y) is divided by f; VIEWSCALE centres the window and scales
  // it as a whole, so (X, Y) stays at (x, y).
  const Window r{X - (X - w.XMIN) / f, X + (w.XMAX - X) / f, Y - (Y - w.YMIN) / f,
                 Y + (w.YMAX - Y) / f};
  if (!finite({r.XMIN, r.XMAX, r.YMIN, r.YMAX})) return std::nullopt;
  return r;
}

void TRIMLINE(platform::Canvas& c, double x1, double y1, double x2, double y2, int colour,
              double t1, double t2) {
  double L = std::hypot(x2 - x1, y2 - y1);
  if (!(L > 0)) return;  // both ends on one spot: no direction to draw
  c.line(x1 + t1 * (x2 - x1) / L, y1 + t1 * (y2 - y1) / L, x2 + t2 * (x1 - x2) / L,
         y2 + t2 * (y1 - y2) / L, colour);
}

namespace {

// The characters of std::to_string(number), without writing them: every label asks eight times.
int decimalLength(int number) {
  int n = number < 0 ? 2 : 1;
  for (long long v = std::abs(static_cast<long long>(number)); v >= 10; v /= 10) ++n;
  return n;
}

// The box of the given code for a number's text of w by h twips.
LabelBox placed(double w, double h, int code, double sx, double sy) {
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

}  // namespace

LabelBox labelBox(int number, int code, double sx, double sy) {
  const int n = decimalLength(number);
  const double w = std::floor(0.5 + 10.0 * (620.0 * n + 11420.0 * n) / 1000);
  const double h = std::floor(0.5 + 10.0 * 12860 / 1000);
  return placed(w, h, code, sx, sy);
}

int background(const platform::Canvas& c) {
  // Read on the surface itself: (5, 5) lies outside the drawing area.
  if (const auto* a = dynamic_cast<const AreaCanvas*>(&c)) return a->surface().point(5, 5);
  return c.point(5, 5);
}

int LABELPOS(const platform::Canvas& c, int number, double sx, double sy) {
  int bg = background(c);
  int best = 1, fewest = 1000000;
  const LabelBox size = labelBox(number, 1, 0, 0);
  // Every sample of the eight places lies within 5 twips of the boxes around the point.
  const double reach = size.w + 90 + 5;
  const platform::Canvas& on =
      c.countingSurface(sx - reach, sy - size.h - 90 - 5, sx + reach, sy + size.h + 90 + 5);
  for (int code = 1; code <= 8; ++code) {
    const LabelBox b = placed(size.w, size.h, code, sx, sy);
    double mx = b.left + b.w / 2, my = b.top + b.h / 2;
    // Counted in steps, not by moving a coordinate: far from the origin adding 4 twips changes
    // nothing, and the walk would never end. A place already as full as the best so far
    // cannot be chosen, so its count stops there.
    const int down = static_cast<int>((b.h + 10) / 4), across = static_cast<int>((b.w + 10) / 4);
    int count = on.countOther(bg, mx, b.top - 5, 0, 4.0, 0, down, fewest);
    if (count < fewest)
      count += on.countOther(bg, b.left - 5, my, 4.0, 0, 0, across, fewest - count);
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
