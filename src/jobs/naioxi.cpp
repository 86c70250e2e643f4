/*
 * Asks for confirmation before deleting the job whose name is in the ANOIGMA screen's Text1. NAI
 * deletes it, and every way out of the form returns to the job manager.
 */
#include "jobs/naioxi.h"

#include "jobs/anoigma.h"
#include "jobs/lifecycle.h"

namespace zenko::jobs {

using platform::ControlKind;

NAIOXI::NAIOXI(platform::Desktop& d)
    : Form(d, "NAIOXI"),
      Label2(*this, "Label2", ControlKind::Label),
      Label1(*this, "Label1", ControlKind::Label),
      OXI(*this, "OXI", ControlKind::Button),
      NAI(*this, "NAI", ControlKind::Button) {
  caption = "ΕΠΙΒΕΒΑΙΩΣΗ";
  width = 6600;
  height = 2700;
  Label2.caption = "ΘΕΛΕΤΕ ΣΙΓΟΥΡΑ ΤΗΝ ΔΙΑΓΡΑΦΗ ΤΟΥ ΑΡΧΕΙΟΥ";
  Label2.setGeometry(240, 300, 6120, 360);
  Label2.font = {"Arial", 10, true};
  Label2.alignment = 2;
  Label1.setGeometry(240, 780, 6120, 400);
  Label1.font = {"Courier New", 12, true};
  Label1.alignment = 2;
  OXI.caption = "OXI";
  OXI.setGeometry(720, 1560, 2160, 600);
  NAI.caption = "NAI";
  NAI.setGeometry(3720, 1560, 2160, 600);
}

void NAIOXI::activate() {
  auto& d = desktop();
  // The name is read again on each activation, so the name shown is the one that gets deleted.
  Label1.caption = d.screen("ANOIGMA").control("Text1")->text;
  d.setFocus(OXI);
}

void NAIOXI::click(platform::Control& c) {
  auto& d = desktop();
  if (&c == &NAI) {
    auto st = deleteJob(d.state.root, Label1.caption);
    // A failed deletion is reported, and the manager is shown either way.
    if (!st) d.message(st.message());
    backToManager(d, "NAIOXI");
  } else if (&c == &OXI) {
    backToManager(d, "NAIOXI");
  }
}

bool NAIOXI::closeBox() {
  backToManager(desktop(), "NAIOXI");
  return true;
}

}  // namespace zenko::jobs
