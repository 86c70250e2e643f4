#include "jobs/formsynenosh.h"

#include "jobs/anoigma.h"
#include "jobs/folders.h"
#include "jobs/join.h"

namespace zenko::jobs {

using platform::ControlKind;

FORMSYNENOSH::FORMSYNENOSH(platform::Desktop& d)
    : Form(d, "FORMSYNENOSH"),
      Label4(*this, "Label4", ControlKind::Label),
      Label1(*this, "Label1", ControlKind::Label),
      Text1(*this, "Text1", ControlKind::TextBox),
      Label2(*this, "Label2", ControlKind::Label),
      Text2(*this, "Text2", ControlKind::TextBox),
      Label3(*this, "Label3", ControlKind::Label),
      Text3(*this, "Text3", ControlKind::TextBox),
      AKYRO(*this, "AKYRO", ControlKind::Button),
      SYNENOSH(*this, "SYNENOSH", ControlKind::Button) {
  caption = "ΣΥΝΕΝΩΣΗ ΔΥΟ ΕΡΓΑΣΙΩΝ ΣΕ ΜΙΑ ΝΕΑ ΕΡΓΑΣΙΑ";
  width = 9000;
  height = 4020;
  Label4.caption =
      "ΑΠΑΡΑΙΤΗΤΗ ΠΡΟΫΠΟΘΕΣΗ ΓΙΑ ΤΗΝ ΣΥΝΕΝΩΣΗ ΤΩΝ ΔΥΟ ΕΡΓΑΣΙΩΝ ΑΡΧΕΙΟΥ ΕΙΝΑΙ  ΝΑ ΕΧΟΥΝ ΚΟΙΝΟ "
      "ΣΥΣΤΗΜΑ ΣΥΝΤΕΤΑΓΜΕΝΩΝ";
  Label4.setGeometry(360, 240, 8280, 660);
  Label4.font = {"Arial", 10, true};
  Label4.foreColour = 0x0000C0;  // a warning: dark red
  Label4.alignment = 2;
  int top = 1140;
  for (auto* row : {&Label1, &Label2, &Label3}) {
    row->setGeometry(360, top + 60, 3600, 360);
    row->font = {"Arial", 10, true};
    top += 600;
  }
  Label1.caption = "ΟΝΟΜΑ 1ου ΑΡΧΕΙΟΥ :";
  Label2.caption = "ΟΝΟΜΑ 2ου ΑΡΧΕΙΟΥ :";
  Label3.caption = "ΟΝΟΜΑ ΝΕΟΥ ΑΡΧΕΙΟΥ :";
  top = 1140;
  for (auto* box : {&Text1, &Text2, &Text3}) {
    box->maxLength = kMaxJobName;
    box->setGeometry(4020, top, 3700, 450);
    box->font = {"Courier New", 11, true};
    top += 600;
  }
  AKYRO.caption = "ΑΚΥΡΟ";
  AKYRO.setGeometry(1200, 3120, 2880, 600);
  SYNENOSH.caption = "ΣΥΝΕΝΩΣΗ";
  SYNENOSH.setGeometry(4920, 3120, 2880, 600);
}

void FORMSYNENOSH::activate() {
  Text1.text.clear();
  Text2.text.clear();
  Text3.text.clear();
  desktop().setFocus(Text1);
}

void FORMSYNENOSH::click(platform::Control& c) {
  auto& d = desktop();
  if (&c == &SYNENOSH) {
    if (Text1.text.empty() || Text2.text.empty() || Text3.text.empty()) return;
    auto joined = joinJobs(d.state.root, Text1.text, Text2.text, Text3.text);
    if (!joined) {
      d.message(joined.message());  // nothing was changed; the user may correct a name
      return;
    }
    d.state.jobName = Text3.text;
    d.message(kMsgJoined);
    backToManager(d, name());
  } else if (&c == &AKYRO) {
    backToManager(d, name());
  }
}

bool FORMSYNENOSH::closeBox() {
  backToManager(desktop(), name());
  return true;
}

}  // namespace zenko::jobs
