#include "ui/image_canvas.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "ui/fonts.h"

namespace zenko::ui {

void ImageCanvas::resize(int widthTwips, int heightTwips) {
  widthTwips_ = widthTwips;
  heightTwips_ = heightTwips;
  int w = platform::pixelsFor(widthTwips);
  int h = platform::pixelsFor(heightTwips);
  image_ = QImage(w, h, QImage::Format_RGB32);
  image_.fill(Qt::white);
  attach(reinterpret_cast<uint32_t*>(image_.bits()), widthTwips, heightTwips,
         static_cast<int>(image_.bytesPerLine() / 4));
}

void ImageCanvas::text(double x, double y, const std::string& s, const platform::Font& font,
                       int colour) {
  QFont f = fontFor(font);
  // Points at 20 twips each, so the text has the same size on every screen.
  f.setPixelSize(
      std::max(1, static_cast<int>(std::lround(font.size * 20 / platform::kTwipsPerPixel))));
  QPainter p(&image_);
  p.setFont(f);
  uint32_t argb = platform::argbOf(colour);
  p.setPen(QColor::fromRgb(argb));
  QFontMetrics fm(f);
  int px = pixelOf(x), py = pixelOf(y);
  p.drawText(QPoint(px, py + fm.ascent()), QString::fromStdString(s));
  p.end();
  // Painting detaches a shared image: keep the rasteriser on the buffer the image now has.
  attach(reinterpret_cast<uint32_t*>(image_.bits()), widthTwips_, heightTwips_,
         static_cast<int>(image_.bytesPerLine() / 4));
}

}  // namespace zenko::ui
