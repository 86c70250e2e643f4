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

// One point of the table with its numbers read once.
struct Pt {
  double X, Y, Z;
  bool live, noHeight;
  int labelPos;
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

std::string_view colourLayer(double colour) {
  if (colour == 192) return "ΓΡΑΜΜΕΣ ΚΟΚΚΙΝΕΣ";
  if (colour == 0xC000C0) return "ΓΡΑΜΜΕΣ MARGENTA";
  if (colour == 0x8000) return "ΓΡΑΜΜΕΣ ΠΡΑΣΙΝΕΣ";
  if (colour == 0xC00000) return "ΓΡΑΜΜΕΣ ΜΠΛΕ";
  if (colour == 0xC0C0C0) return "ΓΡΑΜΜΕΣ ΓΚΡΙ";
  // Black, and an empty colour, which the editor draws black.
  return "ΓΡΑΜΜΕΣ ΜΑΥΡΕΣ";
}

int listRows(double ymin, double ymax, int livePoints, const Sizes& z) {
  double rho = std::floor(((ymax - ymin) - 0.2 * z.H + z.q) / (1.7 * z.H));
  // A drawing too low for one row gets its list as one column running downwards: the
  // formula's zero would divide by zero, and one row per column would run off sideways.
  if (!(rho >= 1) || rho >= livePoints) return std::max(livePoints, 1);
  return static_cast<int>(rho);
}

namespace {

// The file in three pieces: the entities, nearly all of it, go to disk without being copied.
struct DxfPieces {
  std::string head, entities, tail;
};

Result<DxfPieces> buildPieces(const drawing::PointsTable& points, const drawing::LinesTable& lines,
                              const jobs::GeneralData& general, std::string_view templateBytes,
                              const ExportRequest& req, const std::string& templateName) {
  double S = 200;
  if (!req.Text1.empty()) {
    auto v = text::readNumber(text::decimalComma(req.Text1));
    if (!v || !(*v > 0)) return Error{kMsgScale};
    S = *v;
  }
  double d = 0;
  if (req.Check2) {
    auto v = text::readNumber(text::decimalComma(req.Text2));
    if (!v || !(*v > 0)) return Error{kMsgGridSpacing};
    d = *v;
  }

  std::vector<Pt> pts(static_cast<size_t>(points.N) + 1);
  for (int i = 1; i <= points.N; ++i) {
    const auto& r = points[i];
    double p = r.LABELPOS.num();
    pts[static_cast<size_t>(i)] = {r.X.num(), r.Y.num(), r.Z.num(), isLive(r.STATUS),
                                   r.Z.isText("OXI"), p >= 1 && p <= 8 ? static_cast<int>(p) : 1};
  }
  bool anyLiveLine = false;
  for (int i = 1; i <= lines.M; ++i) {
    if (!isLive(lines[i].STATUS)) continue;
    if (lineEnd(lines[i].START, points.N) == 0 || lineEnd(lines[i].END, points.N) == 0)
      return Error{msgBadLine(i)};
    anyLiveLine = true;
  }
  Extents e = MXMN(points, lines);
  if (e.live == 0 && !anyLiveLine) return Error{kMsgEmpty};
  // Fifteen significant digits hold millimetres only below 10^12 m; beyond, the texts would lie.
  auto writable = [](double v) { return std::fabs(v) < 1e12; };  // false for NaN too
  if (!writable(e.xmin) || !writable(e.xmax) || !writable(e.ymin) || !writable(e.ymax))
    return Error{kMsgOutOfRange};
  if (general.options[5])
    for (int i = 1; i <= points.N; ++i)
      if (pts[static_cast<size_t>(i)].live && !writable(pts[static_cast<size_t>(i)].Z))
        return Error{kMsgOutOfRange};

  auto tpl = splitTemplate(templateBytes, templateName);
  if (!tpl) return tpl.error();

  const Sizes z = Sizes::forScale(S);
  const bool option5 = general.options[5];
  const bool heights = option5 && req.Check1;

  // Numbers from an absurd scale or grid spacing: beyond 10^15 not even whole metres survive.
  bool outOfRange = false;
  auto num = [&outOfRange](double v) {
    if (!(std::fabs(v) < 1e15)) outOfRange = true;
    return Str(v);
  };

  // The drawing's limits as computed from the points; the extents ($EXTMIN, $EXTMAX) grow to
  // cover every entity written too (grid, labels, title, list), which is known only at the end.
  Box limits;
  limits.cover(e.xmin - std::fabs(0.1 * e.xmin), e.ymin - std::fabs(0.2 * e.ymin));
  limits.cover(e.xmax + std::fabs(0.3 * e.xmax), e.ymax + std::fabs(0.1 * e.ymax));
  Box drawn = limits;

  DxfOut out;  // the entities; the template goes around them at the end
  out.bytes.reserve(900 * static_cast<size_t>(points.N + lines.M) + 4096);
  auto copyTemplate = [&](std::string& to, size_t first, size_t last) {
    std::string_view variable;
    for (size_t k = first; k <= last; ++k) {
      std::string_view l = tpl->lines[k];
      if (!l.empty() && l.front() == '$') variable = l;
      const Box& b = variable == "$EXTMIN" || variable == "$EXTMAX" ? drawn : limits;
      if (l == "XMIN") to.append(num(b.xmin).view());
      else if (l == "YMIN") to.append(num(b.ymin).view());
      else if (l == "XMAX") to.append(num(b.xmax).view());
      else if (l == "YMAX") to.append(num(b.ymax).view());
      else to.append(l);  // already Windows-1253
      to.append("\r\n");
    }
  };

  int n = 0;
  if (req.Check2) {
    e.xmin = d * std::floor(e.xmin / d);
    e.ymin = d * std::floor(e.ymin / d);
    e.xmax = d * std::floor(e.xmax / d) + d;
    e.ymax = d * std::floor(e.ymax / d) + d;
    double nx = std::round((e.xmax - e.xmin) / d) + 1, ny = std::round((e.ymax - e.ymin) / d) + 1;
    if (!(nx * ny <= kMaxGridCrosses)) return Error{kMsgGridTooDense};
    const int cols = static_cast<int>(nx), rows = static_cast<int>(ny);
    const double g = z.g, eps = 1e-9 * d;
    for (int i = 0; i < cols; ++i) {
      // The last node is the snapped edge itself, so the crosses meet the frame exactly.
      double X = i == cols - 1 ? e.xmax : e.xmin + i * d;
      Str sx = num(X), left = num(X - g < e.xmin - eps ? X : X - g),
          right = num(X + g > e.xmax + eps ? X : X + g);
      for (int j = 0; j < rows; ++j) {
        double Y = j == rows - 1 ? e.ymax : e.ymin + j * d;
        Str sy = num(Y);
        LINEDXF(out, left, sy, right, sy, ++n, kLayerGrid);
        LINEDXF(out, sx, num(Y - g < e.ymin - eps ? Y : Y - g), sx,
                num(Y + g > e.ymax + eps ? Y : Y + g), ++n, kLayerGrid);
      }
    }
    drawn.cover(e.xmin, e.ymin);  // the frame; every cross lies inside it
    drawn.cover(e.xmax, e.ymax);
    Str x0 = num(e.xmin), x1 = num(e.xmax), y0 = num(e.ymin), y1 = num(e.ymax);
    LINEDXF(out, x0, y0, x1, y0, ++n, kLayerGrid);
    LINEDXF(out, x0, y1, x1, y1, ++n, kLayerGrid);
    LINEDXF(out, x0, y0, x0, y1, ++n, kLayerGrid);
    LINEDXF(out, x1, y0, x1, y1, ++n, kLayerGrid);
  }

  const Str radius = num(z.R), numberH = num(z.numberHeight()), heightH = num(z.heightHeight()),
            lengthH = num(z.lengthHeight());
  for (int i = 1; i <= points.N; ++i) {
    const Pt& p = pts[static_cast<size_t>(i)];
    if (!p.live) continue;
    Str sx = num(p.X), sy = num(p.Y);
    PPOINT(out, sx, sy, points[i].Z.raw(), ++n);
    CCIRCLE(out, sx, sy, radius, ++n);
    drawn.cover(p.X - z.R, p.Y - z.R);
    drawn.cover(p.X + z.R, p.Y + z.R);
    std::string number = MODUL(i, 1, 1, 0, 0);
    Label nl = numberLabel(p.labelPos, p.X, p.Y, z);
    const char na[2] = {nl.attach, 0};
    TEXTDXF(out, number, num(nl.x), num(nl.y), numberH, kNumbers, ++n, kNumbers, "0", na);
    drawn.coverText(nl.x, nl.y, z.numberHeight(), number.size(), nl.attach);
    if (heights && !p.noHeight) {
      double w = z.G * 0.93 * static_cast<double>(number.size());
      Label hl = heightLabel(p.labelPos, p.X, p.Y, w, z);
      const char ha[2] = {hl.attach, 0};
      std::string label = heightText(p.Z);
      TEXTDXF(out, label, num(hl.x), num(hl.y), heightH, kHeights, ++n, kHeights, "0", ha);
      drawn.coverText(hl.x, hl.y, z.heightHeight(), label.size(), hl.attach);
    }
  }

  for (int i = 1; i <= lines.M; ++i) {
    const auto& r = lines[i];
    if (!isLive(r.STATUS)) continue;
    const Pt& s = pts[static_cast<size_t>(lineEnd(r.START, points.N))];
    const Pt& t = pts[static_cast<size_t>(lineEnd(r.END, points.N))];
    double L = std::sqrt((t.X - s.X) * (t.X - s.X) + (t.Y - s.Y) * (t.Y - s.Y));
    // A line of length 0 has no direction and nothing to show: it is left out.
    if (!(L > 0)) continue;
    std::string length = MODUL(L, 2, 1, 0, 2);
    double w = 0.95 * z.H * static_cast<double>(length.size());
    LineLabel ll = lineLabel(s.X, s.Y, t.X, t.Y, s.live, t.live, L, w, z);
    LINEDXF(out, num(ll.x1), num(ll.y1), num(ll.x2), num(ll.y2), ++n, colourLayer(r.COLOUR.num()));
    drawn.cover(ll.x1, ll.y1);
    drawn.cover(ll.x2, ll.y2);
    if (s.live && t.live) {
      TEXTDXF(out, length, num(ll.tx), num(ll.ty), lengthH, kLengths, ++n, kLengths, num(ll.angle),
              "7");
      drawn.coverText(ll.tx, ll.ty, z.lengthHeight(), length.size(), '7', ll.angle);
    }
  }

  std::string title = "SCL  1:" + std::string(Str(S).view());
  const double titleX = (e.xmin + e.xmax) / 2 - 9.9 * z.H, titleY = e.ymin - 2 * z.H - z.q;
  TEXTDXF(out, title, num(titleX), num(titleY), num(z.titleHeight()), kTitle, ++n, kTitle, "0",
          "5");
  drawn.coverText(titleX, titleY, z.titleHeight(), title.size(), '5');
  const Str listH = num(z.H);
  const std::string_view heading = option5 ? kHeadingZ : kHeadingNoZ;
  TEXTDXF(out, heading, num(e.xmax + z.q), num(e.ymax - z.H), listH, kList, ++n, kList, "0", "4");
  drawn.coverText(e.xmax + z.q, e.ymax - z.H, z.H, heading.size(), '4');
  const int rho = listRows(e.ymin, e.ymax, e.live, z);
  int k = 0;
  std::string row;
  for (int i = 1; i <= points.N; ++i) {
    const Pt& p = pts[static_cast<size_t>(i)];
    if (!p.live) continue;
    ++k;
    int c = (k - 1) / rho + 1, r = k - (c - 1) * rho;
    row = MODUL(i, 1, 1, 3, 0);
    row += "    ";
    row += MODUL(p.X, 2, 2, 7, 3);
    row += "    ";
    row += MODUL(p.Y, 2, 2, 7, 3);
    row += "    ";
    row += p.noHeight ? std::string(11, ' ') : MODUL(option5 ? p.Z : 0, 2, 2, 7, 3);
    row += "    ";
    const double rowX = e.xmax + z.q + (c - 1) * 63 * z.H,
                 rowY = e.ymax - 3.2 * z.H - 1.7 * z.H * (r - 1);
    TEXTDXF(out, row, num(rowX), num(rowY), listH, kList, ++n, kList, "0", "4");
    drawn.coverText(rowX, rowY, z.H, row.size(), '4');
  }

  if (n > kMaxEntities) return Error{kMsgTooMany};
  DxfPieces file;
  file.head.reserve(templateBytes.size() + 256);
  copyTemplate(file.head, 0, tpl->entities);
  copyTemplate(file.tail, tpl->entities + 1, tpl->eof);
  file.entities = std::move(out.bytes);
  if (outOfRange || out.unencodable) return Error{kMsgOutOfRange};
  return file;
}

}  // namespace

Result<std::string> buildDxf(const drawing::PointsTable& points, const drawing::LinesTable& lines,
                             const jobs::GeneralData& general, std::string_view templateBytes,
                             const ExportRequest& req, const std::string& templateName) {
  auto f = buildPieces(points, lines, general, templateBytes, req, templateName);
  if (!f) return f.error();
  std::string file;
  file.reserve(f->head.size() + f->entities.size() + f->tail.size());
  file.append(f->head).append(f->entities).append(f->tail);
  return file;
}

std::string dxfPath(const jobs::JobRef& job) { return jobs::jobFolder(job.root) + job.name + ".DXF"; }

Status exportDxf(const jobs::JobRef& job, const ExportRequest& req) {
  if (auto st = jobs::checkJobName(job.name); !st) return st;
  // One read of the job file gives the tables and the general data.
  auto img = jobs::JobFileImage::load(job);
  if (!img) return img.error();
  drawing::PointsTable points;
  drawing::LinesTable lines;
  if (auto st = drawing::readDrawing(job, *img, points, lines); !st) return st;
  if (points.missing()) return Error{jobs::msgJobMissing(job)};
  auto general = jobs::READGENERAL(job, *img);
  if (!general) return general.error();
  const std::string tplPath = jobs::templatePath(job.root);
  auto tpl = text::readFileBytes(tplPath);
  if (!tpl) return tpl.error();
  auto f = buildPieces(points, lines, *general, *tpl, req, tplPath);
  if (!f) return f.error();
  return text::writeFileAtomic(dxfPath(job), {f->head, f->entities, f->tail});
}

}  // namespace zenko::dxf
