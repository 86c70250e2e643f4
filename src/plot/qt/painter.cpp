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

void drawText(QPainter& p, const Text& t) {
  static const QFont kFonts[2] = {sheetFont(false), sheetFont(true)};
  const QFont& font = kFonts[t.bold ? 1 : 0];
  const QFontMetricsF fm(font);
  const QString s = QString::fromStdString(t.s);
  // The text's box runs from the baseline to the top of its capitals, as a CAD program's.
  const double k = t.height / fm.capHeight();
  const double w = fm.horizontalAdvance(s), cap = fm.capHeight();
  const Qt::Alignment al = alignmentOf(t.attach);
  const double left = al & Qt::AlignHCenter ? -w / 2 : al & Qt::AlignRight ? -w : 0;
  const double base = al & Qt::AlignTop ? cap : al & Qt::AlignVCenter ? cap / 2 : 0;
  p.save();
  p.translate(t.x, t.y);
  if (t.angle != 0) p.rotate(-t.angle);
  p.scale(k, k);
  p.setFont(font);
  p.drawText(QPointF(left, base), s);
  p.restore();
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
  for (const Ring& r : s.rings) {
    if (r.width == 0) {
      p.setPen(Qt::NoPen);
      p.setBrush(colourOf(r.colour));
    } else {
      pen.setColor(colourOf(r.colour));
      pen.setWidthF(r.width);
      p.setPen(pen);
      p.setBrush(Qt::NoBrush);
    }
    p.drawEllipse(QPointF(r.cx, r.cy), r.r, r.r);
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
  for (const Text& t : s.texts) drawText(p, t);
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
