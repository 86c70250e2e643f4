/*
 * The drawing editor's form. The constructor lays out the command bar, the help bar, the tool
 * panel, the colour options and the exit button, and finds the free drawing area. A panel button
 * arms a command, whose title, captions and input fields fill the bar, or runs it at once. OK
 * reads the fields into EISAGVGH and runs the armed command inside recorded, which diffs the
 * shared drawing before and after into a History step and carries worked-out tables over. Ctrl+Z
 * and Ctrl+Y replay steps, either by a whole repaint or by redrawing only what changed. Mouse
 * events show ground coordinates, type a clicked point's number into a field, or end a drag
 * command.
 */
#include "drawing/sxediooyonhs.h"

#include <cmath>
#include <cstdio>
#include <variant>

#include "drawing/command_support.h"
#include "drawing/shared_tables.h"
#include "drawing/undo.h"
#include "jobs/epiloges.h"
#include "text/number.h"

namespace zenko::drawing {

using platform::Control;
using platform::ControlKind;

namespace {

struct PanelButton {
  const char* name;
  const char* caption;
  bool fullWidth = false;
};
struct PanelFrame {
  const char* name;
  const char* caption;
  std::vector<PanelButton> buttons;
};

// The layout is built once, on the first call. Within a frame, buttons fill two columns, and a
// fullWidth button takes a row of its own.
const std::vector<PanelFrame>& panelLayout() {
  static const std::vector<PanelFrame> frames = {
      {"SXEDIO",
       "ΣΧΕΔΙΑΣΗ",
       {
           {"EYUEIANAI", "ΕΥΘΕΙΑ (+)"},
           {"EYUEIAOXI", "ΕΥΘΕΙΑ (-)"},
           {"SHMEIONAI", "ΣΗΜΕΙΟ (+)"},
           {"SHMEIOOXI", "ΣΗΜΕΙΟ (-)"},
           {"OLANAI", "ΟΛΑ (+)"},
           {"KYKLOS", "ΚΥΚΛΟΣ"},
           {"ANAGRAFHMHKVN", "ΑΝΑΓΡΑΦΗ ΜΗΚΩΝ", true},
       }},
      {"ERGALEIA",
       "ΕΡΓΑΛΕΙΑ",
       {
           {"UNDO", "< UNDO "},
           {"RENUMPER", "Ν.ΑΡΙΘΜΙΣΗ"},
           {"ZOOM", "ZOOM   W"},
           {"ZOOMR", "ΖΟΟΜ   R"},
           {"ZOOMALL", "ZOOM  ALL"},
           {"KINHSHSXEDIOY", "ΚΙΝΗΣΗ"},
       }},
      {"NEASHMEIA",
       "ΝΕΑ ΣΗΜΕΙΑ",
       {
           {"TOMH", "ΤΟΜΗ  Ε-Ε"},
           {"TOMHKE", "ΤΟΜΗ  Κ-Ε"},
           {"TOMHKK", "ΤΟΜΗ  Κ-Κ"},
           {"KAUETH", "ΚΑΘΕΤΗ"},
           {"PYKNVSH", "ΠΥΚΝΩΣΗ"},
           {"POLIKES", "ΠΟΛΙΚΕΣ"},
           {"PARALLHLH", "ΠΑΡΑΛΛΗΛΗ"},
           {"POLYGVNIKH", "|| ΠΟΛΥΓΩΝ"},
           {"TRIPLEYRISMOS", "ΤΡΙΠΛΕΥΡ"},
           {"EMPROSUOTOMIA", "ΕΜΠ/ΤOMIA"},
           {"TOJO", "ΣΗΜ.ΤΟΞΟΥ"},
           {"EJOUEN", "ΕΞΩΘΕΝ Χ,Y"},
           {"EFAPTOMENH", "ΕΦΑΠΤΟΜΝΗ"},
           {"SYMMETRIKO", "ΣΥΜΜΤΡΙΚΟ"},
           {"ELEYUERHSTASH", "ΕΛΕΥΘΕΡΗ ΣΤΑΣΗ", true},
       }},
      {"METRIKA",
       "ΜΕΤΡΙΚΑ ΣΤΟΙΧΕΙΑ",
       {
           {"MHKOS", "ΜΗΚΟΣ"},
           {"GVNIA", "ΓΩΝΙΑ ΕΥΘ"},
           {"EMBADO", "ΕΜΒΑΔΟ"},
           {"TAYTOTHTA", "ΤΑΥΤΟΤΗΤΑ"},
       }},
      {"AJONES",
       "ΑΛΛΑΓΗ ΑΞΟΝΩΝ",
       {
           {"AJONASX", "ΑΞΟΝΑΣ  Χ"},
           {"AFETHRIA", "ΑΦΕΤΗΡΙΑ Ζ"},
           {"KINHSHAJONVN", "ΚΙΝΗΣΗ ΑΞ"},
           {"STROFHAJONVN", "ΣΤΡΟΦΗ ΑΞ"},
           {"PROSARMOGH", "ΠΡΣΑΡΜΟΓΗ"},
           {"KAUORISMOSZ", "ΕΞΩΘΕΝ Ζ"},
       }},
      {"KATATMHSEIS",
       "ΚΑΤΑΤΜΗΣΕΙΣ",
       {
           {"KATATMDIERX", "ΔΙΕΡΧΟΜΕΝΗ ΑΠΟ ΣΗΜΕΙΟ", true},
           {"KATATMPARAL", "ΠΑΡΑΛΛΗΛΗ  ΣΕ  ΕΥΘΕΙΑ", true},

       }},
  };
  return frames;
}

// One light colour a frame.
constexpr int kFrameColours[] = {0xC0FFFF, 0xFFFFC0, 0xE0E0FF, 0xE0FFE0, 0xFFE0E0, 0xD0F0FF};

// Lefts and widths every command starts from.
struct Place {
  int left, width;
};
// The starting place of Label1..Label7, restored by RESETPROMPT after a command has moved them.
constexpr Place kLabelPlaces[7] = {{150, 3250},  {3500, 2000},  {5600, 1300}, {7600, 1300},
                                   {9800, 2000}, {11750, 1300}, {13700, 1300}};
// The starting lefts of Text1..Text4, likewise restored by RESETPROMPT.
constexpr int kFieldLefts[4] = {7000, 9000, 13100, 15100};
// LabelCtrlZ runs from here to the right edge of the drawing area, right of LabelXY.
constexpr int kCtrlZLeft = 9700;

constexpr char kMsgNothingToUndo[] = "ΔΕΝ ΥΠΑΡΧΕΙ ΕΝΤΟΛΗ ΓΙΑ ΑΝΑΙΡΕΣΗ";
constexpr char kMsgNothingToRedo[] = "ΔΕΝ ΥΠΑΡΧΕΙ ΕΝΤΟΛΗ ΓΙΑ ΕΠΑΝΑΛΗΨΗ";
constexpr char kUndone[] = "ΑΝΑΙΡΕΘΗΚΕ: ";
constexpr char kRedone[] = "ΕΠΑΝΑΛΗΦΘΗΚΕ: ";

std::string trimmed(const std::string& t) {
  const size_t a = t.find_first_not_of(' ');
  if (a == std::string::npos) return "";
  return t.substr(a, t.find_last_not_of(' ') - a + 1);
}

std::string shortest(const platform::Real& r) {
  return r ? text::formatShortest(*r) : "";
}

}  // namespace

SXEDIOOUONHS::SXEDIOOUONHS(platform::Desktop& d)
    : Form(d, "SXEDIOOUONHS"),
      EPIKOINVNIA(*this, "EPIKOINVNIA", ControlKind::Frame),
      Label1(*this, "Label1", ControlKind::Label),
      Label2(*this, "Label2", ControlKind::Label),
      Label3(*this, "Label3", ControlKind::Label),
      Label4(*this, "Label4", ControlKind::Label),
      Label5(*this, "Label5", ControlKind::Label),
      Label6(*this, "Label6", ControlKind::Label),
      Label7(*this, "Label7", ControlKind::Label),
      Text1(*this, "Text1", ControlKind::TextBox),
      Text2(*this, "Text2", ControlKind::TextBox),
      Text3(*this, "Text3", ControlKind::TextBox),
      Text4(*this, "Text4", ControlKind::TextBox),
      OKBUTTON(*this, "OKBUTTON", ControlKind::Button),
      PLHROFORIES(*this, "PLHROFORIES", ControlKind::Frame),
      Label8(*this, "Label8", ControlKind::Label),
      MAYRO(*this, "MAYRO", ControlKind::OptionButton),
      KOKINO(*this, "KOKINO", ControlKind::OptionButton),
      PRASINO(*this, "PRASINO", ControlKind::OptionButton),
      MPLE(*this, "MPLE", ControlKind::OptionButton),
      MARGENTA(*this, "MARGENTA", ControlKind::OptionButton),
      GKRI(*this, "GKRI", ControlKind::OptionButton),
      ESC(*this, "ESC", ControlKind::Button),
      LabelXY(*this, "LabelXY", ControlKind::Label),
      LabelCtrlZ(*this, "LabelCtrlZ", ControlKind::Label) {
  caption = "ΕΠΕΞΕΡΓΑΣΙΑ ΣΧΕΔΙΟΥ";
  maximised = true;
  width = kDesignWidth;
  height = kDesignHeight;
  backColour = 0xFFFFFF;
  pointer = platform::Pointer::Cross;

  EPIKOINVNIA.setGeometry(0, 39, 16930, 532);
  // Colours are red + 256 × green + 65536 × blue; this one is (128, 255, 128).
  EPIKOINVNIA.backColour = 128 + 256 * 255 + 65536 * 128;
  const platform::Font tahoma{"Tahoma", 8.25, true};
  Control* labels[7] = {&Label1, &Label2, &Label3, &Label4, &Label5, &Label6, &Label7};
  for (int i = 0; i < 7; ++i) {
    labels[i]->container = &EPIKOINVNIA;
    labels[i]->setGeometry(kLabelPlaces[i].left, 40, kLabelPlaces[i].width, 450);
    labels[i]->font = tahoma;
    labels[i]->foreColour = 128 * 65536;  // dark blue
    labels[i]->alignment = (i == 1 || i == 4) ? 2 : 1;
    labels[i]->wrap = false;  // a field's caption stands on one line beside it
  }
  // These settings after the loop override what the loop gave Label1.
  Label1.wrap = true;  // the command's title may take two
  Label1.setGeometry(150, 20, 3250, 495);
  Label1.font = {"Times New Roman", 9.75, true};
  Label1.foreColour = 255;
  Label1.alignment = 0;
  Control* fields[4] = {&Text1, &Text2, &Text3, &Text4};
  for (int i = 0; i < 4; ++i) {
    fields[i]->container = &EPIKOINVNIA;
    fields[i]->setGeometry(kFieldLefts[i], 120, 500, 300);
    fields[i]->backColour = 255 + 256 * 255;  // yellow
    fields[i]->alignment = 2;
    fields[i]->font = {"Arial", 9, true};
  }
  OKBUTTON.container = &EPIKOINVNIA;
  OKBUTTON.caption = "ΟΚ";
  OKBUTTON.setGeometry(16000, 60, 855, 420);
  OKBUTTON.font = {"Times New Roman", 12, true};

  PLHROFORIES.setGeometry(0, 600, 16930, 483);
  PLHROFORIES.backColour = 192 + 256 * 255 + 65536 * 192;
  Label8.container = &PLHROFORIES;
  Label8.setGeometry(150, 90, 16700, 300);
  Label8.font = tahoma;
  Label8.wrap = false;  // the bar holds one line of help
  Label8.foreColour = 0;

  // The tool panel: two buttons a row, full-width ones alone; rows a little lower than they
  // were, so the free station's row fits above the colours.
  constexpr int kRow = 360, kHead = 240, kGap = 60;
  // A first pass counts the frame's rows to size the frame before its buttons are placed. For
  // ΣΧΕΔΙΑΣΗ, six half-width buttons make three rows and the full-width one a fourth, giving a
  // height of 240 + 4 × 360 + 75 = 1755.
  int y = 1160, frameNo = 0;
  for (const PanelFrame& pf : panelLayout()) {
    int rows = 0, col = 0;
    for (const PanelButton& b : pf.buttons) {
      if (b.fullWidth || col == 2) {
        rows += col > 0;
        col = 0;
      }
      if (b.fullWidth) {
        ++rows;
      } else {
        ++col;
      }
    }
    rows += col > 0;
    auto& frame =
        *panel_.emplace_back(std::make_unique<Control>(*this, pf.name, ControlKind::Frame));
    frame.caption = pf.caption;
    // Odd frames stand 5 twips further right than even ones.
    frame.setGeometry(100 + frameNo % 2 * 5, y, 2780, kHead + rows * kRow + 75);
    frame.backColour = kFrameColours[frameNo];
    frame.font = {"Tahoma", 8.25, true};
    int row = 0;
    col = 0;
    for (const PanelButton& b : pf.buttons) {
      if (b.fullWidth || col == 2) {
        row += col > 0;
        col = 0;
      }
      auto& btn =
          *panel_.emplace_back(std::make_unique<Control>(*this, b.name, ControlKind::Button));
      btn.caption = b.caption;
      btn.container = &frame;
      btn.font = {"Tahoma", 8.25, true};
      int top = kHead + row * kRow;
      if (b.fullWidth) {
        btn.setGeometry(90, top, 2600, kRow - 30);
        ++row;
      } else {
        btn.setGeometry(90 + col * 1310, top, 1290, kRow - 30);
        ++col;
      }
    }
    // Frames stack downward, each one kGap below the last.
    y += frame.height + kGap;
    ++frameNo;
  }
  // UNDO starts off; activate turns it on when an undo is offered and fits.
  if (Control* undo = control("UNDO")) undo->enabled = false;
  if (Control* zr = control("ZOOMR")) zr->backColour = 0xC0C0C0;

  struct Option {
    Control* c;
    int left, top, colour;
  };
  for (const Option& o :
       {Option{&MAYRO, 120, 11475, 0}, Option{&KOKINO, 720, 11475, 192},
        Option{&PRASINO, 1320, 11475, 32768}, Option{&MPLE, 120, 11865, 12582912},
        Option{&MARGENTA, 720, 11865, 12583104}, Option{&GKRI, 1320, 11865, 12632256}}) {
    o.c->setGeometry(o.left, o.top, 496, 300);
    o.c->backColour = o.colour;
    o.c->group = 1;
  }
  ESC.caption = "ΕΞΟΔΟΣ";
  ESC.setGeometry(1920, 11475, 960, 690);
  ESC.backColour = 255 + 65536 * 255;
  ESC.font = {"Tahoma", 8.25, true};

  LabelXY.setGeometry(3500, 1200, 6000, 300);
  LabelXY.font = tahoma;
  LabelXY.foreColour = 128 * 65536;
  // The width follows the form's width; resized recomputes it the same way.
  LabelCtrlZ.setGeometry(kCtrlZLeft, 1200, width - 500 - kCtrlZLeft, 300);
  LabelCtrlZ.font = tahoma;
  LabelCtrlZ.foreColour = 128 * 65536;
  LabelCtrlZ.alignment = 1;
  LabelCtrlZ.wrap = false;

  canvas_ = d.makeCanvas(width, height);
  area_ = std::make_unique<AreaCanvas>(*canvas_);
  // The drawing may use the surface right of the tool panel and below the two bars; the bars
  // and the panel are laid over the surface and would cover (or be covered by) what lands there.
  int panelRight = 0, barsBottom = 0;
  // Only top-level controls count. The two bars set the bottom of the covered band; everything
  // else except the two coordinate labels, which lie over the drawing, sets the panel's right
  // edge.
  for (const Control* c : controls()) {
    if (c->container) continue;
    if (c == &EPIKOINVNIA || c == &PLHROFORIES)
      barsBottom = std::max(barsBottom, c->top + c->height);
    else if (c != &LabelXY && c != &LabelCtrlZ)
      panelRight = std::max(panelRight, c->left + c->width);
  }
  area_->setFree(panelRight, barsBottom);
  canvas_->clear(0xFFFFFF);
  RESETPROMPT();
}

jobs::JobRef SXEDIOOUONHS::job() const {
  return jobs::JobRef{desktop().state.root, desktop().state.jobName};
}

std::string SXEDIOOUONHS::jobKey() const {
  // The same root and job name always give the same key; History follows jobs by it.
  return desktop().state.root + '\n' + desktop().state.jobName;
}

Control* SXEDIOOUONHS::field(int i) {
  Control* f[4] = {&Text1, &Text2, &Text3, &Text4};
  // Fields are numbered 1 to 4; any other number gives null.
  return i >= 1 && i <= 4 ? f[i - 1] : nullptr;
}

Control* SXEDIOOUONHS::promptLabel(int i) {
  Control* l[7] = {&Label1, &Label2, &Label3, &Label4, &Label5, &Label6, &Label7};
  return i >= 1 && i <= 7 ? l[i - 1] : nullptr;
}

History& SXEDIOOUONHS::history() {
  auto& h = EISAGVGH().history;
  // The history is created on first use in EISAGVGH's slot; the cast takes for granted that only a
  // History is stored there.
  if (!h) h = std::make_shared<History>();
  return static_cast<History&>(*h);
}

// For example, caption " ΜΗΚΟΣ " with typed {"12", "  ", "15"} gives "ΜΗΚΟΣ 12-15", because blank
// entries are skipped.
std::string stepTitle(const std::string& caption, const std::vector<std::string>& typed) {
  std::string values;
  for (const std::string& t : typed) {
    const std::string v = trimmed(t);
    if (v.empty()) continue;
    values += (values.empty() ? "" : "-") + v;
  }
  const std::string c = trimmed(caption);
  return values.empty() ? c : c + " " + values;
}

View SXEDIOOUONHS::view() const {
  return VIEWSCALE(windowOf(desktop().state.EISAGVGH), canvas_->width(), canvas_->height());
}

// Every label and field goes back to its starting left and width, whatever an armed command set,
// and the focus rests on ESC.
void SXEDIOOUONHS::RESETPROMPT() {
  for (int i = 1; i <= 7; ++i) {
    Control& l = *promptLabel(i);
    l.left = kLabelPlaces[i - 1].left;
    l.width = kLabelPlaces[i - 1].width;
    l.caption.clear();
    l.visible = true;
  }
  Label8.caption.clear();
  for (int i = 1; i <= 4; ++i) {
    Control& f = *field(i);
    f.text.clear();
    f.visible = false;
    f.left = kFieldLefts[i - 1];
    f.width = 500;
  }
  OKBUTTON.visible = false;
  desktop().setFocus(ESC);
}

// BUTTONCLICK is set before `extra` runs, so that the hook sees its own command as armed.
void SXEDIOOUONHS::arm(const Command& c) {
  RESETPROMPT();
  EISAGVGH().BUTTONCLICK = c.key;
  const Arming& a = *c.arming;
  Label1.caption = a.title;
  // captions[0..5] fill Label2 to Label7; Label1 takes the title.
  for (int i = 0; i < 6; ++i) promptLabel(i + 2)->caption = a.captions[static_cast<size_t>(i)];
  Label8.caption = a.help;
  for (int i = 1; i <= a.fields; ++i) field(i)->visible = true;
  OKBUTTON.visible = a.ok;
  if (a.extra) a.extra(*this);
  // The focus goes to the first field, else to OK when OK is shown.
  if (a.fields > 0) {
    desktop().setFocus(Text1);
  } else if (a.ok) {
    desktop().setFocus(OKBUTTON);
  }
}

void SXEDIOOUONHS::refuseInput() {
  for (int i = 1; i <= 4; ++i) field(i)->text.clear();
  desktop().setFocus(Text1);
}

void SXEDIOOUONHS::ok() {
  platform::Real* values[4] = {&EISAGVGH().PRVTO, &EISAGVGH().DEYTERO, &EISAGVGH().TRITO,
                               &EISAGVGH().TETARTO};
  // The fields are normalised with decimalComma before any is read.
  for (int i = 1; i <= 4; ++i) field(i)->text = text::decimalComma(field(i)->text);
  // Read all four before storing any: a number too large for a double refuses the input whole.
  platform::Real read[4];
  for (int i = 1; i <= 4; ++i) {
    if (field(i)->text.empty()) continue;
    read[i - 1] = text::readNumber(field(i)->text);
    if (!read[i - 1]) {
      refuseInput();
      return;
    }
  }
  // A blank field leaves its stored value as it was, so a command may read a number typed for an
  // earlier one.
  for (int i = 0; i < 4; ++i)
    if (read[i]) *values[i] = read[i];
  // With no command armed the prompt closes; commandForKey then finds nothing to run.
  if (EISAGVGH().BUTTONCLICK.empty()) RESETPROMPT();
  const Command* cmd = commandForKey(EISAGVGH().BUTTONCLICK);
  if (!cmd) return;  // nothing would run
  std::vector<std::string> typed;
  for (int i = 1; i <= 4; ++i)
    if (field(i)->visible) typed.push_back(field(i)->text);
  const Control* button = control(cmd->button);
  // The step is titled from the button's caption, or from the key when the button is not on the
  // form.
  recorded(stepTitle(button ? button->caption : cmd->key, typed), [this] {
    // Only the commands whose key equals BUTTONCLICK run, in dispatchOrder.
    for (const std::string& key : dispatchOrder())
      if (EISAGVGH().BUTTONCLICK == key)
        if (const Command* c = commandForKey(key)) c->operation(*this);
  });
}

void SXEDIOOUONHS::click(Control& c) {
  if (&c == &ESC) {
    exitToOptions();
  } else if (&c == &OKBUTTON) {
    ok();
  } else if (c.kind() == ControlKind::Button) {
    // Buttons of commands not built yet arm nothing.
    const Command* cmd = commandForButton(c.name());
    if (!cmd) return;
    if (cmd->arming) arm(*cmd);
    // An immediate command is recorded under its caption alone, with no typed values.
    if (cmd->atOnce) recorded(stepTitle(c.caption, {}), [&] { cmd->atOnce(*this); });
  } else if (c.kind() == ControlKind::OptionButton) {
    colourChosen(*this);
  }
}

// Enter moves to the next visible field after this one; from the last visible field it presses OK.
// For example, with Text1 and Text2 shown, Enter in Text2 runs ok().
void SXEDIOOUONHS::enterKey(Control& c) {
  for (int i = 1; i <= 4; ++i) {
    if (field(i) != &c) continue;
    for (int j = i + 1; j <= 4; ++j)
      if (field(j)->visible) {
        desktop().setFocus(*field(j));
        return;
      }
    ok();
    return;
  }
}

void SXEDIOOUONHS::lostFocus(Control& c) {
  if (c.kind() == ControlKind::TextBox) c.text = text::decimalComma(c.text);
}

void SXEDIOOUONHS::keyPress(platform::Key k) {
  if (k == platform::Key::Esc) RESETPROMPT();
  if (k == platform::Key::CtrlZ) takeStep(true);
  if (k == platform::Key::CtrlY) takeStep(false);
}

// The shared drawing is read before and after the command; comparing the two gives the undo step.
void SXEDIOOUONHS::recorded(const std::string& title, const std::function<void()>& command) {
  auto d0 = jobs::sharedDrawing(job());
  command();
  // A drawing that cannot be read was not changed by the command either.
  auto d1 = jobs::sharedDrawing(job());
  if (!d0 || !d1) return;
  History& h = history();
  // The history is tied to this job and to the drawing as it stood before the command.
  h.follow(jobKey(), fingerprintOf(**d0));
  // Equal drawings skip the diff; diffDrawing may still find no step.
  if (auto step = *d0 == *d1 ? std::nullopt : diffDrawing(**d0, **d1)) {
    step->title = title;
    h.record(std::move(*step));
    // Tables worked out for the old state seed the new one only when something changed.
    carryOver(**d0, **d1);
  }
  showHistory();
}

void SXEDIOOUONHS::takeStep(bool back) {
  auto d = loadShared();
  if (!d) return;
  History& h = history();
  // Another job, or a drawing solved anew since: nothing of the history applies.
  h.follow(jobKey(), fingerprintOf(*d));
  const HistoryStep* step = back ? h.toUndo() : h.toRedo();
  if (!step) {
    Label8.caption = back ? kMsgNothingToUndo : kMsgNothingToRedo;
    showHistory();
    return;
  }
  const std::string title = step->title;
  // The tables are copies, so the shared drawing stays untouched while the step is applied.
  PointsTable points = d->points;
  LinesTable lines = d->lines;
  // Kept only while the step is stored: what was worked out for it carries over.
  const std::shared_ptr<const jobs::Drawing> was = std::move(d);
  if (back)
    stepBack(*step, points, lines);
  else
    stepForward(*step, points, lines);
  // Like a command that ends with a redraw: the prompt closes (what it was gathering may be
  // gone with the step), the key stays.
  RESETPROMPT();
  auto& e = EISAGVGH();
  // Moves and renumberings change where many things stand, and a window kept for another job does
  // not fit this drawing, so these cases repaint everything.
  if (step->moves || step->rejoins || e.windowJob != jobKey()) {
    // Points moved or renumbered: the whole drawing, as their command showed it.
    if (!repaintWith(std::move(points), std::move(lines))) return;
  } else {
    // Only what changed, in the window in force; a step costs what its command cost.
    drawStepChanges(*step, back, points, lines);
    // When storing fails, the screen goes back to the stored drawing with the failure's message
    // kept, and the history does not advance.
    if (!storeDrawing(*this, points, lines)) {
      const std::string why = Label8.caption;
      redrawInPlace();
      Label8.caption = why;
      return;
    }
    if (auto now = jobs::sharedDrawing(job())) carryOver(*was, **now);
  }
  // The history advances only once the new drawing is shown or stored.
  if (back)
    h.undone();
  else
    h.redone();
  // The one-step undo record belongs to the drawing before the step: it is not offered now.
  setUndoEnabled(*this, false);
  Label8.caption = (back ? kUndone : kRedone) + title;
  showHistory();
}

void SXEDIOOUONHS::drawStepChanges(const HistoryStep& step, bool back, PointsTable& points,
                                   const LinesTable& lines) {
  platform::Canvas& c = surface();
  const int bg = background(c);
  const View v = view();
  // The records as they stand on the screen now: the step's other side where it changed them.
  std::vector<const PointRecord*> was(static_cast<size_t>(std::max(step.N0, step.N1)) + 1);
  for (int k = 1; k <= std::min(step.N0, step.N1); ++k) was[static_cast<size_t>(k)] = &points[k];
  for (const PointChange& ch : step.points) {
    const auto& from = back ? ch.after : ch.before;
    // A point that did not exist on that side is null.
    was[static_cast<size_t>(ch.k)] = from ? &*from : nullptr;
  }
  auto liveWas = [&](double n) {
    const auto k = static_cast<size_t>(std::lround(n));
    // n is checked before the cast, so 0, negative numbers and numbers past the table are not
    // live.
    return n >= 1 && k < was.size() && was[k] && was[k]->live();
  };
  auto liveNow = [&](double n) {
    const int k = static_cast<int>(std::lround(n));
    return n >= 1 && k <= points.N && points[k].live();
  };
  auto at = [&](const PointRecord& p) { return screenOf(v, p); };
  auto ends = [](const LineRecord& l, int n) {
    const int a = static_cast<int>(std::lround(l.START.num()));
    const int b = static_cast<int>(std::lround(l.END.num()));
    return a >= 1 && b >= 1 && a <= n && b <= n;
  };
  const int nWas = static_cast<int>(was.size()) - 1;
  // First what went, lines before points, each at the place it was drawn.
  for (const LineChange& ch : step.lines) {
    const auto& from = back ? ch.after : ch.before;
    if (!from || !from->live() || !ends(*from, nWas)) continue;
    const PointRecord* a = was[static_cast<size_t>(std::lround(from->START.num()))];
    const PointRecord* b = was[static_cast<size_t>(std::lround(from->END.num()))];
    if (!a || !b) continue;
    const ScreenPos pa = at(*a), pb = at(*b);
    // Each line is trimmed by the mark's radius at a live end, so that it stops at the mark; at a
    // dead end it runs to the point.
    TRIMLINE(c, pa.x, pa.y, pb.x, pb.y, bg, liveWas(from->START.num()) ? kMarkRadius : 0,
             liveWas(from->END.num()) ? kMarkRadius : 0);
  }
  for (const PointChange& ch : step.points) {
    const auto& from = back ? ch.after : ch.before;
    if (!from || !from->live()) continue;
    const ScreenPos p = at(*from);
    // The old point is painted over in the background colour.
    DRAWPOINT(c, EISAGVGH(), ch.k, p.x, p.y, static_cast<int>(from->LABELPOS.num()), bg, 1, 0);
  }
  // Then what came: lines, then points with their numbers where the drawing leaves room.
  for (const LineChange& ch : step.lines) {
    // Lines now past M, dead, or with an end outside 1..N are not drawn.
    if (ch.k > lines.M || !lines[ch.k].live() || !ends(lines[ch.k], points.N)) continue;
    const LineRecord& l = lines[ch.k];
    const ScreenPos pa = at(points[static_cast<int>(std::lround(l.START.num()))]);
    const ScreenPos pb = at(points[static_cast<int>(std::lround(l.END.num()))]);
    TRIMLINE(c, pa.x, pa.y, pb.x, pb.y, static_cast<int>(l.COLOUR.num()),
             liveNow(l.START.num()) ? kMarkRadius : 0, liveNow(l.END.num()) ? kMarkRadius : 0);
  }
  for (const PointChange& ch : step.points) {
    if (ch.k > points.N || !points[ch.k].live()) continue;
    const ScreenPos p = at(points[ch.k]);
    // A new label place is chosen on the surface and written into the table, which takeStep then
    // stores.
    const int code = LABELPOS(c, ch.k, p.x, p.y);
    points[ch.k].LABELPOS = jobs::Field::number(code);
    DRAWPOINT(c, EISAGVGH(), ch.k, p.x, p.y, code, kCommandColour, kCommandColour, 0);
  }
}

void SXEDIOOUONHS::showHistory() {
  const History& h = history();
  // Only a history that belongs to this job offers its last step.
  const HistoryStep* step = h.job() == jobKey() ? h.toUndo() : nullptr;
  LabelCtrlZ.caption = step ? "Ctrl+Z: " + step->title : "";
}

void SXEDIOOUONHS::wheel(int delta, int x, int y) {
  // Over the bars and the tool panel the wheel is not the drawing's.
  if (!area_->area().holds(x, y)) return;
  auto& e = EISAGVGH();
  const auto w = wheelZoom(windowOf(e), canvas_->width(), canvas_->height(), delta, x, y);
  // When wheelZoom gives no window, nothing changes.
  if (!w) return;
  storeWindow(e, *w);
  // The window is marked as this job's; repaint and takeStep compare against this mark.
  e.windowJob = jobKey();
  // The ordinary redraw in the new window; the armed command and its prompt stay as they are.
  redrawInPlace();
}

void SXEDIOOUONHS::exitToOptions() {
  jobs::backToOptions(desktop(), name());
}

bool SXEDIOOUONHS::closeBox() {
  exitToOptions();
  return true;
}

void SXEDIOOUONHS::activate() {
  // The surface still holds the last drawing when the screen was only hidden.
  canvas_->clear(0xFFFFFF);
  // The pointer has not been over this drawing yet.
  LabelXY.caption.clear();
  // REDRAW runs before the undo and history checks.
  REDRAW();
  // An undo offered in another job, or before the drawing was rewritten, is not offered here.
  if (Control* u = control("UNDO")) u->enabled = undoOffered && undoFits(*this);
  // Nor is the history of another job or of a drawing solved anew.
  if (auto d = jobs::sharedDrawing(job())) history().follow(jobKey(), fingerprintOf(**d));
  showHistory();
}

void SXEDIOOUONHS::resized(int w, int h) {
  // Zero sizes and unchanged sizes do nothing.
  if (w <= 0 || h <= 0 || (w == width && h == height)) return;
  width = w;
  height = h;
  canvas_->resize(w, h);
  // The bars run across the whole screen.
  EPIKOINVNIA.width = std::max(16930, w);
  PLHROFORIES.width = std::max(16930, w);
  Label8.width = PLHROFORIES.width - 230;
  LabelCtrlZ.width = std::max(0, w - 500 - kCtrlZLeft);
  // A new size shows the same window again; the prompt stays as it is.
  redrawInPlace();
}

void SXEDIOOUONHS::redrawInPlace() {
  canvas_->clear(0xFFFFFF);
  if (auto d = loadShared()) drawTables(*d, true);
}

bool SXEDIOOUONHS::repaintWith(PointsTable points, LinesTable lines) {
  // The drawing starts with nothing worked out, so the getters of shared_tables build what the
  // repaint asks for.
  const jobs::Drawing d{std::move(points), std::move(lines), false, nullptr};
  return repaint(d);
}

bool SXEDIOOUONHS::repaintWith(PointsTable points, LinesTable lines, jobs::DrawingValues values) {
  const jobs::Drawing d{std::move(points), std::move(lines), false, nullptr};
  // The values must be given before the repaint, so that extentsOf and drawing use them instead of
  // working them out again.
  giveValues(d, std::move(values));
  return repaint(d);
}

bool SXEDIOOUONHS::repaint(const jobs::Drawing& d) {
  // What REPAINT does under a command's key: the prompt reset, the whole drawing in view.
  RESETPROMPT();
  auto& e = EISAGVGH();
  // A command armed while the window belonged to another job is dropped.
  if (e.windowJob != jobKey()) e.BUTTONCLICK.clear();
  // The window becomes the drawing's extents, so the whole drawing comes into view.
  storeWindow(e, extentsOf(d));
  e.windowJob = jobKey();
  canvas_->clear(background(*canvas_));
  // On failure the stored drawing is drawn again, keeping the failure's message in the help bar.
  if (drawTables(d, false)) return true;
  const std::string why = Label8.caption;
  redrawInPlace();
  Label8.caption = why;
  return false;
}

void SXEDIOOUONHS::mouse(platform::MouseAction a, int x, int y) {
  auto& e = EISAGVGH();
  // ZOOMR and KINHSHSXEDIOY use a drag, so a button release runs REPAINT for them.
  const bool dragMode = e.BUTTONCLICK == "ZOOMR" || e.BUTTONCLICK == "KINHSHSXEDIOY";
  switch (a) {
    case platform::MouseAction::Down:
      e.XDOWN = x;
      e.YDOWN = y;
      break;
    case platform::MouseAction::Move:
      if (e.BUTTONCLICK == "ZOOMR") pointer = platform::Pointer::NoDrop;
      if (e.BUTTONCLICK == "KINHSHSXEDIOY") pointer = platform::Pointer::SizeAll;
      showGround(x, y);
      break;
    case platform::MouseAction::Up:
      e.XUP = x;
      e.YUP = y;
      if (dragMode) {
        REPAINT();
      } else if (e.XDOWN && *e.XDOWN == x && e.YDOWN && *e.YDOWN == y) {
        pickPoint(x, y);
      }
      break;
  }
}

void SXEDIOOUONHS::hover(Control& c) {
  // Over the tool panel, the colour options and the exit the pointer becomes the arrow, and
  // stays so over the drawing until a drag mode changes it.
  Control* frame = c.kind() == ControlKind::Frame ? &c : c.container;
  // The two bars count as frames but not as panel.
  bool panel = frame && frame != &EPIKOINVNIA && frame != &PLHROFORIES;
  if (panel || c.kind() == ControlKind::OptionButton || &c == &ESC)
    pointer = platform::Pointer::Arrow;
}

void SXEDIOOUONHS::showGround(int x, int y) {
  View v = view();
  if (!drawingArea(canvas_->width(), canvas_->height()).holds(x, y)) {
    LabelXY.caption.clear();
    return;
  }
  char buf[96];
  // Coordinates show with three decimals; outside the drawing area the label is cleared instead.
  std::snprintf(buf, sizeof buf, "X = %.3f   Y = %.3f", v.groundX(x), v.groundY(y));
  LabelXY.caption = buf;
}

void SXEDIOOUONHS::pickPoint(int x, int y) {
  // A click on a point's mark while a prompt field waits types the point's number into it.
  Control* f = desktop().focus();
  // The focus must be a shown text box of this form.
  if (!f || f->kind() != ControlKind::TextBox || !f->shown() || &f->owner() != this) return;
  auto drawing = jobs::sharedDrawing(job());
  if (!drawing) return;
  const PointsTable& points = (*drawing)->points;
  const auto& values = valuesOf(**drawing);
  View v = view();
  int best = 0;
  // Because of <=, a later point at equal distance wins; for example, points 4 and 9, both 5
  // pixels away, give 9.
  double bestD = kMarkRadius + 15;  // the mark and a pixel around it
  for (int k = 1; k <= points.N; ++k) {
    if (!points[k].live()) continue;
    const auto& p = values.points[static_cast<size_t>(k)];
    double d = std::hypot(v.sx(p.X) - x, v.sy(p.Y) - y);
    if (d <= bestD) {
      bestD = d;
      best = k;
    }
  }
  if (best == 0) return;
  f->text = std::to_string(best);
  // Entering the number moves on to the next field or presses OK, as the Enter key does.
  enterKey(*f);
}

void SXEDIOOUONHS::dumpExtra(std::ostream& out) const {
  const auto& e = desktop().state.EISAGVGH;
  const auto& u = desktop().state.UNDO;
  using Value = std::variant<const std::string*, const platform::Real*>;
  const std::pair<const char*, Value> fields[] = {{"EISAGVGH.BUTTONCLICK", &e.BUTTONCLICK},
                                                  {"EISAGVGH.PRVTO", &e.PRVTO},
                                                  {"EISAGVGH.DEYTERO", &e.DEYTERO},
                                                  {"EISAGVGH.TRITO", &e.TRITO},
                                                  {"EISAGVGH.TETARTO", &e.TETARTO},
                                                  {"EISAGVGH.XMIN", &e.XMIN},
                                                  {"EISAGVGH.XMAX", &e.XMAX},
                                                  {"EISAGVGH.YMIN", &e.YMIN},
                                                  {"EISAGVGH.YMAX", &e.YMAX},
                                                  {"EISAGVGH.KORYFES", &e.KORYFES},
                                                  {"EISAGVGH.EMBADO", &e.EMBADO},
                                                  {"EISAGVGH.KYKLAKIA", &e.KYKLAKIA},
                                                  {"EISAGVGH.XDOWN", &e.XDOWN},
                                                  {"EISAGVGH.YDOWN", &e.YDOWN},
                                                  {"EISAGVGH.XUP", &e.XUP},
                                                  {"EISAGVGH.YUP", &e.YUP},
                                                  {"UNDO.ARSPR", &u.ARSPR},
                                                  {"UNDO.AREPR", &u.AREPR},
                                                  {"UNDO.ASHM", &u.ASHM},
                                                  {"UNDO.XASHM", &u.XASHM},
                                                  {"UNDO.YASHM", &u.YASHM},
                                                  {"UNDO.BSHM", &u.BSHM},
                                                  {"UNDO.XBSHM", &u.XBSHM},
                                                  {"UNDO.YBSHM", &u.YBSHM}};
  // Each line is a name and its value; an unset number prints as an empty value.
  for (const auto& [name, v] : fields) {
    out << name << " ";
    if (auto* t = std::get_if<const std::string*>(&v))
      out << **t;
    else
      out << shortest(*std::get<const platform::Real*>(v));
    out << "\n";
  }
}

}  // namespace zenko::drawing
