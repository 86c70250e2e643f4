/*
 * Keeps a table of records in the scratch file under the desktop's state root and shows one page
 * of R rows at a time in an R×F array of text fields. The page, the page count and the row count
 * live only as captions of three labels the screen supplies, and are read back as numbers. open
 * writes the table and shows page 1. Each page change first checks the shown fields, then reads
 * the scratch file, lays the shown page over it, writes it back and shows the new page. OK uses
 * tableWithPage and tableAccepted instead. RulesPaused switches off every control's number rule
 * while the code itself moves the focus.
 */
#include "entry/paged_grid.h"

#include <cmath>

#include "text/number.h"

namespace zenko::entry {

using platform::Control;
using platform::ControlKind;

PagedGrid::PagedGrid(platform::Form& form, GridShape shape, const GridGeometry& g,
                     const std::string& rowLabelName, Control& page, Control& pageCount,
                     Control& rowCount)
    : Text1(form, "Text1", ControlKind::TextBox, 0, shape.rows * shape.columns - 1),
      rowLabels(form, rowLabelName, ControlKind::Label, 0, shape.rows - 1),
      LabelRow(form, "LabelRow", ControlKind::Label),
      TextRow(form, "TextRow", ControlKind::TextBox),
      CommandRow(form, "CommandRow", ControlKind::Button),
      form_(&form),
      shape_(shape),
      page_(&page),
      pageCount_(&pageCount),
      rowCount_(&rowCount) {
  // Width of one block: row label, gap and every column. For stationCoordsTable this is 720 + 0 +
  // 3 × 1800 = 6120.
  int blockWidth = g.numberWidth + g.blockGap;
  for (int w : g.columnWidths) blockWidth += w;
  for (int r = 0; r < shape.rows; ++r) {
    // Row r goes to block r / blockRows, placed side by side. With workPointsTable, r = 30 lands
    // in block 1, row 5 of it: x = 240 + 5880, y = 1200 + 5 × 315 = 2775.
    int block = r / shape.blockRows, inBlock = r % shape.blockRows;
    int x = g.left + block * blockWidth, y = g.top + inBlock * g.rowPitch;
    Control& label = rowLabels(r);
    // The label is drawn 60 twips narrower than its slot and each field 30 narrower, leaving gaps
    // between them.
    label.setGeometry(x, y, g.numberWidth - 60, g.fieldHeight);
    label.alignment = 2;
    label.font = {"Arial", 8, true};
    x += g.numberWidth;
    for (int c = 0; c < shape.columns; ++c) {
      Control& f = Text1(r * shape.columns + c);
      f.setGeometry(x, y, g.columnWidths[static_cast<size_t>(c)] - 30, g.fieldHeight);
      f.alignment = 1;
      f.font = {"Arial", 8, false};
      x += g.columnWidths[static_cast<size_t>(c)];
    }
  }
  // This label only holds n for rowCount(); it is never meant to be seen.
  rowCount.visible = false;
  LabelRow.caption = "ΓΡΑΜΜΗ :";
  LabelRow.alignment = 1;
  LabelRow.font = {"Arial", 8, true};
  TextRow.font = {"Arial", 8, false};
  TextRow.maxLength = 6;
  CommandRow.caption = "ΜΕΤΑΒΑΣΗ";
  CommandRow.font = {"Arial", 8, true};
}

void PagedGrid::placeRowJump(int left, int top) {
  LabelRow.setGeometry(left, top, 900, 300);
  TextRow.setGeometry(left + 960, top - 30, 900, 330);
  CommandRow.setGeometry(left + 1920, top - 60, 1200, 390);
}

// Accepts only a whole number from 1 to n. For example, with n = 40, "2.5", "0" and "41" are
// refused. The message differs when the table has no rows, and the focus returns to TextRow.
std::optional<int> PagedGrid::typedRow() {
  auto& d = form_->desktop();
  const int n = rowCount();
  auto typed = text::readNumber(TextRow.text);
  if (!typed || *typed != std::floor(*typed) || *typed < 1 || *typed > n) {
    d.message(n > 0 ? "Η ΓΡΑΜΜΗ ΠΡΕΠΕΙ ΝΑ ΕΙΝΑΙ ΑΚΕΡΑΙΟΣ ΑΡΙΘΜΟΣ ΑΠΟ 1 ΕΩΣ " + std::to_string(n)
                    : std::string("Ο ΠΙΝΑΚΑΣ ΔΕΝ ΕΧΕΙ ΓΡΑΜΜΕΣ"));
    d.setFocus(TextRow);
    return std::nullopt;
  }
  return static_cast<int>(*typed);
}

// The row is checked before the page, and the page before anything is written. A bad row or a
// refused field therefore leaves both the scratch file and the shown page unchanged.
void PagedGrid::jumpToTypedRow() {
  auto record = typedRow();
  if (!record) return;
  // Stored as by paging: never a text that is not a number.
  if (!pageAccepted()) return;
  auto table = storePage();
  if (!table) {
    form_->desktop().message(table.message());
    return;
  }
  showPage(pageOf(*record), *table);
  focusRow(*record);
}

void PagedGrid::focusRow(int record) {
  auto& d = form_->desktop();
  // Screen row of the record on its page. With R = 25, record 27 is on page 2, whose first record
  // is 26, so it is row 1.
  const int row = record - first(pageOf(record));
  for (int c = 0; c < shape_.columns; ++c) {
    Control& f = Text1(row * shape_.columns + c);
    if (f.visible && f.enabled) {
      // Rules are paused so leaving the current field does not raise its own message. If no field
      // of the row is visible and enabled, the focus stays where it is.
      RulesPaused paused(*form_);
      d.setFocus(f);
      return;
    }
  }
}

int PagedGrid::page() const { return static_cast<int>(text::numberOr0(page_->caption)); }
int PagedGrid::pageCount() const { return static_cast<int>(text::numberOr0(pageCount_->caption)); }
int PagedGrid::rowCount() const { return static_cast<int>(text::numberOr0(rowCount_->caption)); }

// Rounds n / R up. With R = 25: n = 50 gives floor(2.99) = 2, n = 51 gives floor(3.03) = 3, and n
// = 0 gives 0.
int PagedGrid::pagesFor(int n, int rowsPerPage) {
  return static_cast<int>(std::floor(0.99 + static_cast<double>(n) / rowsPerPage));
}

// Page 0, the state open leaves before the first page, gives first = 0 and last = 0, so putPage
// stores nothing for it.
int PagedGrid::first(int p) const { return std::max(0, shape_.rows * (p - 1) + 1); }
int PagedGrid::last(int p) const { return std::min(rowCount(), shape_.rows * p); }

bool PagedGrid::owns(const Control& c) const {
  return c.name() == "Text1" && &c.owner() == form_ && c.index() >= 0 &&
         c.index() < shape_.rows * shape_.columns;
}

void PagedGrid::setLabels(int p, int P, int n) {
  page_->caption = std::to_string(p);
  pageCount_->caption = std::to_string(P);
  rowCount_->caption = std::to_string(n);
}

// Only hides fields. showPage later sets visibility again from fieldShown, which asks columnShown
// as well.
void PagedGrid::hideExcludedColumns() {
  for (int r = 0; r < shape_.rows; ++r)
    for (int c = 1; c <= shape_.columns; ++c)
      if (!columnShown(c)) Text1(r * shape_.columns + c - 1).visible = false;
}

// If the scratch write fails, nothing else changes. Otherwise every row is hidden and nextPage
// moves from page 0. With n = 0 the page count is 0, so move returns before showing anything.
Status PagedGrid::open(int n, const Table& table) {
  auto st = jobs::WRITESCRATCH(form_->desktop().state.root, n, table);
  if (!st) return st;
  setLabels(0, pagesFor(n, shape_.rows), n);
  // Nothing shows until a page is: a table of no records shows an empty grid.
  for (int r = 0; r < shape_.rows; ++r) {
    rowLabels(r).visible = false;
    for (int c = 0; c < shape_.columns; ++c) Text1(r * shape_.columns + c).visible = false;
  }
  nextPage();
  return {};
}

void PagedGrid::putPage(Table& table) const {
  int p = page();
  // Record k is table index k - 1 and screen row k - first(p). The loop stops early if the table
  // is shorter than the page.
  for (int k = std::max(first(p), 1); k <= last(p); ++k) {
    if (static_cast<size_t>(k) > table.size()) break;
    int row = k - first(p);
    ScratchRow& rec = table[static_cast<size_t>(k - 1)];
    for (int c = 0; c < shape_.columns; ++c) {
      const std::string& typed = Text1(row * shape_.columns + c).text;
      jobs::Field& f = rec[static_cast<size_t>(c)];
      // An untouched value keeps the form it was read in, so the file changes only where typed.
      if (f.isEmpty() || f.str() != typed) f = jobs::Field::text(typed);
    }
  }
}

Result<Table> PagedGrid::tableWithPage() const {
  auto table = jobs::READSCRATCH(form_->desktop().state.root, rowCount());
  if (!table) return table.error();
  putPage(*table);
  return table;
}

// Returns the table it wrote, so the caller can show the next page without reading the file again.
Result<Table> PagedGrid::storePage() {
  auto table = tableWithPage();
  if (!table) return table;
  auto st = jobs::WRITESCRATCH(form_->desktop().state.root, rowCount(), *table);
  if (!st) return st.error();
  return table;
}

Control* PagedGrid::refusedField() {
  for (int i = 0; i < shape_.rows * shape_.columns; ++i) {
    Control& f = Text1(i);
    if (f.shown() && platform::numberFieldError(f)) return &f;
  }
  return nullptr;
}

bool PagedGrid::pageAccepted() {
  Control* bad = refusedField();
  if (!bad) return true;
  auto& d = form_->desktop();
  d.message(*platform::numberFieldError(*bad));
  // Rules are paused while the focus moves to the refused field, so the field being left does not
  // give a second message.
  RulesPaused paused(*form_);
  d.setFocus(*bad);
  return false;
}

bool PagedGrid::fieldShown(int record, int column) const {
  return columnShown(column) && !(fieldHidden && fieldHidden(record, column));
}

std::string PagedGrid::fieldTitle(int record, int column) const {
  // Named as the surveyor finds it: the column and the number beside the row.
  return columnRules[static_cast<size_t>(column - 1)].name + " ΣΤΗ ΓΡΑΜΜΗ " +
         std::to_string(rowNumber(record));
}

// Records are walked in order and columns left to right within each, so the first refusal is the
// lowest record, then the leftmost column. A field passes when it is blank (spaces or tabs only)
// and its column allows that, when it equals a non-empty marker, or when it reads as a whole
// number after decimalComma.
bool PagedGrid::tableAccepted(const Table& table) {
  int n = std::min(rowCount(), static_cast<int>(table.size()));
  int columns = std::min(shape_.columns, static_cast<int>(columnRules.size()));
  for (int k = 1; k <= n; ++k)
    for (int c = 1; c <= columns; ++c) {
      const ColumnRule& rule = columnRules[static_cast<size_t>(c - 1)];
      if (rule.name.empty() || !fieldShown(k, c)) continue;
      std::string t =
          text::decimalComma(table[static_cast<size_t>(k - 1)][static_cast<size_t>(c - 1)].str());
      bool empty = t.find_first_not_of(" \t") == std::string::npos;
      if (empty ? rule.allowEmpty : (t == rule.marker && !t.empty()) || text::readWholeNumber(t))
        continue;
      auto& d = form_->desktop();
      // Page of the refused record. With R = 25, record 26 is on page 2.
      int p = (k - 1) / shape_.rows + 1;
      // The field is shown where the user can mend it; the table goes with the page change.
      if (p != page() && jobs::WRITESCRATCH(d.state.root, rowCount(), table)) showPage(p, table);
      d.message(platform::msgNotANumber(fieldTitle(k, c)));
      if (p == page()) {
        RulesPaused paused(*form_);
        d.setFocus(Text1((k - first(p)) * shape_.columns + c - 1));
      }
      return false;
    }
  return true;
}

// Fields beyond the last record, hidden fields and columns with no rule or an unnamed rule get
// their number rule cleared. Each remaining field gets one titled by its record and column, with
// the column's marker.
void PagedGrid::setRules(int p) {
  int from = first(p), shownRows = std::max(0, last(p) - from + 1);
  for (int r = 0; r < shape_.rows; ++r)
    for (int c = 0; c < shape_.columns; ++c) {
      Control& f = Text1(r * shape_.columns + c);
      const ColumnRule* rule = static_cast<size_t>(c) < columnRules.size()
                                   ? &columnRules[static_cast<size_t>(c)]
                                   : nullptr;
      // A hidden field keeps what it holds and is never refused: the user cannot reach it.
      if (r >= shownRows || !f.visible || !rule || rule->name.empty()) {
        f.number = {};
        continue;
      }
      f.numberField(fieldTitle(from + r, c + 1), true, rule->marker);
    }
}

// Saves and clears the flag on every control of the form. The destructor restores each saved
// value, so the rules come back on every path out of the scope.
RulesPaused::RulesPaused(platform::Form& form) {
  for (Control* c : form.controls()) {
    saved_.emplace_back(c, c->number.on);
    c->number.on = false;
  }
}

RulesPaused::~RulesPaused() {
  for (auto& [c, on] : saved_) c->number.on = on;
}

void PagedGrid::showPage(int p, const Table& table) {
  // Set first so that page(), read back later from this caption, already gives the new page.
  page_->caption = std::to_string(p);
  int from = first(p), to = last(p);
  int shownRows = std::max(0, to - from + 1);
  for (int r = 0; r < shape_.rows; ++r) {
    bool shown = r < shownRows;
    rowLabels(r).visible = shown;
    if (shown) rowLabels(r).caption = std::to_string(rowNumber(from + r));
    for (int c = 0; c < shape_.columns; ++c) {
      Control& f = Text1(r * shape_.columns + c);
      f.visible = shown && fieldShown(from + r, c + 1);
      if (!shown) continue;
      size_t k = static_cast<size_t>(from + r - 1);
      // Rows the table does not reach show empty fields.
      f.text = k < table.size() ? table[k][static_cast<size_t>(c)].str() : "";
    }
  }
  setRules(p);
  RulesPaused paused(*form_);
  // The focus goes to the first visible empty field of the page. If none is empty, the focus is
  // left as it was.
  for (int r = 0; r < shownRows; ++r)
    for (int c = 0; c < shape_.columns; ++c) {
      Control& f = Text1(r * shape_.columns + c);
      if (f.visible && f.text.empty()) {
        form_->desktop().setFocus(f);
        return;
      }
    }
}

void PagedGrid::move(int step) {
  // The page goes into the scratch file: never a text that is not a number.
  if (!pageAccepted()) return;
  auto table = storePage();
  if (!table) {
    form_->desktop().message(table.message());
    return;
  }
  // Bounds are checked only after storing, so at the last page Next still saves the page but stays
  // put.
  int p = page(), P = pageCount();
  if (step > 0 && p >= P) return;
  if (step < 0 && p <= 1) return;
  showPage(p + step, *table);
}

void PagedGrid::nextPage() {
  move(1);
}
void PagedGrid::previousPage() {
  move(-1);
}

bool PagedGrid::enterPastLast(Control& field) {
  int total = shape_.rows * shape_.columns;
  // Index order runs along the row and then on to the next row. true lets the screen run its
  // next-page action.
  for (int i = field.index() + 1; i < total; ++i)
    if (Text1(i).visible) {
      form_->desktop().setFocus(Text1(i));
      return false;
    }
  return true;
}

}  // namespace zenko::entry
