#pragma once
// An entry screen that is nothing but a paged grid over one section of the job file: the
// screen is made from a table of its particulars.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "entry/paged_grid.h"
#include "jobs/sections.h"

namespace zenko::entry {

struct StaticLabel {
  const char* name;
  const char* caption;
  int left, top, width, height;
  int heightColumn;  // 0, or the column whose visibility the caption follows
};

struct GridScreenTable {
  const char* name;
  const char* caption;
  int width, height;  // client area, twips
  GridShape shape;
  GridGeometry geometry;
  const char* rowLabels;
  const char* pageLabel;
  const char* pageCountLabel;
  const char* rowCountLabel;
  std::vector<StaticLabel> labels;
  const char* buttons[4];  // Command1 to Command4: previous, next, OK, cancel
  int buttonsTop;
  const char* opensFrom;  // the screen hidden on opening
  int capacity;
  std::string capacityMessage;
  std::vector<int> heightColumns;  // shown only in a survey with heights
  // Rows from the general data.
  std::function<int(const jobs::GeneralData&)> rowCount;
  std::function<int(const jobs::GeneralData&, int record)> rowNumber;
  std::function<Result<Table>(const jobs::JobRef&, int n)> read;
  std::function<Status(const jobs::JobRef&, const Table&, int n)> write;
  // Fields of a record never shown (the first row of the observations has no angles).
  std::function<bool(int record, int column)> fieldHidden;
  // The screen OK leads to.
  std::function<std::string(platform::Desktop&)> next;
  // What each column takes: paging and OK refuse a shown field that holds anything else.
  std::vector<ColumnRule> columns;
};

class GridScreen : public platform::Form {
 public:
  GridScreen(platform::Desktop& d, const GridScreenTable& table);

  void activate() override;
  void click(platform::Control& c) override;
  void enterKey(platform::Control& c) override;
  void lostFocus(platform::Control& c) override;
  bool closeBox() override;

  PagedGrid& grid() { return *grid_; }

 private:
  platform::Control& label(const char* name);
  void ok();
  void cancel();

  const GridScreenTable* table_;
  std::vector<std::unique_ptr<platform::Control>> labels_;
  std::unique_ptr<PagedGrid> grid_;
  platform::Control Command1, Command2, Command3, Command4;
  bool heights_ = true;
};

// The four grid screens.
const GridScreenTable& workPointsTable();     // DEDOMENASYNTETAGMENES
const GridScreenTable& stationCoordsTable();  // DEDOMENAODEYSHSSYNTETAGMENES
const GridScreenTable& traverseObsTable();    // DEDOMENAODEYSHSTAXYMETRIKES
const GridScreenTable& branchTable();         // DEDOMENAODEYSHSDIAKLADOSH

}  // namespace zenko::entry
