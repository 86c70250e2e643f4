#include "drawing/redraw_labels.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cmath>
#include <cstdint>
#include <exception>
#include <system_error>
#include <thread>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace zenko::drawing {

namespace {

// Fewer labels than this cost less than starting a second thread and proving the stamp.
constexpr size_t kLabelsForTwo = 2000;

// Every pixel a label reads to choose its place or writes with its text lies within the reach
// of its places (the label's size and 95 twips more) and this margin: the text's cells stand
// within 15 twips of the places, an em (200 twips) down from the top of the first, and the
// canvas shares text whose glyphs overhang their cells by kSharedTextOverhang pixels at most.
constexpr double kMargin = 300;
static_assert(15 + (200 - 129) + platform::kSharedTextOverhang * platform::kTwipsPerPixel <=
              kMargin);

// What a label touches along one axis, first and last: pixel rows, or words of the surface's
// bit plane (64 pixels of a row).
struct Span {
  int lo = INT_MIN, hi = INT_MAX;
};

// Where a label reads and writes: its rows, and its words of the bit plane.
struct Footprint {
  Span rows, words;
  bool bounded() const { return rows.hi != INT_MAX && words.hi != INT_MAX; }
};

// Kept to the surface (last: its last row or word) and one unit on either side: nothing past
// it is read or written.
Span spanOf(double centre, double reach, int unitPixels, int last) {
  if (!std::isfinite(centre)) return {};
  auto unit = [&](double twips) {
    // The pixel, as pixelOf gives it, without a call to floor for each of a hundred thousand.
    const double q = twips / platform::kTwipsPerPixel;
    if (!(q >= 0)) return -1;
    const double bound = static_cast<double>(last + 1) * unitPixels;
    return q >= bound ? last + 1 : static_cast<int>(q) / unitPixels;
  };
  return {unit(centre - reach), unit(centre + reach)};
}

// How far a label's places reach from its point, across and down, by its number's digits.
struct Reach {
  double across[11], down;  // by the digits of any positive int
};

const Reach& reach() {
  static const Reach r = [] {
    Reach t{};
    long long number = 1;
    for (int digits = 1; digits <= 10; ++digits, number *= 10)
      t.across[digits] = labelBox(static_cast<int>(number), 1, 0, 0).w + 95 + kMargin;
    t.down = labelBox(1, 1, 0, 0).h + 95 + kMargin;
    return t;
  }();
  return r;
}

int digitsOf(int k) {
  int n = 1;
  for (; k >= 10; k /= 10) ++n;
  return n;
}

Footprint footprintOf(const ShownPoint& p, int lastRow, int lastWord) {
  Footprint f{spanOf(p.sy, reach().down, 1, lastRow),
              spanOf(p.sx, reach().across[digitsOf(p.k)], 64, lastWord)};
  // A count along a row reads the word after its last pixel's too.
  if (f.words.hi != INT_MAX) ++f.words.hi;
  return f;
}

// Two labels of different threads meet when they touch a common cell: a word across and this
// many rows down.
constexpr int kCellRows = 32;

// The surface cut along one axis where the middle label's span begins: a label wholly past the
// cut is the second thread's, any other the first's. A label waits only for the labels of the
// other thread before it that it meets: after[i] is the last of them plus one, or 0. `steps`:
// the labels written one after another, as if each took as long.
struct Cut {
  std::vector<bool> second;
  std::vector<size_t> after;
  size_t steps = 0;
};

Cut cutAcross(const std::vector<Footprint>& f, Span Footprint::*axis, int lastRow, int lastWord) {
  const size_t n = f.size();
  std::vector<int> los(n);
  for (size_t i = 0; i < n; ++i) los[i] = (f[i].*axis).lo;
  std::nth_element(los.begin(), los.begin() + static_cast<ptrdiff_t>(n / 2), los.end());
  const int cut = los[n / 2];
  Cut c;
  c.second.resize(n);
  c.after.assign(n, 0);
  // Cells from one before the surface to one past it on each axis, and the word after that.
  const int across = lastWord + 4, down = (lastRow + 2) / kCellRows + 2;
  std::vector<size_t> touched[2] = {std::vector<size_t>(static_cast<size_t>(across * down), 0),
                                    std::vector<size_t>(static_cast<size_t>(across * down), 0)};
  size_t last[2] = {0, 0}, unbounded[2] = {0, 0};
  std::vector<size_t> finish(n);
  size_t busy[2] = {0, 0};
  for (size_t i = 0; i < n; ++i) {
    const Footprint& p = f[i];
    const int t = p.bounded() && (p.*axis).lo >= cut ? 1 : 0, o = 1 - t;
    c.second[i] = t == 1;
    size_t a = unbounded[o];
    if (!p.bounded()) {
      // Off any surface: it waits for all before it, and all after it wait for it.
      a = last[o];
      unbounded[t] = i + 1;
    } else {
      const int r0 = (p.rows.lo + 1) / kCellRows, r1 = (p.rows.hi + 1) / kCellRows;
      for (int r = r0; r <= r1; ++r)
        for (int w = p.words.lo + 1; w <= p.words.hi + 1; ++w) {
          const auto cell = static_cast<size_t>(r * across + w);
          a = std::max(a, touched[o][cell]);
          touched[t][cell] = i + 1;
        }
    }
    c.after[i] = a;
    busy[t] = std::max(busy[t], a ? finish[a - 1] : 0) + 1;
    finish[i] = busy[t];
    last[t] = i + 1;
  }
  c.steps = std::max(busy[0], busy[1]);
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
  // The marks and circles of another kind of redraw are not shared.
  if (threads < 2 || n < kLabelsForTwo || std::thread::hardware_concurrency() < 2 ||
      e.KYKLAKIA != "ARXIKOSXEDIO")
    return oneByOne();
  // Cut across the rows, or down the columns where that keeps the threads waiting less: a
  // drawing numbered row by row would keep one thread waiting for the other across the rows.
  const int lastRow = platform::pixelsFor(c.height()) - 1;
  const int lastWord = (platform::pixelsFor(c.width()) - 1) / 64;
  std::vector<Footprint> f(n);
  for (size_t i = 0; i < n; ++i) {
    f[i] = footprintOf(shown[i], lastRow, lastWord);
    // Every label reads the ground at the top left pixel: one that may write there is alone.
    if (f[i].bounded() && f[i].rows.lo <= 0 && f[i].words.lo <= 0) return oneByOne();
  }
  Cut cut = cutAcross(f, &Footprint::rows, lastRow, lastWord);
  if (cut.steps > n * 11 / 20)
    if (Cut down = cutAcross(f, &Footprint::words, lastRow, lastWord); down.steps < cut.steps)
      cut = std::move(down);
  if (cut.steps > n * 3 / 4 || !c.shareText(numberFont(), kRedrawColour)) return oneByOne();
  // done: the position after the last label the thread has written. A thread that fails
  // gives the other all it waits for, and what it threw is thrown once both have ended.
  std::atomic<size_t> firstDone{0}, secondDone{0};
  auto run = [&](bool isSecond, std::atomic<size_t>& done, const std::atomic<size_t>& other) {
    try {
      for (size_t i = 0; i < n; ++i) {
        if (cut.second[i] != isSecond) continue;
        waitUntil(other, cut.after[i]);
        label(shown[i]);
        done.store(i + 1, std::memory_order_release);
      }
    } catch (...) {
      done.store(SIZE_MAX, std::memory_order_release);
      return std::current_exception();
    }
    return std::exception_ptr();
  };
  struct Shared {
    platform::Canvas& c;
    ~Shared() { c.endSharedText(); }
  } shared{c};
  std::exception_ptr failed[2];
  std::thread second;
  try {
    second = std::thread([&] { failed[1] = run(true, secondDone, firstDone); });
  } catch (const std::system_error&) {
    oneByOne();
    return false;
  }
  failed[0] = run(false, firstDone, secondDone);
  second.join();
  for (const auto& f : failed)
    if (f) std::rethrow_exception(f);
  return true;
}

}  // namespace zenko::drawing
