// The length of every live line written into a gap cut at its middle, on the screen only.
#include <cmath>

#include "drawing/command_support.h"
#include "drawing/commands.h"
#include "text/number.h"

namespace zenko::drawing {
namespace {

const platform::Font& lengthFont() {
  static const platform::Font f{"TAHOMA", 8, true};
  return f;
}
constexpr int kLengthColour = 16711935;

void writeLengths(SXEDIOOUONHS& s) {
  PointsTable points;
  LinesTable lines;
  if (!loadDrawing(s, points, lines)) return;
  platform::Canvas& c = s.surface();
  const int bg = background(c);
  const View v = s.view();
  auto pointNo = [&](const jobs::Field& f) {
    double n = f.num();
    return n >= 1 && n <= points.N ? static_cast<int>(std::lround(n)) : 0;
  };
  for (int i = 1; i <= lines.M; ++i) {
    if (!lines[i].live()) continue;
    const int A = pointNo(lines[i].START), B = pointNo(lines[i].END);
    if (A == 0 || B == 0) continue;  // an end the table does not hold has no place
    const double XA = points[A].X.num(), YA = points[A].Y.num();
    const double XB = points[B].X.num(), YB = points[B].Y.num();
    const double L = std::floor(0.5 + 100 * std::hypot(XA - XB, YA - YB)) / 100;
    const double smx = v.sx((XA + XB) / 2), smy = v.sy((YA + YB) / 2);
    const double ax = v.sx(XA), ay = v.sy(YA), bx = v.sx(XB), by = v.sy(YB);
    const double Ls = std::hypot(bx - ax, by - ay);
    std::string T = Str(L);
    if (!T.empty() && T[0] == ' ') T.erase(0, 1);
    const double n = static_cast<double>(T.size());
    const double h = std::floor(0.5 + 10.0 * 11250 / 1000);
    const double w = std::floor(0.5 + 10.0 * 7600 * n / 1000);
    const double G = w + h;
    // Both ends on one spot: no direction to cut along, the text alone.
    if (Ls > 0) {
      const double px = G * std::abs(bx - ax) / Ls, py = G * std::abs(by - ay) / Ls;
      const double shifts[5][2] = {{0, 0}, {0, 8}, {0, -8}, {8, 0}, {-8, 0}};
      for (auto [dx, dy] : shifts)
        c.line(smx - px / 2 + dx, smy - py / 2 + dy, smx + px / 2 + dx, smy + py / 2 + dy, bg);
      for (auto [dx, dy] : shifts)
        c.line(smx + px / 2 + dx, smy - py / 2 + dy, smx - px / 2 + dx, smy + py / 2 + dy, bg);
    }
    c.text(smx - w / 2, smy - h / 2 - 46.5, T, lengthFont(), kLengthColour);
  }
}

}  // namespace

std::vector<Command> lengthCommands() {
  return {{"ANAGRAFHMHKVN", "", std::nullopt, nullptr, writeLengths}};
}

}  // namespace zenko::drawing
