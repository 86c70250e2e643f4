// Changes of axes and heights. The four plane commands move every point rigidly, write the
// undo record first and refit the view; the two height commands change Z only.
#include <cmath>

#include "drawing/command_support.h"
#include "drawing/commands.h"
#include "drawing/shared_tables.h"
#include "drawing/undo.h"
#include "jobs/coordinate_limit.h"
#include "text/number.h"

namespace zenko::drawing {
namespace {

using platform::num;

// An empty shift or coordinate field means 0: the numbers used are the ones on the screen,
// not a value left over from an earlier command.
double fieldValue(const platform::Control& f) {
  return text::numberOr0(f.text);
}

// A plane command's drawing: the tables as read and the numbers their fields read as, which
// the move changes together.
struct Plane {
  // read keeps the drawing as loaded alive, so before() still gives the old numbers after values
  // has been moved.
  std::shared_ptr<const jobs::Drawing> read;
  PointsTable points;
  LinesTable lines;
  jobs::DrawingValues values;
  PlanePoints moving() { return {points, values}; }
  // The numbers before the move.
  const jobs::DrawingValues& before() const { return valuesOf(*read); }
};

// points and lines are copies taken from the const shared drawing, so the move never changes the
// drawing others read. When no drawing is shared, the function returns false and p holds nothing.
bool loadPlane(SXEDIOOUONHS& s, Plane& p) {
  p.read = s.loadShared();
  if (!p.read) return false;
  p.points = p.read->points;
  p.lines = p.read->lines;
  p.values = valuesOf(*p.read);
  return true;
}

// Stores the moved tables with the whole drawing redrawn and reports. The undo record takes the
// state before the move only once the move is stored, so a failed store leaves the last record
// as it was.
// A move that would carry a point beyond the coordinates the drawing holds is refused; a point
// already beyond (an old file's) does not stop the others.
void finishPlane(SXEDIOOUONHS& s, const platform::UndoRecord& u, Plane& p,
                 const std::string& message) {
  // The loop starts at 1, as the point tables are numbered from 1.
  const auto& now = p.values.points;
  const auto& was = p.before().points;
  for (size_t k = 1; k < now.size(); ++k)
    if (!inRange(now[k].X, now[k].Y) && inRange(was[k].X, was[k].Y)) {
      s.refuseInput();
      s.Label8.caption = kMsgFarCoordinate;
      return;
    }
  // If the repaint fails, s.UNDO() is left as it was, because the new record exists only in the
  // local u.
  if (!s.repaintWith(std::move(p.points), std::move(p.lines), std::move(p.values))) return;
  s.UNDO() = u;
  s.Label8.caption = message;
  setUndoEnabled(s, true);
}

void newXAxis(SXEDIOOUONHS& s) {
  Plane p;
  if (!loadPlane(s, p)) return;
  PlanePoints at = p.moving();
  // D is the distance from P to Q, or 0 when either is missing. The fit asks for P at (0, 0) and Q
  // at (D, 0). For P = (100, 200) and Q = (103, 204), D is 5 and Q goes to (5, 0).
  int P = typedPoint(s.Text1, at.N()), Q = typedPoint(s.Text2, at.N());
  // The undo record is written into the copy u and is placed in s only by finishPlane after the
  // store.
  platform::UndoRecord u = s.UNDO();
  double D = P && Q ? std::hypot(at.X(Q) - at.X(P), at.Y(Q) - at.Y(P)) : 0;
  if (!writePlaneUndo(u, p.values) || !fitTwoPoints(at, P, 0, 0, Q, D, 0)) {
    s.refuseInput();
    return;
  }
  finishPlane(s, u, p,
              "ΤΟ ΠΡΟΓΡΑΜΜΑ ΑΛΛΑΞΕ ΤΙΣ ΣΥΝΤΕΤΑΓΜΕΝΕΣ ΟΛΩΝ ΤΩΝ ΣΗΜΕΙΩΝ ΣΥΜΦΩΝΑ ΜΕ ΤΟΝ ΝΕΟ ΑΞΟΝΑ  Χ  "
              "ΜΕ ΑΡΧΗ ΤΟ ΣΗΜΕΙΟ  " +
                  Str(num(s.EISAGVGH().PRVTO)) + "  ΚΑΙ ΦΟΡΑ ΠΡΟΣ ΤΟ ΣΗΜΕΙΟ  " +
                  Str(num(s.EISAGVGH().DEYTERO)));
}

void shiftAxes(SXEDIOOUONHS& s) {
  Plane p;
  if (!loadPlane(s, p)) return;
  platform::UndoRecord u = s.UNDO();
  if (!writePlaneUndo(u, p.values)) {
    s.refuseInput();
    return;
  }
  // Moving the X axis by a lowers every Y by a, and moving the Y axis by b lowers every X by b.
  // With a = 10 and b = 5, point (100, 50) becomes (95, 40).
  const double a = fieldValue(s.Text1), b = fieldValue(s.Text3);
  p.moving().moveAll([&](double X, double Y) { return std::pair{X - b, Y - a}; });
  finishPlane(s, u, p,
              "ΤΟ ΠΡΟΓΡΑΜΜΑ ΑΛΛΑΞΕ ΤΙΣ ΣΥΝΤΕΤΑΓΜΕΝΕΣ ΟΛΩΝ ΤΩΝ ΣΗΜΕΙΩΝ ΒΑΣΕΙ ΤΩΝ ΜΕΤΑΤΟΠΙΣΕΩΝ ΤΩΝ "
              "ΑΞΟΝΩΝ ΠΟΥ ΔΟΘΗΚΑΝ  TOY AXONA  X  KATA  " +
                  Str(a) + "  ΚΑΙ ΤΟΥ ΑΞΟΝΑ  Υ  ΚΑΤΑ  " + Str(b));
}

void turnAxes(SXEDIOOUONHS& s) {
  Plane p;
  if (!loadPlane(s, p)) return;
  const double g = text::numberOr0(s.Text1.text);
  platform::UndoRecord u = s.UNDO();
  // g is in grads. Zero and anything above 400 are refused, while negative angles pass.
  if (g > 400 || g == 0 || !writePlaneUndo(u, p.values)) {
    s.refuseInput();
    return;
  }
  // 200 grads is a half turn. For g = 100, t is about pi/2, so (1, 0) moves to about (0, 1).
  const double t = 3.141592654 * g / 200, c = std::cos(t), sn = std::sin(t);
  p.moving().moveAll([&](double X, double Y) { return std::pair{X * c - Y * sn, X * sn + Y * c}; });
  finishPlane(s, u, p,
              "ΤΟ ΠΡΟΓΡΑΜΜΑ ΑΛΛΑΞΕ ΤΙΣ ΣΥΝΤΕΤΑΓΜΕΝΕΣ ΟΛΩΝ ΤΩΝ ΣΗΜΕΙΩΝ ΒΑΣΕΙ ΤΗΣ ΣΤΡΟΦΗΣ ΤΩΝ ΑΞΟΝΩΝ "
              "ΠΟΥ ΔΟΘΗΚΕ  ΚΑΤΑ  " +
                  Str(g) + "  grand");
}

constexpr const char* kFirstPoint = "ΠΡΩΤΟ ΣΗΜΕΙΟ :";
constexpr const char* kSecondPoint = "ΔΕΥΤΕΡΟ ΣΗΜΕΙΟ :";

// Two OKs: the first point and its new coordinates wait in the hidden labels for the second.
void fitCoordinates(SXEDIOOUONHS& s) {
  Plane p;
  if (!loadPlane(s, p)) return;
  const int P = typedPoint(s.Text1, p.points.N);
  const double X = fieldValue(s.Text3), Y = fieldValue(s.Text4);
  if (P == 0) {
    s.refuseInput();
    return;
  }
  // Label3 holding kSecondPoint is the state between the two OKs. On the first OK, the point and
  // its new X and Y are kept in Label2, Label4 and Label5, and Label3 becomes the second prompt.
  if (s.Label3.caption != kSecondPoint) {
    s.Label2.caption = std::to_string(P);
    s.Label4.caption = text::formatShortest(X);
    s.Label5.caption = text::formatShortest(Y);
    s.Label3.caption = kSecondPoint;
    s.refuseInput();
    return;
  }
  // The first point and its coordinates are read back from the hidden labels. The typed P, X and Y
  // are the second pair.
  const int A = static_cast<int>(text::numberOr0(s.Label2.caption));
  platform::UndoRecord u = s.UNDO();
  if (!writePlaneUndo(u, p.values) ||
      !fitTwoPoints(p.moving(), A, text::numberOr0(s.Label4.caption),
                    text::numberOr0(s.Label5.caption), P, X, Y)) {
    s.refuseInput();
    return;
  }
  finishPlane(s, u, p,
              "ΤΟ ΠΡΟΓΡΑΜΜΑ ΑΛΛΑΞΕ ΤΙΣ ΣΥΝΤΕΤΑΓΜΕΝΕΣ ΟΛΩΝ ΤΩΝ ΣΗΜΕΙΩΝ ΣΥΜΦΩΝΑ ΜΕ ΤΗΝ ΠΡΟΣΑΡΜΟΓΗ "
              "ΤΟΥΣ ΣΤΙΣ ΣΥΝΤΕΤΑΓΜΕΝΕΣ ΤΩΝ ΣΗΜΕΙΩΝ ΠΟΥ ΔΟΘΗΚΑΝ");
}

// The height typed in Text2; an empty field is no height and refuses the input.
bool typedHeight(const SXEDIOOUONHS& s, double& h) {
  auto v = text::readNumber(s.Text2.text);
  // A field of spaces only is refused by this test alone, whatever readNumber makes of it.
  if (s.Text2.text.find_first_not_of(' ') == std::string::npos || !v) return false;
  h = *v;
  return true;
}

void heightDatum(SXEDIOOUONHS& s) {
  PointsTable points;
  LinesTable lines;
  if (!loadDrawing(s, points, lines)) return;
  const int P = typedPoint(s.Text1, points.N);
  double h = 0;
  // The chosen point must have a height, since the shift d is measured from it.
  if (P == 0 || points[P].Z.isText("OXI") || !typedHeight(s, h)) {
    s.refuseInput();
    return;
  }
  // d is the old height minus the new one, and every height drops by d, so P ends exactly at h.
  // For P at 120.5 and h = 100, d is 20.5 and a point at 130 becomes 109.5.
  const double d = points[P].Z.num() - h;
  for (int k = 1; k <= points.N; ++k) {
    // Points with no height keep "OXI" and are not shifted.
    if (points[k].Z.isText("OXI")) continue;
    const double z = points[k].Z.num();
    if (jobs::coordinateInRange(z) && !jobs::coordinateInRange(z - d)) {
      // The refusal comes before storeDrawing, so heights already changed earlier in the loop are
      // never written.
      s.refuseInput();
      s.Label8.caption = kMsgFarCoordinate;
      return;
    }
    points[k].Z = jobs::Field::number(z - d);
  }
  if (!storeDrawing(s, points, lines)) return;
  s.RESETPROMPT();
  s.Label8.caption =
      "ΤΟ ΠΡΟΓΡΑΜΜΑ ΑΛΛΑΞΕ ΤΑ ΥΨΟΜΕΤΡΑ ΟΛΩΝ ΣΗΜΕΙΩΝ ΣΥΜΦΩΝΑ ΜΕ ΤΗΝ ΑΦΕΤΗΡΙΑ ΠΟΥ ΔΟΘΗΚΕ ΣΤΟ "
      "ΣΗΜΕΙΟ  " +
      Str(num(s.EISAGVGH().PRVTO)) + "  : " + Str(h);
  // No undo record is written for a height change, so the undo button is turned off.
  setUndoEnabled(s, false);
}

void pointHeight(SXEDIOOUONHS& s) {
  PointsTable points;
  LinesTable lines;
  if (loadDrawing(s, points, lines)) {
    const int P = typedPoint(s.Text1, points.N);
    double h = 0;
    if (P != 0 && typedHeight(s, h)) {
      // Only P's height changes. A point with no height gets one here.
      if (!jobs::coordinateInRange(h)) {
        s.refuseInput();
        s.Label8.caption = kMsgFarCoordinate;
        return;
      }
      points[P].Z = jobs::Field::number(h);
      if (storeDrawing(s, points, lines)) setUndoEnabled(s, false);
    }
  }
  // refuseInput runs on every path, after a store as well as after a bad field.
  s.refuseInput();
}

// With three fields shown, Text2 is hidden, leaving Text1 for the X axis and Text3 for the Y axis
// as shiftAxes reads them.
void shiftPlaces(SXEDIOOUONHS& s) {
  s.Label2.width = 2200;
  s.Text1.width = 1500;
  s.Text2.visible = false;
  s.Text3.width = 1500;
  s.Label4.visible = false;
  s.Label7.visible = false;
}

void turnPlaces(SXEDIOOUONHS& s) {
  s.Label2.width = 2200;
  s.Text1.width = 1000;
}

void fitPlaces(SXEDIOOUONHS& s) {
  s.Label3.left = 5400;
  s.Label3.width = 1500;
  s.Label6.left = 10260;
  s.Text3.left = 11600;
  s.Text3.width = 1500;
  s.Label7.left = 12700;
  s.Text4.left = 14100;
  s.Text4.width = 1500;
  s.Text2.visible = false;
  // Label2, Label4 and Label5 are hidden because they hold the first point between fitCoordinates'
  // two OKs.
  s.Label2.visible = false;
  s.Label4.visible = false;
  s.Label5.visible = false;
}

void heightPlaces(SXEDIOOUONHS& s) {
  s.Text2.width = 1000;
}

}  // namespace

std::vector<Command> axisCommands() {
  Arming xAxis;
  xAxis.title = "ΚΑΘΟΡΙΣΜΟΣ ΑΞΟΝΑ Χ ";
  // captions[0] to [5] go to Label2 to Label7.
  xAxis.captions[0] = "ΑΡΧΗ ΑΞΟΝΑ";
  xAxis.captions[1] = "ΣΗΜΕΙΟ :";
  xAxis.captions[2] = "ΔΙΕΘΥΝΣΗ";
  xAxis.fields = 2;
  xAxis.help =
      "ΠΡΟΣΑΡΜΟΓΗ ΣΥΝΤΕΤΑΓΜΕΝΩΝ ΣΧΕΔΙΟΥ ΣΕ ΑΛΛΟ ΣΥΣΤΗΜΑ ΤΟΥ ΟΠΟΙΟΥ Η ΑΡΧΗ ΤΩΝ ΑΞΟΝΩΝ ΕΙΝΑΙ "
      "ΔΕΔΟΜΕΝΟ ΣΗΜΕΙΟ.   Η ΔΙΕΥΘΥΝΣΗ ΚΑΙ Η ΦΟΡΑ ΤΟΥ ΑΞΟΝΑ   Χ   ΚΑΘΟΡΙΖΕΤΑΙ ΑΠΌ ΑΛΛΟ "
      "ΔΕΔΟΜΕΝΟ ΣΗΜΕΙΟ";

  Arming shift;
  shift.title = "ΠΑΡΑΛΛΗΛΗ ΜΕΤΑΤΟΠΙΣΗ ΑΞΟΝΩΝ";
  shift.captions[0] = "                         ΑΞΟΝΑΣ Χ";
  shift.captions[1] = "KATA :   ";
  shift.captions[3] = "                    ΑΞΟΝΑΣ Υ";
  shift.captions[4] = "KATA :    ";
  shift.fields = 3;
  shift.extra = shiftPlaces;

  Arming turn;
  turn.title = "ΣΤΡΟΦΗ ΑΞΟΝΩΝ ΓΥΡΩ ΑΠΟ ΤΟ ΣΗΜΕΙΟ (0,0)";
  turn.captions[0] = "ΔΕΞΙΟΣΤΡΟΦΗ ΓΩΝΙΑ";
  turn.captions[1] = "ΣΕ ΒΑΘΜΟΥΣ :";
  turn.fields = 1;
  turn.extra = turnPlaces;

  Arming fit;
  fit.title = "ΠΡΟΣΑΡΜΟΓΗ ΣΥΝΤΕΤΑΓΜΕΝΩΝ ΑΠΟ ΑΥΤΕΣ ΔΥΟ ΣΗΜΕΩΝ";
  fit.captions[1] = kFirstPoint;
  fit.captions[4] = "ΝΕΟ Χ : ";
  fit.captions[5] = "ΝΕΟ Υ :";
  fit.fields = 4;
  fit.extra = fitPlaces;
  fit.help =
      "ΠΡΟΣΑΡΜΟΓΗ ΣΥΝΤΕΤΑΓΜΕΝΩΝ ΣΧΕΔΙΟΥ ΣΕ ΑΛΛΟ ΣΥΣΤΗΜΑ (π.χ. ΑΠΟ ΤΟΠΙΚΟ ΣΥΣΤΗΜΑ ΣΕ ΚΡΑΤΙΚΟ).   "
      "Η ΜΕΤΑΤΡΟΠΗ ΓΙΝΕΤΑΙ ΜΕ ΕΙΣΑΓΩΓΗ ΤΩΝ ΣΥΝΤΕΓΜΕΝΩΝ ΠΟΥ ΕΧΟΥΝ ΔΥΟ ΣΗΜΕΙΑ ΣΤΟ ΝΕΟ ΣΥΣΤΗΜΑ.   "
      "ΟΣΟ ΜΕΓΑΛΥΤΕΡΗ ΕΙΝΑΙ Η ΑΠΟΣΤΑΣΗ ΜΕΤΑΞΥ ΤΩΝ ΔΥΟ ΣΗΜΕΙΩΝ ΤΟΣΟ ΚΑΛΥΤΕΡΗ ΕΙΝΑΙ Η ΑΚΡΙΒΕΙΑ "
      "ΤΗΣ ΜΕΤΑΤΡΟΠΗΣ.   ΤΟ ΠΡΟΓΡΑΜΜΑ ΔΕΝ ΚΑΝΕΙ ΚΑΜΙΑ ΣΥΝΟΡΘΩΣΗ ΣΦΑΛΜΑΤΟΣ";

  Arming datum;
  datum.title = "ΥΨΟΜΕΤΡΙΚΗ ΑΦΕΤΗΡΙΑ ΑΠΟ ΤΟ ΝΕΟ ΥΨΟΜΕΤΡΟ ΕΝΟΣ ΣΗΜΕΙΟΥ";
  datum.captions[1] = "ΑΡ. ΣΗΜΕΙΟΥ :";
  datum.captions[2] = "NEO Z :";
  datum.fields = 2;
  datum.extra = heightPlaces;
  datum.help =
      "ΠΡΟΣΑΡΜΟΓΗ ΤΩΝ ΥΨΟΜΕΤΡΩΝ ΟΛΩΝ ΤΩΝ ΣΗΜΕΙΩΝ ΤΟΥ ΣΧΕΔΙΟΥ ΣΥΜΦΩΝΑ ΜΕ ΤΟ ΥΨΟΜΕΤΡΟ ΤΟΥ "
      "ΣΗΜΕΙΟΥ ΑΥΤΟΥ";

  // height copies datum's fields and layout, and only its title and help differ.
  Arming height = datum;
  height.title = "ΚΑΘΟΡΙΣΜΟΣ ή ΑΛΛΑΓΗ ΥΨΟΜΕΤΡΟΥ ΕΝΟΣ ΣΗΜΕΙΟΥ";
  height.help = "ΚΑΘΟΡΙΖΕΤΑΙ ή ΤΡΟΠΟΠΟΙΕΙΤΑΙ ΤΟ ΥΨΟΜΕΤΡΟ ΕΝΟΣ ΜΟΝΟ ΣΗΜΕΙΟΥ";

  // These keys must match entries in dispatchOrder for the OK button to reach them.
  return {
      {"AJONASX", "AJONASX", xAxis, newXAxis, nullptr},
      {"KINHSHAJONVN", "KINHSHAJONVN", shift, shiftAxes, nullptr},
      {"STROFHAJONVN", "STROFHAJONVN", turn, turnAxes, nullptr},
      {"PROSARMOGH", "PROSARMOGH", fit, fitCoordinates, nullptr},
      {"AFETHRIA", "AFETHRIA", datum, heightDatum, nullptr},
      {"KAUORISMOSZ", "KAUORISMOSZ", height, pointHeight, nullptr},
  };
}

}  // namespace zenko::drawing
