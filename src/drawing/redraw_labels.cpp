#include "drawing/redraw_labels.h"

#include <thread>

#include "drawing/two_in_order.h"

namespace zenko::drawing {

namespace {

// Every pixel a label reads to choose its place or writes with its text lies within the reach
// of its places (the label's size and 95 twips more) and this margin: the text's cells stand
// within 15 twips of the places, an em (200 twips) down from the top of the first, and the
// canvas shares text whose glyphs overhang their cells by kSharedTextOverhang pixels at most.
constexpr double kMargin = 300;
static_assert(15 + (200 - 129) + platform::kSharedTextOverhang * platform::kTwipsPerPixel <=
              kMargin);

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

Footprint labelFootprint(const ShownPoint& p, int lastRow, int lastWord) {
  const double across = reach().across[digitsOf(p.k)], down = reach().down;
  Footprint f =
      footprintOf(p.sx - across, p.sy - down, p.sx + across, p.sy + down, lastRow, lastWord);
  // A count along a row reads the word after its last pixel's too.
  if (f.words.hi != INT_MAX) ++f.words.hi;
  return f;
}

}  // namespace

bool drawLabels(platform::Canvas& c, const platform::EditorState& e,
                const std::vector<ShownPoint>& shown, std::vector<unsigned char>& code,
                int threads) {
  auto label = [&](size_t i) {
    const ShownPoint& p = shown[i];
    const int place = LABELPOS(c, p.k, p.sx, p.sy);
    code[static_cast<size_t>(p.k)] = static_cast<unsigned char>(place);
    DRAWPOINT(c, e, p.k, p.sx, p.sy, place, kRedrawColour, kRedrawColour, 0);
  };
  const size_t n = shown.size();
  auto oneByOne = [&] {
    for (size_t i = 0; i < n; ++i) label(i);
    return false;
  };
  // The marks and circles of another kind of redraw are not shared.
  if (threads < 2 || e.KYKLAKIA != "ARXIKOSXEDIO") return oneByOne();
  const int lastRow = platform::pixelsFor(c.height()) - 1;
  const int lastWord = (platform::pixelsFor(c.width()) - 1) / 64;
  std::vector<Footprint> f(n);
  for (size_t i = 0; i < n; ++i) {
    f[i] = labelFootprint(shown[i], lastRow, lastWord);
    // Every label reads the ground at the top left pixel: one that may write there is alone.
    if (f[i].bounded() && f[i].rows.lo <= 0 && f[i].words.lo <= 0) return oneByOne();
  }
  return inOrderByTwo(
      f, lastRow, lastWord, [&] { return c.shareText(numberFont(), kRedrawColour); },
      [&] { c.endSharedText(); }, label);
}

}  // namespace zenko::drawing
