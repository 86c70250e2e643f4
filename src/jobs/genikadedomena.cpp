/*
 * Runs a job's general-data screen. Option groups choose the kind of data, survey and traverse,
 * and numbered fields take the job size and the constraint points. Activation loads the job's
 * stored options, texts and visibility. After that, each option click recomputes, through
 * layoutFor and its rule tables, which options, fields and traverse pictures show. OK checks the
 * shown fields and writes the data together with the visibility on screen. It then checks the
 * counts against the entry screens' capacities and opens the first entry screen that applies. Free
 * helpers let those entry screens find the text folder and return here.
 */
#include "jobs/genikadedomena.h"

#include "jobs/folders.h"

#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

#include "jobs/screen_texts.h"
#include "text/number.h"

namespace zenko::jobs {

using platform::Control;
using platform::ControlKind;

namespace {

// The frame an option is drawn in also sets its group, frame + 1, so all options of one frame form
// one group.
struct OptionText {
  int frame;  // index into Frame1
  const char* caption;
};

// Indexed by option number, the numbering the rules use; the on-screen order comes from
// kFrameOrder instead.
const OptionText kOptions[kOptionCount] = {
    {0, " ΜΕΤΡΗΣΕΙΣ ΕΔΑΦΟΥΣ (ΤΑΧΥΜΕΤΡΙΑ)"},
    {0, " ΣΥΝΤΕΤΑΓΜΕΝΕΣ ΣΗΜΕΙΩΝ ΑΠΟ ΤΟ ΠΛΗΚΤΡΟΛΟΓΙΟ"},
    {0, " ΣΥΝΤΕΤΑΓΜΕΝΕΣ ΣΗΜΕΙΩΝ ΑΠΟ ΑΡΧΕΙΟ .txt"},
    {0, " ΣΥΝΤΕΤΑΓΜΕΝΕΣ ΣΗΜΕΙΩΝ ΑΠΟ ΑΡΧΕΙΟ .dxf"},
    {1, " ΟΡΙΖΟΝΤΙΟΓΡΑΦΙΑ"},
    {1, " ΟΡΙΖΟΝΤΙΟΓΡΑΦΙΑ ΚΑΙ ΥΨΟΜΕΤΡΙΑ"},
    {2, " ΜΟΝΟ ΜΙΑ ΣΤΑΣΗ ΟΡΓΑΝΟΥ"},
    {2, "ΤΑΧΥΜΕΤΡΙΚΕΣ ΜΕΤΡΗΣΕΙΣ"},
    {2, " ΣΥΝΤΕΤΑΓΜΕΝΕΣ ΚΟΡΥΦΩΝ"},
    {3, "ΑΝΟΙΧΤΗ ΑΝΕΞΑΡΤΗΤΗ"},
    {3, "ΑΝΟΙΧΤΗ ΕΞΑΡΤΗΜΕΝΗ ΣΕ ΑΡΧΗ - ΤΕΛΟΣ ΧΩΡΙΣ ΠΡΟΣΑΝΑΤΟΛΙΣΜΟ"},
    {3, "ΑΝΟΙΧΤΗ ΕΞΑΡΤΗΜΕΝΗ ΣΕ ΑΡΧΗ - ΤΕΛΟΣ ΜΕ ΠΡΟΣΑΝΑΤΟΛΙΣΜΟ"},
    {3, "ΑΝΟΙΧΤΗ ΕΞΑΡΤΗΜΕΝΗ ΣΕ ΔΥΟ ΤΥΧΑΙΕΣ ΣΤΑΣΕΙΣ i  ΚΑΙ  j"},
    {3, "ΚΛΕΙΣΤΗ ΑΝΕΞΑΡΤΗΤΗ"},
    {3, "ΚΛΕΙΣΤΗ ΕΞΑΡΤΗΜΕΝΗ ΜΕ ΠΡΟΣΑΝΑΤΟΛΙΣΜΟ"},
    {4, " ΕΞΑΡΤΗΣΕΙΣ ΜΟΝΟ ΑΠΟ ΟΡΙΖΟΝΤΙΕΣ ΣΥΝΤΕΤΑΓΜΕΝΕΣ"},
    {4, " ΕΞΑΡΤΗΣΕΙΣ  ΑΠΟ ΟΡΙΖΟΝΤΙΕΣ ΚΑΙ ΚΑΤΑΚΟΡΥΦΕΣ ΣΥΝΤΕΤΑΓΜΕΝΕΣ"},
    {3, "ΑΝΟΙΧΤΗ ΕΞΑΡΤΗΜΕΝΗ ΣΤΗΝ ΑΡΧΗ  ΜΕ ΠΡΟΣΑΝΑΤΟΛΙΣΜΟ"},
};

const char* const kFrameCaptions[7] = {
    "ΕΙΔΟΣ ΔΕΔΟΜΕΝΩΝ", "ΕΙΔΟΣ ΑΠΟΤΥΠΩΣΗΣ", "ΕΙΔΟΣ ΔΕΔΟΜΕΝΩΝ ΟΔΕΥΣΗΣ", "ΕΙΔΟΣ ΟΔΕΥΣΗΣ",
    "ΕΙΔΟΣ ΕΞΑΡΤΗΣΕΩΝ", "ΜΕΓΕΘΟΣ ΕΡΓΑΣΙΑΣ", "ΣΗΜΕΙΑ-ΓΩΝΙΕΣ ΕΞΑΡΤΗΣΕΩΣ"};

// One caption per numbered field; with the closing colon stripped it also names the field in
// number errors.
const char* const kLabels[kGeneralTextCount] = {
    "ΑΡΙΘΜΟΣ ΣΗΜΕΙΩΝ :",
    "ΑΡΙΘΜΟΣ ΣΤΑΣΕΩΝ ΤΗΣ ΟΔΕΥΣΗΣ :",
    "ΑΡΙΘΜΟΣ ΕΠΙ ΠΛΕΟΝ ΣΤΑΣΕΩΝ ΣΕ ΔΙΑΚΛΑΔΩΣΗ  :",
    "Χ(Κα) :",
    "Υ(Κα) :",
    "X(Κ1) :",
    "Y(Κ1) :",
    "Ζ(Κ1) :",
    "Χ(Κn) :",
    "Y(Κn) :",
    "Z(Κn) :",
    "Χ(Κτ) :",
    "Y(Κτ) :",
    "Bα(grand) :",
    "Bτ(grand) :",
    "ΣΤΑΣΗ  i :",
    "ΣΤΑΣΗ  j :",
    "X (i) :",
    "Y (i) :",
    "Z (i) :",
    "X (j) :",
    "Y (j) :",
    "Z (j) :",
};

// Options in the order they stand in their frames (17 closes the traverse kinds).
const std::vector<int> kFrameOrder[5] = {
    {0, 1, 2, 3}, {4, 5}, {6, 7, 8}, {9, 10, 11, 12, 13, 14, 17}, {15, 16}};

// The layout rule as data: a row applies when every option of `all` is set and, if `any` is
// not empty, one of `any` too.
struct Condition {
  // Options that must all be set; an empty list asks nothing.
  std::vector<int> all;
  std::vector<int> any;
};

// The options a rule makes visible. Rules only add; no rule hides an option.
struct OptionRule {
  Condition when;
  std::vector<int> options;
};

// With options 0 and 7 set, rows two and three add options 6 to 8 and the traverse kinds. Row four
// also needs option 5 and one of 10, 11, 12, 14 or 17 before 15 and 16 appear.
const OptionRule kOptionRules[] = {
    {{{}, {}}, {4, 5}},
    {{{0}, {}}, {6, 7, 8}},
    {{{0, 7}, {}}, {9, 10, 11, 12, 13, 14, 17}},
    {{{0, 5, 7}, {10, 11, 12, 14, 17}}, {15, 16}},
};

struct FieldRule {
  Condition when;
  std::vector<int> fields;
  std::vector<int> heights;  // also shown when options 5 and 16 are set
};

// With options 0, 7 and 11 set, these rules show fields 1 to 6, 8, 9 and 11 to 14. If options 5
// and 16 are also set, the heights 7 and 10 join them. Field 0 needs only option 1.
const FieldRule kFieldRules[] = {
    {{{1}, {}}, {0}, {}},
    {{{0}, {7, 8}}, {1}, {}},
    {{{0, 7}, {}}, {2}, {}},
    {{{0, 7}, {11, 14, 17}}, {3, 4}, {}},
    {{{0, 7}, {10, 11, 14, 17}}, {5, 6}, {7}},
    {{{0, 7}, {10, 11}}, {8, 9}, {10}},
    {{{0, 7}, {11}}, {11, 12}, {}},
    {{{0, 7}, {11, 13, 14, 17}}, {13}, {}},
    {{{0, 7}, {11, 14}}, {14}, {}},
    {{{0, 7}, {12}}, {15, 16, 17, 18, 20, 21}, {19, 22}},
};

// How a message names a field: its caption without the closing colon.
std::string fieldTitle(std::string caption) {
  while (!caption.empty() && (caption.back() == ' ' || caption.back() == ':')) caption.pop_back();
  // Trailing spaces and colons go, so "Y (j) :" becomes "Y (j)"; any colon inside the caption
  // stays.
  return caption;
}

// Traverse kind option -> its picture.
const std::pair<int, int> kKindPicture[] = {{9, 1},  {10, 2}, {11, 3}, {12, 4},
                                             {13, 5}, {14, 6}, {17, 8}};

// Picture k (1 to 8) shows entry k - 1. Picture 7, the branch picture, is switched by Check1 and
// never by a traverse kind.
const char* const kPictureFiles[8] = {
    "traverse_kind_9.svg",  "traverse_kind_10.svg", "traverse_kind_11.svg",
    "traverse_kind_12.svg", "traverse_kind_13.svg", "traverse_kind_14.svg",
    "traverse_branch.svg",  "traverse_kind_17.svg"};

// Geometry in twips.
constexpr int kLeftX = 180, kLeftW = 6900;
constexpr int kRightX = 7320, kRightW = 8520;
constexpr int kOptionPitch = 300, kFrameTop = 330, kFrameGap = 120;
constexpr int kFieldPitch = 330, kFieldH = 300;
// Two 4200-wide pictures fit side by side in the 8520-wide right column: one at kRightX, the
// branch picture at 11640.
constexpr int kPictureW = 4200, kPictureH = 2940;
// The row below the kinds of data that holds the instrument file's button; the left column
// still ends above the OK buttons.
constexpr int kButtonRow = 450, kButtonW = 3000, kButtonH = 390;

}  // namespace

// Places and captions every control once. Which fields and pictures show is left to activate and
// applyLayout.
GENIKADEDOMENA::GENIKADEDOMENA(platform::Desktop& d)
    : Form(d, "GENIKADEDOMENA"),
      Frame1(*this, "Frame1", ControlKind::Frame, 0, 6),
      Option1(*this, "Option1", ControlKind::OptionButton, 0, kOptionCount - 1),
      Label1(*this, "Label1", ControlKind::Label, 0, kGeneralTextCount - 1),
      Text1(*this, "Text1", ControlKind::TextBox, 0, kGeneralTextCount - 1),
      Check1(*this, "Check1", ControlKind::CheckBox),
      Label2(*this, "Label2", ControlKind::Label),
      Command1(*this, "Command1", ControlKind::Button),
      Command2(*this, "Command2", ControlKind::Button),
      Command3(*this, "Command3", ControlKind::Button),
      Picture1(*this, "Picture1", ControlKind::Picture),
      Picture2(*this, "Picture2", ControlKind::Picture),
      Picture3(*this, "Picture3", ControlKind::Picture),
      Picture4(*this, "Picture4", ControlKind::Picture),
      Picture5(*this, "Picture5", ControlKind::Picture),
      Picture6(*this, "Picture6", ControlKind::Picture),
      Picture7(*this, "Picture7", ControlKind::Picture),
      Picture8(*this, "Picture8", ControlKind::Picture) {
  caption = "ΓΕΝΙΚΑ ΔΕΔΟΜΕΝΑ - ΜΕΓΕΘΟΣ ΕΡΓΑΣΙΑΣ";
  // 7320 + 8520 + 180 = 16020 twips wide.
  width = kRightX + kRightW + 180;
  height = 9600;

  for (int f = 0; f < 7; ++f) Frame1(f).caption = kFrameCaptions[f];
  // Left column: the five groups of options, each frame as tall as its options.
  int top = 120;
  for (int f = 0; f < 5; ++f) {
    const auto& order = kFrameOrder[f];
    // Height is 330 + 300 per option + 90. Frame 0, with four options, gets 1620 plus the 450
    // button row, 2070 in all.
    int h = kFrameTop + kOptionPitch * static_cast<int>(order.size()) + 90;
    if (f == 0) h += kButtonRow;
    Frame1(f).setGeometry(kLeftX, top, kLeftW, h);
    for (size_t k = 0; k < order.size(); ++k) {
      Control& o = Option1(order[k]);
      o.caption = kOptions[order[k]].caption;
      o.group = kOptions[order[k]].frame + 1;
      o.container = &Frame1(f);
      o.setGeometry(120, kFrameTop + kOptionPitch * static_cast<int>(k), kLeftW - 240, 285);
      o.font = {"Arial", 8, true};
    }
    top += h + kFrameGap;
  }

  // Right column: the job size, then the constraint points in two columns.
  Frame1(5).setGeometry(kRightX, 120, kRightW, kFrameTop + 3 * kFieldPitch + 90);
  for (int i = 0; i < 3; ++i) {
    Label1(i).container = Text1(i).container = &Frame1(5);
    Label1(i).setGeometry(120, kFrameTop + i * kFieldPitch, 5100, kFieldH);
    Text1(i).setGeometry(5280, kFrameTop + i * kFieldPitch, 1500, kFieldH);
  }
  Check1.container = &Frame1(5);
  // On field 2's row, and shown only when that field's label shows.
  Check1.setGeometry(6900, kFrameTop + 2 * kFieldPitch, 300, kFieldH);

  Command3.caption = "ΑΠΟ ΑΡΧΕΙΟ ΟΡΓΑΝΟΥ";
  Command3.container = &Frame1(0);
  // Below frame 0's fourth option at 330 + 1200 + 30 = 1560, right-aligned at 6900 - 120 - 3000 =
  // 3780.
  Command3.setGeometry(kLeftW - 120 - kButtonW, kFrameTop + kOptionPitch * 4 + 30, kButtonW,
                       kButtonH);
  Command3.font = {"Arial", 8, true};

  // Below the job size frame: 120 + 1410 + 120 = 1650.
  int pointsTop = 120 + kFrameTop + 3 * kFieldPitch + 90 + kFrameGap;
  Frame1(6).setGeometry(kRightX, pointsTop, kRightW, kFrameTop + 10 * kFieldPitch + 90);
  for (int i = 3; i < kGeneralTextCount; ++i) {
    // Fields 3 to 12 (the start and end points) on the left, 13 to 22 on the right.
    int col = i < 13 ? 0 : 1, row = i < 13 ? i - 3 : i - 13;
    int x = 120 + col * 4200;
    Label1(i).container = Text1(i).container = &Frame1(6);
    Label1(i).setGeometry(x, kFrameTop + row * kFieldPitch, 1500, kFieldH);
    Text1(i).setGeometry(x + 1560, kFrameTop + row * kFieldPitch, 2400, kFieldH);
  }
  for (int i = 0; i < kGeneralTextCount; ++i) {
    Label1(i).caption = kLabels[i];
    Label1(i).alignment = 1;
    Label1(i).font = {"Arial", 8, true};
    Text1(i).alignment = 2;
    // Every field is a count, a coordinate, an angle or a station number; empty is allowed
    // (an empty count opens nothing, and a constraint not yet known is left for later).
    Text1(i).numberField(fieldTitle(kLabels[i]), true);
  }

  // 1650 + 3720 + 120 = 5490; the pictures end at 8430, above the buttons at 8700.
  int picTop = pointsTop + kFrameTop + 10 * kFieldPitch + 90 + kFrameGap;
  for (int k = 1; k <= 8; ++k) {
    Control& p = picture(k);
    p.picture = kPictureFiles[k - 1];
    p.visible = false;
    // The kind pictures share one place; the branch picture stands beside them.
    p.setGeometry(k == 7 ? kRightX + kRightW - kPictureW : kRightX, picTop, kPictureW, kPictureH);
  }

  Label2.caption = kFree;
  Label2.visible = false;

  Command1.caption = "ΑΚΥΡΟ  ΕΠΙΣΤΡΟΦΗ";
  Command2.caption = "OK  /  ΣΥΝΕΧΕΙΑ";
  Command1.setGeometry(kLeftX, 8700, 3360, 600);
  Command2.setGeometry(kLeftX + 3540, 8700, 3360, 600);
  Command1.font = Command2.font = {"Arial", 9, true};
}

void GENIKADEDOMENA::showFrames() {
  // A frame with nothing left to show would stand empty.
  for (int f = 0; f < 7; ++f) {
    // Call after any change of visibility. Frame 0 always shows, because options 0 to 3 are never
    // hidden.
    bool any = false;
    for (const Control* c : controls())
      if (c->container == &Frame1(f) && c->visible && c != &Check1) any = true;
    Frame1(f).visible = any;
  }
}

Control& GENIKADEDOMENA::picture(int k) {
  Control* all[8] = {&Picture1, &Picture2, &Picture3, &Picture4,
                     &Picture5, &Picture6, &Picture7, &Picture8};
  // k runs from 1 to 8; no other value is checked.
  return *all[k - 1];
}

void GENIKADEDOMENA::activate() {
  auto& d = desktop();
  // While the caption reads kBusy, option clicks skip applyLayout, so the visibility read from the
  // job is what shows.
  Label2.caption = kBusy;
  // The backdrop is disabled and the menu hidden while this screen is up; cancel shows both again.
  d.setEnabled("FONTO", false);
  d.hide("EPILOGES");
  d.setEnabled("GENIKADEDOMENA", true);
  JobRef job{d.state.root, d.state.jobName};
  auto g = READGENERAL(job);
  // The visibility is read only when the general data were read; otherwise the first error is
  // carried into v.
  auto v = g ? READVISIBLE(job) : Result<VisibleData>(g.error());
  if (!v) {
    // A damaged job: say so once and go back rather than show values that are not the job's.
    Label2.caption = kFree;
    d.message(v.message());
    cancel();
    return;
  }
  for (int i = 0; i < kOptionCount; ++i) {
    Option1(i).value = g->options[i] ? 1 : 0;
    Option1(i).visible = v->options[i];
  }
  for (int i = 0; i < kGeneralTextCount; ++i) {
    Text1(i).text = g->texts[i];
    Label1(i).visible = v->labels[i];
    Text1(i).visible = v->texts[i];
  }
  // The pictures follow the stored visibility too, except Picture7, which always starts hidden
  // with Check1 cleared.
  for (int k = 0; k < kPictureCount; ++k) picture(kKindPictures[k]).visible = v->pictures[k];
  Label2.caption = kFree;
  Picture7.visible = false;
  Check1.value = 0;
  Check1.visible = Label1(2).visible;
  // Options 0 to 3 are never hidden, whatever an old file says.
  for (int i = 0; i < 4; ++i) Option1(i).visible = true;
  showFrames();
}

// Example: options 0, 5, 7, 11 and 16 show options 0 to 17, with 15 and 16 coming from option 5
// with 11. They show fields 1 to 14 apart from 0; the heights 7 and 10 show because 5 and 16 are
// both set. Of the kind pictures, only picture 3 (kind 11) shows.
VisibleData layoutFor(const GeneralData& g) {
  auto set = [&](int i) { return g.options[static_cast<size_t>(i)]; };
  auto holds = [&](const Condition& c) {
    for (int i : c.all)
      if (!set(i)) return false;
    if (c.any.empty()) return true;
    for (int i : c.any)
      if (set(i)) return true;
    return false;
  };
  VisibleData v;
  for (int i = 0; i < 4; ++i) v.options[static_cast<size_t>(i)] = true;  // the kinds of data
  for (const auto& r : kOptionRules)
    if (holds(r.when))
      for (int i : r.options) v.options[static_cast<size_t>(i)] = true;
  // Height fields from kFieldRules show only when options 5 and 16 are both set.
  const bool heights = set(5) && set(16);
  auto show = [&](int i) { v.labels[static_cast<size_t>(i)] = v.texts[static_cast<size_t>(i)] = true; };
  for (const auto& r : kFieldRules) {
    if (!holds(r.when)) continue;
    for (int i : r.fields) show(i);
    if (heights)
      for (int i : r.heights) show(i);
  }
  // The kind pictures need options 0 and 7. Each kind's slot is found by matching its picture
  // number in kKindPictures, and that slot shows only when the kind is set.
  if (set(0) && set(7))
    for (auto [kind, pic] : kKindPicture)
      for (int k = 0; k < kPictureCount; ++k)
        if (kKindPictures[k] == pic) v.pictures[static_cast<size_t>(k)] = set(kind);
  return v;
}

// For entry screens opened from here. It disables the backdrop and hides this screen if it shows.
// It returns the text folder with one trailing kSep removed, so ".../T/" comes back as ".../T".
std::string comeFromGeneral(platform::Desktop& d) {
  d.setEnabled("FONTO", false);
  if (d.isShown("GENIKADEDOMENA")) d.hide("GENIKADEDOMENA");
  std::string folder = txtFolder(d.state.root);
  if (!folder.empty() && folder.back() == kSep) folder.pop_back();
  return folder;
}

void backToGeneral(platform::Desktop& d, const std::string& from) {
  d.hide(from);
  d.show("FONTO");
  // If this screen does not exist, the user returns to the menu screen instead.
  d.show(d.hasScreen("GENIKADEDOMENA") ? "GENIKADEDOMENA" : "EPILOGES");
}

std::optional<std::string> chooseTextFile(platform::Desktop& d, const std::string& title,
                                          const std::string& filter) {
  const std::string folder = txtFolder(d.state.root);
  auto chosen = d.openFile({title, folder, filter});
  // A cancelled dialog or an empty choice gives nullopt.
  if (!chosen || chosen->empty()) return std::nullopt;
  std::string typed = *chosen;
  // Only a file directly in the folder is shortened. With folder F, F + "a.txt" gives "a.txt", but
  // F + "sub/a.txt" keeps its full path because a separator follows F.
  if (typed.size() > folder.size() && typed.compare(0, folder.size(), folder) == 0 &&
      typed.find_first_of("/\\", folder.size()) == std::string::npos)
    typed = typed.substr(folder.size());
  return typed;
}

void GENIKADEDOMENA::applyLayout() {
  // Options 0 to 3 are left as they are, and each label takes its field's visibility. A hidden
  // Check1 is cleared and hides the branch picture.
  const VisibleData v = layoutFor(general());
  for (int i = 4; i < kOptionCount; ++i) Option1(i).visible = v.options[static_cast<size_t>(i)];
  for (int i = 0; i < kGeneralTextCount; ++i)
    Label1(i).visible = Text1(i).visible = v.texts[static_cast<size_t>(i)];
  for (int k = 0; k < kPictureCount; ++k)
    picture(kKindPictures[k]).visible = v.pictures[static_cast<size_t>(k)];
  Check1.visible = Label1(2).visible;
  if (!Check1.visible) {
    Check1.value = 0;
    Picture7.visible = false;
  }
  showFrames();
  desktop().setFocus(Command2);
}

void GENIKADEDOMENA::click(Control& c) {
  if (c.kind() == ControlKind::OptionButton) {
    if (Label2.caption != kBusy) applyLayout();
  } else if (&c == &Check1) {
    Picture7.visible = Check1.value != 0;
  } else if (&c == &Command1) {
    cancel();
  } else if (&c == &Command2) {
    storeAndContinue();
  } else if (&c == &Command3) {
    fromInstrumentFile();
  }
}

void GENIKADEDOMENA::lostFocus(Control& c) {
  // Each text box is passed through text::decimalComma as the focus leaves it.
  if (c.kind() == ControlKind::TextBox) c.text = text::decimalComma(c.text);
}

bool GENIKADEDOMENA::closeBox() {
  cancel();
  return true;
}

// Stores nothing: the job keeps what it last had.
void GENIKADEDOMENA::cancel() {
  auto& d = desktop();
  d.show("FONTO");
  d.hide("GENIKADEDOMENA");
  d.show("EPILOGES");
}

// Includes hidden fields and options, which are stored as read.
GeneralData GENIKADEDOMENA::general() const {
  GeneralData g;
  for (int i = 0; i < kOptionCount; ++i) g.options[i] = Option1(i).value != 0;
  for (int i = 0; i < kGeneralTextCount; ++i) g.texts[i] = Text1(i).text;
  return g;
}

VisibleData GENIKADEDOMENA::visibility() {
  // The visibility stored is exactly what the screen shows, so activate can restore it without
  // rerunning the rules.
  VisibleData v;
  for (int i = 0; i < kOptionCount; ++i) v.options[i] = Option1(i).visible;
  for (int i = 0; i < kGeneralTextCount; ++i) {
    v.labels[i] = Label1(i).visible;
    v.texts[i] = Text1(i).visible;
  }
  for (int k = 0; k < kPictureCount; ++k) v.pictures[k] = picture(kKindPictures[k]).visible;
  return v;
}

namespace {

// A count typed in the job size: refused when it is not a whole number or beyond what the
// entry screens hold.
struct CountCheck {
  int field;
  int capacity;
  const char* name;
};

std::string checkCount(const std::string& text, const CountCheck& c) {
  // Returns empty when accepted. A value of 12.5 fails the floor test (12); a value equal to the
  // capacity passes, since only values above it are refused.
  double v = text::numberOr0(text);
  if (v < 0 || v != std::floor(v))
    return std::string("Ο ") + c.name + " ΠΡΕΠΕΙ ΝΑ ΕΙΝΑΙ ΑΚΕΡΑΙΟΣ ΚΑΙ ΟΧΙ ΑΡΝΗΤΙΚΟΣ";
  if (v > c.capacity)
    return std::string("Ο ") + c.name + " ΔΕΝ ΜΠΟΡΕΙ ΝΑ ΞΕΠΕΡΑΣΕΙ ΤΟ " +
           std::to_string(c.capacity);
  return "";
}

}  // namespace

bool GENIKADEDOMENA::fieldsAreNumbers() {
  // A button click does not leave a field through the desktop's rule: OK checks them itself.
  // Hidden fields are not the user's to mend and are stored as read.
  for (int i = 0; i < kGeneralTextCount; ++i) {
    Control& t = Text1(i);
    if (!t.shown()) continue;
    t.text = text::decimalComma(t.text);
    // The first bad shown field gets the message and the focus; fields after it are not
    // normalised.
    if (auto why = platform::numberFieldError(t)) {
      desktop().message(*why);
      desktop().setFocus(t);
      return false;
    }
  }
  return true;
}

// The general data and their visibility as the screen shows them; false when refused (the
// message shown).
bool GENIKADEDOMENA::storeGeneral() {
  auto& d = desktop();
  if (!fieldsAreNumbers()) return false;
  // With options 0 and 6 both set, fields 0 and 2 are emptied and field 1 is set to "1" before
  // writing. Those fields are stored that way whatever was typed.
  if (Option1(0).value && Option1(6).value) {
    Text1(0).text.clear();
    Text1(1).text = "1";
    Text1(2).text.clear();
  }
  auto st = writeGeneralAndVisible(JobRef{d.state.root, d.state.jobName}, general(), visibility());
  if (!st) d.message(st.message());
  return st.ok();
}

// Stored as OK stores them, then the instrument file's screen; its import replaces them.
void GENIKADEDOMENA::fromInstrumentFile() {
  auto& d = desktop();
  // If that screen does not exist, nothing is stored and nothing opens.
  if (!d.hasScreen("DEDOMENAORGANOY") || !storeGeneral()) return;
  d.show("FONTO");
  d.show("DEDOMENAORGANOY");
}

void GENIKADEDOMENA::storeAndContinue() {
  auto& d = desktop();
  // Storing comes first, so a count refused below has already been saved, as the messages say.
  if (!storeGeneral()) return;
  auto set = [&](int i) { return Option1(i).value != 0; };
  GeneralData g = general();

  auto count = [&](int field) { return text::numberOr0(g.texts[field]); };
  auto filled = [&](int field) { return !g.texts[field].empty() && count(field) != 0; };

  // The screens' counts are checked before one opens: past its capacity a table would be cut.
  static const CountCheck kPoints{0, kMaxWorkPoints, "ΑΡΙΘΜΟΣ ΣΗΜΕΙΩΝ"};
  static const CountCheck kStations{1, kMaxEntryRows, "ΑΡΙΘΜΟΣ ΣΤΑΣΕΩΝ ΤΗΣ ΟΔΕΥΣΗΣ"};
  static const CountCheck kBranch{2, kMaxEntryRows, "ΑΡΙΘΜΟΣ ΕΠΙ ΠΛΕΟΝ ΣΤΑΣΕΩΝ"};
  std::vector<const CountCheck*> checks;
  // Later matches replace earlier ones: with options 0 and 7 set, the station and extra-station
  // counts are checked, not the points.
  if (set(1)) checks = {&kPoints};
  if (set(0) && set(8)) checks = {&kStations};
  if (set(0) && set(7)) checks = {&kStations, &kBranch};
  for (const CountCheck* c : checks) {
    std::string why = checkCount(g.texts[c->field], *c);
    if (!why.empty()) {
      d.message(why + ". ΤΑ ΓΕΝΙΚΑ ΔΕΔΟΜΕΝΑ ΑΠΟΘΗΚΕΥΤΗΚΑΝ");
      d.setFocus(Text1(c->field));
      return;
    }
  }
  // Example: 30 stations and 5 extra stations are refused when 35 exceeds kMaxStation, even though
  // each count passed its own check.
  if (set(0) && set(7) && count(1) + count(2) > kMaxStation) {
    d.message("ΟΙ ΣΤΑΣΕΙΣ ΤΗΣ ΟΔΕΥΣΗΣ ΚΑΙ ΟΙ ΕΠΙ ΠΛΕΟΝ ΣΤΑΣΕΙΣ ΜΑΖΙ ΔΕΝ ΜΠΟΡΟΥΝ ΝΑ ΞΕΠΕΡΑΣΟΥΝ "
              "ΤΙΣ " + std::to_string(kMaxStation) + ". ΤΑ ΓΕΝΙΚΑ ΔΕΔΟΜΕΝΑ ΑΠΟΘΗΚΕΥΤΗΚΑΝ");
    d.setFocus(Text1(2));
    return;
  }

  struct Next {
    bool applies;
    const char* screen;
    bool background;
  };
  // The first entry that applies opens, and its flag decides whether the backdrop shows first. The
  // coordinate traverse needs a nonzero count; the tacheometric one needs more than one station.
  const Next next[] = {
      {set(0) && set(8) && filled(1), "DEDOMENAODEYSHSSYNTETAGMENES", true},
      {set(0) && set(7) && !g.texts[1].empty() && count(1) > 1, "DEDOMENAODEYSHSTAXYMETRIKES",
       true},
      {set(1) && filled(0), "DEDOMENASYNTETAGMENES", true},
      {set(0) && set(6), "DEDOMENATAXYMETRIKVNSHMEIVN", false},
      {set(2), "DEDOMENATXT", true},
      {set(3), "DEDOMENADXF", true},
  };
  for (const Next& n : next) {
    if (!n.applies) continue;
    // A missing screen ends the search without trying later entries. When no entry applies,
    // nothing opens and this screen stays as it is.
    if (!d.hasScreen(n.screen)) return;
    if (n.background) d.show("FONTO");
    d.show(n.screen);
    return;
  }
}

}  // namespace zenko::jobs
