#include "drawing/command_support.h"

#include "text/number.h"

namespace zenko::drawing {

int typedPoint(const platform::Control& field, int N) {
  auto v = text::readNumber(field.text);
  if (!v || !(*v >= 1 && *v <= N)) return 0;
  return static_cast<int>(text::roundHalfEven(*v));
}

bool loadDrawing(SXEDIOOUONHS& s, PointsTable& points, LinesTable& lines) {
  auto st = readDrawing(s.job(), points, lines);
  if (!st) {
    s.Label8.caption = st.message();
    return false;
  }
  return true;
}

bool storeDrawing(SXEDIOOUONHS& s, const PointsTable& points, const LinesTable& lines) {
  auto st = WRITEDRAWING(s.job(), points, lines);
  if (!st) {
    s.Label8.caption = st.message();
    return false;
  }
  return true;
}

void setUndoEnabled(SXEDIOOUONHS& s, bool on) {
  if (platform::Control* u = s.control("UNDO")) u->enabled = on;
}

jobs::Field currentColour(const SXEDIOOUONHS& s) {
  const std::pair<const platform::Control*, int> order[] = {
      {&s.MAYRO, 0},       {&s.KOKINO, 192},    {&s.MARGENTA, 12583104},
      {&s.PRASINO, 32768}, {&s.MPLE, 12582912}, {&s.GKRI, 12632256}};
  for (auto [option, colour] : order)
    if (option->value == 1) return jobs::Field::number(colour);
  return jobs::Field::empty();
}

std::string Str(double v) {
  return text::formatSigned(v);
}

ScreenPos screenOf(const View& v, const PointRecord& p) {
  return {v.sx(p.X.num()), v.sy(p.Y.num())};
}

}  // namespace zenko::drawing
