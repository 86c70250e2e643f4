#include "plot/qt/painter.h"

#include <QApplication>
#include <QBuffer>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainterPath>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <cmath>
#include <map>
#include <utility>

namespace zenko::plot {

namespace {

QColor colourOf(int c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

// The face of every text of the sheet: it holds Greek, and is embedded in the PDF.
QFont sheetFont(bool bold) {
  QFont f(QStringLiteral("Liberation Sans"));
  f.setPixelSize(100);  // measured at this size, then scaled to the height asked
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

// `base` is the painter's transform in millimetres; each text sets its own from it, so no
// text saves and restores the whole painter state (which a PDF repeats for every text).
void drawText(QPainter& p, const QTransform& base, const Text& t) {
  static const QFont kFonts[2] = {sheetFont(false), sheetFont(true)};
  static const QFontMetricsF kMetrics[2] = {QFontMetricsF(kFonts[0]), QFontMetricsF(kFonts[1])};
  const int f = t.bold ? 1 : 0;
  const QFontMetricsF& fm = kMetrics[f];
  if (p.font() != kFonts[f]) p.setFont(kFonts[f]);
  const QString s = QString::fromStdString(t.s);
  // The text's box runs from the baseline to the top of its capitals, as a CAD program's.
  const double cap = fm.capHeight(), k = t.height / cap;
  const double w = fm.horizontalAdvance(s);
  const Qt::Alignment al = alignmentOf(t.attach);
  const double left = al & Qt::AlignHCenter ? -w / 2 : al & Qt::AlignRight ? -w : 0;
  const double baseLine = al & Qt::AlignTop ? cap : al & Qt::AlignVCenter ? cap / 2 : 0;
  QTransform m = base;
  m.translate(t.x, t.y);
  if (t.angle != 0) m.rotate(-t.angle);
  m.scale(k, k);
  p.setTransform(m);
  p.drawText(QPointF(left, baseLine), s);
}

void drawShape(QPainter& p, const Shape& s) {
  QPen pen(Qt::black);
  pen.setCapStyle(Qt::FlatCap);
  for (const Stroke& st : s.strokes) {
    pen.setColor(colourOf(st.colour));
    pen.setWidthF(st.width);
    p.setPen(pen);
    p.drawLine(QPointF(st.x1, st.y1), QPointF(st.x2, st.y2));
  }
  // Rings of one colour and pen go out as one path: a PDF of 100 000 points then holds one
  // drawing state for their marks instead of one for each.
  // A disc is a dot: a round pen's end on a line of no length, a tenth of a circle's bytes.
  std::map<std::pair<int, double>, QPainterPath> rings;
  for (const Ring& r : s.rings) {
    QPainterPath& path = rings[{r.colour, r.width == 0 ? -2 * r.r : r.width}];
    if (r.width == 0) {
      path.moveTo(r.cx, r.cy);
      path.lineTo(r.cx, r.cy);
    } else {
      path.addEllipse(QPointF(r.cx, r.cy), r.r, r.r);
    }
  }
  p.setBrush(Qt::NoBrush);
  for (const auto& [key, path] : rings) {
    const auto [colour, width] = key;
    QPen ringPen(colourOf(colour), std::fabs(width), Qt::SolidLine,
                 width < 0 ? Qt::RoundCap : Qt::FlatCap);
    p.setPen(ringPen);
    p.drawPath(path);
  }
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::black);
  for (const auto& poly : s.solids) {
    QPolygonF q;
    for (auto [x, y] : poly) q << QPointF(x, y);
    p.drawPolygon(q);
  }
  p.setBrush(Qt::NoBrush);
  p.setPen(Qt::black);
  const QTransform base = p.transform();
  for (const Text& t : s.texts) drawText(p, base, t);
  p.setTransform(base);
}

// Every sheet onto a device whose pages are already set to the paper; exact to the scale.
bool paintAll(const Plan& plan, QPagedPaintDevice& device, QPainter& painter) {
  for (int k = 0; k < plan.sheetCount(); ++k) {
    if (k > 0 && !device.newPage()) return false;
    painter.save();
    const double dotsPerMm = device.logicalDpiX() / 25.4;
    painter.scale(dotsPerMm, device.logicalDpiY() / 25.4);
    paintSheet(painter, drawSheet(plan, k));
    painter.restore();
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
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);
  p.save();
  p.setClipRect(QRectF(sheet.area.x0, sheet.area.y0, sheet.area.w(), sheet.area.h()));
  drawShape(p, sheet.plan);
  p.restore();
  drawShape(p, sheet.frame);
}

bool writePdf(const Plan& plan, std::string& bytes, std::string& why) {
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
    bool ok = paintAll(plan, pdf, painter);
    painter.end();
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
  if (!painter.begin(&printer) || !paintAll(plan, printer, painter))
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

const PlotBackend& qtBackend() {
  static const PlotBackend kBackend{
      writePdf, printPlan, [](const Plan& plan, int k, int w, int h) {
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
