#pragma once
// The labels of a whole redraw: each point's place is the one the label rule finds emptiest
// over everything drawn before it, in the tables' order.

#include <cstddef>
#include <vector>

#include "drawing/view.h"

namespace zenko::drawing {

struct ShownPoint {
  int k = 0;              // the point's number
  double sx = 0, sy = 0;  // on the surface, twips
};

// Places and writes the label of each point in turn, in the redraw's colour; code[k] gets its
// place. Where the surface lets two threads write text at once and the points are many, they
// are shared between two, with the same pixels and places as one would give: true then.
bool drawLabels(platform::Canvas& c, const platform::EditorState& e,
                const std::vector<ShownPoint>& shown, std::vector<unsigned char>& code,
                int threads = 2);

}  // namespace zenko::drawing
