/*
 * Runs a grid screen whose name, layout, columns, buttons and data all come from a
 * GridScreenTable. The constructor builds the table's labels and a PagedGrid over them. activate
 * reads the general data and the table's rows into the grid, and ok writes the whole table back in
 * one call, then opens the table's next screen. Each failure on opening, and cancel, returns to
 * the general data without writing. heights_ is set on each activate and read by the grid's
 * columnShown.
 */
#include "entry/grid_screen.h"

#include <algorithm>

#include "text/number.h"

namespace zenko::entry {

using platform::Control;
using platform::ControlKind;

GridScreen::GridScreen(platform::Desktop& d, const GridScreenTable& t)
    : Form(d, t.name),
      table_(&t),
      Command1(*this, "Command1", ControlKind::Button),
      Command2(*this, "Command2", ControlKind::Button),
      Command3(*this, "Command3", ControlKind::Button),
      Command4(*this, "Command4", ControlKind::Button) {
  caption = t.caption;
  width = t.width;
  height = t.height;
  // The labels are created before the grid, because the grid is given the page, page-count and
  // row-count labels, looked up among them by name.
  for (const StaticLabel& s : t.labels) {
    auto l = std::make_unique<Control>(*this, s.name, ControlKind::Label);
    l->caption = s.caption;
    l->setGeometry(s.left, s.top, s.width, s.height);
    l->alignment = 2;
    l->font = {"Arial", 8, true};
    labels_.push_back(std::move(l));
  }
  grid_ = std::make_unique<PagedGrid>(*this, t.shape, t.geometry, t.rowLabels, label(t.pageLabel),
                                      label(t.pageCountLabel), label(t.rowCountLabel));
  // Captures this, so heights_ is read at each call and each activate decides it anew.
  grid_->columnShown = [this](int c) {
    const auto& hc = table_->heightColumns;
    return heights_ || std::find(hc.begin(), hc.end(), c) == hc.end();
  };
  grid_->columnRules = t.columns;
  grid_->fieldHidden = t.fieldHidden;
  {
    const Control& count = label(t.pageCountLabel);
    // The row jump sits 900 to the right of the page-count label, on the same line.
    grid_->placeRowJump(count.left + count.width + 900, count.top);
  }
  Control* buttons[4] = {&Command1, &Command2, &Command3, &Command4};
  int bw = (t.width - 360 - 3 * 120) / 4;
  for (int i = 0; i < 4; ++i) {
    buttons[i]->caption = t.buttons[i];
    buttons[i]->setGeometry(180 + i * (bw + 120), t.buttonsTop, bw, 480);
    buttons[i]->font = {"Arial", 9, true};
  }
}

Control& GridScreen::label(const char* name) { return *control(name); }

void GridScreen::activate() {
  auto& d = desktop();
  d.setEnabled("FONTO", false);
  d.hide(table_->opensFrom);
  d.hide("GENIKADEDOMENA");
  d.setEnabled(name(), true);
  jobs::JobRef job{d.state.root, d.state.jobName};
  auto g = jobs::READGENERAL(job);
  if (!g) {
    d.message(g.message());
    cancel();
    return;
  }
  int n = table_->rowCount(*g);
  // The general data refuse larger counts; a file changed since is refused here the same way.
  if (n > table_->capacity) {
    d.message(table_->capacityMessage);
    cancel();
    return;
  }
  auto rows = table_->read(job, n);
  if (!rows) {
    d.message(rows.message());
    cancel();
    return;
  }
  // Height columns need a job with heights (option 4 clear) and option 5 set.
  heights_ = !g->options[4] && g->options[5];
  if (table_->rowNumber) {
    // The general data are copied into the lambda, because g goes out of scope when activate
    // returns.
    jobs::GeneralData gd = *g;
    grid_->rowNumber = [this, gd](int k) { return table_->rowNumber(gd, k); };
  }
  for (const StaticLabel& s : table_->labels)
    if (s.heightColumn) label(s.name).visible = heights_;
  grid_->hideExcludedColumns();
  auto st = grid_->open(n, *rows);
  if (!st) {
    d.message(st.message());
    cancel();
  }
}

void GridScreen::click(Control& c) {
  if (&c == &grid_->CommandRow) {
    grid_->jumpToTypedRow();
  } else if (&c == &Command1) {
    grid_->previousPage();
  } else if (&c == &Command2) {
    grid_->nextPage();
  } else if (&c == &Command3) {
    ok();
  } else if (&c == &Command4) {
    cancel();
  }
}

void GridScreen::enterKey(Control& c) {
  if (&c == &grid_->TextRow) {
    grid_->jumpToTypedRow();
    return;
  }
  // Enter moves on to the next page only from the page's last field.
  if (!grid_->owns(c) || !grid_->enterPastLast(c)) return;
  // As if the user pressed the button: the field is left (and its comma turned) first.
  desktop().setFocus(Command2);
  grid_->nextPage();
}

void GridScreen::lostFocus(Control& c) {
  if (c.kind() == ControlKind::TextBox) c.text = text::decimalComma(c.text);
}

bool GridScreen::closeBox() {
  cancel();
  return true;
}

void GridScreen::ok() {
  auto& d = desktop();
  if (!grid_->pageAccepted()) return;
  // One write, the section: the scratch file is rebuilt by whichever grid screen opens next,
  // so the page need not go into it first (and a failure there cannot split the action).
  auto table = grid_->tableWithPage();
  // A table that could not be built is passed on to the write step as its error, so both failures
  // reach the same message.
  if (table && !grid_->tableAccepted(*table)) return;
  jobs::JobRef job{d.state.root, d.state.jobName};
  Status st = table ? table_->write(job, *table, grid_->rowCount()) : Status(table.error());
  if (!st) {
    d.message(st.message());  // the typed values stay on screen, the job file as it was
    return;
  }
  std::string next = table_->next(d);
  d.show("FONTO");
  d.hide(name());
  // When the table names a screen the desktop does not have, only FONTO is shown.
  if (d.hasScreen(next)) d.show(next);
}

// Leaves without writing, so the job file keeps what it held.
void GridScreen::cancel() {
  auto& d = desktop();
  d.show("FONTO");
  d.hide(name());
  d.show("GENIKADEDOMENA");
}

}  // namespace zenko::entry
