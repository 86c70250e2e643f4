#pragma once
// The paged entry grid: a table of records shown a page at a time, the whole table kept in the
// scratch file while the user pages. Every entry screen pages through this one mechanism.

#include <algorithm>
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "jobs/sections.h"
#include "platform/desktop.h"

namespace zenko::entry {

using jobs::ScratchRow;
using Table = std::vector<ScratchRow>;  // record k at index k - 1, as in the scratch file

// How the fields of one column take numbers: named in a message by this name and the row.
struct ColumnRule {
  std::string name;         // empty: the column takes any text
  bool allowEmpty = false;  // a column the solution reads as 0 when empty (the heights)
  std::string marker;       // one more text it keeps ("OXI", no height), if any
};

struct GridShape {
  int rows;       // R: rows a page
  int columns;    // F: fields a row
  int blockRows;  // rows of one block; blocks stand side by side
};

// Where the grid stands on its screen, in twips.
struct GridGeometry {
  int left, top;
  int rowPitch, fieldHeight;
  int numberWidth;                // the row-number label
  std::vector<int> columnWidths;  // one a column
  int blockGap;
};

class PagedGrid {
 public:
  PagedGrid(platform::Form& form, GridShape shape, const GridGeometry& geometry,
            const std::string& rowLabelName, platform::Control& page, platform::Control& pageCount,
            platform::Control& rowCount);

  platform::ControlArray Text1;      // R x F fields, row by row
  platform::ControlArray rowLabels;  // one a screen row
  // The way to a row of a long table without paging to it: its number and Enter or the button.
  platform::Control LabelRow, TextRow, CommandRow;

  // Which columns (1-based) a shown row shows: the kind of survey hides the heights.
  std::function<bool(int column)> columnShown = [](int) { return true; };
  // The number shown beside record k.
  std::function<int(int record)> rowNumber = [](int k) { return k; };
  // Fields of one record a screen never shows (the first station has no angles), whatever
  // the page: they keep and store what they hold.
  std::function<bool(int record, int column)> fieldHidden;
  // One a column. On leaving a field and on paging only a text that is not a number is
  // refused (a field not yet typed is empty); OK also refuses an empty required field.
  std::vector<ColumnRule> columnRules;

  const GridShape& shape() const { return shape_; }
  int page() const;
  int pageCount() const;
  int rowCount() const;
  static int pagesFor(int n, int rowsPerPage);
  int first(int p) const;
  int last(int p) const;

  // The table of n records into the scratch file; page labels at 0 of P; page 1 shown.
  Status open(int n, const Table& table);
  // Hides the columns that `columnShown` excludes in every row, shown or not.
  void hideExcludedColumns();
  // The shown page into the scratch file; the whole table back.
  Result<Table> storePage();
  // The table from the scratch file with the shown page put in, nothing written: what OK stores.
  Result<Table> tableWithPage() const;
  // The shown page into `table` (positions first(p) to last(p)), nothing written.
  void putPage(Table& table) const;
  // The first shown field that holds a text that is not a number, or nullptr.
  platform::Control* refusedField();
  // No shown field holds a text that is not a number; otherwise the message for the first,
  // the focus goes to it, and false.
  bool pageAccepted();
  // Every record of `table` (the shown page put in) holds what its columns take, empty only
  // where allowed; otherwise the page of the first record refused is shown (`table` goes
  // into the scratch file for that), the focus goes to the field, its message, and false.
  bool tableAccepted(const Table& table);
  void setLabels(int p, int P, int n);
  void showPage(int p, const Table& table);
  // Store the page, then move on or back when there is a page to go to.
  void nextPage();
  void previousPage();
  // Enter in a field: the next visible field, or true when past the page's last field (the
  // screen then runs its next-page action).
  bool enterPastLast(platform::Control& field);
  // The row jump's controls in one line from (left, top).
  void placeRowJump(int left, int top);
  // The page holding the row typed in TextRow, the shown page stored first as by paging; the
  // focus goes to the row's first field. A number outside 1 to n is refused with a message.
  void jumpToTypedRow();
  // Its parts, for a screen that stores its page its own way: the row typed (or the message
  // and nothing), the page that holds a row, the focus to a row's first field on its page.
  std::optional<int> typedRow();
  int pageOf(int record) const { return (record - 1) / shape_.rows + 1; }
  void focusRow(int record);
  bool ownsRowJump(const platform::Control& c) const { return &c == &TextRow || &c == &CommandRow; }
  bool owns(const platform::Control& c) const;

 private:
  platform::Form* form_;
  GridShape shape_;
  platform::Control* page_;
  platform::Control* pageCount_;
  platform::Control* rowCount_;
  void move(int step);
  void setRules(int p);
  bool fieldShown(int record, int column) const;
  std::string fieldTitle(int record, int column) const;
};

// The number rules of a screen's fields off while the program itself moves the focus (a page
// filled from the file, a station loaded): only the user's own moves are refused.
class RulesPaused {
 public:
  explicit RulesPaused(platform::Form& form);
  ~RulesPaused();
  RulesPaused(const RulesPaused&) = delete;
  RulesPaused& operator=(const RulesPaused&) = delete;

 private:
  std::vector<std::pair<platform::Control*, bool>> saved_;
};

// Writes a section's records (W fields each) into table columns 1 to W, record k at k.
template <size_t W>
Table toTable(const std::vector<std::array<jobs::Field, W>>& records, int n) {
  Table t(static_cast<size_t>(std::max(n, 0)));
  for (size_t k = 0; k < records.size() && k < t.size(); ++k)
    for (size_t c = 0; c < W; ++c) t[k][c] = records[k][c];
  return t;
}

// Records 1 to n of the table; what the user left empty is stored as an empty text.
template <size_t W>
std::vector<std::array<jobs::Field, W>> fromTable(const Table& t, int n) {
  std::vector<std::array<jobs::Field, W>> out(static_cast<size_t>(std::max(n, 0)));
  for (size_t k = 0; k < out.size(); ++k)
    for (size_t c = 0; c < W; ++c) {
      jobs::Field f = k < t.size() ? t[k][c] : jobs::Field();
      out[k][c] = f.isEmpty() ? jobs::Field::text("") : f;
    }
  return out;
}

}  // namespace zenko::entry
