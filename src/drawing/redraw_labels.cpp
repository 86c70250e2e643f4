#include "drawing/redraw_labels.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cmath>
#include <thread>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace zenko::drawing {

namespace {

// Fewer labels than this cost less than starting a second thread and proving the stamp.
constexpr size_t kLabelsForTwo = 2000;

// Every pixel a label reads to choose its place or writes with its text lies within the reach
// of its places (the label's size and 95 twips more) and this margin: the text's glyphs, with
// Qt's smoothing, stay well within it of their box.
constexpr double kMargin = 300;

// What a label touches along one axis: pixel rows, or words of the surface's bit plane (64
// pixels of a row), the one after its last included, as a count along a row reads it.
struct Span {
  int lo = INT_MIN, hi = INT_MAX;
};

// Kept to the surface (last: its last row or word) and one unit on either side: nothing past
// it is read or written.
Span spanOf(double centre, double reach, int unitPixels, int last) {
  if (!std::isfinite(centre)) return {};
  auto unit = [&](double twips) {
    const int pixel = platform::RasterCanvas::pixelOf(twips);
    return pixel < 0 ? -1 : std::min(pixel / unitPixels, last + 1);
  };
  return {unit(centre - reach), unit(centre + reach)};
}

Span rowsOf(const ShownPoint& p, int lastRow) {
  return spanOf(p.sy, labelBox(p.k, 1, 0, 0).h + 95 + kMargin, 1, lastRow);
}

Span wordsOf(const ShownPoint& p, int lastWord) {
  Span s = spanOf(p.sx, labelBox(p.k, 1, 0, 0).w + 95 + kMargin, 64, lastWord);
  if (s.hi != INT_MAX) ++s.hi;
  return s;
}

enum Side : unsigned char { kFirst, kSecond, kBoth };

// The surface cut along one axis where the middle label's span begins: a label wholly past the
// cut is the second thread's, any other the first's. A label of one thread waits only for the
// labels of the other before it whose spans meet its own: after[i] is the last of them plus
// one, or 0. `steps`: the labels written one after another, as if each took as long.
struct Cut {
  std::vector<Side> side;
  std::vector<size_t> after;
  size_t steps = 0;
};

Cut cutAcross(const std::vector<Span>& spans) {
  const size_t n = spans.size();
  std::vector<int> los(n);
  for (size_t i = 0; i < n; ++i) los[i] = spans[i].lo;
  std::nth_element(los.begin(), los.begin() + static_cast<ptrdiff_t>(n / 2), los.end());
  const int cut = los[n / 2];
  Cut c;
  c.side.resize(n);
  c.after.assign(n, 0);
  // Only labels across the cut meet the second thread's, and only as far past it as they reach.
  long long reach = 0;
  for (size_t i = 0; i < n; ++i) {
    const Span s = spans[i];
    c.side[i] = s.lo >= cut && s.lo != INT_MIN ? kSecond : s.hi < cut ? kFirst : kBoth;
    if (c.side[i] == kBoth && s.hi != INT_MAX)
      reach = std::max(reach, static_cast<long long>(s.hi) - cut + 1);
  }
  // Per unit past the cut: the last label across it reaching that far, and the last of the
  // second thread's starting there (plus one each). A label reaching past everything (off any
  // surface) waits for all, and all for it.
  std::vector<size_t> acrossTo(static_cast<size_t>(reach), 0), secondFrom(acrossTo.size(), 0);
  size_t lastUnbounded = 0, lastSecond = 0;
  std::vector<size_t> finish(n);
  size_t first = 0, second = 0;
  for (size_t i = 0; i < n; ++i) {
    const Span s = spans[i];
    const long long lo = static_cast<long long>(s.lo) - cut;
    if (c.side[i] == kSecond) {
      size_t a = lastUnbounded;
      for (long long u = lo; u < reach; ++u) a = std::max(a, acrossTo[static_cast<size_t>(u)]);
      c.after[i] = a;
      second = std::max(second, a ? finish[a - 1] : 0) + 1;
      finish[i] = second;
      if (lo < reach) secondFrom[static_cast<size_t>(lo)] = i + 1;
      lastSecond = i + 1;
    } else if (c.side[i] == kBoth) {
      size_t a = 0;
      if (s.hi == INT_MAX) {
        a = lastSecond;
        lastUnbounded = i + 1;
      } else {
        const long long hi = static_cast<long long>(s.hi) - cut;
        for (long long u = 0; u <= hi; ++u) a = std::max(a, secondFrom[static_cast<size_t>(u)]);
        acrossTo[static_cast<size_t>(hi)] = i + 1;
      }
      c.after[i] = a;
      first = std::max(first, a ? finish[a - 1] : 0) + 1;
      finish[i] = first;
    } else {
      finish[i] = ++first;
    }
  }
  c.steps = std::max(first, second);
  return c;
}

void waitUntil(const std::atomic<size_t>& next, size_t position) {
  for (int spins = 0; next.load(std::memory_order_acquire) < position; ++spins) {
#ifdef __SSE2__
    _mm_pause();
#endif
    if (spins > 256) std::this_thread::yield();
  }
}

}  // namespace

bool drawLabels(platform::Canvas& c, const platform::EditorState& e,
                const std::vector<ShownPoint>& shown, std::vector<unsigned char>& code,
                int threads) {
  auto label = [&](const ShownPoint& p) {
    const int place = LABELPOS(c, p.k, p.sx, p.sy);
    code[static_cast<size_t>(p.k)] = static_cast<unsigned char>(place);
    DRAWPOINT(c, e, p.k, p.sx, p.sy, place, kRedrawColour, kRedrawColour, 0);
  };
  const size_t n = shown.size();
  auto oneByOne = [&] {
    for (const ShownPoint& p : shown) label(p);
    return false;
  };
  if (threads < 2 || n < kLabelsForTwo || std::thread::hardware_concurrency() < 2)
    return oneByOne();
  // Cut across the rows or down the columns, whichever keeps the two threads apart longer: a
  // drawing numbered row by row would keep one thread waiting for the other across the rows.
  const int lastRow = platform::pixelsFor(c.height()) - 1;
  const int lastWord = (platform::pixelsFor(c.width()) - 1) / 64;
  std::vector<Span> rows(n), words(n);
  for (size_t i = 0; i < n; ++i) {
    rows[i] = rowsOf(shown[i], lastRow);
    words[i] = wordsOf(shown[i], lastWord);
  }
  Cut cut = cutAcross(rows);
  if (Cut down = cutAcross(words); down.steps < cut.steps) cut = std::move(down);
  if (cut.steps > n * 3 / 4 || !c.shareText(numberFont(), kRedrawColour)) return oneByOne();
  const std::vector<Side>& side = cut.side;
  // done: the position after the last label the thread has written. A label waits until the
  // other thread has written the last label before it that its span meets.
  std::atomic<size_t> firstDone{0}, secondDone{0};
  auto run = [&](bool isSecond, std::atomic<size_t>& done, const std::atomic<size_t>& other) {
    for (size_t i = 0; i < n; ++i) {
      if ((side[i] == kSecond) != isSecond) continue;
      waitUntil(other, cut.after[i]);
      label(shown[i]);
      done.store(i + 1, std::memory_order_release);
    }
  };
  std::thread second([&] { run(true, secondDone, firstDone); });
  run(false, firstDone, secondDone);
  second.join();
  c.endSharedText();
  return true;
}

}  // namespace zenko::drawing
