// A point on the line through two points, and points along a circular arc.
#include <cmath>

#include "cogo/commands.h"
#include "cogo/construction.h"

namespace zenko::cogo {
namespace {

using drawing::Arming;
using drawing::SXEDIOOUONHS;

// The point at signed distance s from A along AB: A(0,0), B(10,0), s = 4 gives (4,0); a negative s
// lies behind A, and s past D lies beyond B.
void onLine(Construction& c) {
  if (!c.twoPoints(1, 2)) return;
  const XY A = c.at(c.pointIn(1)), B = c.at(c.pointIn(2));
  const double D = distance(A, B);
  // Two different numbers can name points at one place; then there is no direction.
  if (!(D > 0)) return;
  const double s = c.value(3);
  if (!c.begin(1)) return;
  const XY n{A.x + (B.x - A.x) * s / D, A.y + (B.y - A.y) * s / D};
  // Both aids reach n, so the line is drawn out to the new point on either side.
  c.aid(n, A);
  c.aid(B, n);
  c.add(n);
}

// k points between start and end, going clockwise about the centre at the start's radius. The
// sweep is cut into k+1 equal steps: k = 3 over 100 grads gives points at 25, 50 and 75 grads.
void arcPoints(Construction& c) {
  const int centre = c.pointIn(2), start = c.pointIn(3), end = c.pointIn(4);
  if (!(c.typed(1) >= 1) || !centre || !c.twoPoints(3, 4)) return;
  const double k = c.value(1);
  const XY C = c.at(centre), S = c.at(start), E = c.at(end);
  // A start or end at the centre's place has no bearing; one bearing for both leaves no arc.
  const auto bs = bearing(S.x - C.x, S.y - C.y), be = bearing(E.x - C.x, E.y - C.y);
  if (!bs || !be || *bs == *be) return;
  const double count = std::floor(k);  // a fractional number is not refused: its whole part
  // Capped at capacity+1 so a huge k fits an int and is still refused.
  if (!c.begin(count > kPointCapacity ? kPointCapacity + 1 : static_cast<int>(count))) return;
  const double betaS = gradsToRadians(*bs);
  double betaE = gradsToRadians(*be);
  // Past +Y the end bearing is taken a full turn on, so the arc always runs clockwise.
  if (betaE < betaS) betaE += kTwoPi;
  const double R = distance(C, S), step = (betaE - betaS) / (k + 1);
  auto arcPoint = [&](double t) { return XY{C.x + R * std::sin(t), C.y + R * std::cos(t)}; };
  for (int i = 1; i <= k + 1; ++i) {
    const XY to = arcPoint(betaS + i * step);
    c.aid(arcPoint(betaS + (i - 1) * step), to);
    // The last step reaches the end point itself, which is drawn but not added.
    if (i <= k) c.add(to);
  }
  // The prompt is reset only if points were added and none was too far.
  c.resetPromptAtEnd();
}

void arcFields(SXEDIOOUONHS& s) {
  s.Label2.left = 3500;
  s.Label2.width = 2500;
  s.Label3.left = 5900;
  s.Label3.width = 1000;
  s.Label4.left = 7720;
  s.Label4.width = 1450;
  s.Text2.left = 9300;
}

}  // namespace

std::vector<drawing::Command> densificationCommands() {
  Arming pyknosh;
  pyknosh.title = "ΠΥΚΝΩΣΗ ή ΑΡΑΙΩΣΗ ΕΥΘΥΓΡΑΜΜΙΑΣ";
  pyknosh.captions = {"", "ΑΡΧΗ :", "ΤΕΛΟΣ :", "      ΣΕ ΑΠΟΣΤΑΣΗ ΑΠΟ", "THN ΑΡΧΗ  :     ", ""};
  pyknosh.fields = 3;
  pyknosh.extra = [](SXEDIOOUONHS& s) { s.Text3.width = 800; };

  Arming tojo;
  tojo.title = "ΠΥΚΝΩΣΗ ΣΗΜΕΙΩΝ ΚΑΤΑ ΜΗΚΟΣ ΤΟΞΟΥ ΚΥΚΛΟΥ";
  tojo.captions = {"      ΑΡΙΘΜΟΣ  ΕΝΔΙΑΜΕΣΩΝ", "ΣΗΜΕΙΩΝ :",     "   ΚΕΝΤΡΟ ΤΟΞΟΥ :",
                   "            ΔΕΞΙΟΣΤΡΟΦΑ ",  "ΣΗΜ. ΑΡΧΗΣ : ", "ΣΗΜ. ΤΕΛΟΥΣ :"};
  tojo.fields = 4;
  tojo.extra = arcFields;

  return {
      {"PYKNVSH", "PYKNOSH", pyknosh, [](SXEDIOOUONHS& s) { run(s, onLine); }, nullptr},
      {"TOJO", "TOJO", tojo, [](SXEDIOOUONHS& s) { run(s, arcPoints); }, nullptr},
  };
}

}  // namespace zenko::cogo
