#pragma once
// Drawing work that must leave the pixels one thread doing it in order leaves, shared by two
// threads where what each item touches on the surface keeps them apart.

#include <climits>
#include <cstddef>
#include <functional>
#include <vector>

namespace zenko::drawing {

// What an item reads or writes along one axis, first and last: pixel rows, or words of the
// surface's bit plane (64 pixels of a row).
struct Span {
  int lo = INT_MIN, hi = INT_MAX;
};

// Where an item reads and writes; unbounded, it may touch anything.
struct Footprint {
  Span rows, words;
  bool bounded() const { return rows.hi != INT_MAX && words.hi != INT_MAX; }
};

// The rows and words of the box from (left, top) to (right, bottom) in twips, kept to a surface
// whose last row and word are these and one unit on either side: nothing past it is touched.
// Unbounded where a corner is no number.
Footprint footprintOf(double left, double top, double right, double bottom, int lastRow,
                      int lastWord);

// work(i) for every item in order, with what one thread doing them so gives. Where the surface
// can be cut so that two threads mostly work apart, and share() allows it, two do the work:
// each item waits only for the other thread's items before it whose footprints meet its own,
// and end() follows however the work ends. True when two threads did it.
bool inOrderByTwo(const std::vector<Footprint>& f, int lastRow, int lastWord,
                  const std::function<bool()>& share, const std::function<void()>& end,
                  const std::function<void(size_t)>& work);

}  // namespace zenko::drawing
