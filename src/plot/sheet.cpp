/*
 * Lays a job's drawing out on paper at one exact scale and turns each sheet into millimetre
 * shapes. makePlan checks the request, measures the ground that the drawing and its labels cover,
 * and either centres one sheet on it or tiles a grid of sheets that overlap by kOverlapMm. It then
 * sorts every live point and line into per-sheet lists. drawSheet reads only those lists, and
 * ownerOf picks the one sheet that labels an item lying in an overlap. drawSheet therefore needs a
 * Plan built by makePlan, which leaves at least one sheet and fills both lists; loadPlan reads the
 * job's files and hands them to makePlan.
 */
#include "plot/sheet.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "dxf/entities.h"
#include "text/number.h"

namespace zenko::plot {

namespace {

// Colours use red + 256 green + 65536 blue, so 0 is black.
constexpr int kBlack = 0;
constexpr double kThin = 0.13, kMedium = 0.25, kBold = 0.5;  // pen widths, mm

// The denominator goes through plainNumber, so 250 gives "1:250" and 2.5 gives "1:2.5".
std::string scaleText(double S) { return "1:" + plainNumber(S); }

// Texts are measured only roughly here (the painter sets them exactly): a digit or capital is
// at most this wide for its height in the faces the sheet uses.
constexpr double kCharWidth = 0.75;

// The local date as day/month/year, zero-padded; tm_mon counts from 0 and tm_year from 1900, hence
// the corrections.
std::string today() {
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  char buf[40];
  std::snprintf(buf, sizeof buf, "%02d/%02d/%04d", tm.tm_mday, tm.tm_mon + 1, tm.tm_year + 1900);
  return buf;
}

// Label padding in contentAt measures this same text, so the room it reserves matches the numbers
// the sheet prints.
std::string numberText(size_t i) { return dxf::MODUL(static_cast<double>(i), 1, 1, 0, 0); }

}  // namespace

// The table follows the enum's order A0 to A4 and holds portrait sizes in mm; A4 landscape becomes
// 297 by 210.
PaperMm paperSize(Paper p, bool landscape) {
  static constexpr PaperMm kSizes[] = {{841, 1189}, {594, 841}, {420, 594}, {297, 420}, {210, 297}};
  PaperMm s = kSizes[static_cast<int>(p)];
  return landscape ? PaperMm{s.h, s.w} : s;
}

// Matches paperName exactly, so any other spelling, such as lowercase, gives nullopt.
std::optional<Paper> paperByName(std::string_view name) {
  for (Paper p : {Paper::A0, Paper::A1, Paper::A2, Paper::A3, Paper::A4})
    if (name == paperName(p)) return p;
  return std::nullopt;
}

// Same order as the enum and the size table.
const char* paperName(Paper p) {
  static constexpr const char* kNames[] = {"A0", "A1", "A2", "A3", "A4"};
  return kNames[static_cast<int>(p)];
}

// Without a fitting scale the message names 1:5000, the last of kStandardScales, as also too
// small.
std::string msgDoesNotFit(Paper paper, double S, std::optional<double> fitsAt) {
  std::string m = "ΤΟ ΣΧΕΔΙΟ ΔΕΝ ΧΩΡΑΕΙ ΣΕ ΕΝΑ ΦΥΛΛΟ " + std::string(paperName(paper)) +
                  " ΣΤΗΝ ΚΛΙΜΑΚΑ " + scaleText(S);
  if (fitsAt) return m + " - ΧΩΡΑΕΙ ΣΤΗΝ ΚΛΙΜΑΚΑ " + scaleText(*fitsAt) + " Ή ΣΕ ΠΕΡΙΣΣΟΤΕΡΑ ΦΥΛΛΑ";
  return m + " - ΔΕΝ ΧΩΡΑΕΙ ΟΥΤΕ ΣΤΗΝ ΚΛΙΜΑΚΑ 1:5000: ΕΠΙΛΕΞΤΕ ΠΕΡΙΣΣΟΤΕΡΑ ΦΥΛΛΑ";
}

std::string plainNumber(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.3f", v);
  std::string s = buf;
  while (!s.empty() && s.back() == '0') s.pop_back();
  if (!s.empty() && s.back() == '.') s.pop_back();
  if (s == "-0") s = "0";
  return s;
}

// p is the largest power of ten not above most, and the first of 5p, 2p and p that fits wins. For
// 5.6 this gives 5, and for 140 it gives 100. The tiny tolerance keeps an exact power, such as
// 100, from losing to log10 rounding. p / 2 is reached only when rounding pushes p above most.
// Zero, negative and NaN give 0.
double scaleBarLength(double most) {
  if (!(most > 0)) return 0;
  double p = std::pow(10.0, std::floor(std::log10(most)));
  for (double f : {5.0, 2.0, 1.0})
    if (f * p <= most * (1 + 1e-12)) return f * p;
  return p / 2;
}

std::string pdfPath(const jobs::JobRef& job) { return jobs::jobFolder(job.root) + job.name + ".PDF"; }

// A4 portrait gives 10, 10, 200, 251: the margin on every side, and the title strip above the
// bottom margin.
static Rect drawingArea(PaperMm page) {
  return {kMarginMm, kMarginMm, page.w - kMarginMm, page.h - kMarginMm - kStripMm};
}

// The padding grows the unsnapped extents e0, while the grid frame and the title are measured on
// the snapped e, as the sheet draws them.
Rect contentAt(const dxf::Extents& e0, const jobs::DrawingValues& v, double S, bool heights,
               bool grid, double d) {
  const dxf::Sizes z = dxf::Sizes::forScale(S);
  dxf::Extents e = grid ? dxf::snapToGrid(e0, d) : e0;
  // Labels stand beside their points: the widest number plus its height label, either side.
  const size_t digits = numberText(static_cast<size_t>(std::max(v.N(), 1))).size();
  // Room for the ring radius, the gap and the widest number label, plus ten height characters when
  // heights are shown.
  const double padX = z.R + z.a + dxf::numberLabelWidth(digits, z) +
                      (heights ? 10 * kCharWidth * z.heightHeight() : 0);
  const double padY = z.R + z.a + z.numberHeight() + (heights ? z.G : 0);
  Rect r{e0.xmin - padX, e0.ymin - padY, e0.xmax + padX, e0.ymax + padY};
  // Grows r just enough to include the point.
  auto cover = [&r](double x, double y) {
    r.x0 = std::min(r.x0, x);
    r.x1 = std::max(r.x1, x);
    r.y0 = std::min(r.y0, y);
    r.y1 = std::max(r.y1, y);
  };
  if (grid) {
    // The frame and its labels: X below it, Y to its left.
    cover(e.xmin, e.ymin - z.a - 2 * z.H);
    cover(e.xmax, e.ymax);
    // The Y labels take the width of the longer of the two end values.
    const double yDigits = static_cast<double>(
        std::max(plainNumber(e.ymin).size(), plainNumber(e.ymax).size()));
    cover(e.xmin - z.a - kCharWidth * z.H * yDigits, e.ymin);
    // X labels are centred on their lines, so half the last label's width overhangs at each end.
    const double xHalf = kCharWidth * z.H * static_cast<double>(plainNumber(e.xmax).size()) / 2;
    cover(e.xmin - xHalf, e.ymin);
    cover(e.xmax + xHalf, e.ymin);
  }
  // The title's extent is estimated one title height above and below its anchor, whatever its
  // attachment.
  const dxf::Label t = dxf::titleLabel(e, z);
  const double tw = kCharWidth * z.titleHeight() * static_cast<double>(dxf::titleText(S).size());
  cover(t.x - tw / 2, t.y - z.titleHeight());
  cover(t.x + tw / 2, t.y + z.titleHeight());
  return r;
}

// At S = 200 (5 mm a metre), content 40 by 50 m needs 200 by 250 mm. A4 portrait offers 190 by 241
// mm, so it does not fit.
bool fits(const Rect& content, double S, Paper paper, bool landscape) {
  const Rect a = drawingArea(paperSize(paper, landscape));
  const double m = mmPerMetre(S);
  return content.w() * m <= a.w() && content.h() * m <= a.h();
}

// The scales are in ascending order, so the first hit is the most detailed scale that fits;
// nullopt means even 1:5000 fails.
std::optional<double> smallestFittingScale(const dxf::Extents& e, const jobs::DrawingValues& v,
                                           bool heights, bool grid, double d, Paper paper,
                                           bool landscape) {
  for (double s : kStandardScales)
    if (fits(contentAt(e, v, s, heights, grid, d), s, paper, landscape)) return s;
  return std::nullopt;
}

// Inverts the tiling: column boundaries lie at first.x0 + og/2 + c·step, exactly where the own
// rectangles of makePlan meet. At S = 200 on A4 portrait, step is 36 m and og is 2 m, so X =
// first.x0 + 40 gives floor(39/36) = column 1. Clamping sends anything beyond the grid to an edge
// sheet, matching the open-ended outer own parts. sheets must not be empty.
int Plan::ownerOf(double X, double Y) const {
  const Rect& first = sheets.front().window;
  const double og = kOverlapMm / mmPerMetre(S);
  const double stepX = first.w() - og, stepY = first.h() - og;
  int c = static_cast<int>(std::floor((X - first.x0 - og / 2) / stepX));
  int r = static_cast<int>(std::floor((first.y1 - og / 2 - Y) / stepY));
  c = std::clamp(c, 0, cols - 1);
  r = std::clamp(r, 0, rows - 1);
  return r * cols + c;
}

Result<Plan> makePlan(jobs::DrawingValues values, const jobs::GeneralData& general,
                      const jobs::SiteData& site, const std::string& jobName, const Request& req) {
  Plan p;
  // An empty scale keeps the default of 200. Zero, negative, NaN and infinite values are refused.
  if (!req.scale.empty()) {
    auto s = text::readNumber(text::decimalComma(req.scale));
    if (!s || !(*s > 0) || !std::isfinite(*s)) return Error{dxf::kMsgScale};
    p.S = *s;
  }
  p.grid = req.grid;
  // The spacing is read and checked only when a grid is asked for.
  if (p.grid) {
    auto d = text::readNumber(text::decimalComma(req.gridSpacing));
    if (!d || !(*d > 0) || !std::isfinite(*d)) return Error{dxf::kMsgGridSpacing};
    p.d = *d;
  }
  p.z = dxf::Sizes::forScale(p.S);
  p.paper = req.paper;
  p.landscape = req.landscape;
  p.page = paperSize(p.paper, p.landscape);
  p.area = drawingArea(p.page);
  // Heights need both the request and general option 5.
  p.heights = req.heights && general.options[5];

  const int N = values.N();
  // Lines run from 1 to M. Dead lines are skipped, and an end that lineEnd rejects (0) refuses the
  // whole plan, naming the line.
  for (int i = 1; i <= values.M(); ++i) {
    const auto& r = values.lines[static_cast<size_t>(i)];
    if (!dxf::isLive(r.STATUS)) continue;
    int s = dxf::lineEnd(r.START, N), t = dxf::lineEnd(r.END, N);
    if (s == 0 || t == 0) return Error{dxf::msgBadLine(i)};
    p.lines.push_back({s, t, r.COLOUR});
  }
  const dxf::Extents e = dxf::MXMN(values);
  // No live points means nothing to plot.
  if (e.live == 0) return Error{kMsgEmpty};
  // The comparison is false for NaN and infinity, so those are refused too.
  auto finite = [](double x) { return std::fabs(x) < 1e12; };
  if (!finite(e.xmin) || !finite(e.xmax) || !finite(e.ymin) || !finite(e.ymax))
    return Error{dxf::kMsgOutOfRange};
  // The contentAt call below gets the raw extents, because it snaps them itself.
  p.e = p.grid ? dxf::snapToGrid(e, p.d) : e;
  if (p.grid) {
    // 100 by 50 m at d = 10 gives 11 × 6 = 66 crosses. The negated test also refuses a NaN count.
    double nx = std::round((p.e.xmax - p.e.xmin) / p.d) + 1,
           ny = std::round((p.e.ymax - p.e.ymin) / p.d) + 1;
    if (!(nx * ny <= dxf::kMaxGridCrosses)) return Error{dxf::kMsgGridTooDense};
  }
  p.content = contentAt(e, values, p.S, p.heights, p.grid, p.d);

  // Ground that one sheet's drawing area shows, and what neighbouring sheets share.
  const double m = mmPerMetre(p.S);
  const double Wg = p.area.w() / m, Hg = p.area.h() / m, og = kOverlapMm / m;
  // One sheet's window is centred on the content and may be larger than it.
  if (fits(p.content, p.S, p.paper, p.landscape)) {
    const double cx = (p.content.x0 + p.content.x1) / 2, cy = (p.content.y0 + p.content.y1) / 2;
    p.sheets.push_back({0, 0, {cx - Wg / 2, cy - Hg / 2, cx + Wg / 2, cy + Hg / 2}, {}});
  } else {
    if (!req.tile)
      return Error{msgDoesNotFit(p.paper, p.S,
                                 smallestFittingScale(e, values, p.heights, p.grid, p.d, p.paper,
                                                      p.landscape))};
    const double stepX = Wg - og, stepY = Hg - og;
    // n windows cover n·step + og. With content 100 m wide, Wg 38 and og 2, (100 − 2)/36 = 2.72
    // gives 3 columns covering 110 m. The 1e-9 keeps an exact fit from adding a sheet.
    const double nc = std::max(1.0, std::ceil((p.content.w() - og) / stepX - 1e-9));
    const double nr = std::max(1.0, std::ceil((p.content.h() - og) / stepY - 1e-9));
    // Checked as doubles before the casts, so huge or NaN counts never reach int.
    if (!(nc * nr <= kMaxSheets)) return Error{kMsgTooManySheets};
    p.cols = static_cast<int>(nc);
    p.rows = static_cast<int>(nr);
    // The sheets together are centred on the drawing.
    const double x0 = p.content.x0 - (nc * stepX + og - p.content.w()) / 2;
    const double y1 = p.content.y1 + (nr * stepY + og - p.content.h()) / 2;
    for (int r = 0; r < p.rows; ++r)
      for (int c = 0; c < p.cols; ++c) {
        SheetPlace s;
        s.row = r;
        s.col = c;
        // Rows run southwards from y1, and neighbours share og metres.
        s.window = {x0 + c * stepX, y1 - r * stepY - Hg, x0 + c * stepX + Wg, y1 - r * stepY};
        p.sheets.push_back(s);
      }
  }
  // Own parts meet in the middle of each overlap; the outer ones reach to the infinite.
  for (auto& s : p.sheets) {
    s.own = s.window;
    s.own.x0 = s.col == 0 ? -HUGE_VAL : s.window.x0 + og / 2;
    s.own.x1 = s.col == p.cols - 1 ? HUGE_VAL : s.window.x1 - og / 2;
    s.own.y1 = s.row == 0 ? HUGE_VAL : s.window.y1 - og / 2;
    s.own.y0 = s.row == p.rows - 1 ? -HUGE_VAL : s.window.y0 + og / 2;
  }

  // Each point and line goes to the sheets it can show on, found from its position: the work
  // is linear in the drawing, whatever the number of sheets.
  const size_t n = p.sheets.size();
  // Indexed by r·cols + c, the order in which sheets were pushed; a single sheet is index 0.
  p.sheetPoints.assign(n, {});
  p.sheetLines.assign(n, {});
  const Rect& first = p.sheets.front().window;
  const double stepX = Wg - og, stepY = Hg - og;
  // Window c spans first.x0 + c·step to that plus Wg, so these bounds pick the columns whose
  // windows meet [lo, hi]. Clamping puts an item outside the grid into the edge column, where the
  // painter's clip to the area hides it.
  auto colRange = [&](double lo, double hi, int& c0, int& c1) {
    c0 = std::clamp(static_cast<int>(std::ceil((lo - first.x0 - Wg) / stepX)), 0, p.cols - 1);
    c1 = std::clamp(static_cast<int>(std::floor((hi - first.x0) / stepX)), 0, p.cols - 1);
  };
  auto rowRange = [&](double lo, double hi, int& r0, int& r1) {
    r0 = std::clamp(static_cast<int>(std::ceil((first.y1 - hi - Hg) / stepY)), 0, p.rows - 1);
    r1 = std::clamp(static_cast<int>(std::floor((first.y1 - lo) / stepY)), 0, p.rows - 1);
  };
  // Marks and labels reach this far from their point.
  const double reach = p.z.R + p.z.a + dxf::numberLabelWidth(8, p.z) + 4 * p.z.G;
  for (int i = 1; i <= N; ++i) {
    const auto& pt = values.points[static_cast<size_t>(i)];
    if (!dxf::isLive(pt.STATUS)) continue;
    int c0, c1, r0, r1;
    colRange(pt.X - reach, pt.X + reach, c0, c1);
    rowRange(pt.Y - reach, pt.Y + reach, r0, r1);
    for (int r = r0; r <= r1; ++r)
      for (int c = c0; c <= c1; ++c) p.sheetPoints[static_cast<size_t>(r * p.cols + c)].push_back(i);
  }
  // A line goes by its bounding box plus reach, so a diagonal can be listed on a sheet it misses;
  // drawing it there only adds a clipped stroke.
  for (size_t k = 0; k < p.lines.size(); ++k) {
    const auto& s = values.points[static_cast<size_t>(p.lines[k].s)];
    const auto& t = values.points[static_cast<size_t>(p.lines[k].t)];
    int c0, c1, r0, r1;
    colRange(std::min(s.X, t.X) - reach, std::max(s.X, t.X) + reach, c0, c1);
    rowRange(std::min(s.Y, t.Y) - reach, std::max(s.Y, t.Y) + reach, r0, r1);
    for (int r = r0; r <= r1; ++r)
      for (int c = c0; c <= c1; ++c)
        p.sheetLines[static_cast<size_t>(r * p.cols + c)].push_back(static_cast<int>(k));
  }

  // Moved only after the loops above have read values; moving earlier would leave them reading an
  // empty table.
  p.values = std::move(values);
  p.jobName = jobName;
  p.description = site.description;
  p.owners = site.owners;
  p.date = req.date.empty() ? today() : req.date;
  return p;
}

// The name is checked before any file is read, and each step's error is passed on unchanged.
Result<Plan> loadPlan(const jobs::JobRef& job, const Request& req) {
  if (auto st = jobs::checkJobName(job.name); !st) return st.error();
  auto img = jobs::JobFileImage::load(job);
  if (!img) return img.error();
  jobs::DrawingValues values;
  if (auto st = jobs::readDrawingValues(job, *img, values); !st) return st.error();
  if (values.missing) return Error{jobs::msgJobMissing(job)};
  auto g = jobs::READGENERAL(job, *img);
  if (!g) return g.error();
  auto site = jobs::READSITE(job);
  if (!site) return site.error();
  return makePlan(std::move(values), *g, *site, job.name, req);
}

namespace {

// The sheet's own parts: border, title block, north arrow, scale bar, index of sheets.
void drawFrame(const Plan& p, int k, Shape& f) {
  const Rect& a = p.area;
  // Four strokes, one per side, each of width w.
  auto box = [&f](double x0, double y0, double x1, double y1, double w) {
    f.strokes.push_back({x0, y0, x1, y0, kBlack, w});
    f.strokes.push_back({x1, y0, x1, y1, kBlack, w});
    f.strokes.push_back({x1, y1, x0, y1, kBlack, w});
    f.strokes.push_back({x0, y1, x0, y0, kBlack, w});
  };
  box(a.x0, a.y0, a.x1, a.y1, kBold);

  // The title block: 190 mm at the right of the strip, whatever the paper.
  const double by0 = a.y1 + 2, by1 = p.page.h - kMarginMm, bx1 = a.x1;
  // A4 portrait's area is exactly 190 mm wide, so there the block spans the full width.
  const double bx0 = std::max(a.x0, bx1 - 190);
  box(bx0, by0, bx1, by1, kMedium);
  // 100 mm of texts, 40 mm for the scale bar and arrow, and the rest for the index.
  const double c1 = bx0 + 100, c2 = bx0 + 140;  // texts | scale bar and arrow | index
  f.strokes.push_back({c1, by0, c1, by1, kBlack, kMedium});
  f.strokes.push_back({c2, by0, c2, by1, kBlack, kMedium});
  const double rowH = (by1 - by0) / 6;
  // Attachment '4' is middle left, so each text is centred on its row's height.
  auto line = [&](int row, const std::string& s, bool bold = false) {
    f.texts.push_back({s, bx0 + 2, by0 + rowH * (row + 0.5), 2.2, 0, '4', bold});
  };
  line(0, "ΕΡΓΟ : " + p.jobName, true);
  line(1, "ΘΕΣΗ : " + p.description);
  line(2, "ΙΔΙΟΚΤΗΤΕΣ : " + p.owners);
  line(3, "ΚΛΙΜΑΚΑ " + scaleText(p.S), true);
  line(4, "ΗΜΕΡΟΜΗΝΙΑ : " + p.date);
  line(5, "ΦΥΛΛΟ " + std::to_string(k + 1) + " ΑΠΟ " + std::to_string(p.sheetCount()));

  // North arrow: the plan's Y axis points up the sheet.
  const double nx = c1 + 32, ny = by0 + 8;
  f.solids.push_back({{nx, ny}, {nx + 2.5, ny + 14}, {nx, ny + 11}});
  f.strokes.push_back({nx, ny, nx - 2.5, ny + 14, kBlack, kThin});
  f.strokes.push_back({nx - 2.5, ny + 14, nx, ny + 11, kBlack, kThin});
  f.texts.push_back({"Β", nx, ny - 1.5, 2.5, 0, '8', true});

  // Scale bar: four parts, alternately filled, at most 28 mm long.
  const double m = mmPerMetre(p.S);
  // At S = 200 the bar is at most 5.6 m, so len is 5 m and each part is 6.25 mm, a 25 mm bar.
  const double len = scaleBarLength(28 / m), part = len * m / 4;
  const double sx = c1 + 3, sy = by1 - 9;
  for (int i = 0; i < 4; ++i) {
    const double x = sx + i * part;
    // Parts 0 and 2 are filled; 1 and 3 show only the outline.
    if (i % 2 == 0) f.solids.push_back({{x, sy}, {x + part, sy}, {x + part, sy + 1.5}, {x, sy + 1.5}});
  }
  box(sx, sy, sx + 4 * part, sy + 1.5, kThin);
  // Attachment '2' is top centre, so the labels hang below the 0, middle and end marks.
  f.texts.push_back({"0", sx, sy + 2.5, 1.8, 0, '2', false});
  f.texts.push_back({plainNumber(len / 2), sx + 2 * part, sy + 2.5, 1.8, 0, '2', false});
  f.texts.push_back({plainNumber(len) + " m", sx + 4 * part, sy + 2.5, 1.8, 0, '2', false});

  // Index of sheets on the first sheet of a tiled plan: where each numbered sheet lies.
  if (k == 0 && p.sheetCount() > 1) {
    const double iw = bx1 - c2 - 6, ih = by1 - by0 - 6;
    const double cell = std::min(iw / p.cols, ih / p.rows);
    const double ox = c2 + 3 + (iw - cell * p.cols) / 2, oy = by0 + 3 + (ih - cell * p.rows) / 2;
    for (const auto& s : p.sheets) {
      const double x = ox + s.col * cell, y = oy + s.row * cell;
      box(x, y, x + cell, y + cell, kThin);
      const int number = s.row * p.cols + s.col + 1;
      f.texts.push_back({std::to_string(number), x + cell / 2, y + cell / 2,
                         std::min(2.0, cell * 0.35), 0, '5', number == k + 1});
    }
  } else {
    // Untiled or later sheets show the paper name in the index column.
    f.texts.push_back({paperName(p.paper), (c2 + bx1) / 2, (by0 + by1) / 2, 4, 0, '5', true});
  }
}

}  // namespace

SheetDrawing drawSheet(const Plan& p, int k) {
  SheetDrawing out;
  out.page = p.page;
  out.area = p.area;
  const SheetPlace& sheet = p.sheets[static_cast<size_t>(k)];
  const Rect& w = sheet.window;
  const double m = mmPerMetre(p.S);
  const dxf::Sizes& z = p.z;
  // Ground metres to sheet millimetres, with y flipped.
  auto at = [&](double X, double Y) { return onSheet(p, k, X, Y); };
  Shape& s = out.plan;

  if (p.grid) {
    // The crosses this sheet shows, as the export draws them, and the frame.
    const dxf::Extents& e = p.e;
    const int cols = static_cast<int>(std::round((e.xmax - e.xmin) / p.d)) + 1;
    const int rows = static_cast<int>(std::round((e.ymax - e.ymin) / p.d)) + 1;
    // floor and ceil widen the range by one cross each way, so crosses near the window's edges are
    // kept for the clip to cut.
    const int i0 = std::max(0, static_cast<int>(std::floor((w.x0 - e.xmin) / p.d)));
    const int i1 = std::min(cols - 1, static_cast<int>(std::ceil((w.x1 - e.xmin) / p.d)));
    const int j0 = std::max(0, static_cast<int>(std::floor((w.y0 - e.ymin) / p.d)));
    const int j1 = std::min(rows - 1, static_cast<int>(std::ceil((w.y1 - e.ymin) / p.d)));
    const double g = z.g;
    for (int i = i0; i <= i1; ++i) {
      // The last index takes xmax itself, so the final cross sits on the frame rather than on a
      // sum of spacings.
      const double X = i == cols - 1 ? e.xmax : e.xmin + i * p.d;
      for (int j = j0; j <= j1; ++j) {
        const double Y = j == rows - 1 ? e.ymax : e.ymin + j * p.d;
        // Arms of length g are cut at the frame, so crosses on its edge become half crosses.
        auto [l, y] = at(std::max(X - g, e.xmin), Y);
        auto [r, y2] = at(std::min(X + g, e.xmax), Y);
        s.strokes.push_back({l, y, r, y2, kBlack, kThin});
        auto [x, t] = at(X, std::min(Y + g, e.ymax));
        auto [x2, b] = at(X, std::max(Y - g, e.ymin));
        s.strokes.push_back({x, t, x2, b, kBlack, kThin});
      }
    }
    // The frame's top left and bottom right corners in mm; fy1 is its lower edge.
    auto [fx0, fy0] = at(e.xmin, e.ymax);
    auto [fx1, fy1] = at(e.xmax, e.ymin);
    for (const auto& st : {Stroke{fx0, fy1, fx1, fy1, kBlack, kThin}, Stroke{fx0, fy0, fx1, fy0, kBlack, kThin},
                           Stroke{fx0, fy0, fx0, fy1, kBlack, kThin}, Stroke{fx1, fy0, fx1, fy1, kBlack, kThin}})
      s.strokes.push_back(st);
    // Labels beside their lines: X under the frame, Y to its left.
    const double gap = z.a * m, h = z.H * m;
    for (int i = i0; i <= i1; ++i) {
      const double X = i == cols - 1 ? e.xmax : e.xmin + i * p.d;
      s.texts.push_back({plainNumber(X), at(X, e.ymin).first, fy1 + gap, h, 0, '2'});
    }
    for (int j = j0; j <= j1; ++j) {
      const double Y = j == rows - 1 ? e.ymax : e.ymin + j * p.d;
      s.texts.push_back({plainNumber(Y), fx0 - gap, at(e.xmin, Y).second, h, 0, '6'});
    }
  }

  const auto& pts = p.values.points;
  for (int li : p.sheetLines[static_cast<size_t>(k)]) {
    const auto& ln = p.lines[static_cast<size_t>(li)];
    const auto& a = pts[static_cast<size_t>(ln.s)];
    const auto& b = pts[static_cast<size_t>(ln.t)];
    const double L = std::hypot(b.X - a.X, b.Y - a.Y);
    if (!(L > 0)) continue;  // as the export: no direction, nothing to show
    const std::string length = dxf::lengthText(L);
    const bool aLive = dxf::isLive(a.STATUS), bLive = dxf::isLive(b.STATUS);
    // lineLabel gives the stroke's ends and the length text's position and angle in ground units;
    // both go through at().
    const dxf::LineLabel ll = dxf::lineLabel(a.X, a.Y, b.X, b.Y, aLive, bLive, L,
                                             dxf::lengthTextWidth(length, z), z);
    auto [x1, y1] = at(ll.x1, ll.y1);
    auto [x2, y2] = at(ll.x2, ll.y2);
    s.strokes.push_back({x1, y1, x2, y2, dxf::layerColour(ln.colour), kMedium});
    // The length once, on the sheet that numbers the line's middle.
    if (aLive && bLive && p.ownerOf((a.X + b.X) / 2, (a.Y + b.Y) / 2) == k) {
      auto [tx, ty] = at(ll.tx, ll.ty);
      s.texts.push_back({length, tx, ty, z.lengthHeight() * m, ll.angle, '7'});
    }
  }

  for (int i : p.sheetPoints[static_cast<size_t>(k)]) {
    const auto& pt = pts[static_cast<size_t>(i)];
    auto [x, y] = at(pt.X, pt.Y);
    // Width 0 fills a 0.15 mm dot; the ring of radius R is outlined. Both are drawn on every sheet
    // that lists the point.
    s.rings.push_back({x, y, 0.15, kBlack, 0});
    s.rings.push_back({x, y, z.R * m, kBlack, kThin});
    // The number and height go only on the owning sheet.
    if (p.ownerOf(pt.X, pt.Y) != k) continue;
    const int place = dxf::labelPlace(pt.LABELPOS);
    const std::string number = numberText(static_cast<size_t>(i));
    const dxf::Label nl = dxf::numberLabel(place, pt.X, pt.Y, z);
    auto [nx, ny] = at(nl.x, nl.y);
    s.texts.push_back({number, nx, ny, z.numberHeight() * m, 0, nl.attach});
    if (p.heights && !pt.noHeight) {
      // The height label is placed beside the number, using the number's width.
      const dxf::Label hl =
          dxf::heightLabel(place, pt.X, pt.Y, dxf::numberLabelWidth(number.size(), z), z);
      auto [hx, hy] = at(hl.x, hl.y);
      s.texts.push_back({dxf::heightText(pt.Z), hx, hy, z.heightHeight() * m, 0, hl.attach});
    }
  }

  // The title is anchored on the snapped extents, as contentAt measured it, and drawn only by its
  // owner.
  const dxf::Label t = dxf::titleLabel(p.e, z);
  if (p.ownerOf(t.x, t.y) == k) {
    auto [tx, ty] = at(t.x, t.y);
    s.texts.push_back({dxf::titleText(p.S), tx, ty, z.titleHeight() * m, 0, t.attach, true});
  }

  // The frame goes into its own Shape, apart from the plan that is clipped to the area.
  drawFrame(p, k, out.frame);
  return out;
}

}  // namespace zenko::plot
