#include "ui/image_canvas.h"

#include <QFontMetrics>
#include <algorithm>
#include <cmath>

#include "ui/fonts.h"

namespace zenko::ui {

ImageCanvas::~ImageCanvas() {
  finishText();
}

void ImageCanvas::resize(int widthTwips, int heightTwips) {
  finishText();
  widthTwips_ = widthTwips;
  heightTwips_ = heightTwips;
  int w = platform::pixelsFor(widthTwips);
  int h = platform::pixelsFor(heightTwips);
  image_ = QImage(w, h, QImage::Format_RGB32);
  image_.fill(Qt::white);
  attachImage();
}

void ImageCanvas::attachImage() {
  pixels_ = reinterpret_cast<uint32_t*>(image_.bits());
  attach(pixels_, widthTwips_, heightTwips_, static_cast<int>(image_.bytesPerLine() / 4));
}

const QImage& ImageCanvas::image() const {
  finishText();
  return image_;
}

void ImageCanvas::finishText() const {
  if (painter_.isActive()) painter_.end();
}

void ImageCanvas::prepareText(const platform::Font& font, int colour) {
  // One painter for a run of labels: opening one for each costs more than the text itself.
  // The lines and dots go straight into the same pixels meanwhile, as the painter draws at once.
  if (!painter_.isActive()) {
    painter_.begin(&image_);
    // Painting detaches a shared image: keep the rasteriser on the buffer the image now has.
    attachImage();
    painterFont_.reset();
    painterColour_.reset();
  }
  bool restamp = false;
  if (painterFont_ != font) {
    // Points at 20 twips each, so the text has the same size on every screen.
    const QFont f = surfaceFontFor(font);
    painter_.setFont(f);
    painterMetrics_.emplace(f);
    ascent_ = painterMetrics_->ascent();
    painterFont_ = font;
    restamp = true;
  }
  const QRgb rgb = platform::argbOf(colour);
  if (painterColour_ != colour) {
    painter_.setPen(QColor::fromRgb(rgb));
    painterColour_ = colour;
    restamp = true;
  }
  // A few numbers cost Qt less than proving the stamp; a drawing full of them, far more.
  constexpr int kTextsBeforeStamp = 500;
  if (restamp) {
    stamp_ = DigitStamp::kept(painter_.font(), rgb, false);
    textsByQt_ = 0;
  }
  if (!stamp_ && ++textsByQt_ == kTextsBeforeStamp)
    stamp_ = DigitStamp::kept(painter_.font(), rgb, true);
}

void ImageCanvas::changed(const QRect& r) {
  pixelsChanged(r.left(), r.top(), r.right() + 1, r.bottom() + 1);
}

bool ImageCanvas::stamped(QPoint at, const std::string& s) {
  if (!stamp_ || !stamp_->draw(pixels_, image_.width(), image_.height(),
                               static_cast<size_t>(image_.bytesPerLine() / 4), at.x(), at.y(), s))
    return false;
  changed(stamp_->box(at.x(), at.y(), s));
  return true;
}

void ImageCanvas::textByQt(QPoint at, const std::string& s, const QFontMetrics& metrics) {
  const QString q = QString::fromStdString(s);
  painter_.drawText(at, q);
  // Qt's box covers the pixels the text inks; the margin is for its smoothing.
  changed(metrics.boundingRect(q).translated(at).adjusted(-2, -2, 2, 2));
}

void ImageCanvas::text(double x, double y, const std::string& s, const platform::Font& font,
                       int colour) {
  if (shared_) {
    // Nothing of the canvas but the pixels and their plane may change here: the other thread
    // reads the painter's font, colour and stamp, which shareText set.
    if (font == *painterFont_ && colour == *painterColour_) {
      const QPoint at(pixelOf(x), pixelOf(y) + ascent_);
      if (stamped(at, s)) return;
      const std::lock_guard one(byQt_);
      textByQt(at, s, *painterMetrics_);
      return;
    }
    const std::lock_guard one(byQt_);
    const QFont f = surfaceFontFor(font);
    const QFontMetrics metrics(f);
    painter_.save();
    painter_.setFont(f);
    painter_.setPen(QColor::fromRgb(platform::argbOf(colour)));
    textByQt(QPoint(pixelOf(x), pixelOf(y) + metrics.ascent()), s, metrics);
    painter_.restore();
    return;
  }
  prepareText(font, colour);
  const QPoint at(pixelOf(x), pixelOf(y) + ascent_);
  if (!stamped(at, s)) textByQt(at, s, *painterMetrics_);
  touched();
}

bool ImageCanvas::shareText(const platform::Font& font, int colour) {
  prepareText(font, colour);
  if (!stamp_) stamp_ = DigitStamp::kept(painter_.font(), platform::argbOf(colour), true);
  shared_ = stamp_ && stamp_->overhang() <= platform::kSharedTextOverhang;
  return shared_;
}

void ImageCanvas::endSharedText() {
  if (!shared_) return;
  shared_ = false;
  touched();
}

}  // namespace zenko::ui
