#include "ui/digit_stamp.h"

#include <QGlyphRun>
#include <QPainter>
#include <QTextLayout>
#include <algorithm>
#include <mutex>

namespace zenko::ui {

namespace {

// Each channel scaled by a / 255, rounded as the raster engine rounds.
uint32_t scaled(uint32_t x, uint32_t a) {
  uint32_t lo = (x & 0xff00ffu) * a;
  lo = ((lo + ((lo >> 8) & 0xff00ffu) + 0x800080u) >> 8) & 0xff00ffu;
  uint32_t hi = ((x >> 8) & 0xff00ffu) * a;
  hi = (hi + ((hi >> 8) & 0xff00ffu) + 0x800080u) & 0xff00ff00u;
  return hi | lo;
}

// The glyphs of the ten digits and the pen positions of a number's places, as Qt lays them out.
bool layDigits(const QFont& font, QGlyphRun& digits, QList<QPointF>& places) {
  auto runOf = [&](const QString& s, QGlyphRun& run) {
    QTextLayout layout(s, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    const auto runs = layout.glyphRuns();
    if (runs.size() != 1 || runs[0].glyphIndexes().size() != s.size()) return false;
    run = runs[0];
    return true;
  };
  QGlyphRun zeros;
  if (!runOf("0123456789", digits) || !runOf(QString(DigitStamp::kMaxDigits, '0'), zeros))
    return false;
  places = zeros.positions();
  return true;
}

// The ground the masks are proved on: every channel takes many values, so any rounding of the
// blend that differs shows.
QImage patterned(int w, int h) {
  QImage img(w, h, QImage::Format_RGB32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      img.setPixel(x, y, (x / 7) % 5 == 0 ? qRgb(255, 255, 255)
                                          : qRgb((x * 37 + y * 11) & 255, (x * 13 + y * 71) & 255,
                                                 (x * 5 + y * 29 + 90) & 255));
  return img;
}

}  // namespace

bool DigitStamp::takeMasks(const QFont& font) {
  QGlyphRun digits;
  QList<QPointF> places;
  if (!layDigits(font, digits, places)) return false;
  // Each glyph alone, black on white, where the blend leaves 255 minus its coverage.
  const int pad = 4 * std::max(8, font.pixelSize());
  const int side = 2 * pad + font.pixelSize() * (kMaxDigits + 2);
  QImage img(side, side, QImage::Format_RGB32);
  for (int d = 0; d < 10; ++d)
    for (int i = 0; i < kMaxDigits; ++i) {
      img.fill(Qt::white);
      QGlyphRun one;
      one.setRawFont(digits.rawFont());
      one.setGlyphIndexes({digits.glyphIndexes()[d]});
      one.setPositions({QPointF(places[i].x(), 0)});  // on the baseline, as drawText's origin
      {
        QPainter p(&img);
        p.setFont(font);
        p.setPen(Qt::black);
        p.drawGlyphRun(QPointF(pad, pad), one);
      }
      int x0 = side, y0 = side, x1 = -1, y1 = -1;
      for (int y = 0; y < side; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < side; ++x)
          if (row[x] != 0xFFFFFFFFu) {
            x0 = std::min(x0, x);
            x1 = std::max(x1, x);
            y0 = std::min(y0, y);
            y1 = std::max(y1, y);
          }
      }
      Mask& m = masks_[static_cast<size_t>(d)][static_cast<size_t>(i)];
      if (x1 < 0) continue;  // a glyph with no ink
      if (x0 == 0 || y0 == 0 || x1 == side - 1 || y1 == side - 1) return false;
      m.dx = x0 - pad;
      m.dy = y0 - pad;
      m.w = x1 - x0 + 1;
      m.h = y1 - y0 + 1;
      for (int y = 0; y < m.h; ++y)
        for (int x = 0; x < m.w; ++x) {
          const QRgb v = img.pixel(x0 + x, y0 + y);
          if (qRed(v) != qGreen(v) || qRed(v) != qBlue(v)) return false;
          if (qRed(v) != 255)
            m.ink.push_back({static_cast<int16_t>(x), static_cast<int16_t>(y),
                             static_cast<uint8_t>(255 - qRed(v))});
        }
    }
  return true;
}

std::unique_ptr<DigitStamp> DigitStamp::make(const QFont& font, QRgb colour) {
  std::unique_ptr<DigitStamp> s(new DigitStamp);
  s->colour_ = colour | 0xff000000u;
  for (uint32_t a = 0; a < 256; ++a) s->share_[a] = scaled(s->colour_, a);
  if (!s->takeMasks(font)) return nullptr;
  // The proof: numbers of every length with every digit in every place, over one another and
  // across the edges, drawn by Qt and by the masks.
  const int size = std::max(8, font.pixelSize());
  const int w = size * 30, h = size * 14;
  QImage byQt = patterned(w, h), byMasks = byQt;
  std::vector<std::pair<QPoint, std::string>> probes;
  for (int len = 1; len <= kMaxDigits; ++len)
    for (int first = 0; first < 10; ++first) {
      std::string s;
      for (int i = 0; i < len; ++i) s += static_cast<char>('0' + (first + i * 3) % 10);
      probes.push_back({QPoint(-size + first * size * 3, len * size * 2 - first % 3), s});
    }
  probes.push_back({QPoint(w - size * 2, size), "8888888"});
  probes.push_back({QPoint(size, h + size / 3), "4096"});
  {
    QPainter p(&byQt);
    p.setFont(font);
    p.setPen(QColor::fromRgb(colour));
    for (const auto& [at, s] : probes) p.drawText(at, QString::fromStdString(s));
  }
  for (const auto& [at, text] : probes) s->draw(byMasks, at.x(), at.y(), text);
  if (byQt != byMasks) return nullptr;
  return s;
}

const DigitStamp* DigitStamp::kept(const QFont& font, QRgb colour, bool makeIfMissing) {
  // By the font's key, not the font: nothing of Qt's outlives the application in here.
  struct Kept {
    QString font;
    QRgb colour;
    std::unique_ptr<DigitStamp> stamp;
  };
  static std::mutex guard;
  static std::vector<Kept> all;  // a few fonts and colours
  const std::lock_guard lock(guard);
  const QString key = font.key();
  for (const auto& k : all)
    if (k.colour == colour && k.font == key) return k.stamp.get();
  if (!makeIfMissing) return nullptr;
  all.push_back({key, colour, make(font, colour)});
  return all.back().stamp.get();
}

bool DigitStamp::draw(QImage& image, int x, int y, std::string_view digits) const {
  if (digits.empty() || digits.size() > static_cast<size_t>(kMaxDigits) ||
      !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return false;
  const int W = image.width(), H = image.height();
  const auto stride = static_cast<size_t>(image.bytesPerLine() / 4);
  auto* bits = reinterpret_cast<uint32_t*>(image.bits());
  // The colour's share and what is left of the pixel, each rounded, as Qt blends text.
  auto put = [this](uint32_t& px, uint32_t a) {
    px = a == 255 ? colour_ : share_[a] + scaled(px, 255 - a);
  };
  for (size_t i = 0; i < digits.size(); ++i) {
    const Mask& m = masks_[static_cast<size_t>(digits[i] - '0')][i];
    const int left = x + m.dx, top = y + m.dy;
    if (left >= 0 && top >= 0 && left + m.w <= W && top + m.h <= H) {
      uint32_t* box = bits + static_cast<size_t>(top) * stride + static_cast<size_t>(left);
      for (const Ink& k : m.ink) put(box[static_cast<size_t>(k.y) * stride + k.x], k.coverage);
      continue;
    }
    for (const Ink& k : m.ink) {
      const int px = left + k.x, py = top + k.y;
      if (px >= 0 && py >= 0 && px < W && py < H)
        put(bits[static_cast<size_t>(py) * stride + static_cast<size_t>(px)], k.coverage);
    }
  }
  return true;
}

}  // namespace zenko::ui
