#include "platform/canvas.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace zenko::platform {

uint32_t argbOf(int colour) {
  auto c = static_cast<uint32_t>(colour);
  return 0xFF000000u | ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu);
}

int colourOf(uint32_t argb) {
  return static_cast<int>(((argb >> 16) & 0xFFu) | (argb & 0xFF00u) | ((argb & 0xFFu) << 16));
}

int RasterCanvas::pixelOf(double twips) {
  double p = std::floor(twips / kTwipsPerPixel);
  // Far outside any surface: keep it representable.
  return static_cast<int>(std::clamp(p, -1.0e9, 1.0e9));
}

void RasterCanvas::attach(uint32_t* bits, int widthTwips, int heightTwips, int strideWords) {
  bits_ = bits;
  wTwips_ = widthTwips;
  hTwips_ = heightTwips;
  wPx_ = pixelsFor(widthTwips);
  hPx_ = pixelsFor(heightTwips);
  stride_ = strideWords;
  planeStride_ = static_cast<size_t>(wPx_ / 64 + 2);
  plane_.assign(planeStride_ * static_cast<size_t>(hPx_), 0);
  pixelsChanged(0, 0, wPx_, hPx_);
  touched();
}

void RasterCanvas::clear(int colour) {
  uint32_t v = argbOf(colour);
  for (int y = 0; y < hPx_; ++y) std::fill_n(bits_ + y * stride_, wPx_, v);
  planeRgb_ = v & 0xFFFFFFu;
  std::fill(plane_.begin(), plane_.end(), 0);
  touched();
}

void RasterCanvas::pixelsChanged(int left, int top, int right, int bottom) {
  left = std::max(left, 0);
  top = std::max(top, 0);
  right = std::min(right, wPx_);
  bottom = std::min(bottom, hPx_);
  for (int y = top; y < bottom; ++y) {
    const uint32_t* px = bits_ + static_cast<ptrdiff_t>(y) * stride_;
    uint64_t* row = plane_.data() + static_cast<size_t>(y) * planeStride_;
    for (int x = left; x < right;) {
      const int end = std::min(right, (x & ~63) + 64);
      uint64_t set = 0, span = 0;
      int i = x;
#ifdef __SSE2__
      // Four pixels a compare: a label's box is some hundred of them.
      const __m128i rgb = _mm_set1_epi32(0xFFFFFF),
                    want = _mm_set1_epi32(static_cast<int>(planeRgb_));
      for (; i + 4 <= end; i += 4) {
        const __m128i four =
            _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(px + i)), rgb);
        const auto same =
            static_cast<uint64_t>(_mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(four, want))));
        set |= (~same & 0xFu) << (i & 63);
        span |= uint64_t{0xF} << (i & 63);
      }
#endif
      for (; i < end; ++i) {
        const uint64_t bit = uint64_t{1} << (i & 63);
        span |= bit;
        set |= (px[i] & 0xFFFFFFu) != planeRgb_ ? bit : 0;
      }
      row[x >> 6] = (row[x >> 6] & ~span) | set;
      x = end;
    }
  }
}

void RasterCanvas::pset(double x, double y, int colour) {
  if (!std::isfinite(x) || !std::isfinite(y)) return;
  setPixel(pixelOf(x), pixelOf(y), argbOf(colour));
  touched();
}

int RasterCanvas::point(double x, double y) const {
  if (!(x >= 0 && y >= 0 && x < wTwips_ && y < hTwips_)) return kOutside;
  int px = pixelOf(x), py = pixelOf(y);
  return colourOf(bits_[py * stride_ + px]);
}

int Canvas::countOther(int colour, double x, double y, double dx, double dy, int from, int to,
                       int limit) const {
  int count = 0;
  for (int i = from; i <= to && count < limit; ++i)
    if (point(x + dx * i, y + dy * i) != colour) ++count;
  return count;
}

namespace {

long long floorDiv(long long a, long long b) {
  return a / b - (a % b != 0 && (a < 0) != (b < 0));
}
long long ceilDiv(long long a, long long b) {
  return -floorDiv(-a, b);
}

// A pixel whose first sample lies o twips past its edge holds w(o) = (14 - o) / step + 1
// samples, and the next pixel's first lies step - 1 - (14 - o) mod step past its own: below
// step. Past the first pixel every weight is therefore 15 / step or one more. The samples r
// twips hold, the heavier pixels for 64 pixels from each such offset, and the offset 64 pixels
// on.
struct Pattern {
  std::array<std::array<int, kTwipsPerPixel>, kTwipsPerPixel + 1> within{};
  std::array<std::array<uint64_t, kTwipsPerPixel + 1>, kTwipsPerPixel + 1> heavy{};
  std::array<std::array<int, kTwipsPerPixel + 1>, kTwipsPerPixel + 1> after64{};
};

constexpr Pattern kPattern = [] {
  Pattern t;
  for (int step = 1; step <= kTwipsPerPixel; ++step)
    for (int r = 0; r < kTwipsPerPixel; ++r) t.within[step][r] = r / step + 1;
  for (int step = 1; step <= kTwipsPerPixel; ++step)
    for (int o0 = 0; o0 < step; ++o0) {
      int o = o0;
      for (int j = 0; j < 64; ++j) {
        const int w = t.within[step][kTwipsPerPixel - 1 - o];
        if (w > kTwipsPerPixel / step) t.heavy[step][o0] |= uint64_t{1} << j;
        o += step * w - kTwipsPerPixel;
      }
      t.after64[step][o0] = o;
    }
  return t;
}();

// Pixel p of a run on the plane: along row `row` (stride 0), or down column `column` of the
// rows `stride` words apart.
inline uint64_t inked(const uint64_t* row, size_t stride, size_t column, long long p) {
  if (stride == 0) return (row[p >> 6] >> (p & 63)) & 1;
  return (row[static_cast<size_t>(p) * stride + (column >> 6)] >> (column & 63)) & 1;
}

// The samples on the inked pixels q to last - 1 of a run whose pixel q lies at `phase`: along
// row `row` of the plane a word at a time, or down its column `column` a bit from each row,
// 64 pixels to a count. Processors with a popcount instruction get a copy that uses it.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
__attribute__((target_clones("popcnt", "default")))
#endif
long long
weighedInk(const uint64_t* row, size_t stride, size_t column, long long q, long long last, int step,
           int phase) {
  const auto s = static_cast<size_t>(step);
  long long count = 0;
  for (; q < last; q += 64) {
    const long long n = std::min<long long>(64, last - q);
    uint64_t ink = 0;
    if (stride == 0) {
      const int shift = static_cast<int>(q & 63);
      ink = row[q >> 6] >> shift;
      if (shift) ink |= row[(q >> 6) + 1] << (64 - shift);
      if (n < 64) ink &= (uint64_t{1} << n) - 1;
    } else {
      for (long long j = 0; j < n; ++j) ink |= inked(row, stride, column, q + j) << j;
    }
    count += kTwipsPerPixel / step * std::popcount(ink) +
             std::popcount(ink & kPattern.heavy[s][static_cast<size_t>(phase)]);
    phase = kPattern.after64[s][static_cast<size_t>(phase)];
  }
  return count;
}

}  // namespace

// The same samples as point() reads, without a call for each.
int RasterCanvas::countOther(int colour, double x, double y, double dx, double dy, int from, int to,
                             int limit) const {
  if (int count; countByPixels(colour, x, y, dx, dy, from, to, limit, count)) return count;
  int count = 0;
  for (int i = from; i <= to && count < limit; ++i) {
    const double sx = x + dx * i, sy = y + dy * i;
    if (!(sx >= 0 && sy >= 0 && sx < wTwips_ && sy < hTwips_)) {
      if (colour != kOutside) ++count;
      continue;
    }
    const uint32_t bits = bits_[static_cast<int>(sy / kTwipsPerPixel) * stride_ +
                                static_cast<int>(sx / kTwipsPerPixel)];
    if (colourOf(bits) != colour) ++count;
  }
  return count;
}

// Samples a whole number of twips apart along one axis, as the labels' are: worked out in whole
// twips, each pixel is read once with the number of samples that fall on it. That is exact
// when the start is a whole number, or far enough from one that no rounding of the samples'
// sums or quotients can carry them across a pixel's edge; other runs go sample by sample.
bool RasterCanvas::countByPixels(int colour, double x, double y, double dx, double dy, int from,
                                 int to, int limit, int& count) const {
  const bool across = dy == 0 && dx > 0, down = dx == 0 && dy > 0;
  const double start = across ? x : y, step = across ? dx : dy;
  constexpr double kFar = 4194304;  // 2^22 twips: sums of whole twips stay exact
  if (!(across || down) || step != std::floor(step) || step > kTwipsPerPixel ||
      !(std::abs(start) <= kFar) || wTwips_ > kFar / 4 || hTwips_ > kFar / 4)
    return false;
  const double whole = std::floor(start);
  if (start != whole && std::min(start - whole, whole + 1 - start) < 1e-6) return false;
  count = 0;
  if (from > to) return true;
  const int outside = colour != kOutside ? 1 : 0;
  const double fixed = across ? y + dy * from : x + dx * from;
  if (!(fixed >= 0 && fixed < (across ? hTwips_ : wTwips_))) {
    count = outside * (to - from + 1);
    return true;
  }
  // Sample i lies on twip n0 + st i (and a fraction): inside while that is in [0, run).
  const long long n0 = static_cast<long long>(whole), st = static_cast<long long>(step);
  const long long run = across ? wTwips_ : hTwips_;
  // Most runs lie wholly on the surface: the divisions are for those that cross an edge.
  const long long first = n0 + st * from >= 0 ? from : std::max<long long>(from, ceilDiv(-n0, st));
  const long long last =
      n0 + st * to < run ? to : std::min<long long>(to, floorDiv(run - 1 - n0, st));
  const long long inside = std::max<long long>(0, last - first + 1);
  count = static_cast<int>(outside * (to - from + 1 - inside));
  if (inside == 0 || count >= limit) return true;
  const int line = static_cast<int>(fixed / kTwipsPerPixel);
  // Compared in the pixels' own form; a colour no pixel can have matches none.
  const uint32_t want =
      colour >= 0 && colour <= 0xFFFFFF ? argbOf(colour) & 0xFFFFFFu : 0xFFFFFFFFu;
  if (want == planeRgb_) {
    count += countOnPlane(across, line, n0 + st * first, st, inside);
    return true;
  }
  const uint32_t* at = across ? bits_ + static_cast<ptrdiff_t>(line) * stride_ : bits_ + line;
  const ptrdiff_t next = across ? 1 : stride_;
  // A pixel whose first sample is o twips past its edge holds (14 - o) / st + 1 of them.
  const auto& within = kPattern.within[static_cast<size_t>(st)];
  auto samplesFrom = [&](int o) { return within[static_cast<size_t>(kTwipsPerPixel - 1 - o)]; };
  const long long n = n0 + st * first;
  long long p = n / kTwipsPerPixel;
  int o = static_cast<int>(n - p * kTwipsPerPixel);
  long long left = inside;
  // Counted in a local: a count behind a reference would be stored and read back each pixel.
  int counted = count;
  auto read = [&](int m) {
    m = static_cast<int>(std::min<long long>(m, left));
    if ((at[p * next] & 0xFFFFFFu) != want) counted += m;
    left -= m;
    ++p;
    return m;
  };
  // The first pixel from the first sample on. After it the next pixel's first sample lies
  // (o - 15) mod st twips past its edge, so the counts come round every few pixels: they are
  // taken from one round, and no pixel waits on the arithmetic of the one before.
  o += static_cast<int>(st) * read(samplesFrom(o)) - kTwipsPerPixel;
  if (left > 0 && counted < limit) {
    int round[kTwipsPerPixel], period = 0, perRound = 0;
    for (int r = o; period == 0 || r != o;
         r += static_cast<int>(st) * round[period - 1] - kTwipsPerPixel)
      perRound += round[period++] = samplesFrom(r);
    // Whole rounds without a check on each pixel: a count that passes the limit by a few
    // decides the same, as no place that full is taken.
    const uint32_t* px = at + p * next;
    for (; left >= perRound && counted < limit; left -= perRound, p += period) {
      for (int k = 0; k < period; ++k) counted += (px[k * next] & 0xFFFFFFu) != want ? round[k] : 0;
      px += period * next;
    }
    for (int k = 0; left > 0 && counted < limit; ++k) read(round[k]);
  }
  count = counted;
  return true;
}

int RasterCanvas::countOnPlane(bool across, int line, long long firstTwip, long long step,
                               long long samples) const {
  const size_t stride = across ? 0 : planeStride_;
  const uint64_t* row = plane_.data() + (across ? static_cast<size_t>(line) * planeStride_ : 0);
  const auto column = static_cast<size_t>(line);
  // Down a column the bits lie a row apart: one read each, from a plane that stays in cache.
  auto on = [&](long long p) { return static_cast<int>(inked(row, stride, column, p)); };
  const long long p = firstTwip / kTwipsPerPixel, o = firstTwip - p * kTwipsPerPixel;
  const long long last = (firstTwip + step * (samples - 1)) / kTwipsPerPixel;
  if (last == p) return on(p) * static_cast<int>(samples);
  // The first pixel and the last, whose run may end before the pixel does, on their own: r
  // twips from a sample to the pixel's far edge (or back to its near one) hold r / step + 1.
  const auto& within = kPattern.within[static_cast<size_t>(step)];
  const long long firstWeight = within[static_cast<size_t>(kTwipsPerPixel - 1 - o)];
  long long count =
      on(p) * firstWeight +
      on(last) *
          within[static_cast<size_t>(firstTwip + step * (samples - 1) - kTwipsPerPixel * last)];
  // Between them each inked pixel weighs 15 / step, the heavy ones one more.
  const auto phase = static_cast<int>(o + step * firstWeight - kTwipsPerPixel);
  count += weighedInk(row, stride, column, p + 1, last, static_cast<int>(step), phase);
  return static_cast<int>(count);
}

namespace {

// Liang-Barsky: cuts the segment to the box; false when nothing of it is inside.
bool clip(double& x1, double& y1, double& x2, double& y2, double xmax, double ymax) {
  double t0 = 0, t1 = 1, dx = x2 - x1, dy = y2 - y1;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {x1, xmax - x1, y1, ymax - y1};
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0) {
      if (q[i] < 0) return false;
      continue;
    }
    double r = q[i] / p[i];
    if (p[i] < 0)
      t0 = std::max(t0, r);
    else
      t1 = std::min(t1, r);
    if (t0 > t1) return false;
  }
  double ox = x1, oy = y1;
  x1 = ox + t0 * dx;
  y1 = oy + t0 * dy;
  x2 = ox + t1 * dx;
  y2 = oy + t1 * dy;
  return true;
}

}  // namespace

void RasterCanvas::line(double x1, double y1, double x2, double y2, int colour) {
  touched();
  // In pixels, cut to the surface first: a zoomed-in view puts ends millions of pixels away.
  double a = x1 / kTwipsPerPixel, b = y1 / kTwipsPerPixel;
  double c = x2 / kTwipsPerPixel, d = y2 / kTwipsPerPixel;
  if (!std::isfinite(a + b + c + d)) return;
  if (!clip(a, b, c, d, wPx_ - 1e-9, hPx_ - 1e-9)) return;
  int px = static_cast<int>(std::floor(a)), py = static_cast<int>(std::floor(b));
  int qx = static_cast<int>(std::floor(c)), qy = static_cast<int>(std::floor(d));
  uint32_t v = argbOf(colour);
  // Bresenham; the last pixel is left out, as the window systems draw lines.
  int dx = std::abs(qx - px), sx = px < qx ? 1 : -1;
  int dy = -std::abs(qy - py), sy = py < qy ? 1 : -1;
  int err = dx + dy;
  while (px != qx || py != qy) {
    setPixel(px, py, v);
    int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      px += sx;
    }
    if (e2 <= dx) {
      err += dx;
      py += sy;
    }
  }
}

void RasterCanvas::circle(double cx, double cy, double r, int colour) {
  touched();
  if (!std::isfinite(cx) || !std::isfinite(cy) || !std::isfinite(r)) return;
  int x0 = pixelOf(cx), y0 = pixelOf(cy);
  int rad = static_cast<int>(std::lround(std::abs(r) / kTwipsPerPixel));
  if (x0 + rad < 0 || y0 + rad < 0 || x0 - rad >= wPx_ || y0 - rad >= hPx_) return;
  uint32_t v = argbOf(colour);
  // Midpoint circle, eight octants at a time.
  int x = rad, y = 0, err = 1 - rad;
  while (x >= y) {
    const int pts[8][2] = {{x, y}, {y, x}, {-y, x}, {-x, y}, {-x, -y}, {-y, -x}, {y, -x}, {x, -y}};
    for (const auto& p : pts) setPixel(x0 + p[0], y0 + p[1], v);
    ++y;
    if (err < 0) {
      err += 2 * y + 1;
    } else {
      --x;
      err += 2 * (y - x) + 1;
    }
  }
}

void RecordingCanvas::resize(int widthTwips, int heightTwips) {
  int w = pixelsFor(widthTwips), h = pixelsFor(heightTwips);
  pixels_.assign(static_cast<size_t>(w) * static_cast<size_t>(h), argbOf(0xFFFFFF));
  attach(pixels_.data(), widthTwips, heightTwips, w);
}

void RecordingCanvas::clear(int colour) {
  calls.push_back({"clear", {}, colour, {}});
  RasterCanvas::clear(colour);
}

void RecordingCanvas::line(double x1, double y1, double x2, double y2, int colour) {
  calls.push_back({"line", {x1, y1, x2, y2}, colour, {}});
  RasterCanvas::line(x1, y1, x2, y2, colour);
}

void RecordingCanvas::circle(double cx, double cy, double r, int colour) {
  calls.push_back({"circle", {cx, cy, r}, colour, {}});
  RasterCanvas::circle(cx, cy, r, colour);
}

void RecordingCanvas::pset(double x, double y, int colour) {
  calls.push_back({"pset", {x, y}, colour, {}});
  RasterCanvas::pset(x, y, colour);
}

void RecordingCanvas::text(double x, double y, const std::string& s, const Font&, int colour) {
  calls.push_back({"text", {x, y}, colour, s});
  touched();
}

void RecordingCanvas::flash(double x, double y) {
  calls.push_back({"flash", {x, y}, 192, {}});
}

}  // namespace zenko::platform
