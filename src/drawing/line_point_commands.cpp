// Lines and points by hand: a line on and off, a point off and back, all deleted points shown
// for a moment. None of them can be undone, so each change disables the undo button.
#include <cmath>

#include "drawing/command_support.h"
#include "drawing/commands.h"

namespace zenko::drawing {
namespace {

// The last record joining a and b, in either direction, whatever its state; 0 if none.
int lineBetween(const LinesTable& lines, int a, int b) {
  // found is overwritten on each match, so the highest record number wins. Both directions and
  // both states count, and the ends are compared as numbers.
  int found = 0;
  for (int k = 1; k <= lines.M; ++k) {
    double s = lines[k].START.num(), e = lines[k].END.num();
    if ((s == a && e == b) || (s == b && e == a)) found = k;
  }
  return found;
}

// Two different points named in Text1 and Text2, or false.
bool typedPair(SXEDIOOUONHS& s, const PointsTable& points, int& a, int& b) {
  // A typedPoint result of 0 is taken as no point, and a point paired with itself is refused.
  a = typedPoint(s.Text1, points.N);
  b = typedPoint(s.Text2, points.N);
  return a != 0 && b != 0 && a != b;
}

// Both ends must be live. A record that already joins them, even one switched off, gets the
// current colour and status 1 again. Only a new line meets the capacity check.
void lineOn(SXEDIOOUONHS& s) {
  PointsTable points;
  LinesTable lines;
  int a, b;
  if (loadDrawing(s, points, lines) && typedPair(s, points, a, b) && points[a].live() &&
      points[b].live()) {
    int k = lineBetween(lines, a, b);
    if (k == 0 && lines.M >= kEditorCapacity) {
      s.Label8.caption = "ΤΟ ΣΧΕΔΙΟ ΕΧΕΙ ΗΔΗ " + std::to_string(kEditorCapacity) + " ΓΡΑΜΜΕΣ";
    } else {
      const jobs::Field colour = currentColour(s);
      if (k != 0) {
        lines[k].COLOUR = colour;
        lines[k].STATUS = jobs::Field::number(1);
      } else {
        appendLine(lines, a, b, colour);
      }
      // The screen is drawn and undo disabled only once the tables are stored.
      if (storeDrawing(s, points, lines)) {
        const View v = s.view();
        ScreenPos pa = screenOf(v, points[a]), pb = screenOf(v, points[b]);
        TRIMLINE(s.surface(), pa.x, pa.y, pb.x, pb.y, static_cast<int>(colour.num()), kMarkRadius,
                 kMarkRadius);
        setUndoEnabled(s, false);
      }
    }
  }
  // Input is refused on every path, whether a line was drawn or not.
  s.refuseInput();
}

// The ends need not be live. The record is kept with status 0, and the line is drawn over in the
// background colour, with no trim at an end whose point is deleted.
void lineOff(SXEDIOOUONHS& s) {
  PointsTable points;
  LinesTable lines;
  int a, b;
  if (loadDrawing(s, points, lines) && typedPair(s, points, a, b)) {
    if (int k = lineBetween(lines, a, b)) {
      lines[k].STATUS = jobs::Field::number(0);
      if (storeDrawing(s, points, lines)) {
        const View v = s.view();
        ScreenPos pa = screenOf(v, points[a]), pb = screenOf(v, points[b]);
        TRIMLINE(s.surface(), pa.x, pa.y, pb.x, pb.y, background(s.surface()),
                 points[a].live() ? kMarkRadius : 0, points[b].live() ? kMarkRadius : 0);
        setUndoEnabled(s, false);
      }
    }
  }
  s.refuseInput();
}

// Only a live point is switched off. Its mark and number are drawn in the background colour at its
// stored label place.
void pointOff(SXEDIOOUONHS& s) {
  PointsTable points;
  LinesTable lines;
  if (loadDrawing(s, points, lines)) {
    int p = typedPoint(s.Text1, points.N);
    if (p != 0 && points[p].live()) {
      points[p].STATUS = jobs::Field::number(0);
      if (storeDrawing(s, points, lines)) {
        ScreenPos at = screenOf(s.view(), points[p]);
        platform::Canvas& c = s.surface();
        DRAWPOINT(c, s.EISAGVGH(), p, at.x, at.y, static_cast<int>(points[p].LABELPOS.num()),
                  background(c), 1, 0);
        setUndoEnabled(s, false);
      }
    }
  }
  s.refuseInput();
}

// Only a deleted point is restored. A label place is chosen on the present screen before storing,
// and the new code is saved with the point.
void pointOn(SXEDIOOUONHS& s) {
  PointsTable points;
  LinesTable lines;
  if (loadDrawing(s, points, lines)) {
    int p = typedPoint(s.Text1, points.N);
    if (p != 0 && !points[p].live()) {
      // Its number goes where the screen is free now, which may not be where it was.
      ScreenPos at = screenOf(s.view(), points[p]);
      platform::Canvas& c = s.surface();
      int code = LABELPOS(c, p, at.x, at.y);
      points[p].STATUS = jobs::Field::number(1);
      points[p].LABELPOS = jobs::Field::number(code);
      if (storeDrawing(s, points, lines)) {
        DRAWPOINT(c, s.EISAGVGH(), p, at.x, at.y, code, kCommandColour, kCommandColour, 0);
        setUndoEnabled(s, false);
      }
    }
  }
  s.refuseInput();
}

// Every deleted point is drawn with a freshly chosen label place, but nothing is stored, so a
// redraw drops them again.
void showDeleted(SXEDIOOUONHS& s) {
  PointsTable points;
  LinesTable lines;
  if (loadDrawing(s, points, lines)) {
    const View v = s.view();
    platform::Canvas& c = s.surface();
    for (int k = 1; k <= points.N; ++k) {
      if (points[k].live()) continue;
      ScreenPos at = screenOf(v, points[k]);
      int code = LABELPOS(c, k, at.x, at.y);
      DRAWPOINT(c, s.EISAGVGH(), k, at.x, at.y, code, kCommandColour, kCommandColour, 0);
    }
  }
  s.RESETPROMPT();
}

// Two fields, with captions in slots 1 and 2.
Arming pair(const char* title) {
  Arming a;
  a.title = title;
  a.captions[1] = "ΑΡΧΗ :";
  a.captions[2] = "ΤΕΛΟΣ :";
  a.fields = 2;
  return a;
}

Arming onePoint(const char* title, const char* help = "") {
  Arming a;
  a.title = title;
  a.captions[1] = "ΑΡ. ΣΗΜΕΙΟΥ :";
  a.fields = 1;
  a.help = help;
  return a;
}

}  // namespace

// Both fields are cleared. Focus goes to Text1 only when it is visible.
void colourChosen(SXEDIOOUONHS& s) {
  s.Text1.text.clear();
  s.Text2.text.clear();
  if (s.Text1.visible) s.desktop().setFocus(s.Text1);
}

// Each entry gives a name twice, its arming, its handler, and no second handler.
std::vector<Command> linePointCommands() {
  Arming all;
  all.title = "ΠΡΟΣΩΡΙΝΗ ΕΠΑΝΑΦΟΡΑ ΟΛΩΝ ΤΩΝ ΔΙΑΓΡΑΜΜΕΝΩΝ ΣΗΜΕΙΩΝ";
  all.captions[4] = "ΠΑΤΗΣΤΕ";
  all.captions[5] = "OK ή ESC";
  all.help =
      "ΕΠΑΝΑΦΕΡΕΙ ΠΡΟΣΩΡΙΝΑ ΣΤΗΝ ΟΘΟΝΗ ΟΛΑ ΤΑ ΔΙΑΓΡΑΜΜΕΝΑ ΣΗΜΕΙΑ.  ΤΑ ΣΗΜΕΙΑ ΑΥΤΑ ΔΕΝ ΣΩΖΟΝΤΑΙ "
      "ΚΑΙ ΘΑ ΕΞΑΦΑΝΙΣΤΟΥΝ ΑΠΟ ΤΟ ΣΧΕΔΙΟ ΜΕ ΤΗΝ ΠΡΩΤΗ ΕΠΑΝΑΣΧΕΔΙΑΣΗ";
  return {
      {"EYUEIANAI", "EYUEIANAI", pair("ΣΧΕΔΙΑΣΗ ΓΡΑΜΜΗΣ"), lineOn, nullptr},
      {"EYUEIAOXI", "EYUEIAOXI", pair("ΔΙΑΓΡΑΦΗ ΓΡΑΜΜΗΣ"), lineOff, nullptr},
      {"SHMEIONAI", "SHMEIONAI",
       onePoint("ΕΠΑΝΑΦΟΡΑ ΣΗΜΕΙΟΥ",
                "ΕΠΑΝΑΦΟΡΑ ΔΙΑΓΡΑΜΜΕΝΟΥ ΣΗΜΕΙΟΥ.  ΤΟ ΣΗΜΕΙΟ ΘΑ ΣΩΘΕΙ ΜΟΝΙΜΑ ΣΤΟ ΣΧΕΔΙΟ.   ΑΝ "
                "ΑΜΦΙΒΑΛΛΕΤΕ ΓΙΑ ΤΟΝ ΑΡΙΘΜΟ ΤΟΥ, ΜΠΟΡΕΙ ΝΑ ΣΑΣ ΒΟΗΘΗΣΕΙ ΑΝ ΔΩΣΕΤΕ ΠΡΩΤΑ ΤΗΝ "
                "ΕΝΤΟΛΗ  ΟΛΑ(+)"),
       pointOn, nullptr},
      {"SHMEIOOXI", "SHMEIOOXI", onePoint("ΔΙΑΓΡΑΦΗ ΣΗΜΕΙΟΥ"), pointOff, nullptr},
      {"OLANAI", "OLANAI", all, showDeleted, nullptr},
  };
}

}  // namespace zenko::drawing
