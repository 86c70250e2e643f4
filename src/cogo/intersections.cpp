// Where two lines, a circle and a line, or two circles meet.
#include <cmath>

#include "cogo/commands.h"
#include "cogo/construction.h"

namespace zenko::cogo {
namespace {

using drawing::Arming;
using drawing::SXEDIOOUONHS;

bool samePlace(XY a, XY b) {
  return a.x == b.x && a.y == b.y;
}

// Coordinates relative to point 1 keep the slopes and intercepts of large coordinates exact.
XY local(const Construction& c, int k) {
  const XY p = c.at(k), o = c.at(1);
  return {p.x - o.x, p.y - o.y};
}
XY global(const Construction& c, XY p) {
  const XY o = c.at(1);
  return {p.x + o.x, p.y + o.y};
}

void lineLine(Construction& c) {
  // Fields 1 and 2 give one line and fields 3 and 4 the other; both pairs must be present before
  // anything else is read.
  if (!c.twoPoints(1, 2) || !c.twoPoints(3, 4)) return;
  const int p1 = c.pointIn(1), p3 = c.pointIn(3);
  const XY a = local(c, p1), b = local(c, c.pointIn(2)), q = local(c, p3),
           r = local(c, c.pointIn(4));
  if (samePlace(a, b) || samePlace(q, r)) return;  // no direction: no line
  // A vertical line has no finite slope, so its x is used directly. Two verticals are parallel or
  // the same line, and they give no point.
  const bool vertical1 = a.x == b.x, vertical2 = q.x == r.x;
  if (vertical1 && vertical2) return;
  if (!c.begin(1)) return;
  XY n;
  if (vertical1) {
    const auto l2 = slopeIntercept(q, r);
    // For example, a local first line x = 2 and a second line y = 0.5x + 1 give n = (2, 2).
    n = {a.x, l2.b + a.x * l2.m};
  } else if (vertical2) {
    const auto l1 = slopeIntercept(a, b);
    n = {q.x, l1.b + q.x * l1.m};
  } else {
    const auto l1 = slopeIntercept(a, b), l2 = slopeIntercept(q, r);
    // Slopes are compared exactly, so slopes of 1 and 1.0000001 still give a point, only a very
    // distant one.
    if (l1.m == l2.m) return;  // parallel
    // This solves m1·x + b1 = m2·x + b2. For example, y = 2x + 1 and y = −x + 4 give x = (4 − 1) /
    // (2 + 1) = 1, and then y = 3.
    n.x = (l2.b - l1.b) / (l1.m - l2.m);
    n.y = l1.b + n.x * l1.m;
  }
  n = global(c, n);
  // Four aid segments are drawn: each given segment, and then each line's first point joined to
  // the intersection, so that a point beyond a segment's ends is still shown joined to it.
  c.aid(c.at(p1), c.at(c.pointIn(2)));
  c.aid(c.at(p3), c.at(c.pointIn(4)));
  c.aid(c.at(p3), n);
  c.aid(c.at(p1), n);
  c.add(n);
}

void circleLine(Construction& c) {
  const int centre = c.pointIn(1), p3 = c.pointIn(3), p4 = c.pointIn(4);
  // Field 1 is the centre and fields 3 and 4 are the line. The radius in field 2 must be typed and
  // positive; the negated test also rejects NaN.
  if (!centre || !c.twoPoints(3, 4) || !(c.typed(2) > 0)) return;
  const double R = c.value(2);
  const XY C = local(c, centre), q = local(c, p3), r = local(c, p4);
  if (samePlace(q, r)) return;
  // F is the foot of the perpendicular from the centre onto the line, so d is the centre's
  // distance from it. If d > R the line misses the circle; if d == R it touches at one point.
  const XY F = perpendicularFoot(C, q, r);
  const double d = distance(C, F);
  if (d > R) return;
  // begin receives the number of points about to be made: one for a tangent and two for a secant.
  if (!c.begin(d == R ? 1 : 2)) return;
  std::vector<XY> found;
  if (d == R) {
    found = {F};
  } else {
    // This is half the chord, by Pythagoras in the triangle of centre, foot and crossing. For
    // example, R = 5 and d = 3 give h = 4.
    const double h = std::sqrt(R * R - d * d);
    XY e;  // unit vector along the line towards P3's side
    if (q.x == r.x) {
      e = {0, q.y > r.y ? 1.0 : -1.0};
    } else {
      const auto l = slopeIntercept(q, r);
      // A point 10 units from F in x, towards P3's x, is lifted onto the line, and F→Aon is then
      // normalised. For example, a slope of 1 gives Aon = F + (10, 10), L ≈ 14.14 and e ≈ (0.707,
      // 0.707).
      const XY A{F.x + 10 * (q.x > r.x ? 1.0 : -1.0), 0};
      const XY Aon{A.x, l.b + A.x * l.m};
      const double L = distance(F, Aon);
      e = {(Aon.x - F.x) / L, (Aon.y - F.y) / L};
    }
    // front is the crossing on P3's side (F + h·e) and back is the other one (F − h·e).
    found = {{F.x + e.x * h, F.y + e.y * h}, {F.x - e.x * h, F.y - e.y * h}};
  }
  for (XY& p : found) p = global(c, p);
  c.circle(c.value(1), R);
  for (XY p : found) c.add(p);
  // The aids are the chord between the crossings, and each crossing joined to a line end. For a
  // tangent, front and back are the same point.
  c.aid(found.back(), found.front());
  c.aid(found.back(), c.at(p3));
  c.aid(c.at(p4), found.front());
}

void circleCircle(Construction& c) {
  const int c1 = c.pointIn(1), c2 = c.pointIn(3);
  if (!c.twoPoints(1, 3) || !(c.typed(2) > 0) || !(c.typed(4) > 0)) return;
  const double R1 = c.value(2), R2 = c.value(4);
  c.circle(c.value(1), R1);
  c.circle(c.value(3), R2);  // leaves PRVTO and DEYTERO holding the second circle
  if (!c.begin(2)) return;
  const XY A = c.at(c1), B = c.at(c2);
  const double D = distance(A, B);
  // These are the triangle inequalities on D, R1 and R2. The circles must cross or touch, and
  // equal centres give nothing. Both circles are already drawn, so they stay on screen even when
  // no point results.
  if (!(D > 0) || D > R1 + R2 || R1 > R2 + D || R2 > R1 + D) return;
  const double g = cosineRuleAngle(D, R1, R2);
  c.add(*angleDistance(A, B, kTwoPi - g, R2));
  c.add(*angleDistance(A, B, g, R2));
}

}  // namespace

std::vector<drawing::Command> intersectionCommands() {
  Arming ee;
  ee.title = "ΣΗΜΕΙΟ ΤΟΜΗΣ ΔΥΟ ΕΥΘΕΙΩΝ";
  ee.captions = {"ΠΡΩΤΗ ΕΥΘΕΙΑ ", "ΑΡΧΗ :", "ΤΕΛΟΣ :", "ΔΕΥΤΕΡΗ ΕΥΘΕΙΑ ", "ΑΡΧΗ :", "ΤΕΛΟΣ :"};
  ee.fields = 4;

  Arming ke;
  ke.title = "ΣΗΜΕΙΑ ΤΟΜΗΣ ΚΥΚΛΟΥ ΚΑΙ ΕΥΘΕΙΑΣ";
  ke.captions = {"               ΚΥΚΛΟΣ", "ΚΕΝΤΡΟ :", "ΑΚΤΙΝΑ :",
                 "               ΕΥΘΕΙΑ", "ΑΡΧΗ :",   "ΤΕΛΟΣ :"};
  ke.fields = 4;
  // Only the second field is widened.
  ke.extra = [](SXEDIOOUONHS& s) { s.Text2.width = 800; };

  Arming kk;
  kk.title = "ΣΗΜΕΙΑ ΤΟΜΗΣ ΔΥΟ ΚΥΚΛΩΝ";
  kk.captions = {"             1ος ΚΥΚΛΟΣ", "ΚΕΝΤΡΟ :", "ΑΚΤΙΝΑ :",
                 "             2ος ΚΥΚΛΟΣ", "ΚΕΝΤΡΟ :", "ΑΝΤΙΝΑ :"};
  kk.fields = 4;
  kk.extra = [](SXEDIOOUONHS& s) { s.Text2.width = s.Text4.width = 800; };

  // Each entry pairs a command name and its prompt set-up with a handler that hands one of the
  // builders above to run.
  return {
      {"TOMH", "TOMH", ee, [](SXEDIOOUONHS& s) { run(s, lineLine); }, nullptr},
      {"TOMHKE", "TOMHKE", ke, [](SXEDIOOUONHS& s) { run(s, circleLine); }, nullptr},
      {"TOMHKK", "TOMHKK", kk, [](SXEDIOOUONHS& s) { run(s, circleCircle); }, nullptr},
  };
}

}  // namespace zenko::cogo
