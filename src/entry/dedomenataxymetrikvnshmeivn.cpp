/*
 * Keeps a screen for the tacheometric points of one station at a time: a header (orientation
 * station, sighting angle, instrument height, point count) above a paged grid of 60 rows shown as
 * three blocks of 20, with four value columns each. loadStation reads a station from the job file
 * into the scratch file and the grid. JUSTFILESELIDAS and ENHMERVSHFORMAS move between pages
 * through the scratch file. EGGRAFHARXEIOYSTASHS writes the station back as one block before
 * another station is loaded or the options screen opens. Label28 is a hidden busy flag: while it
 * reads kBusy, leaving the count field does not resize the grid.
 */
#include "entry/dedomenataxymetrikvnshmeivn.h"

#include <cmath>

#include "jobs/screen_texts.h"
#include "text/number.h"

namespace zenko::entry {

using platform::Control;
using platform::ControlKind;

namespace {

using jobs::kBusy;
using jobs::kFree;
// A page holds 60 rows, shown side by side as three blocks of 20; each row has a number and four
// value columns.
constexpr int kRows = 60, kColumns = 4, kBlockRows = 20;
// Widths in the form's units: one block is 600 + 4 × 1140 + 240 = 5400 wide, gap included.
constexpr int kNumberW = 600, kColumnW = 1140, kBlockGap = 240, kGridLeft = 240, kGridTop = 2220;

// Index 0 is the row number; captions 1 to 4 match the grid's four value columns.
const char* const kColumnCaptions[5] = {"Α/Α", "ΟΡΙΖ. ΓΩΝΙΑ (grand)", "ΟΡΙΖ. ΑΠΟΣΤΑΣΗ (m)",
                                        "ΥΨΟΜ. ΔΙΑΦΟΡΑ (m)", "ΥΨΟΣ ΣΤΟΧΟΥ (m)"};

// Counted by caption index, with the row number as 0: columns 3 and 4 are the height difference
// and the target height, shown only for a job with heights.
bool isHeightColumn(int c) { return c == 3 || c == 4; }

// An empty station still shows its one (empty) page.
int stationPages(int n) { return std::max(1, PagedGrid::pagesFor(n, kRows)); }

const char* const kNoNextStation = "ΔΕΝ ΥΠΑΡΧΕΙ ΕΠΟΜΕΝΗ ΣΤΑΣΗ";
const char* const kNoPreviousStation = "ΔΕΝ ΥΠΑΡΧΕΙ ΠΡΟΗΓΟΥΜΕΝΗ ΣΤΑΣΗ";

}  // namespace

// Lays out the header fields, the three caption blocks, the page labels and the buttons, then
// builds the paged grid over them; no job data are read here.
DEDOMENATAXYMETRIKVNSHMEIVN::DEDOMENATAXYMETRIKVNSHMEIVN(platform::Desktop& d)
    : Form(d, "DEDOMENATAXYMETRIKVNSHMEIVN"),
      Label2(*this, "Label2", ControlKind::Label),
      Label3(*this, "Label3", ControlKind::Label),
      Label4(*this, "Label4", ControlKind::Label),
      Text2(*this, "Text2", ControlKind::TextBox),
      Label10(*this, "Label10", ControlKind::Label),
      Text3(*this, "Text3", ControlKind::TextBox),
      Label11(*this, "Label11", ControlKind::Label),
      Text4(*this, "Text4", ControlKind::TextBox),
      Label12(*this, "Label12", ControlKind::Label),
      Text5(*this, "Text5", ControlKind::TextBox),
      Label5(*this, "Label5", ControlKind::Label, 0, 14),
      Label22(*this, "Label22", ControlKind::Label),
      Label21(*this, "Label21", ControlKind::Label),
      Label20(*this, "Label20", ControlKind::Label),
      Label19(*this, "Label19", ControlKind::Label),
      Label18(*this, "Label18", ControlKind::Label),
      Label28(*this, "Label28", ControlKind::Label),
      Command5(*this, "Command5", ControlKind::Button),
      Command6(*this, "Command6", ControlKind::Button),
      Command2(*this, "Command2", ControlKind::Button),
      Command3(*this, "Command3", ControlKind::Button),
      Command4(*this, "Command4", ControlKind::Button),
      Command1(*this, "Command1", ControlKind::Button) {
  caption = "ΕΙΣΑΓΩΓΗ ΔΕΔΟΜΕΝΩΝ ΤΑΧΥΜΕΤΡΙΚΩΝ ΣΗΜΕΙΩΝ ΚΑΘΕ ΣΤΑΣΗΣ";
  // Three blocks side by side, a margin on both sides and no gap after the last block: 480 + 3 ×
  // 5400 − 240 = 16440.
  int blockW = kNumberW + kColumns * kColumnW + kBlockGap;
  width = kGridLeft * 2 + 3 * blockW - kBlockGap;
  height = 10500;

  Label2.caption = "ΕΙΣΑΓΩΓΗ ΤΑΧΥΜΕΤΡΙΚΩΝ ΣΗΜΕΙΩΝ ΤΗΣ ΣΤΑΣΗΣ :";
  Label2.setGeometry(240, 200, 6600, 420);
  Label2.font = {"Arial", 11, true};
  Label3.setGeometry(6900, 80, 3600, 620);
  Label3.font = {"Arial", 20, true};
  Label3.foreColour = 0xC00000;  // dark blue

  struct HeaderRow {
    Control* label;
    const char* caption;
    Control* field;
    int left, top;
  };
  const HeaderRow rows[4] = {
      {&Label4, "ΣΤΑΣΗ ΠΡΟΣΑΝΑΤΟΛΙΣΜΟΥ :", &Text2, 240, 820},
      {&Label10, "ΓΩΝΙΑ ΣΚΟΠΕΥΣΗΣ ΠΡΟΣ ΤΗ ΣΤΑΣΗ ΠΡΟΣΑΝΑΤΟΛΙΣΜΟΥ :", &Text3, 4900, 820},
      {&Label11, "ΥΨΟΣ ΟΡΓΑΝΟΥ :", &Text4, 240, 1220},
      {&Label12, "ΑΡΙΘΜΟΣ ΤΑΧΥΜΕΤΡΙΚΩΝ ΣΗΜΕΙΩΝ  :", &Text5, 4900, 1220},
  };
  // Empty is allowed on leaving: a station without points needs no header; one with points
  // is checked when it is stored.
  Text2.numberField("ΣΤΑΣΗ ΠΡΟΣΑΝΑΤΟΛΙΣΜΟΥ", true);
  Text3.numberField("ΓΩΝΙΑ ΣΚΟΠΕΥΣΗΣ ΠΡΟΣ ΤΗ ΣΤΑΣΗ ΠΡΟΣΑΝΑΤΟΛΙΣΜΟΥ", true);
  Text4.numberField("ΥΨΟΣ ΟΡΓΑΝΟΥ", true);
  Text5.numberField("ΑΡΙΘΜΟΣ ΤΑΧΥΜΕΤΡΙΚΩΝ ΣΗΜΕΙΩΝ", true);
  for (const HeaderRow& r : rows) {
    // Right-hand rows (left 4900) get a 6600-wide label, which puts their field at 4900 + 6660 =
    // 11560; left-hand rows get 3000, with the field at 3300.
    bool wide = r.left > 240;
    r.label->caption = r.caption;
    r.label->alignment = 1;
    r.label->font = {"Arial", 9, true};
    r.label->setGeometry(r.left, r.top, wide ? 6600 : 3000, 300);
    r.field->setGeometry(r.left + (wide ? 6660 : 3060), r.top, 1500, 300);
    r.field->alignment = 2;
  }

  for (int b = 0; b < 3; ++b) {
    int x = kGridLeft + b * blockW;
    for (int c = 0; c < 5; ++c) {
      Control& l = Label5(b * 5 + c);
      l.caption = kColumnCaptions[c];
      l.alignment = 2;
      l.font = {"Arial", 7, true};
      // Label5 holds five captions a block, at index b × 5 + c; for block 1, caption 2 sits at 240
      // + 5400 + 600 + 1140 = 7380.
      int left = c == 0 ? x : x + kNumberW + (c - 1) * kColumnW;
      // Taking 30 off each width leaves a gap between neighbouring captions.
      l.setGeometry(left, 1700, (c == 0 ? kNumberW : kColumnW) - 30, 480);
    }
  }

  Label22.caption = "σελίδα";
  Label20.caption = "από";
  // Reads "σελίδα N από M"; Label21 and Label19 hold the page and the page count, which the grid
  // sets through the references it is given below.
  Label22.setGeometry(240, 8640, 900, 300);
  Label21.setGeometry(1140, 8640, 600, 300);
  Label20.setGeometry(1800, 8640, 600, 300);
  Label19.setGeometry(2400, 8640, 600, 300);
  // Label28 is never shown; it is the busy flag that lostFocus checks before resizing the grid
  // from Text5.
  Label28.caption = kFree;
  Label28.visible = false;

  GridGeometry g{kGridLeft, kGridTop, 315, 300, kNumberW, {kColumnW, kColumnW, kColumnW, kColumnW},
                 kBlockGap};
  grid_ = std::make_unique<PagedGrid>(*this, GridShape{kRows, kColumns, kBlockRows}, g, "Label9",
                                      Label21, Label19, Label18);
  grid_->placeRowJump(3900, 8640);
  grid_->columnRules = {{"ΟΡΙΖ. ΓΩΝΙΑ", false, ""},
                        {"ΟΡΙΖ. ΑΠΟΣΤΑΣΗ", false, ""},
                        {"ΥΨΟΜ. ΔΙΑΦΟΡΑ", false, ""},
                        {"ΥΨΟΣ ΣΤΟΧΟΥ", true, ""}};

  struct Button {
    Control* c;
    const char* caption;
  };
  const Button top[4] = {{&Command5, "ΠΡΟΗΓΟΥΜΕΝΗ ΣΤΑΣΗ"},
                         {&Command2, "ΠΡΟΗΓΟΥΜΕΝΗ  ΣΕΛΙΔΑ  ΣΤΑΣΗΣ"},
                         {&Command3, "ΕΠΟΜΕΝΗ ΣΕΛΙΔΑ  ΣΤΑΣΗΣ"},
                         {&Command6, "ΕΠΟΜΕΝΗ ΣΤΑΣΗ"}};
  // With a width of 16440 each button is (16440 − 720) / 4 = 3930 wide, with 120 between buttons;
  // ΕΠΙΣΤΡΟΦΗ and ΟΚ sit under the second and third buttons of the top row.
  int bw = (width - 360 - 3 * 120) / 4;
  for (int i = 0; i < 4; ++i) {
    top[i].c->caption = top[i].caption;
    top[i].c->setGeometry(180 + i * (bw + 120), 9060, bw, 480);
  }
  Command1.caption = " ΕΠΙΣΤΡΟΦΗ";
  Command4.caption = "ΟΚ    ΣΥΝΕΧΕΙΑ";
  Command1.setGeometry(180 + bw + 120, 9660, bw, 480);
  Command4.setGeometry(180 + 2 * (bw + 120), 9660, bw, 480);
  for (Control* c : {&Command1, &Command2, &Command3, &Command4, &Command5, &Command6})
    c->font = {"Arial", 9, true};
}

// Counts the stations from general-data fields 1 and 2, each floored and never below 0, leaving
// field 2 out when option 8 is set: "3" and "2" give 5, or 3 with option 8. Unreadable general
// data give 0, and the sum is capped at a million before the int cast.
int DEDOMENATAXYMETRIKVNSHMEIVN::stations() const {
  auto& d = desktop();
  auto g = jobs::READGENERAL(jobs::JobRef{d.state.root, d.state.jobName});
  if (!g) return 0;
  auto count = [&](int f) { return std::max(0.0, std::floor(text::numberOr0(g->texts[f]))); };
  double s = g->options[8] ? count(1) : count(1) + count(2);
  return static_cast<int>(std::min(s, 1e6));
}

int DEDOMENATAXYMETRIKVNSHMEIVN::station() const {
  return station_;
}

void DEDOMENATAXYMETRIKVNSHMEIVN::activate() {
  auto& d = desktop();
  d.setEnabled("FONTO", false);
  d.hide("GENIKADEDOMENA");
  d.setEnabled(name(), true);
  // Always opens on station 1. When the load is refused, ACTIVATESTASHS calls back(), which hides
  // this screen.
  ACTIVATESTASHS(1);
  if (!d.isShown(name())) return;  // refused: back on the general data
  // loadStation set the page labels to 0, so page() + 1 asks for the first page of the station.
  ENHMERVSHFORMAS(grid_->pageCount(), grid_->page() + 1, grid_->rowCount());
}

// On a refused load, gives the message and returns to the general data with nothing stored.
void DEDOMENATAXYMETRIKVNSHMEIVN::ACTIVATESTASHS(int STASH) {
  auto st = loadStation(STASH);
  if (!st) {
    desktop().message(st.message());
    back();
  }
}

Status DEDOMENATAXYMETRIKVNSHMEIVN::loadStation(int STASH) {
  auto& d = desktop();
  jobs::JobRef job{d.state.root, d.state.jobName};
  auto g = jobs::READGENERAL(job);
  if (!g) return g.error();
  auto block = jobs::READSTATIONPOINTS(job, STASH);
  if (!block) return block.error();
  int S = stations();
  // A station that was never stored reads as an empty block, so it opens with no points and an
  // empty header.
  jobs::StationBlock b = block->value_or(jobs::StationBlock{});
  // The row count comes from the block, not from the stored rows: rows past the stored ones stay
  // empty, and stored rows past the count are dropped.
  int n = jobs::stationPointCount(b);
  Table table(static_cast<size_t>(n));
  for (int k = 0; k < n && static_cast<size_t>(k) < b.points.size(); ++k)
    for (int c = 0; c < kColumns; ++c)
      table[static_cast<size_t>(k)][static_cast<size_t>(c)] =
          b.points[static_cast<size_t>(k)][static_cast<size_t>(c)];
  auto st = jobs::WRITESCRATCH(d.state.root, n, table);
  if (!st) return st;
  // The labels show page 0 until ENHMERVSHFORMAS shows a page.
  grid_->setLabels(0, stationPages(n), n);

  // Option 4 set means a job without heights: the instrument height and both height columns are
  // hidden, fields and captions alike, in all three blocks.
  bool heights = !g->options[4];
  // A height column is reported as shown only when option 5 is also set.
  grid_->columnShown = [opt5 = g->options[5]](int c) { return !isHeightColumn(c) || opt5; };
  for (int r = 0; r < kRows; ++r)
    for (int c = 3; c <= 4; ++c) grid_->Text1(r * kColumns + c - 1).visible = heights;
  for (int blk = 0; blk < 3; ++blk)
    for (int c = 3; c <= 4; ++c) Label5(blk * 5 + c).visible = heights;
  Label11.visible = Text4.visible = heights;

  station_ = STASH;
  Label3.caption = std::to_string(STASH) + " / " + std::to_string(S);
  // Busy while the header is filled and the focus moves, so a Text5 losing focus here does not
  // resize the grid to a half-loaded count.
  Label28.caption = kBusy;
  Text2.text = b.header[0].str();
  Text3.text = b.header[1].str();
  Text4.text = b.header[2].str();
  Text5.text = b.header[3].str();
  // A single station has no station to orient on.
  bool oriented = S >= 2;
  Label4.visible = Text2.visible = Label10.visible = Text3.visible = oriented;
  // An orientation station that is empty or 0 takes the focus, so the user fills it in first.
  if (Text2.visible && (Text2.text.empty() || text::numberOr0(Text2.text) == 0)) {
    RulesPaused paused(*this);  // the field left may hold what the last station left in it
    d.setFocus(Text2);
  }
  Label28.caption = kFree;
  return {};
}

// Shows page EPOMENH of SELIDES from the scratch file, read with ARTAXYMETRIKVN rows. When the
// read fails, the message is given and the labels and the grid stay as they were.
void DEDOMENATAXYMETRIKVNSHMEIVN::ENHMERVSHFORMAS(int SELIDES, int EPOMENH, int ARTAXYMETRIKVN) {
  auto& d = desktop();
  auto table = jobs::READSCRATCH(d.state.root, ARTAXYMETRIKVN);
  if (!table) {
    d.message(table.message());
    return;
  }
  grid_->setLabels(EPOMENH, SELIDES, ARTAXYMETRIKVN);
  grid_->showPage(EPOMENH, *table);
}

// Stores the shown page into the scratch file. Returns false, so the caller stays on the page,
// when a field is refused or the store fails; a refused page gives no message of its own here.
bool DEDOMENATAXYMETRIKVNSHMEIVN::JUSTFILESELIDAS() {
  if (!grid_->pageAccepted()) return false;
  auto table = grid_->storePage();
  if (!table) desktop().message(table.message());
  return table.ok();
}

bool DEDOMENATAXYMETRIKVNSHMEIVN::EGGRAFHARXEIOYSTASHS(int ARSTASEVN, int STASH,
                                                       int ARTAXYMETRIKVN) {
  auto& d = desktop();
  // The shown page is put in here rather than stored into the scratch file first: one user
  // action, one write (section 8).
  auto table = jobs::READSCRATCH(d.state.root, ARTAXYMETRIKVN);
  Status st = table ? Status() : Status(table.error());
  if (st) {
    // The shown page is merged into the table in memory before the block is built from it.
    grid_->putPage(*table);
    jobs::StationBlock b;
    // The header is stored as typed text, even when empty; stationAccepted has already required
    // the orientation for a station with points.
    b.header = {jobs::Field::text(Text2.text), jobs::Field::text(Text3.text),
                jobs::Field::text(Text4.text), jobs::Field::text(Text5.text)};
    for (const auto& row : *table)
      b.points.push_back({row[0].isEmpty() ? jobs::Field::text("") : row[0],
                          row[1].isEmpty() ? jobs::Field::text("") : row[1],
                          row[2].isEmpty() ? jobs::Field::text("") : row[2],
                          row[3].isEmpty() ? jobs::Field::text("") : row[3]});
    st = jobs::WRITESTATIONPOINTS(jobs::JobRef{d.state.root, d.state.jobName}, ARSTASEVN, STASH, b);
  }
  if (!st) d.message(st.message());  // the station stays on screen, nothing lost
  return st.ok();
}

// Resizes the station to the count in Text5. The shown page is merged into the scratch table, the
// table is rewritten with the new count, and the station is shown again from page 1.
// changingCount_ stops a nested call while this one runs.
void DEDOMENATAXYMETRIKVNSHMEIVN::ALLAGHTAXYMETRIKVN() {
  if (changingCount_) return;
  changingCount_ = true;
  auto& d = desktop();
  int nOld = grid_->rowCount();
  double typed = text::numberOr0(Text5.text);
  std::string why;
  // A button pressed straight from the field arrives here without the field's own rule.
  if (auto e = platform::numberFieldError(Text5))
    why = *e;
  else if (typed < 0 || typed != std::floor(typed))
    why = "Ο ΑΡΙΘΜΟΣ ΤΑΧΥΜΕΤΡΙΚΩΝ ΣΗΜΕΙΩΝ ΠΡΕΠΕΙ ΝΑ ΕΙΝΑΙ ΑΚΕΡΑΙΟΣ ΚΑΙ ΟΧΙ ΑΡΝΗΤΙΚΟΣ";
  else if (typed > jobs::kMaxStationPoints)
    why = "Ο ΑΡΙΘΜΟΣ ΤΑΧΥΜΕΤΡΙΚΩΝ ΣΗΜΕΙΩΝ ΜΙΑΣ ΣΤΑΣΗΣ ΔΕΝ ΜΠΟΡΕΙ ΝΑ ΞΕΠΕΡΑΣΕΙ ΤΟ " +
          std::to_string(jobs::kMaxStationPoints);
  // The shown page goes into the scratch file with the new count: never a text that is not a
  // number.
  Control* refused = why.empty() ? grid_->refusedField() : nullptr;
  // A refused grid field is looked for only once the count itself is accepted; the field's own
  // rule gives the message.
  if (refused) why = *platform::numberFieldError(*refused);
  auto table = jobs::READSCRATCH(d.state.root, nOld);
  if (!table && why.empty()) why = table.message();
  if (!why.empty()) {
    d.message(why);
    Text5.text = std::to_string(nOld);  // the count the grid holds
    if (refused) {
      RulesPaused paused(*this);
      d.setFocus(*refused);
    }
    changingCount_ = false;
    return;
  }
  grid_->putPage(*table);
  // Here typed is a whole number between 0 and kMaxStationPoints, so the cast is exact: "130"
  // gives 130 rows.
  int nNew = static_cast<int>(typed);
  auto st = jobs::WRITESCRATCH(d.state.root, nNew, *table);
  if (!st) {
    d.message(st.message());
    Text5.text = std::to_string(nOld);
  } else {
    // Back to page 1, whatever page was shown before.
    ENHMERVSHFORMAS(stationPages(nNew), 1, nNew);
  }
  changingCount_ = false;
}

// Checks in a fixed order: the number rules of the shown header fields, then the shown page, then
// the orientation of a station with points, then the whole table with the page. Hidden fields are
// skipped: the instrument height without heights, and the orientation when there is one station.
bool DEDOMENATAXYMETRIKVNSHMEIVN::stationAccepted() {
  auto& d = desktop();
  Control* refused = nullptr;
  std::string why;
  for (Control* f : {&Text2, &Text3, &Text4, &Text5})
    if (f->shown() && platform::numberFieldError(*f)) {
      refused = f;
      why = *platform::numberFieldError(*f);
      break;
    }
  if (!refused && !grid_->pageAccepted()) return false;
  // Points need an orientation: an empty one would orient them on the point (0, 0).
  if (!refused && grid_->rowCount() > 0)
    for (Control* f : {&Text2, &Text3})
      if (f->shown() && f->text.find_first_not_of(" \t") == std::string::npos) {
        refused = f;
        why = platform::msgNotANumber(f->number.title);
        break;
      }
  if (!refused) {
    auto table = grid_->tableWithPage();
    if (!table) {
      d.message(table.message());
      return false;
    }
    return grid_->tableAccepted(*table);
  }
  d.message(why);
  RulesPaused paused(*this);
  d.setFocus(*refused);
  return false;
}

// Stores the current station before anything else. So even at the first or last station, where no
// move follows, what was typed is written before the message.
void DEDOMENATAXYMETRIKVNSHMEIVN::walk(int step) {
  if (!stationAccepted()) return;
  int S = stations(), s = station();
  if (!EGGRAFHARXEIOYSTASHS(S, s, grid_->rowCount())) return;
  auto& d = desktop();
  if (step < 0 && s - 1 < 1) {
    d.message(kNoPreviousStation);
    return;
  }
  if (step > 0 && s >= S) {
    d.message(kNoNextStation);
    return;
  }
  auto st = loadStation(s + step);
  if (!st) {
    // The station left is in the job file; the screen and the scratch file still hold it.
    d.message("Η ΣΤΑΣΗ " + std::to_string(s) + " ΑΠΟΘΗΚΕΥΤΗΚΕ ΑΛΛΑ Η ΣΤΑΣΗ " +
              std::to_string(s + step) + " ΔΕΝ ΑΝΟΙΞΕ: " + st.message());
    return;
  }
  ENHMERVSHFORMAS(grid_->pageCount(), grid_->page() + 1, grid_->rowCount());
}

// Returns to the general data without storing the shown station; the job file keeps what was last
// stored.
void DEDOMENATAXYMETRIKVNSHMEIVN::back() {
  auto& d = desktop();
  d.show("FONTO");
  d.hide(name());
  d.show("GENIKADEDOMENA");
}

// When no row is typed, or the page cannot be stored, the screen stays as it is; otherwise the
// page that holds the row is shown and the row gets the focus.
void DEDOMENATAXYMETRIKVNSHMEIVN::jumpToRow() {
  auto record = grid_->typedRow();
  if (!record || !JUSTFILESELIDAS()) return;
  ENHMERVSHFORMAS(grid_->pageCount(), grid_->pageOf(*record), grid_->rowCount());
  grid_->focusRow(*record);
}

void DEDOMENATAXYMETRIKVNSHMEIVN::click(Control& c) {
  auto& d = desktop();
  if (&c == &grid_->CommandRow) {
    jumpToRow();
  } else if (&c == &Command2) {
    if (!JUSTFILESELIDAS()) return;
    int p = grid_->page();
    // Page 1 has no previous page, but the shown page has still been stored.
    if (p < 2) return;
    ENHMERVSHFORMAS(grid_->pageCount(), p - 1, grid_->rowCount());
  } else if (&c == &Command3) {
    if (!JUSTFILESELIDAS()) return;
    int p = grid_->page();
    // The last page has no next page.
    if (p >= grid_->pageCount()) return;
    ENHMERVSHFORMAS(grid_->pageCount(), p + 1, grid_->rowCount());
  } else if (&c == &Command5) {
    walk(-1);
  } else if (&c == &Command6) {
    walk(1);
  } else if (&c == &Command4) {
    // OK checks and stores the station as a walk does, then opens the options screen.
    if (!stationAccepted()) return;
    if (!EGGRAFHARXEIOYSTASHS(stations(), station(), grid_->rowCount())) return;
    d.show("FONTO");
    d.hide(name());
    d.show("EPILOGES");
  } else if (&c == &Command1) {
    // ΕΠΙΣΤΡΟΦΗ leaves without storing the shown station.
    back();
  }
}

void DEDOMENATAXYMETRIKVNSHMEIVN::enterKey(Control& c) {
  auto& d = desktop();
  if (&c == &grid_->TextRow) {
    jumpToRow();
    return;
  }
  if (grid_->owns(c)) {
    // Only Enter in the page's last field goes on to the next page.
    if (!grid_->enterPastLast(c)) return;
    // As if the user pressed the button: the field is left (and its comma turned) first.
    d.setFocus(Command3);
    click(Command3);
  } else if (&c == &Text2) {
    d.setFocus(Text3);
  } else if (&c == &Text3) {
    // Text4 is hidden for a job without heights, so the focus goes from the angle straight to the
    // count.
    d.setFocus(Text4.visible ? Text4 : Text5);
  } else if (&c == &Text4) {
    d.setFocus(Text5);
  } else if (&c == &Text5) {
    // Enter on the count applies it at once, without waiting for the field to lose focus.
    ALLAGHTAXYMETRIKVN();
  }
}

void DEDOMENATAXYMETRIKVNSHMEIVN::lostFocus(Control& c) {
  if (c.kind() != ControlKind::TextBox) return;
  c.text = text::decimalComma(c.text);
  // The count is applied only while the busy flag is free, never while loadStation fills the
  // header.
  if (&c == &Text5 && Label28.caption == kFree) ALLAGHTAXYMETRIKVN();
}

bool DEDOMENATAXYMETRIKVNSHMEIVN::closeBox() {
  back();
  return true;
}

}  // namespace zenko::entry
