#pragma once
// The editor's drawing surface as a QImage: the window shows it, so a covered or minimised
// window loses nothing; it works offscreen too (tests, zenko-cli).

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPointF>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/canvas.h"
#include "ui/digit_stamp.h"

namespace zenko::ui {

class ImageCanvas : public platform::RasterCanvas {
 public:
  ImageCanvas(int widthTwips, int heightTwips) { resize(widthTwips, heightTwips); }
  ~ImageCanvas() override;
  void resize(int widthTwips, int heightTwips) override;
  void text(double x, double y, const std::string& s, const platform::Font& font,
            int colour) override;
  void flash(double x, double y) override { flashes_.emplace_back(x / 15.0, y / 15.0); }
  bool shareText(const platform::Font& font, int colour) override;
  void endSharedText() override;

  // The pixels as they stand, the text drawn so far included.
  const QImage& image() const;
  // The blinks asked for since the last call, in pixels.
  std::vector<QPointF> takeFlashes() { return std::move(flashes_); }

 private:
  void attachImage();
  void finishText() const;
  // Opens the painter on the image, in this font and colour, and takes the stamp where it may.
  void prepareText(const platform::Font& font, int colour);
  // The stamp's digits with their baseline at `at`; false, drawing nothing, where it has none.
  bool stamped(QPoint at, const std::string& s);
  // By Qt, in the painter's font and colour: what the stamp does not draw.
  void textByQt(QPoint at, const std::string& s, const QFontMetrics& metrics);
  // Pixels written other than by the rasteriser: their plane is read again.
  void changed(const QRect& r);

  QImage image_;
  uint32_t* pixels_ = nullptr;  // the image's own, as attached: asked of the image, it detaches
  int widthTwips_ = 0, heightTwips_ = 0;
  // The text's painter stays open between labels; anything that shows or copies the image
  // closes it first.
  mutable QPainter painter_;
  std::optional<platform::Font> painterFont_;
  std::optional<int> painterColour_;
  std::optional<QFontMetrics> painterMetrics_;
  int ascent_ = 0;  // the metrics' own, asked once: asking each label costs more than its text
  // Numbers in the painter's font and colour, once enough of them have been drawn; null while
  // Qt draws them.
  const DigitStamp* stamp_ = nullptr;
  int textsByQt_ = 0;
  // Text from two threads: the stamp alone writes in parallel; anything else waits for Qt.
  bool shared_ = false;
  std::mutex byQt_;

  std::vector<QPointF> flashes_;
};

}  // namespace zenko::ui
