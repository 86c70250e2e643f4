// Point numbers stamped from glyph masks must give exactly the pixels Qt's own text gives,
// since the label places are chosen from those pixels.
#include <gtest/gtest.h>

#include <QPainter>
#include <cmath>
#include <random>

#include "drawing/view.h"
#include "ui/digit_stamp.h"
#include "ui/fonts.h"
#include "ui/image_canvas.h"

namespace zenko::ui {
namespace {

QFont numberFont() {
  return surfaceFontFor(drawing::numberFont());
}

// Lines of the editor's colours over white, then many of them crossed by more.
QImage busyGround(int w, int h, std::mt19937& rng) {
  QImage img(w, h, QImage::Format_RGB32);
  img.fill(Qt::white);
  QPainter p(&img);
  const QRgb colours[] = {0x000000, 0xC00000, 0xC000C0, 0x008000, 0x0000C0, 0xC0C0C0, 0x400040};
  std::uniform_int_distribution<int> x(-20, w + 20), y(-20, h + 20), c(0, 6);
  for (int i = 0; i < 400; ++i) {
    p.setPen(QColor::fromRgb(colours[c(rng)]));
    p.drawLine(x(rng), y(rng), x(rng), y(rng));
  }
  return img;
}

TEST(DigitStamp, GivesQtsPixelsForNumbersAnywhereOverAnyGround) {
  std::mt19937 rng(20261214);
  const int w = 400, h = 300;
  // The redraw's colour, red for new points, and the white that erases.
  for (QRgb colour : {0xFF400040u, 0xFFC00000u, 0xFFFFFFFFu, 0xFF000000u}) {
    auto stamp = DigitStamp::make(numberFont(), colour);
    ASSERT_NE(stamp, nullptr) << std::hex << colour;
    QImage byQt = busyGround(w, h, rng), byStamp = byQt.copy();
    std::uniform_int_distribution<int> x(-60, w + 10), y(-10, h + 20), len(1, 7), digit(0, 9);
    QPainter p(&byQt);
    p.setFont(numberFont());
    p.setPen(QColor::fromRgb(colour));
    for (int i = 0; i < 3000; ++i) {
      std::string s;
      for (int k = len(rng); k > 0; --k) s += static_cast<char>('0' + digit(rng));
      const int ax = x(rng), ay = y(rng);
      p.drawText(QPoint(ax, ay), QString::fromStdString(s));
      ASSERT_TRUE(stamp->draw(byStamp, ax, ay, s)) << s;
    }
    p.end();
    int differ = 0;
    for (int r = 0; r < h; ++r)
      for (int c = 0; c < w; ++c) differ += byQt.pixel(c, r) != byStamp.pixel(c, r);
    EXPECT_EQ(differ, 0) << std::hex << colour;
  }
}

TEST(DigitStamp, LeavesAnyOtherTextToQtAndTheImageAsItWas) {
  auto stamp = DigitStamp::make(numberFont(), 0xFF400040u);
  ASSERT_NE(stamp, nullptr);
  QImage img(100, 40, QImage::Format_RGB32);
  img.fill(Qt::white);
  const QImage before = img.copy();
  for (const char* s : {"", "12a", "-5", "1.5", " 7", "12345678"})
    EXPECT_FALSE(stamp->draw(img, 10, 20, s)) << '"' << s << '"';
  EXPECT_EQ(img, before);
  EXPECT_TRUE(stamp->draw(img, 10, 20, "1234567"));
  EXPECT_NE(img, before);
}

// What the stamp may change lies within its overhang of the characters' cells (an advance
// across, an em down from the top of the line), and the editor's number font keeps to the
// overhang under which the canvas lets two threads write labels at once.
TEST(DigitStamp, OverhangBoundsEveryBoxItMayChange) {
  const QFont font = numberFont();
  auto stamp = DigitStamp::make(font, 0xFF400040u);
  ASSERT_NE(stamp, nullptr);
  EXPECT_LE(stamp->overhang(), platform::kSharedTextOverhang);
  const QFontMetricsF m(font);
  const double advance = m.horizontalAdvance(QString(7, '0')) / 7;
  const int o = stamp->overhang();
  for (int len = 1; len <= DigitStamp::kMaxDigits; ++len)
    for (int first = 0; first < 10; ++first) {
      std::string s;
      for (int i = 0; i < len; ++i) s += static_cast<char>('0' + (first + i * 7) % 10);
      const QRect b = stamp->box(0, 0, s);  // the pen at (0, 0), on the baseline
      EXPECT_GE(b.left(), -o) << s;
      EXPECT_LE(b.right() + 1, std::ceil(len * advance) + o) << s;
      EXPECT_GE(b.top(), std::floor(-m.ascent()) - o) << s;
      EXPECT_LE(b.bottom() + 1, std::ceil(font.pixelSize() - m.ascent()) + o) << s;
    }
}

// The canvas hands numbers over to the stamp once it has written enough of them: the pixels go
// on as Qt's own, at the places Qt puts them, and other text stays Qt's.
TEST(DigitStamp, TakesOverAnEditorCanvasWithoutAPixelChanged) {
  std::mt19937 rng(7);
  ImageCanvas canvas(6000, 4500);
  canvas.clear(0xFFFFFF);
  QImage byQt = canvas.image().copy();
  QPainter p(&byQt);
  p.setFont(numberFont());
  p.setPen(QColor::fromRgb(platform::argbOf(drawing::kRedrawColour)));
  const int ascent = QFontMetrics(numberFont()).ascent();
  std::uniform_real_distribution<double> x(-500, 6100), y(-300, 4600);
  std::uniform_int_distribution<int> number(1, 100000);
  for (int i = 0; i < 2000; ++i) {
    const double ax = x(rng), ay = y(rng);
    const std::string s = i % 50 == 0 ? "Α" + std::to_string(i) : std::to_string(number(rng));
    canvas.text(ax, ay, s, drawing::numberFont(), drawing::kRedrawColour);
    p.drawText(QPoint(platform::RasterCanvas::pixelOf(ax), platform::RasterCanvas::pixelOf(ay) + ascent),
               QString::fromStdString(s));
  }
  p.end();
  EXPECT_EQ(canvas.image(), byQt);
}

// The label places are counted from a plane of the pixels kept beside the image: after Qt's
// text, the stamp's, lines, a closed and reopened painter and a new ground, every run must
// count what the pixels give sample by sample.
TEST(DigitStamp, LeavesTheCanvasCountingWhatItsPixelsShow) {
  std::mt19937 rng(11);
  std::uniform_real_distribution<double> x(-500, 6100), y(-300, 4600);
  std::uniform_int_distribution<int> number(1, 1000000), length(1, 80);
  for (int ground : {0xFFFFFF, 0x400000}) {
    ImageCanvas canvas(6000, 4500);
    canvas.clear(ground);
    int inked = 0;
    for (int i = 0; i < 1600; ++i) {
      if (i % 40 == 0) canvas.line(x(rng), y(rng), x(rng), y(rng), 0xC0C0C0);
      const std::string s = i % 70 == 0 ? "Α-" + std::to_string(i) : std::to_string(number(rng));
      canvas.text(x(rng), y(rng), s, drawing::numberFont(), drawing::kRedrawColour);
      if (i == 900) (void)canvas.image();  // the painter closes; the next text opens it anew
    }
    for (int k = 0; k < 4000; ++k) {
      const bool across = k % 2 == 0;
      const double step = k % 7 == 0 ? 7 : 4;
      const double ax = std::round(x(rng)), ay = std::round(y(rng));
      const int to = length(rng);
      const int fast = canvas.countOther(ground, ax, ay, across ? step : 0, across ? 0 : step, 0,
                                         to, 1000000);
      const int slow = canvas.Canvas::countOther(ground, ax, ay, across ? step : 0,
                                                 across ? 0 : step, 0, to, 1000000);
      ASSERT_EQ(fast, slow) << ground << " " << ax << " " << ay << " " << step << " " << across;
      inked += slow > 0 && ax >= 0 && ay >= 0 && ax < 5000 && ay < 4000;
    }
    EXPECT_GT(inked, 400);  // runs over text and lines, not only the empty ground
  }
}

}  // namespace
}  // namespace zenko::ui
