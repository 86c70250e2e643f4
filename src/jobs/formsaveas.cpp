/*
 * Copies a job under a new name. Each activation takes the original's name from the opening
 * screen's Text1 into Label3 and empties the new-name field. The create button passes both names
 * to copyJob and returns to the job manager only on success. Cancel and the close box return at
 * once without copying.
 */
#include "jobs/formsaveas.h"

#include "jobs/anoigma.h"
#include "jobs/folders.h"
#include "jobs/lifecycle.h"

namespace zenko::jobs {

using platform::ControlKind;

FORMSAVEAS::FORMSAVEAS(platform::Desktop& d)
    : Form(d, "FORMSAVEAS"),
      Label1(*this, "Label1", ControlKind::Label),
      Label3(*this, "Label3", ControlKind::Label),
      Label2(*this, "Label2", ControlKind::Label),
      Text1(*this, "Text1", ControlKind::TextBox),
      AKYRO(*this, "AKYRO", ControlKind::Button),
      DHMIOYRGIA(*this, "DHMIOYRGIA", ControlKind::Button) {
  caption = "ΔΗΜΙΟΥΡΓΙΑ ΑΝΤΙΓΡΑΦΟΥ ΕΡΓΑΣΙΑΣ (ΝΕΟ ΑΡΧΕΙΟ ΜΕ ΑΛΛΟ ΟΝΟΜΑ)";
  width = 9000;
  height = 3000;
  Label1.caption = "ΟΝΟΜΑ ΠΡΩΤΟΤΥΠΟΥ ΑΡΧΕΙΟΥ :";
  Label1.setGeometry(360, 360, 3900, 360);
  Label1.font = {"Arial", 10, true};
  Label3.setGeometry(4320, 330, 4300, 420);
  Label3.font = {"Courier New", 11, true};
  Label2.caption = "ΟΝΟΜΑ ΑΝΤΙΓΡΑΦΟΥ ΑΡΧΕΙΟΥ :";
  Label2.setGeometry(360, 1020, 3900, 360);
  Label2.font = {"Arial", 10, true};
  // The same kMaxJobName cap the joining screen puts on its name fields.
  Text1.maxLength = kMaxJobName;
  Text1.setGeometry(4320, 960, 3700, 450);
  Text1.font = {"Courier New", 11, true};
  AKYRO.caption = "ΑΚΥΡΟ";
  AKYRO.setGeometry(1200, 1860, 2880, 600);
  DHMIOYRGIA.caption = "ΔΗΜΙΟΥΡΓΙΑ";
  DHMIOYRGIA.setGeometry(4920, 1860, 2880, 600);
}

void FORMSAVEAS::activate() {
  // Read on every activation, so the copy is always of the job named in the opening screen at that
  // moment.
  Label3.caption = desktop().screen("ANOIGMA").control("Text1")->text;
  Text1.text.clear();
  desktop().setFocus(Text1);
}

void FORMSAVEAS::click(platform::Control& c) {
  auto& d = desktop();
  if (&c == &DHMIOYRGIA) {
    // An empty new name is ignored without a message, so the button does nothing until a name is
    // typed.
    if (Text1.text.empty()) return;
    auto st = copyJob(d.state.root, Label3.caption, Text1.text);
    if (!st) {
      d.message(st.message());  // nothing was changed; the user may type another name
      return;
    }
    backToManager(d, "FORMSAVEAS");
  } else if (&c == &AKYRO) {
    backToManager(d, "FORMSAVEAS");
  }
}

bool FORMSAVEAS::closeBox() {
  backToManager(desktop(), "FORMSAVEAS");
  return true;
}

}  // namespace zenko::jobs
