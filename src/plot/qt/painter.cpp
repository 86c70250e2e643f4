#include "plot/qt/painter.h"

#include <QApplication>
#include <QBuffer>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QHash>
#include <QRawFont>
#include <QPageLayout>
#include <QPageSize>
#include <QPainterPath>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressDialog>
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <tuple>
#include <utility>

namespace zenko::plot {

namespace {

QColor colourOf(int c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

// The face of every text of the sheet: it holds Greek, and is embedded in the PDF.
QFont sheetFont(bool bold, int pixels) {
  QFont f(QStringLiteral("Liberation Sans"));
  f.setPixelSize(pixels);
  f.setBold(bold);
  f.setKerning(false);
  f.setHintingPreference(QFont::PreferNoHinting);
  return f;
}

// The corner or middle of a text's box that stands on its point, as a DXF MTEXT's attachment.
Qt::Alignment alignmentOf(char attach) {
  static const Qt::Alignment kRows[] = {Qt::AlignTop, Qt::AlignVCenter, Qt::AlignBottom};
  static const Qt::Alignment kCols[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
  const int a = attach >= '1' && attach <= '9' ? attach - '1' : 6;
  return kRows[a / 3] | kCols[a % 3];
}

// A face at one size, with what placing a text needs measured once: the height of its capitals
// and, for each letter, its glyph and advance (no kerning, so a text's width is their sum).
struct Face {
  QRawFont raw;
  double cap = 0;
  struct Glyph {
    quint32 index;
    double advance;
  };
  QHash<QChar, Glyph> glyphs;
  explicit Face(const QFont& f) : raw(QRawFont::fromFont(f)), cap(raw.capHeight()) {}
  const Glyph& glyph(QChar c) {
    auto it = glyphs.constFind(c);
    if (it == glyphs.constEnd()) {
      const QList<quint32> g = raw.glyphIndexesForString(QString(c));
      const quint32 index = g.isEmpty() ? 0 : g.front();
      const QList<QPointF> adv = raw.advancesForGlyphIndexes(QList<quint32>{index});
      it = glyphs.insert(c, Glyph{index, adv.isEmpty() ? 0.0 : adv.front().x()});
    }
    return *it;
  }
};

// How the sheet's millimetres land on the device: `u` device units a millimetre. On the PDF and
// the printer every coordinate is a whole unit (a 1200th of an inch and finer), so the PDF
// writes short integers instead of nine digits for each, and each text's face has its own
// size in whole units, so a text needs no transform of its own unless it is turned.
struct Units {
  double u;
  bool whole;
  double at(double mm) const { return whole ? std::round(mm * u) : mm * u; }
  QPointF at(double x, double y) const { return {at(x), at(y)}; }
};

// Progress of one sheet's drawing: items drawn of all its items.
struct Tally {
  const std::function<void(double)>* report = nullptr;
  double from = 0, span = 0;
  size_t done = 0, total = 1;
  void add(size_t n) {
    done += n;
    if (report && *report) (*report)(from + span * static_cast<double>(done) / static_cast<double>(total));
  }
};

constexpr double kKappa = 0.5522847498;  // a quarter circle as one Bézier curve

void addCircle(QPainterPath& path, const Units& un, double cx, double cy, double r) {
  const double x = cx * un.u, y = cy * un.u, R = r * un.u, k = kKappa * R;
  auto at = [&un](double dx, double dy) {
    return un.whole ? QPointF(std::round(dx), std::round(dy)) : QPointF(dx, dy);
  };
  path.moveTo(at(x + R, y));
  path.cubicTo(at(x + R, y + k), at(x + k, y + R), at(x, y + R));
  path.cubicTo(at(x - k, y + R), at(x - R, y + k), at(x - R, y));
  path.cubicTo(at(x - R, y - k), at(x - k, y - R), at(x, y - R));
  path.cubicTo(at(x + k, y - R), at(x + R, y - k), at(x + R, y));
  path.closeSubpath();
}

// Texts go out as glyph runs: the glyphs placed one by one from the measured advances. Upright
// texts of one face on a whole-unit device are gathered into one run, which a PDF writes as one
// text object instead of one object, with its drawing state, for each text.
class TextPainter {
 public:
  TextPainter(QPainter& p, const Units& un) : p_(p), un_(un), base_(p.transform()) {}
  ~TextPainter() {
    flush();
    p_.setTransform(base_);
  }

  void draw(const Text& t) {
    const int key = faceKey(t.height, t.bold);
    Face& f = face(key, t.bold);
    const QString s = QString::fromStdString(t.s);
    // The text's box runs from the baseline to the top of its capitals, as a CAD program's.
    const double k = un_.whole ? 1 : t.height * un_.u / f.cap;
    double w = 0;
    for (QChar c : s) w += f.glyph(c).advance;
    const Qt::Alignment al = alignmentOf(t.attach);
    const double left = al & Qt::AlignHCenter ? -w / 2 : al & Qt::AlignRight ? -w : 0;
    const double baseLine = al & Qt::AlignTop ? f.cap : al & Qt::AlignVCenter ? f.cap / 2 : 0;
    if (t.angle == 0 && k == 1) {
      Run& run = runs_[key];
      run.face = &f;
      place(run, f, s, t.x * un_.u + left, t.y * un_.u + baseLine);
      return;
    }
    Run one{&f, {}, {}};
    place(one, f, s, left, baseLine);
    QTransform m = base_;
    m.translate(un_.at(t.x), un_.at(t.y));
    if (t.angle != 0) m.rotate(-t.angle);
    m.scale(k, k);
    p_.setTransform(m);
    drawRun(one);
    p_.setTransform(base_);
  }

  // Writes the gathered runs.
  void flush() {
    for (auto& [key, run] : runs_) {
      drawRun(run);
      run.glyphs.clear();
      run.positions.clear();
    }
  }

 private:
  struct Run {
    Face* face = nullptr;
    QList<quint32> glyphs;
    QList<QPointF> positions;
  };

  void place(Run& run, Face& f, const QString& s, double x, double y) {
    for (QChar c : s) {
      const Face::Glyph& g = f.glyph(c);
      run.glyphs.push_back(g.index);
      // Each glyph on a whole unit too: its place moves by at most a 2400th of an inch.
      run.positions.push_back(un_.whole ? QPointF(std::round(x), std::round(y)) : QPointF(x, y));
      x += g.advance;
    }
  }

  void drawRun(const Run& run) {
    if (run.glyphs.isEmpty()) return;
    QGlyphRun g;
    g.setRawFont(run.face->raw);
    g.setGlyphIndexes(run.glyphs);
    g.setPositions(run.positions);
    p_.drawGlyphRun(QPointF(0, 0), g);
  }

  // On a whole-unit device the face is as large as the text; elsewhere one face is scaled.
  int faceKey(double height, bool bold) const {
    const int px =
        un_.whole ? std::max(1, static_cast<int>(std::lround(height * un_.u / capRatio()))) : 100;
    return px * 2 + (bold ? 1 : 0);
  }
  Face& face(int key, bool bold) {
    auto it = faces_.find(key);
    if (it == faces_.end()) it = faces_.try_emplace(key, sheetFont(bold, key / 2)).first;
    return it->second;
  }
  // Capitals' height over the face's size, the same for every size of an unhinted face.
  static double capRatio() {
    static const double r = QRawFont::fromFont(sheetFont(false, 1000)).capHeight() / 1000;
    return r;
  }

  QPainter& p_;
  Units un_;
  QTransform base_;
  std::map<int, Face> faces_;
  std::map<int, Run> runs_;
};

void drawShape(QPainter& p, const Shape& s, const Units& un, Tally& tally) {
  // Strokes, rings and discs of one colour and pen go out as one path each: the PDF then holds
  // one drawing state for each pen instead of one for each line or mark.
  // A disc is a dot: a round pen's end on a line of no length, a tenth of a circle's bytes.
  std::map<std::tuple<int, double, bool>, QPainterPath> paths;
  for (const Stroke& st : s.strokes) {
    QPainterPath& path = paths[{st.colour, st.width, false}];
    path.moveTo(un.at(st.x1, st.y1));
    path.lineTo(un.at(st.x2, st.y2));
  }
  for (const Ring& r : s.rings) {
    if (r.width == 0) {
      QPainterPath& path = paths[{r.colour, 2 * r.r, true}];
      path.moveTo(un.at(r.cx, r.cy));
      path.lineTo(un.at(r.cx, r.cy));
    } else {
      addCircle(paths[{r.colour, r.width, false}], un, r.cx, r.cy, r.r);
    }
  }
  p.setBrush(Qt::NoBrush);
  for (const auto& [key, path] : paths) {
    const auto [colour, width, round] = key;
    p.setPen(QPen(colourOf(colour), width * un.u, Qt::SolidLine, round ? Qt::RoundCap : Qt::FlatCap));
    p.drawPath(path);
  }
  tally.add(s.strokes.size() + s.rings.size());
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::black);
  for (const auto& poly : s.solids) {
    QPolygonF q;
    for (auto [x, y] : poly) q << un.at(x, y);
    p.drawPolygon(q);
  }
  p.setBrush(Qt::NoBrush);
  p.setPen(Qt::black);
  // Upright texts first, then the turned ones: each turned text needs a transform, and every
  // change of transform repeats the drawing state in a PDF.
  TextPainter texts(p, un);
  constexpr size_t kChunk = 4096;
  size_t n = 0;
  for (int turned = 0; turned < 2; ++turned)
    for (const Text& t : s.texts)
      if ((t.angle != 0) == (turned != 0)) {
        texts.draw(t);
        if (++n % kChunk == 0) {
          texts.flush();
          tally.add(kChunk);
        }
      }
  texts.flush();
  tally.add(n % kChunk);
}

void paintSheet(QPainter& p, const SheetDrawing& sheet, const Units& un, Tally& tally) {
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);
  tally.total = std::max<size_t>(1, sheet.plan.strokes.size() + sheet.plan.rings.size() +
                                        sheet.plan.texts.size() + sheet.frame.strokes.size() +
                                        sheet.frame.rings.size() + sheet.frame.texts.size());
  p.save();
  p.setClipRect(QRectF(un.at(sheet.area.x0, sheet.area.y0), un.at(sheet.area.x1, sheet.area.y1)));
  drawShape(p, sheet.plan, un, tally);
  p.restore();
  drawShape(p, sheet.frame, un, tally);
}

// Every sheet onto a device whose pages are already set to the paper; exact to the scale.
// `progress` hears the part done, 0 to 1; a sheet weighs as many as the points and lines it
// shows, and a PDF writes (compresses) a sheet's page when the next begins.
bool paintAll(const Plan& plan, QPagedPaintDevice& device, QPainter& painter,
              const std::function<void(double)>& progress) {
  double all = 0;
  for (int k = 0; k < plan.sheetCount(); ++k)
    all += 1.0 + static_cast<double>(plan.sheetPoints[static_cast<size_t>(k)].size() +
                                     plan.sheetLines[static_cast<size_t>(k)].size());
  constexpr double kDrawing = 0.7;  // of a sheet's time; the rest is writing its page
  double from = 0;
  for (int k = 0; k < plan.sheetCount(); ++k) {
    if (k > 0 && !device.newPage()) return false;
    if (progress && k > 0) progress(from);
    const double span = (1.0 + static_cast<double>(plan.sheetPoints[static_cast<size_t>(k)].size() +
                                                    plan.sheetLines[static_cast<size_t>(k)].size())) /
                        all;
    Tally tally{&progress, from, span * kDrawing};
    painter.save();
    const double u = device.logicalDpiX() / 25.4;
    if (device.logicalDpiY() != device.logicalDpiX())
      painter.scale(1, static_cast<double>(device.logicalDpiY()) / device.logicalDpiX());
    paintSheet(painter, drawSheet(plan, k), Units{u, true}, tally);
    painter.restore();
    from += span;
  }
  return true;
}

QPageLayout layoutOf(const Plan& plan) {
  // The paper by its name, so a printer takes it as A4 ... A0 and not as a custom size.
  static const QPageSize::PageSizeId kIds[] = {QPageSize::A0, QPageSize::A1, QPageSize::A2,
                                                QPageSize::A3, QPageSize::A4};
  return QPageLayout(QPageSize(kIds[static_cast<int>(plan.paper)]),
                     plan.landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                     QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

}  // namespace

void paintSheet(QPainter& p, const SheetDrawing& sheet) {
  Tally none;
  paintSheet(p, sheet, Units{1, false}, none);
}

bool writePdf(const Plan& plan, std::string& bytes, std::string& why,
              const std::function<void(double)>& progress) {
  QByteArray out;
  QBuffer buffer(&out);
  buffer.open(QIODevice::WriteOnly);
  {
    QPdfWriter pdf(&buffer);
    pdf.setResolution(1200);
    pdf.setCreator(QStringLiteral("ZENKO"));
    pdf.setTitle(QString::fromStdString(plan.jobName));
    pdf.setPageLayout(layoutOf(plan));
    QPainter painter;
    if (!painter.begin(&pdf)) {
      why = "ΤΟ ΑΡΧΕΙΟ PDF ΔΕΝ ΜΠΟΡΕΣΕ ΝΑ ΣΧΗΜΑΤΙΣΤΕΙ";
      return false;
    }
    bool ok = paintAll(plan, pdf, painter, progress);
    painter.end();
    if (ok && progress) progress(1);
    if (!ok) {
      why = "ΤΟ ΑΡΧΕΙΟ PDF ΔΕΝ ΜΠΟΡΕΣΕ ΝΑ ΣΧΗΜΑΤΙΣΤΕΙ";
      return false;
    }
  }
  bytes.assign(out.constData(), static_cast<size_t>(out.size()));
  return true;
}

std::string printPlan(const Plan& plan) {
  // The dialog is a window: only the desktop program has them.
  if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
    return "Η ΕΚΤΥΠΩΣΗ ΓΙΝΕΤΑΙ ΜΟΝΟ ΑΠΟ ΤΟ ΠΡΟΓΡΑΜΜΑ ΜΕ ΠΑΡΑΘΥΡΑ";
  QPrinter printer(QPrinter::HighResolution);
  printer.setPageLayout(layoutOf(plan));
  // The sheet is laid out from the paper's corner; the margins keep it off the unprintable edge.
  printer.setFullPage(true);
  printer.setFromTo(1, plan.sheetCount());
  QPrintDialog dialog(&printer);
  dialog.setWindowTitle(QStringLiteral("ΕΚΤΥΠΩΣΗ ΣΧΕΔΙΟΥ"));
  if (dialog.exec() != QDialog::Accepted) return {};
  // A paper changed in the dialog would change the scale: the plan is kept as laid out.
  printer.setPageLayout(layoutOf(plan));
  QPainter painter;
  if (!painter.begin(&printer) || !paintAll(plan, printer, painter, {}))
    return "Η ΕΚΤΥΠΩΣΗ ΔΕΝ ΟΛΟΚΛΗΡΩΘΗΚΕ";
  painter.end();
  return {};
}

QImage previewImage(const Plan& plan, int k, int w, int h) {
  QImage img(w, h, QImage::Format_ARGB32);
  img.fill(QColor(160, 160, 160));
  const double kx = (w - 8) / plan.page.w, ky = (h - 8) / plan.page.h, s = std::min(kx, ky);
  QPainter painter(&img);
  painter.translate((w - plan.page.w * s) / 2, (h - plan.page.h * s) / 2);
  painter.scale(s, s);
  painter.fillRect(QRectF(0, 0, plan.page.w, plan.page.h), Qt::white);
  paintSheet(painter, drawSheet(plan, k));
  painter.end();
  return img;
}

namespace {

// A plan this large takes seconds to write: the desktop program shows how far it has come.
// The dialog only reports (the model waits for nothing and cannot be left half done).
bool writePdfShowingProgress(const Plan& plan, std::string& bytes, std::string& why) {
  const size_t items = plan.values.points.size() + plan.lines.size();
  if (items < kProgressFrom || !qobject_cast<QApplication*>(QCoreApplication::instance()))
    return writePdf(plan, bytes, why);
  QProgressDialog dialog(QStringLiteral("ΓΡΑΦΕΤΑΙ ΤΟ ΑΡΧΕΙΟ PDF ..."), QString(), 0, 1000,
                         QApplication::activeWindow());
  dialog.setWindowTitle(QStringLiteral("ΑΠΟΘΗΚΕΥΣΗ PDF"));
  dialog.setWindowModality(Qt::ApplicationModal);
  dialog.setCancelButton(nullptr);
  dialog.setMinimumDuration(kProgressAfterMs);
  dialog.setAutoClose(false);
  dialog.setMinimumWidth(420);
  dialog.setValue(0);
  int shown = -1;
  const bool ok = writePdf(plan, bytes, why, [&](double part) {
    const int v = std::clamp(static_cast<int>(part * 1000), 0, 1000);
    if (v == shown) return;
    shown = v;
    dialog.setValue(v);
    // The window system's expose and paint events, without the user's input (the dialog is modal).
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  });
  return ok;
}

}  // namespace

const PlotBackend& qtBackend() {
  static const PlotBackend kBackend{
      writePdfShowingProgress, printPlan, [](const Plan& plan, int k, int w, int h) {
        QImage img = previewImage(plan, k, w, h);
        std::vector<std::uint32_t> px(static_cast<size_t>(w) * static_cast<size_t>(h));
        for (int y = 0; y < h; ++y) {
          const auto* row = reinterpret_cast<const std::uint32_t*>(img.constScanLine(y));
          std::copy(row, row + w, px.begin() + static_cast<std::ptrdiff_t>(y) * w);
        }
        return px;
      }};
  return kBackend;
}

}  // namespace zenko::plot
