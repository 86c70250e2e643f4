#pragma once
// The editor's drawing surface as a QImage: the window shows it, so a covered or minimised
// window loses nothing; it works offscreen too (tests, zenko-cli).

#include <QImage>
#include <QPointF>
#include <vector>

#include "platform/canvas.h"

namespace zenko::ui {

class ImageCanvas : public platform::RasterCanvas {
 public:
  ImageCanvas(int widthTwips, int heightTwips) { resize(widthTwips, heightTwips); }
  void resize(int widthTwips, int heightTwips) override;
  void text(double x, double y, const std::string& s, const platform::Font& font,
            int colour) override;
  void flash(double x, double y) override { flashes_.emplace_back(x / 15.0, y / 15.0); }

  const QImage& image() const { return image_; }
  // The blinks asked for since the last call, in pixels.
  std::vector<QPointF> takeFlashes() { return std::move(flashes_); }

 private:
  QImage image_;
  int widthTwips_ = 0, heightTwips_ = 0;
  std::vector<QPointF> flashes_;
};

}  // namespace zenko::ui
