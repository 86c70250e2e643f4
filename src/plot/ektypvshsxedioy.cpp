/*
 * Builds the plot screen's controls and turns their values into a Request. Any change of paper,
 * orientation, heights, grid, tiling or a number field lays the plan out again. The first sheet is
 * then drawn as a preview into the screen's canvas, and its sheet count goes into Label6. The
 * buttons save the PDF, print through the backend, or go back to the options screen, as the close
 * box also does.
 */
#include "plot/ektypvshsxedioy.h"

#include "dxf/paragvghdxf.h"
#include "jobs/epiloges.h"
#include "plot/backend.h"
#include "text/number.h"

namespace zenko::plot {

using platform::ControlKind;

namespace {
// The order ties Option1(i) to kPapers[i]: index 0 is A4 and index 4 is A0, and request() reads
// the buttons the same way.
constexpr Paper kPapers[] = {Paper::A4, Paper::A3, Paper::A2, Paper::A1, Paper::A0};
// The preview: a box on the right of the screen, in twips.
constexpr int kPreviewLeft = 6600, kPreviewTop = 300, kPreviewW = 3900, kPreviewH = 5400;
}  // namespace

EKTYPVSHSXEDIOY::EKTYPVSHSXEDIOY(platform::Desktop& d)
    : Form(d, "EKTYPVSHSXEDIOY"),
      Label1(*this, "Label1", ControlKind::Label),
      Label2(*this, "Label2", ControlKind::Label),
      Label3(*this, "Label3", ControlKind::Label),
      Text1(*this, "Text1", ControlKind::TextBox),
      Label5(*this, "Label5", ControlKind::Label),
      Option1(*this, "Option1", ControlKind::OptionButton, 0, 4),
      Option2(*this, "Option2", ControlKind::OptionButton, 0, 1),
      Check1(*this, "Check1", ControlKind::CheckBox),
      Check2(*this, "Check2", ControlKind::CheckBox),
      Label4(*this, "Label4", ControlKind::Label),
      Text2(*this, "Text2", ControlKind::TextBox),
      Check3(*this, "Check3", ControlKind::CheckBox),
      Label6(*this, "Label6", ControlKind::Label),
      Command1(*this, "Command1", ControlKind::Button),
      Command2(*this, "Command2", ControlKind::Button),
      Command3(*this, "Command3", ControlKind::Button) {
  caption = "ΕΚΤΥΠΩΣΗ ΣΧΕΔΙΟΥ  .pdf";
  width = 10800;
  height = 6300;
  const platform::Font bold{"Arial", 10, true};

  Label1.caption = "ΑΡΧΕΙΟ  :";
  Label1.setGeometry(360, 300, 1200, 360);
  Label1.font = bold;
  Label2.setGeometry(1560, 300, 4900, 360);
  Label2.font = {"Courier New", 10, true};
  Label3.caption = "ΚΛΙΜΑΚΑ ΣΧΕΔΙΑΣΗΣ        1 :";
  Label3.setGeometry(360, 870, 3600, 360);
  Label3.font = bold;
  Text1.setGeometry(3960, 840, 1440, 420);
  Text1.maxLength = 8;
  Label5.caption = "ΧΑΡΤΙ :";
  Label5.setGeometry(360, 1440, 1200, 360);
  Label5.font = bold;
  for (int i = 0; i < 5; ++i) {
    Option1(i).caption = paperName(kPapers[i]);
    Option1(i).group = 1;
    Option1(i).setGeometry(1560 + i * 960, 1440, 900, 360);
    Option1(i).font = bold;
  }
  // The screen opens with A4 and portrait chosen.
  Option1(0).value = 1;
  Option2(0).caption = "ΚΑΤΑΚΟΡΥΦΑ";
  Option2(1).caption = "ΟΡΙΖΟΝΤΙΑ";
  for (int i = 0; i < 2; ++i) {
    Option2(i).group = 2;
    Option2(i).setGeometry(1560 + i * 2400, 1920, 2300, 360);
    Option2(i).font = bold;
  }
  Option2(0).value = 1;
  Check1.caption = " ΜΕ ΑΝΑΓΡΑΦΗ ΤΩΝ ΥΨΟΜΕΤΡΩΝ";
  Check1.setGeometry(360, 2520, 4800, 360);
  Check1.font = bold;
  Check2.caption = " ΚΑΝΑΒΟΣ";
  Check2.setGeometry(360, 3000, 1800, 360);
  Check2.font = bold;
  Label4.caption = "ΑΠΟΣΤΑΣΗ (m) :";
  Label4.setGeometry(2400, 3000, 1800, 360);
  Label4.font = bold;
  Text2.setGeometry(4200, 2970, 1200, 420);
  Text2.maxLength = 8;
  // The spacing field stays hidden until Check2 is ticked; showGridSpacing keeps the two in step.
  Label4.visible = false;
  Text2.visible = false;
  Check3.caption = " ΣΕ ΠΕΡΙΣΣΟΤΕΡΑ ΦΥΛΛΑ ΑΝ ΔΕΝ ΧΩΡΑΕΙ";
  Check3.setGeometry(360, 3480, 5800, 360);
  Check3.font = bold;
  Label6.setGeometry(360, 3960, 6000, 900);
  Label6.font = {"Arial", 9, true};
  Label6.foreColour = 0x0000C0;  // dark red, as the options screen's notice
  Command1.caption = "ΑΠΟΘΗΚΕΥΣΗ PDF";
  Command1.setGeometry(360, 5040, 2280, 600);
  Command2.caption = "ΕΚΤΥΠΩΣΗ";
  Command2.setGeometry(2760, 5040, 1740, 600);
  Command3.caption = "ΕΞΟΔΟΣ";
  Command3.setGeometry(4620, 5040, 1740, 600);
  // The canvas covers the whole form in twips; refresh paints the preview into the box on its
  // right.
  canvas_ = d.makeCanvas(width, height);
}

Request EKTYPVSHSXEDIOY::request() const {
  Request r;
  r.scale = text::decimalComma(Text1.text);
  // If several buttons are set, the last one wins; if none is, r.paper keeps the Request's
  // default.
  for (int i = 0; i < 5; ++i)
    if (Option1(i).value) r.paper = kPapers[i];
  r.landscape = Option2(1).value != 0;
  r.heights = Check1.value != 0;
  r.grid = Check2.value != 0;
  r.gridSpacing = text::decimalComma(Text2.text);
  r.tile = Check3.value != 0;
  return r;
}

void EKTYPVSHSXEDIOY::showGridSpacing() {
  Label4.visible = Check2.value != 0;
  Text2.visible = Check2.value != 0;
}

void EKTYPVSHSXEDIOY::activate() {
  auto& d = desktop();
  d.setEnabled("FONTO", false);
  dxf::offerHeights(d, Check1);
  // The spacing field follows Check2 as it stands on entry, before the first preview.
  showGridSpacing();
  refresh();
}

void EKTYPVSHSXEDIOY::refresh() {
  auto& d = desktop();
  canvas_->clear(0xC0C0C0);
  auto plan = loadPlan(jobs::JobRef{d.state.root, d.state.jobName}, request());
  // A plan that cannot be laid out leaves the canvas grey and shows the reason in Label6.
  if (!plan) {
    Label6.caption = plan.message();
    return;
  }
  Label6.caption = "ΦΥΛΛΑ : " + std::to_string(plan->sheetCount());
  const PlotBackend* b = backend();
  // Without a backend the sheet count is still shown, but there is no preview.
  if (!b) return;
  // The box is cut into whole pixels: at 15 twips a pixel, 3900 by 5400 twips gives a 260 by 360
  // image, and each pixel is set at its twip position.
  const int w = kPreviewW / platform::kTwipsPerPixel, h = kPreviewH / platform::kTwipsPerPixel;
  // px holds w*h words row by row, hence the index y*w+x.
  const auto px = b->preview(*plan, 0, w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      canvas_->pset(kPreviewLeft + x * platform::kTwipsPerPixel,
                    kPreviewTop + y * platform::kTwipsPerPixel,
                    platform::colourOf(px[static_cast<size_t>(y * w + x)]));
}

void EKTYPVSHSXEDIOY::click(platform::Control& c) {
  auto& d = desktop();
  const jobs::JobRef job{d.state.root, d.state.jobName};
  // Check2 shows or hides the spacing field before the plan is laid out again.
  if (&c == &Check2) {
    showGridSpacing();
    refresh();
  } else if (&c == &Command1) {
    auto sheets = savePdf(job, request());
    if (!sheets) {
      // Nothing was written; the user may change the scale, the paper or the tiling.
      d.message(sheets.message());
      return;
    }
    d.message("ΤΟ ΑΡΧΕΙΟ PDF ΓΡΑΦΤΗΚΕ - ΦΥΛΛΑ : " + std::to_string(*sheets));
  } else if (&c == &Command2) {
    auto plan = loadPlan(job, request());
    if (!plan) {
      d.message(plan.message());
      return;
    }
    const PlotBackend* b = backend();
    // print returns an empty string when it printed or was cancelled, so only a real reason opens
    // a message box.
    std::string why = b ? b->print(*plan) : kMsgNoDevices;
    if (!why.empty()) d.message(why);
  } else if (&c == &Command3) {
    jobs::backToOptions(d, name());
  } else {
    refresh();  // paper, orientation, heights, tiling
  }
}

void EKTYPVSHSXEDIOY::lostFocus(platform::Control& c) {
  // Both number fields are rewritten through decimalComma when they lose focus, and the preview
  // then follows the new value.
  if (&c == &Text1 || &c == &Text2) {
    c.text = text::decimalComma(c.text);
    refresh();
  }
}

// The close box leaves the same way as ΕΞΟΔΟΣ.
bool EKTYPVSHSXEDIOY::closeBox() {
  jobs::backToOptions(desktop(), name());
  return true;
}

}  // namespace zenko::plot
