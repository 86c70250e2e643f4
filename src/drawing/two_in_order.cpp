#include "drawing/two_in_order.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <thread>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "platform/canvas.h"
#include "platform/in_two.h"

namespace zenko::drawing {

namespace {

// Fewer items than this cost less than starting a second thread.
constexpr size_t kItemsForTwo = 2000;

Span spanOf(double from, double to, int unitPixels, int last) {
  auto unit = [&](double twips) {
    // The pixel, as pixelOf gives it, without a call to floor for each of a hundred thousand.
    const double q = twips / platform::kTwipsPerPixel;
    if (!(q >= 0)) return -1;
    const double bound = static_cast<double>(last + 1) * unitPixels;
    return q >= bound ? last + 1 : static_cast<int>(q) / unitPixels;
  };
  return {unit(from), unit(to)};
}

// Two items of different threads meet when they touch a common cell: a word across and this
// many rows down.
constexpr int kCellRows = 32;

// The surface cut along one axis where the middle item's span begins: an item wholly past the
// cut is the second thread's, any other the first's. An item waits only for the items of the
// other thread before it that it meets: after[i] is the last of them plus one, or 0. `steps`:
// the items done one after another, as if each took as long.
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

Footprint footprintOf(double left, double top, double right, double bottom, int lastRow,
                      int lastWord) {
  if (!(std::isfinite(left) && std::isfinite(top) && std::isfinite(right) && std::isfinite(bottom)))
    return {};
  return {spanOf(top, bottom, 1, lastRow), spanOf(left, right, 64, lastWord)};
}

bool inOrderByTwo(const std::vector<Footprint>& f, int lastRow, int lastWord,
                  const std::function<bool()>& share, const std::function<void()>& end,
                  const std::function<void(size_t)>& work) {
  const size_t n = f.size();
  auto oneByOne = [&] {
    for (size_t i = 0; i < n; ++i) work(i);
    return false;
  };
  if (n < kItemsForTwo || std::thread::hardware_concurrency() < 2) return oneByOne();
  // Cut across the rows, or down the columns where that keeps the threads waiting less: a
  // drawing numbered row by row would keep one thread waiting for the other across the rows.
  Cut cut = cutAcross(f, &Footprint::rows, lastRow, lastWord);
  if (cut.steps > n * 11 / 20)
    if (Cut down = cutAcross(f, &Footprint::words, lastRow, lastWord); down.steps < cut.steps)
      cut = std::move(down);
  if (cut.steps > n * 3 / 4 || !share()) return oneByOne();
  struct Shared {
    const std::function<void()>& end;
    ~Shared() { end(); }
  } shared{end};
  // done: the position after the last item the thread has done. A thread that fails gives the
  // other all it waits for.
  std::atomic<size_t> firstDone{0}, secondDone{0};
  auto run = [&](bool isSecond, std::atomic<size_t>& done, const std::atomic<size_t>& other) {
    try {
      for (size_t i = 0; i < n; ++i) {
        if (cut.second[i] != isSecond) continue;
        waitUntil(other, cut.after[i]);
        work(i);
        done.store(i + 1, std::memory_order_release);
      }
    } catch (...) {
      done.store(SIZE_MAX, std::memory_order_release);
      throw;
    }
  };
  return platform::atOnce([&] { run(false, firstDone, secondDone); },
                          [&] { run(true, secondDone, firstDone); }) ||
         oneByOne();
}

}  // namespace zenko::drawing
