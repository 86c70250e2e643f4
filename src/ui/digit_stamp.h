#pragma once
// Point numbers drawn from glyph masks that Qt rendered once. A full drawing writes a hundred
// thousand of them, and Qt's shaping and clipping for each costs more than their pixels. The
// masks are used only where they give Qt's own pixels: each font and colour is first drawn both
// ways over a patterned ground, and any difference leaves it to Qt.

#include <QFont>
#include <QImage>
#include <QRect>
#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace zenko::ui {

class DigitStamp {
 public:
  // The longest number stamped; longer text is left to Qt.
  static constexpr int kMaxDigits = 7;

  // Null when the masks would not give what QPainter::drawText gives in this font and colour.
  static std::unique_ptr<DigitStamp> make(const QFont& font, QRgb colour);
  // The same, kept for the whole process: made on the first call that allows it (a proof costs
  // some milliseconds), then null only where the proof failed.
  static const DigitStamp* kept(const QFont& font, QRgb colour, bool makeIfMissing);

  // Writes the digits with their baseline starting at (x, y), as drawText(QPoint(x, y), ...)
  // would; false, drawing nothing, for text that is not 1 to kMaxDigits decimal digits.
  bool draw(QImage& image, int x, int y, std::string_view digits) const;
  // The same into the pixels of an RGB32 image of w by h, `stride` words a row. Asks nothing of
  // the image, so two threads may write apart into one.
  bool draw(uint32_t* bits, int w, int h, size_t stride, int x, int y,
            std::string_view digits) const;
  // The pixels draw() may change for these digits, on the image or off it.
  QRect box(int x, int y, std::string_view digits) const;
  // How many pixels the farthest of those lies outside the cell of its character (its advance
  // across, one em down from the top of its line).
  int overhang() const { return overhang_; }

 private:
  struct Mask {
    int dx = 0, dy = 0, w = 0, h = 0;  // from the pen position to the box's top left
    // The coverage of the box row by row, each row widened with no ink to a multiple of four
    // pixels.
    int rowWidth = 0;
    std::vector<uint8_t> rows;
  };
  DigitStamp() = default;
  bool takeMasks(const QFont& font);
  // The colour at coverage a over one pixel: its share and what is left of the pixel, each
  // rounded, as Qt blends text.
  void blend(uint32_t& px, uint32_t a) const;
  // Four pixels at a time: a glyph's box lying wholly on the image.
  void blendBox(uint32_t* box, size_t stride, const Mask& m) const;

  QRgb colour_ = 0;
  int overhang_ = 0;
  std::array<uint32_t, 256> share_{};  // the colour's share of a pixel at each coverage
  // [digit][its place in the number]: a glyph's fraction of a pixel depends on its place.
  std::array<std::array<Mask, kMaxDigits>, 10> masks_;
};

}  // namespace zenko::ui
