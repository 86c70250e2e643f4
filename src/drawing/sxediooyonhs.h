#pragma once
// The drawing editor screen: prompt bar, information bar, tool panel, colour options and the
// drawing surface.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "drawing/commands.h"
#include "drawing/history.h"
#include "drawing/view.h"
#include "jobs/folders.h"
#include "platform/desktop.h"

namespace zenko::drawing {

class SXEDIOOUONHS : public platform::Form {
 public:
  explicit SXEDIOOUONHS(platform::Desktop& d);

  platform::Control EPIKOINVNIA, Label1, Label2, Label3, Label4, Label5, Label6, Label7, Text1,
      Text2, Text3, Text4, OKBUTTON, PLHROFORIES, Label8, MAYRO, KOKINO, PRASINO, MPLE, MARGENTA,
      GKRI, ESC, LabelXY;
  // What Ctrl+Z would take back, on a line of its own under the information bar, so that it
  // never covers a command's message in Label8.
  platform::Control LabelCtrlZ;

  void activate() override;
  void click(platform::Control& c) override;
  void enterKey(platform::Control& c) override;
  void lostFocus(platform::Control& c) override;
  void keyPress(platform::Key k) override;
  bool closeBox() override;
  void mouse(platform::MouseAction a, int x, int y) override;
  // The wheel over the drawing zooms about the ground point under the pointer.
  void wheel(int delta, int x, int y) override;
  void hover(platform::Control& c) override;
  platform::Canvas* canvas() override { return canvas_.get(); }
  void resized(int width, int height) override;
  void dumpExtra(std::ostream& out) const override;

  // What the commands work with: the surface cut to the drawing area.
  platform::Canvas& surface() { return *area_; }
  platform::EditorState& EISAGVGH() { return desktop().state.EISAGVGH; }
  platform::UndoRecord& UNDO() { return desktop().state.UNDO; }
  jobs::JobRef job() const;
  // The current job as the editor's records name it.
  std::string jobKey() const;
  platform::Control* field(int i);        // Text1 ... Text4
  platform::Control* promptLabel(int i);  // Label1 ... Label7
  View view() const;
  // The history of this program's editor commands (made on first use).
  History& history();

  void RESETPROMPT();
  void arm(const Command& c);
  void ok();
  // Invalid input: fields cleared, the focus back to Text1.
  void refuseInput();

  void REDRAW();
  void REPAINT();
  void FLASHLAST();
  // The drawing again in the window in force, the prompt bar left as it is: what a command
  // drew and did not store goes.
  void redrawInPlace();
  // A command's REPAINT on the tables it made, stored once with their label places rather than
  // stored and then stored again by the redraw: the same bytes in one rewrite. On the whole
  // drawing; false when the store failed (the reason in Label8, the stored drawing shown).
  bool repaintWith(PointsTable points, LinesTable lines);
  // The same, with the numbers the tables' fields read as, which the command worked out.
  bool repaintWith(PointsTable points, LinesTable lines, jobs::DrawingValues values);
  // The drawing as read, shared; null with the reason in Label8.
  std::shared_ptr<const jobs::Drawing> loadShared();

  // Whether a command has offered its undo on this screen (the button's state before the job
  // is considered); the button is enabled only while the record also fits the drawing.
  bool undoOffered = false;

 private:
  void exitToOptions();
  // Both tables, or the reason in Label8 and false.
  bool loadTables(PointsTable& points, LinesTable& lines);
  // Steps 5 to 9 of the redraw, in the window of the editor state, the label places stored
  // with the tables (`stored`: the tables are the job file's as they stand); false when the
  // store failed (the reason in Label8).
  bool drawTables(const jobs::Drawing& d, bool stored);
  // repaintWith's work on the tables made into a drawing.
  bool repaint(const jobs::Drawing& d);
  // Runs a command; when it changed the drawing's points or lines, that is one history step
  // named `title`.
  void recorded(const std::string& title, const std::function<void()>& command);
  // Ctrl+Z (back) and Ctrl+Y.
  void takeStep(bool back);
  // A step that neither moved points nor rejoined lines, drawn as the commands draw their
  // changes: what went is erased, what came is drawn in the command colour with its label
  // placed now. `points` and `lines` are the tables after the step.
  void drawStepChanges(const HistoryStep& step, bool back, PointsTable& points,
                       const LinesTable& lines);
  // LabelCtrlZ after the history changed.
  void showHistory();
  void pickPoint(int x, int y);
  void showGround(int x, int y);

  std::vector<std::unique_ptr<platform::Control>> panel_;  // frames and their buttons
  std::unique_ptr<platform::Canvas> canvas_;
  std::unique_ptr<AreaCanvas> area_;
};

// The history's name of a command: its button's caption, then the values typed for it joined
// by "-" ("ΕΥΘΕΙΑ (+) 3-8").
std::string stepTitle(const std::string& caption, const std::vector<std::string>& typed);

}  // namespace zenko::drawing
