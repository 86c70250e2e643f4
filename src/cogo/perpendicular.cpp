// The foot of a perpendicular, the mirror image of a point in a line, and the points where the
// tangents from a point touch a circle.
#include <cmath>

#include "cogo/commands.h"
#include "cogo/construction.h"

namespace zenko::cogo {
namespace {

using drawing::Arming;
using drawing::SXEDIOOUONHS;

struct PointAndLine {
  int p = 0, p3 = 0, p4 = 0;
  XY P, q, r, origin;  // P, q, r relative to point 1
};

// The point in Text1 and the line in Text3 and Text4: three points of the table, all different,
// the line's two at two places.
bool pointAndLine(const Construction& c, PointAndLine& in) {
  in.p = c.pointIn(1);
  in.p3 = c.pointIn(3);
  in.p4 = c.pointIn(4);
  if (!in.p || !c.twoPoints(3, 4) || c.typed(1) == c.typed(3) || c.typed(1) == c.typed(4))
    return false;
  in.origin = c.at(1);
  auto local = [&](int k) { return XY{c.at(k).x - in.origin.x, c.at(k).y - in.origin.y}; };
  in.P = local(in.p);
  in.q = local(in.p3);
  in.r = local(in.p4);
  return !(in.q.x == in.r.x && in.q.y == in.r.y);
}

void foot(Construction& c) {
  PointAndLine in;
  if (!pointAndLine(c, in) || !c.begin(1)) return;
  const XY f = perpendicularFoot(in.P, in.q, in.r);
  const XY F{f.x + in.origin.x, f.y + in.origin.y};
  c.aid(F, c.at(in.p));
  c.aid(c.at(in.p4), F);
  c.aid(F, c.at(in.p3));
  c.add(F);
}

void mirror(Construction& c) {
  PointAndLine in;
  if (!pointAndLine(c, in) || !c.begin(1)) return;
  const XY f = perpendicularFoot(in.P, in.q, in.r);
  const XY S{2 * f.x - in.P.x + in.origin.x, 2 * f.y - in.P.y + in.origin.y};
  c.aid(S, c.at(in.p));
  c.aid(c.at(in.p4), c.at(in.p3));
  c.add(S);
}

void tangents(Construction& c) {
  const int centre = c.pointIn(1), outside = c.pointIn(3);
  // No circle without a radius.
  if (!c.twoPoints(1, 3) || !(c.typed(2) > 0)) return;
  const double R = c.value(2);
  const XY C = c.at(centre), Q = c.at(outside);
  const double d = distance(C, Q);
  if (R > d) return;
  const double T = std::sqrt(d * d - R * R);
  // On the circle there is one point of contact, the point itself.
  if (!c.begin(T > 0 ? 2 : 1)) return;
  c.circle(c.value(1), R);
  const XY first = *angleDistance(Q, C, kTwoPi - cosineRuleAngle(d, T, R), R);
  c.add(first);
  c.aid(first, Q);
  c.aid(first, C);
  if (!(T > 0)) return;
  const XY second = *angleDistance(C, Q, kTwoPi - cosineRuleAngle(d, R, T), T);
  c.add(second);
  c.aid(second, C);
  c.aid(second, Q);
}

}  // namespace

std::vector<drawing::Command> perpendicularCommands() {
  Arming kaueth;
  kaueth.title = "ΙΧΝΟΣ ΚΑΘΕΤΟΥ ΑΠΟ ΣΗΜΕΙΟ ΣΕ ΕΥΘΕΙΑ";
  kaueth.captions = {"", "ΣΗΜΕΙΟ :", "", "ΕΥΘΕΙΑ ", "ΑΡΧΗ :", "ΤΕΛΟΣ :"};
  kaueth.fields = 4;
  kaueth.extra = [](SXEDIOOUONHS& s) { s.Text2.visible = false; };

  Arming symm = kaueth;
  symm.title = "ΣΥΜΜΕΤΡΙΚΟ ΣΗΜΕΙΟΥ ΩΣ ΠΡΟΣ ΕΥΘΕΙΑ";

  Arming efapt;
  efapt.title = "ΣΗΜΕΙΑ ΕΦΑΠΤΟΜΕΝΩΝ ΚΥΚΛΟΥ ΑΠΟ ΣΗΜΕΙΟ";
  efapt.captions = {
      "               ΚΥΚΛΟΣ", "ΚΕΝΤΡΟ :", "ΑΚΤΙΝΑ :", "     ΕΦΑΠΤΟΜΕΝΕΣ ΑΠΟ", "ΑΡ.ΣΗΜΕΙΟΥ :", ""};
  efapt.fields = 3;
  efapt.extra = [](SXEDIOOUONHS& s) { s.Text2.width = 800; };

  return {
      {"KAUETH", "KAUETH", kaueth, [](SXEDIOOUONHS& s) { run(s, foot); }, nullptr},
      {"SYMMETRIKO", "SYMMETRIKO", symm, [](SXEDIOOUONHS& s) { run(s, mirror); }, nullptr},
      {"EFAPTOMENH", "EFAPTOMENH", efapt, [](SXEDIOOUONHS& s) { run(s, tangents); }, nullptr},
  };
}

}  // namespace zenko::cogo
