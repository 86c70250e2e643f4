#include "dxf/paragvghdxf.h"

#include "jobs/epiloges.h"
#include "jobs/sections.h"
#include "text/number.h"

namespace zenko::dxf {

using platform::ControlKind;

PARAGVGHDXF::PARAGVGHDXF(platform::Desktop& d)
    : Form(d, "PARAGVGHDXF"),
      Label1(*this, "Label1", ControlKind::Label),
      Label2(*this, "Label2", ControlKind::Label),
      Label3(*this, "Label3", ControlKind::Label),
      Text1(*this, "Text1", ControlKind::TextBox),
      Check1(*this, "Check1", ControlKind::CheckBox),
      Check2(*this, "Check2", ControlKind::CheckBox),
      Label4(*this, "Label4", ControlKind::Label),
      Text2(*this, "Text2", ControlKind::TextBox),
      Command1(*this, "Command1", ControlKind::Button),
      Command2(*this, "Command2", ControlKind::Button) {
  caption = "ΠΑΡΑΓΩΓΗ ΑΡΧΕΙΟΥ  .dxf";
  width = 7800;
  height = 4500;

  Label1.caption = "ΠΑΡΑΓΩΓΗ ΑΡΧΕΙΟΥ  :";
  Label1.setGeometry(360, 300, 2520, 360);
  Label1.font = {"Arial", 10, true};
  Label2.setGeometry(2880, 300, 4560, 360);
  Label2.font = {"Courier New", 10, true};
  Label3.caption = "ΚΛΙΜΑΚΑ ΣΧΕΔΙΑΣΗΣ        1 :";
  Label3.setGeometry(360, 930, 3600, 360);
  Label3.font = {"Arial", 10, true};
  Text1.setGeometry(3960, 900, 1440, 420);
  Check1.caption = " ΜΕ ΑΝΑΓΡΑΦΗ ΤΩΝ ΥΨΟΜΕΤΡΩΝ";
  Check1.setGeometry(360, 1560, 4800, 360);
  Check1.font = {"Arial", 10, true};
  Check2.caption = " ΚΑΝΑΒΟΣ";
  Check2.setGeometry(360, 2100, 1800, 360);
  Check2.font = {"Arial", 10, true};
  Label4.caption = "ΑΠΟΣΤΑΣΗ (m) :";
  Label4.setGeometry(2400, 2100, 1800, 360);
  Label4.font = {"Arial", 10, true};
  Text2.setGeometry(4200, 2070, 1200, 420);
  Command1.caption = "ΑΚΥΡΟ";
  Command1.setGeometry(720, 3120, 2880, 600);
  Command2.caption = "ΠΑΡΑΓΩΓΗ";
  Command2.setGeometry(4200, 3120, 2880, 600);
  Label4.visible = false;
  Text2.visible = false;
}

void offerHeights(platform::Desktop& d, platform::Control& box) {
  auto general = jobs::READGENERAL(jobs::JobRef{d.state.root, d.state.jobName});
  if (!general) {
    d.message(general.message());
  } else if (general->options[4]) {
    box.value = 0;
    box.visible = false;
  } else {
    // A job with heights after a job without them: the box comes back.
    box.visible = true;
  }
}

void PARAGVGHDXF::activate() {
  auto& d = desktop();
  d.setEnabled("FONTO", false);
  offerHeights(d, Check1);
  Check2.visible = true;
  // The spacing follows the grid box, as a click on it would set it: a checked box with a
  // hidden spacing would draw a grid the user cannot see the spacing of.
  showGridSpacing();
}

void PARAGVGHDXF::showGridSpacing() {
  Label4.visible = Check2.value != 0;
  Text2.visible = Check2.value != 0;
}

ExportRequest PARAGVGHDXF::request() const {
  return {text::decimalComma(Text1.text), Check1.value != 0, Check2.value != 0,
          text::decimalComma(Text2.text)};
}

void PARAGVGHDXF::click(platform::Control& c) {
  auto& d = desktop();
  if (&c == &Check2) {
    showGridSpacing();
  } else if (&c == &Command1) {
    jobs::backToOptions(desktop(), name());
  } else if (&c == &Command2) {
    auto st = exportDxf(jobs::JobRef{d.state.root, d.state.jobName}, request());
    if (!st) {
      // Nothing was written; the user may correct the scale or the spacing and try again.
      d.message(st.message());
      return;
    }
    d.message(kMsgDone);
    jobs::backToOptions(desktop(), name());
  }
}

void PARAGVGHDXF::lostFocus(platform::Control& c) {
  // Number fields take a decimal comma.
  if (&c == &Text1 || &c == &Text2) c.text = text::decimalComma(c.text);
}

bool PARAGVGHDXF::closeBox() {
  jobs::backToOptions(desktop(), name());
  return true;
}

}  // namespace zenko::dxf
