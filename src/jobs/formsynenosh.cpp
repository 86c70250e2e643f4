/*
 * Joins two catalogued jobs into a new job under a third name. Activation clears the three name
 * fields, fills List1 from listJobs (a failed read only shows a message) and aims picks at the
 * first field. A picked list row writes its job name into the field held in pickInto_ and moves
 * the focus on, first to the second field and then to the new name. Moving the focus out of either
 * of the first two fields makes that field the target. The join button calls joinJobs with all
 * three names and, on success, makes the new job current before returning to the job manager.
 */
#include "jobs/formsynenosh.h"

#include "jobs/anoigma.h"
#include "jobs/catalogue.h"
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
      SYNENOSH(*this, "SYNENOSH", ControlKind::Button),
      Label5(*this, "Label5", ControlKind::Label),
      List1(*this, "List1", ControlKind::ListBox) {
  caption = "ΣΥΝΕΝΩΣΗ ΔΥΟ ΕΡΓΑΣΙΩΝ ΣΕ ΜΙΑ ΝΕΑ ΕΡΓΑΣΙΑ";
  width = 12600;
  height = 7260;
  Label4.caption =
      "ΑΠΑΡΑΙΤΗΤΗ ΠΡΟΫΠΟΘΕΣΗ ΓΙΑ ΤΗΝ ΣΥΝΕΝΩΣΗ ΤΩΝ ΔΥΟ ΕΡΓΑΣΙΩΝ ΑΡΧΕΙΟΥ ΕΙΝΑΙ  ΝΑ ΕΧΟΥΝ ΚΟΙΝΟ "
      "ΣΥΣΤΗΜΑ ΣΥΝΤΕΤΑΓΜΕΝΩΝ";
  Label4.setGeometry(360, 240, 11880, 660);
  Label4.font = {"Arial", 10, true};
  Label4.foreColour = 0x0000C0;  // a warning: dark red
  Label4.alignment = 2;
  // Rows step 600 from 1140: boxes at 1140, 1740 and 2340, each label 60 lower at 1200, 1800 and
  // 2400.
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
  Label5.caption = "ΕΡΓΑΣΙΕΣ ΑΡΧΕΙΟΥ :  ΕΠΙΛΟΓΗ ΓΙΑ ΤΟ 1ο Ή ΤΟ 2ο ΑΡΧΕΙΟ";
  Label5.setGeometry(360, 2940, 11880, 330);
  Label5.font = {"Arial", 9, true};
  List1.setGeometry(360, 3270, 11880, 2700);
  List1.font = {"Courier New", 9, false};
  AKYRO.caption = "ΑΚΥΡΟ";
  AKYRO.setGeometry(2520, 6240, 2880, 600);
  SYNENOSH.caption = "ΣΥΝΕΝΩΣΗ";
  SYNENOSH.setGeometry(7200, 6240, 2880, 600);
}

void FORMSYNENOSH::activate() {
  Text1.text.clear();
  Text2.text.clear();
  Text3.text.clear();
  List1.items.clear();
  List1.listIndex = -1;
  auto rows = listJobs(desktop().state.root);
  if (rows) {
    List1.items = std::move(*rows);
  } else {
    desktop().message(rows.message());  // the names can still be typed
  }
  // Each opening starts picks at the first job, whatever was targeted last time.
  pickInto_ = &Text1;
  desktop().setFocus(Text1);
}

void FORMSYNENOSH::lostFocus(platform::Control& c) {
  // Only the first two fields become targets; leaving the new-name field or the list keeps the
  // current target.
  if (&c == &Text1 || &c == &Text2) pickInto_ = &c;
}

void FORMSYNENOSH::selectRow(platform::Control& list, int row) {
  if (&list != &List1 || !pickInto_) return;
  // Named in full because, inside this member, an unqualified selectRow would find the member
  // function first.
  pickInto_->text = jobs::selectRow(List1.items.at(static_cast<size_t>(row)));
  // On to the next name, so two picks fill the two jobs; the last picked field stays the
  // target until the user moves into the other one.
  if (pickInto_ == &Text1) {
    pickInto_ = &Text2;
    desktop().setFocus(Text2);
  } else {
    desktop().setFocus(Text3);
  }
}

void FORMSYNENOSH::click(platform::Control& c) {
  auto& d = desktop();
  if (&c == &SYNENOSH) {
    // All three names are needed; if one is missing, nothing happens and no message is shown.
    if (Text1.text.empty() || Text2.text.empty() || Text3.text.empty()) return;
    auto joined = joinJobs(d.state.root, Text1.text, Text2.text, Text3.text);
    if (!joined) {
      d.message(joined.message());  // nothing was changed; the user may correct a name
      return;
    }
    // The joined job becomes the current one before the message and the return to the manager.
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
