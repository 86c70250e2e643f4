#pragma once
// The run every construction command shares: load the drawing, read and validate the typed
// numbers, write the undo record, append and draw the new points, store, enable the undo.
// Each command supplies only its validation and computation.

#include "cogo/formulas.h"
#include "jobs/drawing_tables.h"
#include "drawing/sxediooyonhs.h"

namespace zenko::cogo {

// The constructions number their points up to this; past it they refuse.
inline constexpr int kPointCapacity = jobs::kMaxPoints;
inline constexpr char kMsgFull[] =
    "ΤΟ ΣΧΕΔΙΟ ΕΧΕΙ ΗΔΗ ΤΑ 100000 ΣΗΜΕΙΑ ΠΟΥ ΧΩΡΑΕΙ: ΔΕΝ ΔΗΜΙΟΥΡΓΗΘΗΚΕ ΣΗΜΕΙΟ";
static_assert(kPointCapacity == 100000);

class Construction {
 public:
  explicit Construction(drawing::SXEDIOOUONHS& s);

  drawing::SXEDIOOUONHS& screen() { return s_; }
  // Field i (1 to 4) as typed, and the editor state value OK filled from it.
  double typed(int i) const { return typed_[i - 1]; }
  double value(int i) const { return value_[i - 1]; }
  // The point named in field i when it is a valid number of the table, else 0.
  int pointIn(int i) const;
  // Fields i and j name points (valid) that differ as typed.
  bool twoPoints(int i, int j) const { return pointIn(i) && pointIn(j) && typed(i) != typed(j); }
  XY at(int k) const;
  // Point k is live (not deleted); k a valid number.
  bool live(int k) const { return points_[k].live(); }
  int N() const { return points_.N; }

  // Room for count new points, then the undo record. False: refused, the reason in Label8.
  bool begin(int count);
  // Appends the point, draws it with its label placed clear of the drawing, and flashes it.
  // A point beyond the coordinates the drawing holds refuses the whole run: nothing is stored,
  // the undo record is put back and the message goes into Label8. Returns 0 then.
  int add(XY p);
  // A construction aid in yellow, full length.
  void aid(XY a, XY b);
  // The temporary circle about point `centre`, as the circle command draws it; like that
  // command it leaves the fields empty.
  void circle(double centre, double R);
  // Ends with the prompt bar reset instead of the fields cleared.
  void resetPromptAtEnd() { resetPrompt_ = true; }

 private:
  friend void run(drawing::SXEDIOOUONHS& s, void (*body)(Construction&));
  bool load();
  bool finish();  // false: the store failed

  drawing::SXEDIOOUONHS& s_;
  jobs::PointsTable points_;
  jobs::LinesTable lines_;
  drawing::View view_;
  double typed_[4] = {}, value_[4] = {};
  int added_ = 0;
  bool resetPrompt_ = false;
  bool far_ = false;
  bool drawn_ = false;  // points or aids are on the screen
  platform::UndoRecord before_;  // the record as it was when begin() wrote it
};

// The OK operation of a construction command.
void run(drawing::SXEDIOOUONHS& s, void (*body)(Construction&));

// The temporary circle: the centre number validated from Text1, the centre point and the
// radius from PRVTO and DEYTERO. It leaves the fields empty and the focus in Text1.
// From a corner stage to its value stage: the corner field gives way to Text3, headed by
// Label5 and Label6, and takes the focus.
void toValueStage(drawing::SXEDIOOUONHS& s, const char* label5, const char* label6);

void temporaryCircle(drawing::SXEDIOOUONHS& s, const jobs::PointsTable& points);
// The OK operation of the circle command.
void circleOperation(drawing::SXEDIOOUONHS& s);

}  // namespace zenko::cogo
