#include "ui/digit_stamp.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPainter>
#include <QTextLayout>
#ifdef __SSE2__
#include <emmintrin.h>
#endif
#include <algorithm>
#include <cmath>
#include <cstring>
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
      m.rowWidth = (m.w + 3) / 4 * 4;
      m.rows.assign(static_cast<size_t>(m.rowWidth * m.h), 0);
      for (int y = 0; y < m.h; ++y)
        for (int x = 0; x < m.w; ++x) {
          const QRgb v = img.pixel(x0 + x, y0 + y);
          if (qRed(v) != qGreen(v) || qRed(v) != qBlue(v)) return false;
          m.rows[static_cast<size_t>(y * m.rowWidth + x)] = static_cast<uint8_t>(255 - qRed(v));
        }
    }
  // A cell: the character's advance across, one em down from the top of its line.
  const QFontMetricsF metrics(font);
  const double advance = places[1].x() - places[0].x();
  const double em = font.pixelSize() > 0 ? font.pixelSize() : metrics.height();
  for (int d = 0; d < 10; ++d)
    for (int i = 0; i < kMaxDigits; ++i) {
      const Mask& m = masks_[static_cast<size_t>(d)][static_cast<size_t>(i)];
      if (m.w == 0) continue;
      const double left = places[i].x(), right = left + advance;
      // What the stamp writes reaches rowWidth across, the empty pixels of the row included.
      for (double out : {left - m.dx, m.dx + m.rowWidth - right, -metrics.ascent() - m.dy,
                         m.dy + m.h - (em - metrics.ascent())})
        overhang_ = std::max(overhang_, static_cast<int>(std::ceil(out)));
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
      std::string number;
      for (int i = 0; i < len; ++i) number += static_cast<char>('0' + (first + i * 3) % 10);
      probes.push_back({QPoint(-size + first * size * 3, len * size * 2 - first % 3), number});
    }
  probes.push_back({QPoint(w - size * 2, size), "8888888"});
  probes.push_back({QPoint(size, h + size / 3), "4096"});
  {
    QPainter p(&byQt);
    p.setFont(font);
    p.setPen(QColor::fromRgb(colour));
    for (const auto& [at, number] : probes) p.drawText(at, QString::fromStdString(number));
  }
  for (const auto& [at, number] : probes) s->draw(byMasks, at.x(), at.y(), number);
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

void DigitStamp::blend(uint32_t& px, uint32_t a) const {
  if (a != 0) px = a == 255 ? colour_ : share_[a] + scaled(px, 255 - a);
}

void DigitStamp::blendBox(uint32_t* box, size_t stride, const Mask& m) const {
#ifndef __SSE2__
  for (int r = 0; r < m.h; ++r, box += stride)
    for (int c = 0; c < m.w; ++c) blend(box[c], m.rows[static_cast<size_t>(r * m.rowWidth + c)]);
#else
  // Per channel, as scaled() does: d (255 - a) rounded by adding its own high byte and a half,
  // then the colour's share at a added. Where a is 0 the pixel comes back as it was.
  const __m128i zero = _mm_setzero_si128(), half = _mm_set1_epi16(0x80);
  auto rounded = [&](__m128i t) {
    return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), half), 8);
  };
  const uint8_t* cov = m.rows.data();
  for (int r = 0; r < m.h; ++r, box += stride, cov += m.rowWidth)
    for (int i = 0; i < m.rowWidth; i += 4) {
      uint32_t four;
      std::memcpy(&four, cov + i, 4);
      if (four == 0) continue;
      // 255 - a for each pixel, spread over its four channels.
      const __m128i rest = _mm_xor_si128(_mm_cvtsi32_si128(static_cast<int>(four)),
                                         _mm_set1_epi8(static_cast<char>(0xFF)));
      const __m128i twice = _mm_unpacklo_epi8(rest, rest);
      const __m128i spread = _mm_unpacklo_epi16(twice, twice);
      auto* at = reinterpret_cast<__m128i*>(box + i);
      const __m128i d = _mm_loadu_si128(at);
      const __m128i lo = rounded(
          _mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), _mm_unpacklo_epi8(spread, zero)));
      const __m128i hi = rounded(
          _mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), _mm_unpackhi_epi8(spread, zero)));
      const __m128i share =
          _mm_set_epi32(static_cast<int>(share_[cov[i + 3]]), static_cast<int>(share_[cov[i + 2]]),
                        static_cast<int>(share_[cov[i + 1]]), static_cast<int>(share_[cov[i]]));
      // No channel carries: the two shares of a channel add up to at most 255.
      _mm_storeu_si128(at, _mm_add_epi8(_mm_packus_epi16(lo, hi), share));
    }
#endif
}

bool DigitStamp::draw(QImage& image, int x, int y, std::string_view digits) const {
  return draw(reinterpret_cast<uint32_t*>(image.bits()), image.width(), image.height(),
              static_cast<size_t>(image.bytesPerLine() / 4), x, y, digits);
}

bool DigitStamp::draw(uint32_t* bits, int W, int H, size_t stride, int x, int y,
                      std::string_view digits) const {
  if (digits.empty() || digits.size() > static_cast<size_t>(kMaxDigits) ||
      !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return false;
  for (size_t i = 0; i < digits.size(); ++i) {
    const Mask& m = masks_[static_cast<size_t>(digits[i] - '0')][i];
    const int left = x + m.dx, top = y + m.dy;
    if (left >= 0 && top >= 0 && left + m.rowWidth <= W && top + m.h <= H) {
      blendBox(bits + static_cast<size_t>(top) * stride + static_cast<size_t>(left), stride, m);
      continue;
    }
    // Across an edge: only the pixels on the image.
    for (int r = std::max(0, -top); r < std::min(m.h, H - top); ++r)
      for (int c = std::max(0, -left); c < std::min(m.w, W - left); ++c)
        blend(bits[static_cast<size_t>(top + r) * stride + static_cast<size_t>(left + c)],
              m.rows[static_cast<size_t>(r * m.rowWidth + c)]);
  }
  return true;
}

QRect DigitStamp::box(int x, int y, std::string_view digits) const {
  QRect r;
  for (size_t i = 0; i < digits.size() && i < static_cast<size_t>(kMaxDigits); ++i) {
    const Mask& m = masks_[static_cast<size_t>(digits[i] - '0')][i];
    r |= QRect(x + m.dx, y + m.dy, m.w, m.h);
  }
  return r;
}

}  // namespace zenko::ui
