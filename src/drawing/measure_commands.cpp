// Measurements: length, angle between two lines, a point's identity, a polygon's area. They
// load the tables and never store them; the result is one line in Label8.
#include <cmath>
#include <cstdlib>

#include "drawing/command_support.h"
#include "drawing/commands.h"
#include "text/number.h"

namespace zenko::drawing {
namespace {

using platform::num;

// Both points must be distinct and live. The length is rounded to 3 decimals, and the label prints
// the numbers held in PRVTO and DEYTERO. Labels 6 and 7 are cleared on every path.
void lengthOf(SXEDIOOUONHS& s) {
  PointsTable points;
  LinesTable lines;
  if (loadDrawing(s, points, lines)) {
    int a = typedPoint(s.Text1, points.N), b = typedPoint(s.Text2, points.N);
    if (a != 0 && b != 0 && a != b && points[a].live() && points[b].live()) {
      double L = text::roundTo(
          std::hypot(points[b].X.num() - points[a].X.num(), points[b].Y.num() - points[a].Y.num()),
          3);
      auto& e = s.EISAGVGH();
      s.Label8.caption = "ΜΗΚΟΣ ΕΥΘΥΓΡΑΜΜΟΥ ΤΜΗΜΑΤΟΣ   : " + Str(num(e.PRVTO)) + "  - " +
                         Str(num(e.DEYTERO)) + "  = " + Str(L);
    }
  }
  s.Label6.caption.clear();
  s.Label7.caption.clear();
  s.refuseInput();
}

// The bearing is in grads, 400 to a turn. With dx = 1 and dy = 1, t = 50 and the result is 350.
// With dx = 1 and dy = -1 it is 50. With dx = 0 it is 300 upward, 100 downward, and 0 when both
// are zero.
double clockwiseBearing(double dx, double dy) {
  if (dx == 0) return dy > 0 ? 300 : dy < 0 ? 100 : 0;
  double t = std::abs(std::atan(dy / dx)) * 200 / 3.141592654;
  if (dx > 0 && dy >= 0) return 400 - t;
  if (dx < 0 && dy >= 0) return 200 + t;
  if (dx < 0) return 200 - t;
  return t;
}

// Bearings lie in [0, 400), so one subtraction keeps g within 400. With wAB = 350 and wCD = 50, g
// = 100. With wAB = 50 and wCD = 350, g = 700 - 400 = 300. Equal bearings give 400.
double angleBetween(double wAB, double wCD) {
  double g = 400 - text::roundTo(wAB - wCD, 3);
  if (g > 400) g -= 400;
  return text::roundTo(g, 3);
}

// Fields 1 to 4 name the two lines' ends. Only non-zero points and distinct ends per line are
// required, not live ones.
void angleOf(SXEDIOOUONHS& s) {
  PointsTable points;
  LinesTable lines;
  if (loadDrawing(s, points, lines)) {
    int p[4];
    for (int i = 0; i < 4; ++i) p[i] = typedPoint(*s.field(i + 1), points.N);
    if (p[0] && p[1] && p[2] && p[3] && p[0] != p[1] && p[2] != p[3]) {
      auto bearing = [&](int from, int to) {
        return clockwiseBearing(points[to].X.num() - points[from].X.num(),
                                points[to].Y.num() - points[from].Y.num());
      };
      double g = angleBetween(bearing(p[0], p[1]), bearing(p[2], p[3]));
      auto& e = s.EISAGVGH();
      s.Label8.caption = " ΓΩΝΙΑ ΜΕΤΑΞΥ ΤΩΝ ΕΥΘΕΙΩΝ : " + Str(num(e.PRVTO)) + "  - " +
                         Str(num(e.DEYTERO)) + "  KAI " + Str(num(e.TRITO)) + "  - " +
                         Str(num(e.TETARTO)) + "  = " + Str(g) + "  grand";
    }
  }
  s.refuseInput();
}

// Any point in the table is shown, live or deleted. A Z holding the text OXI is shown as it is, an
// empty Z as blank, any other rounded to 3 decimals. The point is then marked at its stored label
// place.
void identityOf(SXEDIOOUONHS& s) {
  PointsTable points;
  LinesTable lines;
  if (loadDrawing(s, points, lines)) {
    if (int p = typedPoint(s.Text1, points.N)) {
      const PointRecord& r = points[p];
      std::string height = r.Z.isText("OXI") ? "OXI"
                           : r.Z.isEmpty()   ? ""
                                             : Str(text::roundTo(r.Z.num(), 3));
      s.Label8.caption = "ΤΑΥΤΟΤΗΤΑ ΣΗΜΕΙΟΥ  " + Str(num(s.EISAGVGH().PRVTO)) + "  :   " +
                         "X = " + Str(text::roundTo(r.X.num(), 3)) + "    " +
                         "Y = " + Str(text::roundTo(r.Y.num(), 3)) + "    " + "Z = " + height +
                         "         " +
                         (r.live() ? "ΕΝΕΡΓΟ ΣΗΜΕΙΟ" : "ANEΝΕΡΓΟ (ΔΙΑΓΡΑΜΜΕΝΟ) ΣΗΜΕΙΟ");
      ScreenPos at = screenOf(s.view(), r);
      DRAWPOINT(s.surface(), s.EISAGVGH(), p, at.x, at.y, static_cast<int>(r.LABELPOS.num()),
                kCommandColour, kCommandColour, 0);
    }
  }
  s.refuseInput();
}

// Clears prompt labels 1 to 5 and the button key, then hides the input field and OK, which ends
// the command.
void endArea(SXEDIOOUONHS& s) {
  for (int i = 1; i <= 5; ++i) s.promptLabel(i)->caption.clear();
  s.EISAGVGH().BUTTONCLICK.clear();
  s.Text1.text.clear();
  s.Text1.visible = false;
  s.OKBUTTON.visible = false;
}

// One vertex a OK. The vertex list is the command's whole memory: the first vertex, the last
// two and the running sum all follow from it.
void areaStep(SXEDIOOUONHS& s) {
  PointsTable points;
  LinesTable lines;
  if (!loadDrawing(s, points, lines)) return endArea(s);
  int P = typedPoint(s.Text1, points.N);
  auto& e = s.EISAGVGH();
  std::vector<int> v = vertexList(e.KORYFES);
  if (P == 0 || !points[P].live() || (!v.empty() && v.back() == P)) return endArea(s);
  addVertex(s, points, v, P);
  v.push_back(P);
  // Input goes on until there are at least two vertices and the last equals the first.
  if (v.size() < 2 || P != v.front()) {
    s.Label3.caption = std::to_string(P);
    s.Text1.text.clear();
    s.desktop().setFocus(s.Text1);
    return;
  }
  // Closed: the shoelace sum about the first vertex, taken as the vertices came.
  auto X = [&](int k) { return points[k].X.num(); };
  auto Y = [&](int k) { return points[k].Y.num(); };
  double S = 0;
  const int F = v.front();
  // For the unit square 1(0,0), 2(1,0), 3(1,1), 4(0,1), then 1 again, the terms are -1, -1 and 0.
  // S = -2, and E = |floor(0.5 - 100) / 100| = 1.
  for (size_t i = 2; i < v.size(); ++i) S += (X(F) - X(v[i - 1])) * (Y(v[i]) - Y(v[i - 2]));
  // Rounded half up to hundredths. The absolute value drops the sign that the direction of travel
  // gives.
  double E = std::abs(std::floor(0.5 + 100 * S / 2) / 100);
  s.Label8.caption = "ΕΜΒΑΔΟ : " + e.KORYFES + "  = " + Str(E) + "  M2";
  endArea(s);
}

void emptyVertices(SXEDIOOUONHS& s) {
  s.EISAGVGH().KORYFES.clear();
}

void identityPlaces(SXEDIOOUONHS& s) {
  s.Label6.visible = false;
  s.Label7.visible = false;
  s.Label5.left = 8000;
  s.Label5.width = 7300;
}

// Hides prompt labels 4 to 7 and empties the vertex list, so each area starts from no vertex.
void areaPlaces(SXEDIOOUONHS& s) {
  for (int i = 4; i <= 7; ++i) s.promptLabel(i)->visible = false;
  emptyVertices(s);
}

}  // namespace

std::vector<Command> measureCommands() {
  Arming length;
  length.title = "ΜΗΚΟΣ ΕΥΘΥΓΡΑΜΜΟΥ ΤΜΗΜΑΤΟΣ";
  length.captions[1] = "ΑΡΧΗ :";
  length.captions[2] = "ΤΕΛΟΣ :";
  length.fields = 2;

  Arming angle;
  angle.title = "ΓΩΝΙΑ ΤΟΜΗΣ ΔΥΟ ΕΥΘΕΙΩΝ";
  // All six caption slots are set: slots 0 and 3 head the two lines, and the others caption their
  // ends.
  angle.captions = {"               ΠΡΩΤΗ ΕΥΘΕΙΑ ", "ΑΡΧΗ :", "ΤΕΛΟΣ :",
                    "          ΔΕΥΤΕΡΗ ΕΥΘΕΙΑ ",    "ΑΡΧΗ :", "ΤΕΛΟΣ :"};
  angle.fields = 4;

  Arming identity;
  identity.title = "ΤΑΥΤΟΤΗΤΑ ΣΗΜΕΙΟΥ                       Χ, Υ, Ζ, ΕΙΔΟΣ";
  identity.captions[1] = "ΑΡ. ΣΗΜΕΙΟΥ :";
  identity.fields = 1;
  identity.extra = identityPlaces;

  Arming area;
  area.title = "ΕΜΒΑΔΟ ΠΟΛΥΓΩΝΟΥ";
  area.captions[0] = "ΔΙΑΔΟΧΙΚΑ ΣΗΜΕΙΑ";
  area.fields = 1;
  area.help =
      "ΔΩΣΤΕ ΤΑ ΔΙΑΔΟΧΙΚΑ ΣΗΜΕΙΑ ΤΟΥ ΠΟΛΥΓΩΝΟΥ.  ΤΟ ΤΕΛΕΥΤΑΙΟ ΣΗΜΕΙΟ ΠΟΥ ΘΑ ΔΟΘΕΙ ΠΡΕΠΕΙ ΝΑ "
      "ΣΥΜΠΙΠΤΕΙ ΜΕ ΤΟ ΠΡΩΤΟ ΓΙΑ ΝΑ ΕΙΝΑΙ ΚΛΕΙΣΤΟ ΤΟ ΠΟΛΥΓΩΝΟ";
  area.extra = areaPlaces;

  return {
      {"MHKOS", "MHKOS", length, lengthOf, nullptr},
      {"GVNIA", "GVNIA", angle, angleOf, nullptr},
      {"TAYTOTHTA", "TAYTOTHTA", identity, identityOf, nullptr},
      {"EMBADO", "EMBADO", area, areaStep, nullptr},
  };
}

}  // namespace zenko::drawing
