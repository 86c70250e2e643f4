// One new point from field observations or typed coordinates: polar, coordinates, forward
// intersection and trilateration.
#include <cmath>

#include "cogo/commands.h"
#include "cogo/construction.h"

namespace zenko::cogo {
namespace {

using drawing::Arming;
using drawing::SXEDIOOUONHS;

// The arc aid about C of radius r, counterclockwise from angle a to angle b (radians from +X),
// in chords as fine as the temporary circle's.
void arcAid(Construction& c, XY C, double r, double a, double b) {
  // A zero, negative or NaN radius draws no arc.
  if (!(r > 0)) return;
  // The sweep is brought into [0, 2π). For example, a = 5.5 and b = 0.5 give 0.5 − 5.5 + 2π ≈
  // 1.28. Equal angles give a sweep of 0 and draw nothing.
  double sweep = std::fmod(b - a, kTwoPi);
  if (sweep < 0) sweep += kTwoPi;
  // The chord count grows with √r and with the share of a full turn that is swept, capped at
  // 25000. For example, r = 100 over half a turn gives ceil(10·25·0.5) = 125 chords.
  const int n = static_cast<int>(std::ceil(std::fmin(25000, std::sqrt(r) * 25 * sweep / kTwoPi)));
  XY from{C.x + r * std::cos(a), C.y + r * std::sin(a)};
  for (int i = 1; i <= n; ++i) {
    const double t = a + sweep * i / n;
    const XY to{C.x + r * std::cos(t), C.y + r * std::sin(t)};
    c.aid(from, to);
    from = to;
  }
}

void polar(Construction& c) {
  if (!c.twoPoints(1, 2)) return;
  const XY P = c.at(c.pointIn(1)), O = c.at(c.pointIn(2));
  const auto direction = directionAngle(O.x - P.x, O.y - P.y);
  if (!direction) return;  // pole and orientation at one place
  // Field 3 is the angle in grads, converted with kPolarPi / 200. Field 4 is the distance.
  const double alpha = c.value(3) * kPolarPi / 200, s = c.value(4);
  if (!c.begin(1)) return;
  const XY n = *angleDistance(O, P, alpha, s);
  const double end = gradsToRadians(*direction);
  // The arc starts α before the orientation direction and ends on it, wrapping into [0, 2π) when
  // negative, so it spans the turned angle at the pole at radius s.
  double start = end - alpha;
  if (start < 0) start += kTwoPi;
  arcAid(c, P, s, start, end);
  c.aid(n, P);
  c.aid(O, P);
  c.add(n);
}

void coordinates(Construction& c) {
  // No existing point is needed: the two typed values become the new point's X and Y.
  if (!c.begin(1)) return;
  c.add({c.value(1), c.value(2)});
}

void forward(Construction& c) {
  if (!c.twoPoints(1, 2)) return;
  const XY K1 = c.at(c.pointIn(1)), K2 = c.at(c.pointIn(2));
  const double D = distance(K1, K2);
  if (!(D > 0)) return;
  const double theta = gradsToRadians(c.value(4));
  // Angles of 200 grads or more are read as 400 − a, so 350 becomes 50. theta still uses the raw
  // field 4.
  auto interior = [](double a) { return a >= 200 ? 400 - a : a; };
  const double a1 = interior(c.value(3)), a2 = interior(c.value(4));
  // This is the third angle of the triangle K1 K2 Kn. Below 0.001 rad the two rays are close to
  // parallel, and the point is refused.
  const double gamma = gradsToRadians(200 - a1 - a2);
  if (gamma < 0.001) return;
  // By the sine rule, s is the side opposite a1, which is K2–Kn. For example, D = 100 and a1 = a2
  // = 50 grads give γ = 100 grads and s = 100·sin(50g) ≈ 70.71.
  const double s = D * std::sin(gradsToRadians(a1)) / std::sin(gamma);
  if (!c.begin(1)) return;
  c.add(*angleDistance(K1, K2, theta, s));
}

void trilateration(Construction& c) {
  if (!c.twoPoints(1, 2)) return;
  const double k1 = c.value(1), k2 = c.value(2), L1 = c.value(3), L2 = c.value(4);
  const XY K1 = c.at(c.pointIn(1)), K2 = c.at(c.pointIn(2));
  const double D = distance(K1, K2);
  // The two lengths must form a triangle with the base. For example, D = 10, L1 = 3 and L2 = 4
  // fail, since 10 > 3 + 4.
  if (!(D > 0) || D > L1 + L2 || L1 > L2 + D || L2 > L1 + D) return;
  const double gamma = cosineRuleAngle(D, L1, L2);
  if (!c.begin(1)) return;
  c.add(*angleDistance(K1, K2, kTwoPi - gamma, L2));
  // The circles are drawn about the numbers in fields 1 and 2, with the lengths L1 and L2 as
  // radii. They are added after the point.
  c.circle(k1, L1);
  c.circle(k2, L2);
}

// This is the typed-coordinate prompt: both fields are widened and emptied of any earlier text.
void coordinateFields(SXEDIOOUONHS& s) {
  s.Label5.width = 2000;
  s.Text1.width = 1500;
  s.Text2.width = 1500;
  s.Text1.text.clear();
  s.Text2.text.clear();
}

}  // namespace

std::vector<drawing::Command> observationCommands() {
  Arming polik;
  polik.title = "ΔΗΜΙΟΥΡΓΙΑ ΝΕΟΥ ΣΗΜΕΙΟΥ ΜΕ ΠΟΛΙΚΕΣ ΣΥΝΤΕΤΑΓΜΕΝΕΣ";
  polik.captions = {
      "", "ΠΟΛΟΣ :", "Σ. ΠΡΟΣΝΑΤΟΛ :", "  ΔΕΞΙΟΣΤΡΟΦΗ ΓΩΝΙΑ", "ΣΕ ΒΑΘΜΟΥΣ :", "ΑΠΟΣΤΑΣΗ :"};
  polik.fields = 4;
  polik.extra = [](SXEDIOOUONHS& s) { s.Text3.width = s.Text4.width = 800; };

  Arming ejouen;
  ejouen.title = "ΔΗΜΙΟΥΡΓΙΑ ΝΕΟΥ ΣΗΜΕΙΟΥ ΜΕ ΕΞΩΘΕΝ ΣΥΝΤΕΤΑΓΜΕΝΕΣ";
  ejouen.captions = {"", "Χ :", "Υ :", "", "", ""};
  ejouen.fields = 2;
  ejouen.extra = coordinateFields;

  Arming emp;
  emp.title = "ΔΗΜΙΟΥΡΓΙΑ ΝΕΟΥ ΣΗΜΕΙΟΥ ΜΕ ΕΜΠΡΟΣΘΟΤΟΜΙΑ";
  emp.captions = {"ΓΝΩΣΤΑ Κ1,Κ2   ΝΕΟ : Κn", "ΣΗΜΕΙΟ Κ1 :", "ΣΗΜΕΙΟ Κ2 :",
                  "ΔΕΞΙΟΣΤΡ. ΓΩΝΙΕΣ",        "Κ2-Κ1-Κn :",  "Κ1-K2-Kn :"};
  emp.fields = 4;
  emp.extra = [](SXEDIOOUONHS& s) { s.Text3.width = s.Text4.width = 800; };

  Arming tri;
  tri.title = "ΔΗΜΙΟΥΡΓΙΑ ΝΕΟΥ ΣΗΜΕΙΟΥ ΜΕ ΤΡΙΠΛΕΥΡΙΣΜΟ";
  tri.captions = {
      "ΔΕΞΙΟΣΤΡΟΦΑ Κ1,Κ2,Κn", "ΣΗΜΕΙΟ Κ1 :", "ΣΗΜΕΙΟ Κ2 :", "ΜΗΚΗ ΤΜΗΜΑΤΩΝ", "Κ1-Κn :", "K2-Kn :"};
  tri.fields = 4;
  tri.extra = [](SXEDIOOUONHS& s) { s.Text3.width = s.Text4.width = 800; };

  return {
      {"POLIKES", "POLIKES", polik, [](SXEDIOOUONHS& s) { run(s, polar); }, nullptr},
      {"EJOUEN", "EJOUEN", ejouen, [](SXEDIOOUONHS& s) { run(s, coordinates); }, nullptr},
      {"EMPROSUOTOMIA", "EMPROSUOTOMIA", emp, [](SXEDIOOUONHS& s) { run(s, forward); }, nullptr},
      {"TRIPLEYRISMOS", "TRIPLEYRISMOS", tri, [](SXEDIOOUONHS& s) { run(s, trilateration); },
       nullptr},
  };
}

}  // namespace zenko::cogo
