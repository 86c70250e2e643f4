// The full redraw and the blink of a new point.
#include <array>
#include <cmath>

#include "drawing/redraw_labels.h"
#include "drawing/shared_tables.h"
#include "drawing/sxediooyonhs.h"
#include "text/number.h"

namespace zenko::drawing {

using platform::num;

namespace {

// The ground the surface's free area shows, widened by the largest label's reach: a point
// beyond it has its mark and every label place off the surface, and a line beyond it leaves no
// pixel there.
GroundBox reach(const View& v, const Area& a, int N) {
  const double m = labelBox(std::max(N, 1), 3, 0, 0).w + 300;
  GroundBox b{v.groundX(a.left - m), v.groundX(a.right + m), v.groundY(a.bottom + m),
              v.groundY(a.top - m)};
  if (!(std::isfinite(b.xmin) && std::isfinite(b.xmax) && std::isfinite(b.ymin) &&
        std::isfinite(b.ymax) && b.xmin <= b.xmax && b.ymin <= b.ymax))
    return {-HUGE_VAL, HUGE_VAL, -HUGE_VAL, HUGE_VAL};  // a view of no size: everything
  return b;
}

}  // namespace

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

std::shared_ptr<const jobs::Drawing> SXEDIOOUONHS::loadShared() {
  auto d = jobs::sharedDrawing(job());
  if (!d) {
    Label8.caption = d.message();
    return nullptr;
  }
  return *d;
}

void SXEDIOOUONHS::REDRAW() {
  RESETPROMPT();
  auto d = loadShared();
  if (!d) return;
  const PointsTable& points = d->points;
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
    w = extentsOf(*d);
  } else if (key == "ZOOM") {
    int p = static_cast<int>(text::roundHalfEven(num(e.PRVTO)));
    double D = num(e.DEYTERO);
    // A point the drawing no longer holds (solved anew since) shows everything.
    if (p >= 1 && p <= points.N) {
      const jobs::PointValues& at = valuesOf(*d).points[static_cast<size_t>(p)];
      const double X = at.X, Y = at.Y;
      w = {X - D, X + D, Y - D, Y + D};
    } else {
      w = extentsOf(*d);
    }
  } else if (key == "ZOOMR") {
    w = dragZoom(now, W, H, num(e.XDOWN), num(e.YDOWN), num(e.XUP), num(e.YUP));
  } else if (key == "KINHSHSXEDIOY") {
    w = pan(now, W, H, num(e.XDOWN), num(e.YDOWN), num(e.XUP), num(e.YUP));
  } else if (key == "UNDO" && num(UNDO().ASHM) == 0) {
    w = now;
    store = false;
  } else {
    w = extentsOf(*d);
  }
  if (store) {
    storeWindow(e, w);
    e.windowJob = jobKey();
  }
  drawTables(*d, true);
}

bool SXEDIOOUONHS::drawTables(const jobs::Drawing& d, bool stored) {
  const PointsTable& points = d.points;
  const LinesTable& lines = d.lines;
  auto& e = EISAGVGH();
  platform::Canvas& c = surface();
  const View v = view();
  // Only what the surface shows is drawn, in the order of the tables as always.
  const auto& values = valuesOf(d);
  std::vector<int> shownPoints, shownLines;
  const GroundBox shown = reach(v, area_->area(), points.N);
  // A view of the whole drawing (an opening, a move of the axes) shows every record: no index
  // is built for it until a view of a part asks.
  auto showsAll = [&] {
    const Window& all = extentsOf(d);
    return shown.xmin <= all.XMIN && all.XMAX <= shown.xmax && shown.ymin <= all.YMIN &&
           all.YMAX <= shown.ymax;
  };
  if (builtIndexOf(d) || !showsAll())
    indexOf(d).query(shown, shownPoints, shownLines);
  else
    SpatialIndex::scan(values, shown, shownPoints, shownLines);
  auto at = [&](int k) { return values.points[static_cast<size_t>(k)]; };
  // From the numbers kept with the drawing: the fields' texts are not read again.
  auto pointNo = [&](double n) {
    return n >= 1 && n <= points.N ? static_cast<int>(std::lround(n)) : 0;
  };
  for (int k : shownLines) {
    const auto& l = values.lines[static_cast<size_t>(k)];
    const int a = pointNo(l.START), b = pointNo(l.END);
    TRIMLINE(c, v.sx(at(a).X), v.sy(at(a).Y), v.sx(at(b).X), v.sy(at(b).Y),
             static_cast<int>(l.COLOUR), at(a).STATUS == 1 ? kMarkRadius : 0,
             at(b).STATUS == 1 ? kMarkRadius : 0);
  }
  for (int k : shownPoints) {
    double sx = v.sx(at(k).X), sy = v.sy(at(k).Y);
    c.pset(sx, sy, kRedrawColour);
    c.circle(sx, sy, kMarkRadius, kRedrawColour);
  }
  // A point out of reach has every label place outside, where LABELPOS keeps the first.
  std::vector<unsigned char> code(static_cast<size_t>(points.N) + 1, 1);
  e.KYKLAKIA = "ARXIKOSXEDIO";
  std::vector<ShownPoint> labelled;
  labelled.reserve(shownPoints.size());
  for (int k : shownPoints) labelled.push_back({k, v.sx(at(k).X), v.sy(at(k).Y)});
  drawLabels(c, e, labelled, code);
  e.KYKLAKIA.clear();
  // The places are stored with the tables, which are rewritten unless that would change no byte.
  static const std::array<jobs::Field, 9> kPlace = [] {
    std::array<jobs::Field, 9> f;
    for (int i = 1; i <= 8; ++i) f[static_cast<size_t>(i)] = jobs::Field::number(i);
    return f;
  }();
  auto placeOf = [&](int k) -> const jobs::Field& { return kPlace[code[static_cast<size_t>(k)]]; };
  const auto& stands = labelPlacesOf(d);
  bool changed = !stored || !d.asWritten;
  for (int k = 1; k <= points.N && !changed; ++k)
    changed = values.points[static_cast<size_t>(k)].STATUS == 1 &&
              stands[static_cast<size_t>(k)] != code[static_cast<size_t>(k)];
  if (!changed) return true;
  // Only the records whose place moved are touched: the others stay shared with the tables.
  PointsTable placed = points;
  std::vector<std::pair<int, unsigned char>> moved;
  for (int k = 1; k <= points.N; ++k)
    if (values.points[static_cast<size_t>(k)].STATUS == 1 &&
        stands[static_cast<size_t>(k)] != code[static_cast<size_t>(k)]) {
      placed[k].LABELPOS = placeOf(k);
      moved.emplace_back(k, code[static_cast<size_t>(k)]);
    }
  auto st = WRITEDRAWING(job(), placed, lines);
  if (!st) {
    Label8.caption = st.message();
    return false;
  }
  // The drawing kept now is the one just stored (it shares its records), unless another
  // program came between.
  if (auto now = jobs::sharedDrawing(job()); now &&
                                             (*now)->points.rec.sharesBlockWith(placed.rec, 0) &&
                                             (*now)->lines.rec.sharesBlockWith(lines.rec, 0))
    carryOverLabelPlaces(d, **now, moved);
  return true;
}

void SXEDIOOUONHS::REPAINT() {
  canvas_->clear(background(*canvas_));
  REDRAW();
}

void SXEDIOOUONHS::FLASHLAST() {
  auto d = jobs::sharedDrawing(job());
  if (!d || (*d)->points.N < 1) return;
  const View v = view();
  const PointRecord& p = (*d)->points[(*d)->points.N];
  surface().flash(v.sx(p.X.num()), v.sy(p.Y.num()));
}

}  // namespace zenko::drawing
