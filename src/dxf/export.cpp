#include "dxf/export.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "dxf/entities.h"
#include "text/codec.h"
#include "text/files.h"
#include "text/number.h"

namespace zenko::dxf {
namespace {

constexpr std::string_view kLayerGrid = "ΚΑΝΑΒΟΣ";
constexpr std::string_view kNumbers = "ΑΡΙΘΜΟΙ";
constexpr std::string_view kHeights = "ΥΨΟΜΕΤΡΑ";
constexpr std::string_view kLengths = "ΜΗΚΗ";
constexpr std::string_view kTitle = "ΤΙΤΛΟΣ";
constexpr std::string_view kList = "ΛΙΣΤΑ";

constexpr std::string_view kHeadingZ = "A/A           X              Y              Z       ";
constexpr std::string_view kHeadingNoZ = "A/A           X              Y                      ";

struct TemplateLines {
  std::vector<std::string_view> lines;  // blanks at both ends removed
  size_t entities = 0;                  // index of the line "ENTITIES"
  size_t eof = 0;                       // index of the line "EOF" after it
};

std::string_view trimBlanks(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

Result<TemplateLines> splitTemplate(std::string_view bytes, const std::string& name) {
  TemplateLines t;
  for (auto l : text::splitLines(bytes)) t.lines.push_back(trimBlanks(l));
  auto it = std::find(t.lines.begin(), t.lines.end(), "ENTITIES");
  if (it == t.lines.end()) return Error{msgBadTemplate(name)};
  t.entities = static_cast<size_t>(it - t.lines.begin());
  auto eof = std::find(it, t.lines.end(), "EOF");
  if (eof == t.lines.end()) return Error{msgBadTemplate(name)};
  t.eof = static_cast<size_t>(eof - t.lines.begin());
  return t;
}

// What the entities written cover, so the extents a CAD program reads cover all of them.
struct Box {
  double xmin = HUGE_VAL, xmax = -HUGE_VAL, ymin = HUGE_VAL, ymax = -HUGE_VAL;
  void cover(double x, double y) {
    xmin = std::min(xmin, x);
    xmax = std::max(xmax, x);
    ymin = std::min(ymin, y);
    ymax = std::max(ymax, y);
  }
  // A text of n characters of height h, placed by its attachment (1 to 9: top, middle, bottom
  // rows of left, centre, right). Its width is taken as 1.25 n h, wider than the n h the
  // export writes as its width and than CAD programs draw it (a CAD program without the font
  // measures up to about 1.06 n h), with one height beside it and two above and below for
  // accents, descenders and line spacing. A turned text is covered by a circle around its point.
  void coverText(double x, double y, double h, size_t n, char attach, double angle = 0) {
    double w = 1.25 * h * static_cast<double>(n), v = 2 * h;
    if (angle != 0) {
      double r = w + v;
      cover(x - r, y - r);
      cover(x + r, y + r);
      return;
    }
    int col = (attach - '1') % 3;
    double left = col == 0 ? x : col == 1 ? x - w / 2 : x - w;
    cover(left - h, y - v);
    cover(left + w + h, y + v);
  }
};

}  // namespace

std::string msgBadLine(int line) {
  return "Η ΓΡΑΜΜΗ " + std::to_string(line) + " ΤΟΥ ΣΧΕΔΙΟΥ ΑΝΑΦΕΡΕΤΑΙ ΣΕ ΣΗΜΕΙΟ ΠΟΥ ΔΕΝ ΥΠΑΡΧΕΙ";
}

std::string msgBadTemplate(const std::string& path) {
  return "ΤΟ ΠΡΟΤΥΠΟ " + path + " ΔΕΝ ΕΧΕΙ ΤΙΣ ΓΡΑΜΜΕΣ ENTITIES ΚΑΙ EOF";
}

Sizes Sizes::forScale(double S) {
  Sizes z{};
  z.S = S;
  z.H = 0.1 + 0.3 * S / 200;
  z.R = z.H / 3;
  z.a = z.H / 2;
  z.G = 1.5 * z.H;
  z.q = S / 40;
  z.g = S / 400;
  return z;
}

int labelPlace(double LABELPOS) {
  return LABELPOS >= 1 && LABELPOS <= 8 ? static_cast<int>(LABELPOS) : 1;
}

double numberLabelWidth(size_t chars, const Sizes& z) {
  return z.G * 0.93 * static_cast<double>(chars);
}

std::string lengthText(double L) { return MODUL(L, 2, 1, 0, 2); }

double lengthTextWidth(const std::string& text, const Sizes& z) {
  return 0.95 * z.H * static_cast<double>(text.size());
}

Label numberLabel(int p, double X, double Y, const Sizes& z) {
  double ra = z.R + z.a, k = 0.70707 * ra;
  switch (p) {
    case 2: return {X, Y - ra, '2'};
    case 3: return {X + ra, Y, '4'};
    case 4: return {X - ra, Y, '6'};
    case 5: return {X + k, Y + k, '7'};
    case 6: return {X + k, Y - k, '1'};
    case 7: return {X - k, Y + k, '9'};
    case 8: return {X - k, Y - k, '3'};
    default: return {X, Y + ra, '8'};
  }
}

Label heightLabel(int p, double X, double Y, double w, const Sizes& z) {
  double ra = z.R + z.a, k = 0.70707 * ra, G = z.G;
  switch (p) {
    case 2: return {X + w / 2, Y - ra - G, '7'};
    case 3: return {X + ra + w, Y - G / 2, '7'};
    case 4: return {X - ra - w, Y - G / 2, '9'};
    case 5: return {X + k + w, Y + k, '7'};
    case 6: return {X + k + w, Y + k - G, '7'};
    case 7: return {X - k - w, Y + k, '9'};
    case 8: return {X - k - w, Y - k - G, '9'};
    default: return {X + w / 2, Y + ra, '7'};
  }
}

std::string heightText(double Z) {
  double m = std::fabs(Z);
  int width = m < 10 ? 2 : m < 100 ? 3 : m < 1000 ? 4 : 5;
  std::string t = MODUL(Z, 2, 2, width, 2);
  if (Z > 0) {
    // A plus sign in place of the blank: cutting to the last width + 2 characters would
    // drop the leading digit of 9.999 (rounded to 10.00) and of heights from 10 000 up.
    t.erase(0, t.find_first_not_of(' '));
    t.insert(0, 1, '+');
  }
  return "(" + t + ")";
}

LineLabel lineLabel(double xs, double ys, double xe, double ye, bool startLive, bool endLive,
                    double L, double w, const Sizes& z) {
  double c = (xe - xs) / L, s = (ye - ys) / L;
  double angle;
  if (c == 0) {
    angle = s > 0 ? 90 : 270;
  } else {
    double t = std::atan(std::fabs(s / c)) * 180 / 3.141592654;
    if (c > 0 && s >= 0) angle = t;
    else if (c < 0 && s >= 0) angle = 180 - t;
    else if (c < 0) angle = 180 + t;
    else angle = 360 - t;
  }
  auto at = [&](double u, double v, double& x, double& y) {
    x = xs + u * c - v * s;
    y = ys + u * s + v * c;
  };
  LineLabel r{};
  if (startLive) at(z.R, 0, r.x1, r.y1);
  else r.x1 = xs, r.y1 = ys;
  if (endLive) at(L - z.R, 0, r.x2, r.y2);
  else r.x2 = xe, r.y2 = ye;
  at((L - w) / 2, z.a, r.tx, r.ty);
  r.angle = angle;
  return r;
}

namespace {
struct ColourLayer {
  int colour;
  std::string_view layer;
};
// Black first: it takes an empty colour, which the editor draws black, and any other.
constexpr ColourLayer kColourLayers[] = {
    {0, "ΓΡΑΜΜΕΣ ΜΑΥΡΕΣ"},          {192, "ΓΡΑΜΜΕΣ ΚΟΚΚΙΝΕΣ"}, {0xC000C0, "ΓΡΑΜΜΕΣ MARGENTA"},
    {0x8000, "ΓΡΑΜΜΕΣ ΠΡΑΣΙΝΕΣ"}, {0xC00000, "ΓΡΑΜΜΕΣ ΜΠΛΕ"},  {0xC0C0C0, "ΓΡΑΜΜΕΣ ΓΚΡΙ"}};

const ColourLayer& colourEntry(double colour) {
  for (const auto& c : kColourLayers)
    if (colour == c.colour) return c;
  return kColourLayers[0];
}
}  // namespace

std::string_view colourLayer(double colour) { return colourEntry(colour).layer; }

int layerColour(double colour) { return colourEntry(colour).colour; }

Extents snapToGrid(const Extents& e, double d) {
  Extents s = e;
  s.xmin = d * std::floor(e.xmin / d);
  s.ymin = d * std::floor(e.ymin / d);
  s.xmax = d * std::floor(e.xmax / d) + d;
  s.ymax = d * std::floor(e.ymax / d) + d;
  return s;
}

std::string titleText(double S) { return "SCL  1:" + std::string(Str(S).view()); }

Label titleLabel(const Extents& e, const Sizes& z) {
  return {(e.xmin + e.xmax) / 2 - 9.9 * z.H, e.ymin - 2 * z.H - z.q, '5'};
}

int listRows(double ymin, double ymax, int livePoints, const Sizes& z) {
  double rho = std::floor(((ymax - ymin) - 0.2 * z.H + z.q) / (1.7 * z.H));
  // A drawing too low for one row gets its list as one column running downwards: the
  // formula's zero would divide by zero, and one row per column would run off sideways.
  if (!(rho >= 1) || rho >= livePoints) return std::max(livePoints, 1);
  return static_cast<int>(rho);
}

namespace {

// What the entities are drawn from, checked, with the numbers read once.
struct Plan {
  double S = 200;
  bool grid = false;
  double d = 0;                 // grid spacing
  int cols = 0, rows = 0;       // grid nodes
  Extents e;                    // snapped to the grid when there is one
  Sizes z{};
  bool option5 = false, heights = false;
  const std::vector<jobs::PointValues>* pts = nullptr;  // numbered from 1
  struct Ln {
    int s, t;
    double colour;
  };
  std::vector<Ln> lines;        // the live lines, in order
  TemplateLines tpl;
  Box limits;                   // from the points, for the template's other limits
};

Result<Plan> makePlan(const jobs::DrawingValues& v, const jobs::GeneralData& general,
                      std::string_view templateBytes, const ExportRequest& req,
                      const std::string& templateName) {
  Plan p;
  if (!req.Text1.empty()) {
    auto s = text::readNumber(text::decimalComma(req.Text1));
    if (!s || !(*s > 0)) return Error{kMsgScale};
    p.S = *s;
  }
  p.grid = req.Check2;
  if (p.grid) {
    auto d = text::readNumber(text::decimalComma(req.Text2));
    if (!d || !(*d > 0)) return Error{kMsgGridSpacing};
    p.d = *d;
  }

  const int N = v.N();
  p.pts = &v.points;
  for (int i = 1; i <= v.M(); ++i) {
    const auto& r = v.lines[static_cast<size_t>(i)];
    if (!isLive(r.STATUS)) continue;
    int s = lineEnd(r.START, N), t = lineEnd(r.END, N);
    if (s == 0 || t == 0) return Error{msgBadLine(i)};
    p.lines.push_back({s, t, r.COLOUR});
  }
  p.e = MXMN(v);
  if (p.e.live == 0 && p.lines.empty()) return Error{kMsgEmpty};
  // Fifteen significant digits hold millimetres only below 10^12 m; beyond, the texts would lie.
  auto writable = [](double x) { return std::fabs(x) < 1e12; };  // false for NaN too
  if (!writable(p.e.xmin) || !writable(p.e.xmax) || !writable(p.e.ymin) || !writable(p.e.ymax))
    return Error{kMsgOutOfRange};
  p.option5 = general.options[5];
  if (p.option5) {
    for (int i = 1; i <= N; ++i) {
      const auto& pt = v.points[static_cast<size_t>(i)];
      if (isLive(pt.STATUS) && !writable(pt.Z)) return Error{kMsgOutOfRange};
    }
  }

  auto tpl = splitTemplate(templateBytes, templateName);
  if (!tpl) return tpl.error();
  p.tpl = std::move(*tpl);

  p.z = Sizes::forScale(p.S);
  p.heights = p.option5 && req.Check1;
  // The drawing's limits as computed from the points; the extents ($EXTMIN, $EXTMAX) grow to
  // cover every entity written too (grid, labels, title, list).
  const Extents& e = p.e;
  p.limits.cover(e.xmin - std::fabs(0.1 * e.xmin), e.ymin - std::fabs(0.2 * e.ymin));
  p.limits.cover(e.xmax + std::fabs(0.3 * e.xmax), e.ymax + std::fabs(0.1 * e.ymax));

  if (p.grid) {
    const double d = p.d;
    p.e = snapToGrid(e, d);
    double nx = std::round((p.e.xmax - p.e.xmin) / d) + 1,
           ny = std::round((p.e.ymax - p.e.ymin) / d) + 1;
    if (!(nx * ny <= kMaxGridCrosses)) return Error{kMsgGridTooDense};
    p.cols = static_cast<int>(nx);
    p.rows = static_cast<int>(ny);
  }
  return p;
}

// The file is written in two passes over one description of its entities: the first formats
// nothing, counts the entities and finds what they cover (the head's extents come before them);
// the second writes the bytes. A writer gives:
//   num(v)                       a number as the file holds it
//   line(x1, y1, x2, y2, layer), point(x, y), circle(x, y, r),
//   text(s, x, y, height, layer, angle, attachment), raw(template line)

// The first pass.
struct Measure {
  struct Num {
    operator std::string_view() const { return {}; }
  };
  int n = 0;
  bool outOfRange = false;

  // Beyond 10^15 not even whole metres survive (an absurd scale or grid spacing).
  Num num(double v) {
    if (!(std::fabs(v) < 1e15)) outOfRange = true;
    return {};
  }
  void line(Num, Num, Num, Num, std::string_view) { ++n; }
  void point(Num, Num) { ++n; }
  void circle(Num, Num, Num) { ++n; }
  void text(std::string_view, Num, Num, Num, std::string_view, std::string_view, char) { ++n; }
  void raw(std::string_view) {}
};

// The second pass.
struct Write {
  using Num = Str;
  DxfOut& out;
  int n = 0;

  Str num(double v) { return Str(v); }
  void line(const Str& x1, const Str& y1, const Str& x2, const Str& y2, std::string_view layer) {
    LINEDXF(out, x1, y1, x2, y2, ++n, layer);
  }
  void point(const Str& x, const Str& y) { PPOINT(out, x, y, {}, ++n); }
  void circle(const Str& x, const Str& y, const Str& r) { CCIRCLE(out, x, y, r, ++n); }
  // Every label's style is named after its layer.
  void text(std::string_view s, const Str& x, const Str& y, const Str& h, std::string_view layer,
            std::string_view angle, char attachment) {
    const char a[2] = {attachment, 0};
    TEXTDXF(out, s, x, y, h, layer, ++n, layer, angle, a);
  }
  void raw(std::string_view l) {  // already Windows-1253
    out.spillIfFull();
    out.bytes.append(l).append("\r\n");
  }
};

// The template's handle seed, raised above the last entity's handle when the entities reach it.
std::string handleSeed(std::string_view seed, int entities) {
  unsigned v = 0;
  for (char c : seed) {
    int d = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                            : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
    if (d < 0 || v > 0x0FFFFFFFu) return std::string(seed);  // not a seed we can read: as it is
    v = v * 16 + static_cast<unsigned>(d);
  }
  if (static_cast<unsigned>(entities) + 1000 < v) return std::string(seed);
  return DXFHANDLE(entities + 1);
}

// Template lines first..last; its limits (XMIN ... YMAX) from the drawing, the extents' from
// what was drawn, the handle seed above the entities' handles.
template <class W>
void copyTemplate(W& w, const Plan& p, size_t first, size_t last, const Box& drawn,
                  int entities) {
  std::string_view variable;
  for (size_t k = first; k <= last; ++k) {
    std::string_view l = p.tpl.lines[k];
    if (!l.empty() && l.front() == '$') variable = l;
    const Box& b = variable == "$EXTMIN" || variable == "$EXTMAX" ? drawn : p.limits;
    if (variable == "$HANDSEED" && k >= 2 && p.tpl.lines[k - 1] == "5" &&
        p.tpl.lines[k - 2] == "$HANDSEED") {
      w.raw(handleSeed(l, entities));
      continue;
    }
    if (l == "XMIN") w.raw(w.num(b.xmin));
    else if (l == "YMIN") w.raw(w.num(b.ymin));
    else if (l == "XMAX") w.raw(w.num(b.xmax));
    else if (l == "YMAX") w.raw(w.num(b.ymax));
    else w.raw(l);
  }
}

// Every entity in file order; returns what they cover.
template <class W>
Box writeEntities(W& w, const Plan& p) {
  const Sizes& z = p.z;
  const Extents& e = p.e;
  Box drawn = p.limits;

  if (p.grid) {
    const double d = p.d, g = z.g, eps = 1e-9 * d;
    for (int i = 0; i < p.cols; ++i) {
      // The last node is the snapped edge itself, so the crosses meet the frame exactly.
      double X = i == p.cols - 1 ? e.xmax : e.xmin + i * d;
      auto sx = w.num(X), left = w.num(X - g < e.xmin - eps ? X : X - g),
           right = w.num(X + g > e.xmax + eps ? X : X + g);
      for (int j = 0; j < p.rows; ++j) {
        double Y = j == p.rows - 1 ? e.ymax : e.ymin + j * d;
        auto sy = w.num(Y);
        w.line(left, sy, right, sy, kLayerGrid);
        w.line(sx, w.num(Y - g < e.ymin - eps ? Y : Y - g), sx,
               w.num(Y + g > e.ymax + eps ? Y : Y + g), kLayerGrid);
      }
    }
    drawn.cover(e.xmin, e.ymin);  // the frame; every cross lies inside it
    drawn.cover(e.xmax, e.ymax);
    auto x0 = w.num(e.xmin), x1 = w.num(e.xmax), y0 = w.num(e.ymin), y1 = w.num(e.ymax);
    w.line(x0, y0, x1, y0, kLayerGrid);
    w.line(x0, y1, x1, y1, kLayerGrid);
    w.line(x0, y0, x0, y1, kLayerGrid);
    w.line(x1, y0, x1, y1, kLayerGrid);
  }

  const auto radius = w.num(z.R), numberH = w.num(z.numberHeight()),
             heightH = w.num(z.heightHeight()), lengthH = w.num(z.lengthHeight());
  const auto& pts = *p.pts;
  for (size_t i = 1; i < pts.size(); ++i) {
    const auto& pt = pts[i];
    if (!isLive(pt.STATUS)) continue;
    auto sx = w.num(pt.X), sy = w.num(pt.Y);
    w.point(sx, sy);
    w.circle(sx, sy, radius);
    drawn.cover(pt.X - z.R, pt.Y - z.R);
    drawn.cover(pt.X + z.R, pt.Y + z.R);
    std::string number = MODUL(static_cast<double>(i), 1, 1, 0, 0);
    Label nl = numberLabel(labelPlace(pt.LABELPOS), pt.X, pt.Y, z);
    // Above, below or beside its point, a label shares one of its numbers.
    w.text(number, nl.x == pt.X ? sx : w.num(nl.x), nl.y == pt.Y ? sy : w.num(nl.y), numberH,
           kNumbers, "0", nl.attach);
    drawn.coverText(nl.x, nl.y, z.numberHeight(), number.size(), nl.attach);
    if (p.heights && !pt.noHeight) {
      double wd = numberLabelWidth(number.size(), z);
      Label hl = heightLabel(labelPlace(pt.LABELPOS), pt.X, pt.Y, wd, z);
      std::string label = heightText(pt.Z);
      w.text(label, w.num(hl.x), w.num(hl.y), heightH, kHeights, "0", hl.attach);
      drawn.coverText(hl.x, hl.y, z.heightHeight(), label.size(), hl.attach);
    }
  }

  for (const auto& ln : p.lines) {
    const auto& s = pts[static_cast<size_t>(ln.s)];
    const auto& t = pts[static_cast<size_t>(ln.t)];
    double L = std::sqrt((t.X - s.X) * (t.X - s.X) + (t.Y - s.Y) * (t.Y - s.Y));
    // A line of length 0 has no direction and nothing to show: it is left out.
    if (!(L > 0)) continue;
    std::string length = lengthText(L);
    double wd = lengthTextWidth(length, z);
    LineLabel ll = lineLabel(s.X, s.Y, t.X, t.Y, isLive(s.STATUS), isLive(t.STATUS), L, wd, z);
    w.line(w.num(ll.x1), w.num(ll.y1), w.num(ll.x2), w.num(ll.y2), colourLayer(ln.colour));
    drawn.cover(ll.x1, ll.y1);
    drawn.cover(ll.x2, ll.y2);
    if (isLive(s.STATUS) && isLive(t.STATUS)) {
      w.text(length, w.num(ll.tx), w.num(ll.ty), lengthH, kLengths, w.num(ll.angle), '7');
      drawn.coverText(ll.tx, ll.ty, z.lengthHeight(), length.size(), '7', ll.angle);
    }
  }

  std::string title = titleText(p.S);
  const Label tl = titleLabel(e, z);
  const double titleX = tl.x, titleY = tl.y;
  w.text(title, w.num(titleX), w.num(titleY), w.num(z.titleHeight()), kTitle, "0", tl.attach);
  drawn.coverText(titleX, titleY, z.titleHeight(), title.size(), '5');
  const auto listH = w.num(z.H);
  const std::string_view heading = p.option5 ? kHeadingZ : kHeadingNoZ;
  w.text(heading, w.num(e.xmax + z.q), w.num(e.ymax - z.H), listH, kList, "0", '4');
  drawn.coverText(e.xmax + z.q, e.ymax - z.H, z.H, heading.size(), '4');
  const int rho = listRows(e.ymin, e.ymax, e.live, z);
  int k = 0, column = 0;
  std::string row;
  auto columnX = w.num(e.xmax + z.q);
  for (size_t i = 1; i < pts.size(); ++i) {
    const auto& pt = pts[i];
    if (!isLive(pt.STATUS)) continue;
    ++k;
    int c = (k - 1) / rho + 1, r = k - (c - 1) * rho;
    row = MODUL(static_cast<double>(i), 1, 1, 3, 0);
    row += "    ";
    row += MODUL(pt.X, 2, 2, 7, 3);
    row += "    ";
    row += MODUL(pt.Y, 2, 2, 7, 3);
    row += "    ";
    row += pt.noHeight ? std::string(11, ' ') : MODUL(p.option5 ? pt.Z : 0, 2, 2, 7, 3);
    row += "    ";
    const double rowX = e.xmax + z.q + (c - 1) * 63 * z.H,
                 rowY = e.ymax - 3.2 * z.H - 1.7 * z.H * (r - 1);
    if (c != column) {  // a column's rows share their X
      column = c;
      columnX = w.num(rowX);
    }
    w.text(row, columnX, w.num(rowY), listH, kList, "0", '4');
    drawn.coverText(rowX, rowY, z.H, row.size(), '4');
  }
  return drawn;
}

struct Measured {
  Box drawn;     // what the entities cover
  int entities;
};

// The checks that need the whole drawing, before a byte is written.
Result<Measured> measure(const Plan& p) {
  Measure m;
  Box drawn = writeEntities(m, p);
  if (m.n > kMaxEntities) return Error{kMsgTooMany};
  copyTemplate(m, p, 0, p.tpl.entities, drawn, m.n);
  copyTemplate(m, p, p.tpl.entities + 1, p.tpl.eof, drawn, m.n);
  if (m.outOfRange) return Error{kMsgOutOfRange};
  return Measured{drawn, m.n};
}

// The whole file into out: the template's head, the entities, the template's tail.
Status writeFile(const Plan& p, const Measured& m, DxfOut& out) {
  const Box& drawn = m.drawn;
  Write w{out};
  copyTemplate(w, p, 0, p.tpl.entities, drawn, m.entities);
  writeEntities(w, p);
  copyTemplate(w, p, p.tpl.entities + 1, p.tpl.eof, drawn, m.entities);
  out.flush();
  if (out.unencodable) return Error{kMsgOutOfRange};
  return {};
}

}  // namespace

Result<std::string> buildDxf(const jobs::PointsTable& points, const jobs::LinesTable& lines,
                             const jobs::GeneralData& general, std::string_view templateBytes,
                             const ExportRequest& req, const std::string& templateName) {
  const auto values = jobs::DrawingValues::of(points, lines);
  auto plan = makePlan(values, general, templateBytes, req, templateName);
  if (!plan) return plan.error();
  auto m = measure(*plan);
  if (!m) return m.error();
  DxfOut out;
  out.bytes.reserve(templateBytes.size() + 240 * static_cast<size_t>(m->entities));
  if (auto st = writeFile(*plan, *m, out); !st) return st.error();
  return std::move(out.bytes);
}

std::string dxfPath(const jobs::JobRef& job) { return jobs::jobFolder(job.root) + job.name + ".DXF"; }

Status exportDxf(const jobs::JobRef& job, const ExportRequest& req) {
  if (auto st = jobs::checkJobName(job.name); !st) return st;
  // One read of the job file gives the drawing and the general data; its bytes are let go
  // before the output's buffer is taken, which then needs no fresh memory.
  jobs::DrawingValues values;
  jobs::GeneralData general;
  {
    auto img = jobs::JobFileImage::load(job);
    if (!img) return img.error();
    if (auto st = jobs::readDrawingValues(job, *img, values); !st) return st;
    if (values.missing) return Error{jobs::msgJobMissing(job)};
    auto g = jobs::READGENERAL(job, *img);
    if (!g) return g.error();
    general = std::move(*g);
  }
  const std::string tplPath = jobs::templatePath(job.root);
  auto tpl = text::readFileBytes(tplPath);
  if (!tpl) return tpl.error();
  auto plan = makePlan(values, general, *tpl, req, tplPath);
  if (!plan) return plan.error();
  auto m = measure(*plan);
  if (!m) return m.error();
  // Written as it is made, through one small buffer, into a file put in place at the end.
  text::AtomicFile file(dxfPath(job));
  DxfOut out;
  out.bytes.reserve(DxfOut::kSpillBytes + 4096);
  out.sink = [&file](std::string_view bytes) { return file.write(bytes); };
  if (auto st = writeFile(*plan, *m, out); !st) return st;
  return file.commit();
}

}  // namespace zenko::dxf
