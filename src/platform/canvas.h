#pragma once
// The drawing surface of the editor: immediate-mode drawing in twips (15 a pixel), origin at
// the top left, y down; colours are 24-bit numbers, red + 256 green + 65536 blue.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/control.h"

namespace zenko::platform {

inline constexpr int kTwipsPerPixel = 15;
// What point() answers outside the surface: no colour a drawing can hold.
inline constexpr int kOutside = -1;
// See Canvas::shareText.
inline constexpr int kSharedTextOverhang = 8;

class Canvas {
 public:
  virtual ~Canvas() = default;
  virtual int width() const = 0;  // twips
  virtual int height() const = 0;
  virtual void resize(int widthTwips, int heightTwips) = 0;
  virtual void clear(int colour) = 0;
  virtual void line(double x1, double y1, double x2, double y2, int colour) = 0;
  virtual void circle(double cx, double cy, double r, int colour) = 0;
  virtual void pset(double x, double y, int colour) = 0;
  // (x, y) is the top left corner of the text; the background stays as it was.
  virtual void text(double x, double y, const std::string& s, const Font& font, int colour) = 0;
  virtual int point(double x, double y) const = 0;
  // How many of the samples (x + i dx, y + i dy), i from `from` to `to`, point() finds not of
  // `colour`. Below `limit` the count is exact; once it reaches `limit` it may stop there or
  // a little past it. The label placement's sampling.
  virtual int countOther(int colour, double x, double y, double dx, double dy, int from, int to,
                         int limit) const;
  // The canvas whose countOther gives the same counts for every sample in the box from
  // (left, top) to (right, bottom): this one, or one it draws through where the box lies
  // wholly inside what that one shows. Asked once for the many runs of one label.
  virtual const Canvas& countingSurface(double left, double top, double right,
                                        double bottom) const {
    (void)left, (void)top, (void)right, (void)bottom;
    return *this;
  }
  // The blink of a new point: an overlay the window plays after the event; the pixels stay.
  virtual void flash(double x, double y) = 0;
  // Until endSharedText: text of decimal digits in this font and colour, and every count, may
  // be asked from two threads at once, each on pixels (and words of 64 pixels of a row) the
  // other neither reads nor writes; such text inks no pixel more than kSharedTextOverhang
  // pixels outside the cells its characters take (an advance across, an em down from its top
  // left corner). False where the surface cannot: its text is
  // then written by one thread alone.
  virtual bool shareText(const Font& font, int colour) {
    (void)font, (void)colour;
    return false;
  }
  virtual void endSharedText() {}
};

// Lines, circles and single pixels into a buffer of 0xAARRGGBB words; text is the subclass's.
// One rasteriser, so every surface gives the label placement the same pixels.
class RasterCanvas : public Canvas {
 public:
  int width() const override { return wTwips_; }
  int height() const override { return hTwips_; }
  void clear(int colour) override;
  void line(double x1, double y1, double x2, double y2, int colour) override;
  void circle(double cx, double cy, double r, int colour) override;
  void pset(double x, double y, int colour) override;
  int point(double x, double y) const override;
  int countOther(int colour, double x, double y, double dx, double dy, int from, int to,
                 int limit) const override;

  int widthPx() const { return wPx_; }
  int heightPx() const { return hPx_; }
  // The pixel a position in twips falls on.
  static int pixelOf(double twips);
  // Counts every change, so a window knows when to show the surface again.
  unsigned version() const { return version_; }

 protected:
  // The pixels of a surface of the given size in twips.
  void attach(uint32_t* bits, int widthTwips, int heightTwips, int strideWords);
  void setPixel(int px, int py, uint32_t argb) {
    if (px >= 0 && py >= 0 && px < wPx_ && py < hPx_) {
      bits_[py * stride_ + px] = argb;
      uint64_t& w = plane_[static_cast<size_t>(py) * planeStride_ + static_cast<size_t>(px >> 6)];
      const uint64_t bit = uint64_t{1} << (px & 63);
      w = (argb & 0xFFFFFFu) != planeRgb_ ? w | bit : w & ~bit;
    }
  }
  // Pixels from (left, top) up to but not including (right, bottom) were written other than
  // through setPixel: the plane is read from them again.
  void pixelsChanged(int left, int top, int right, int bottom);
  void touched() { ++version_; }

 private:
  bool countByPixels(int colour, double x, double y, double dx, double dy, int from, int to,
                     int limit, int& count) const;
  // The run's samples counted from the plane: along row `line`, or down column `line`.
  int countOnPlane(bool across, int line, long long firstTwip, long long step,
                   long long samples) const;

  uint32_t* bits_ = nullptr;
  int wTwips_ = 0, hTwips_ = 0, wPx_ = 0, hPx_ = 0, stride_ = 0;
  unsigned version_ = 0;
  // One bit a pixel, row by row: set where the pixel is not of planeRgb_, the colour the
  // surface was last cleared to. A run along a row is then counted a word at a time.
  std::vector<uint64_t> plane_;
  size_t planeStride_ = 0;  // words a row, one more than the pixels need
  uint32_t planeRgb_ = 0xFFFFFFu;
};

uint32_t argbOf(int colour);
// Pixels a surface of this many twips has: the last part of a pixel counts.
inline int pixelsFor(int twips) {
  return twips > 0 ? (twips + kTwipsPerPixel - 1) / kTwipsPerPixel : 1;
}
int colourOf(uint32_t argb);

// A surface without a window system: keeps the pixels of lines, circles and dots and the list
// of every call, so a test can assert exactly what was drawn. Text is recorded, not rendered.
class RecordingCanvas : public RasterCanvas {
 public:
  RecordingCanvas(int widthTwips, int heightTwips) { resize(widthTwips, heightTwips); }
  void resize(int widthTwips, int heightTwips) override;
  void clear(int colour) override;
  void line(double x1, double y1, double x2, double y2, int colour) override;
  void circle(double cx, double cy, double r, int colour) override;
  void pset(double x, double y, int colour) override;
  void text(double x, double y, const std::string& s, const Font& font, int colour) override;
  void flash(double x, double y) override;

  struct Call {
    std::string what;  // "clear", "line", "circle", "pset", "text", "flash"
    std::vector<double> at;
    int colour = 0;
    std::string text;
  };
  std::vector<Call> calls;

 private:
  std::vector<uint32_t> pixels_;
};

}  // namespace zenko::platform
