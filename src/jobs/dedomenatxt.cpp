/*
 * Form that imports a coordinate text file into the open job. activate names the folder the file
 * must be in and focuses the file-name box. The read button passes the root, the job name and the
 * typed file name to importTxt. When a CrsSupport with transformFor was given and its box is
 * ticked, a WGS84 transformation is passed too, and positions outside its area are reported
 * afterwards. Reading, cancelling and closing all return to the general data through
 * backToGeneral.
 */
#include "jobs/dedomenatxt.h"

#include "jobs/folders.h"
#include "jobs/genikadedomena.h"
#include "jobs/import_txt.h"

namespace zenko::jobs {

using platform::ControlKind;

namespace {
constexpr const char* kWgs84 = "EPSG:4326";
}  // namespace

DEDOMENATXT::DEDOMENATXT(platform::Desktop& d, CrsSupport crs)
    : Form(d, "DEDOMENATXT"),
      Label1(*this, "Label1", ControlKind::Label),
      Label2(*this, "Label2", ControlKind::Label),
      Text1(*this, "Text1", ControlKind::TextBox),
      Label3(*this, "Label3", ControlKind::Label),
      Command1(*this, "Command1", ControlKind::Button),
      Command2(*this, "Command2", ControlKind::Button),
      Check1(*this, "Check1", ControlKind::CheckBox),
      crs_(std::move(crs)) {
  caption = "ΔΕΔΟΜΕΝΑ ΣΥΝΤΕΤΑΓΜΕΝΩΝ ΑΠΟ ΑΡΧΕΙΟ .txt  (ΟΡΓΝΑΟΥ)";
  width = 9000;
  height = 3540;
  Label1.setGeometry(360, 240, 8280, 900);
  Label1.font = {"Arial", 10, true};
  Label1.alignment = 2;
  Label2.caption = "ΟΝΟΜΑ ΑΡΧΕΙΟΥ :";
  Label2.setGeometry(360, 1440, 2400, 360);
  Label2.font = {"Arial", 10, true};
  Text1.setGeometry(2820, 1380, 4200, 450);
  Text1.font = {"Courier New", 11, true};
  Label3.setGeometry(7200, 1440, 1440, 360);
  Label3.font = {"Arial", 10, true};
  Label3.alignment = 1;
  // GNSS receivers and phones give WGS84 latitude and longitude: turned into ΕΓΣΑ87 here.
  Check1.caption = " ΓΕΩΓΡΑΦΙΚΕΣ ΣΥΝΤΕΤΑΓΜΕΝΕΣ WGS84 (ΠΛΑΤΟΣ, ΜΗΚΟΣ) ΣΕ ΕΓΣΑ87";
  Check1.setGeometry(360, 2040, 8280, 360);
  Check1.font = {"Arial", 10, true};
  // The WGS84 box is shown only when a transformFor function was supplied; the read also checks
  // visibility, so a hidden box has no effect even if ticked.
  Check1.visible = static_cast<bool>(crs_.transformFor);
  Command1.caption = "ΑΚΥΡΟ";
  Command1.setGeometry(1200, 2640, 2880, 600);
  Command2.caption = "ΑΝΑΓΝΩΣΗ";
  Command2.setGeometry(4920, 2640, 2880, 600);
}

void DEDOMENATXT::activate() {
  auto& d = desktop();
  // The folder of this root, where the file must be.
  const std::string folder = comeFromGeneral(d);
  Label1.caption =
      "ΤΟ ΑΡΧΕΙΟ .txt  ΠΡΕΠΕΙ ΝΑ ΕΙΝΑΙ ΓΡΑΜΜΕΝΟ ΣΤΟΝ ΚΑΤΑΛΟΓΟ : \"" + folder + "\"";
  Label3.caption.clear();
  d.setFocus(Text1);
}

void DEDOMENATXT::click(platform::Control& c) {
  auto& d = desktop();
  if (&c == &Command2) {
    if (Text1.text.empty()) return;
    // transformFor fills outside through its reference, and it is read only after the import has
    // run.
    int outside = 0;
    const bool wgs84 = Check1.visible && Check1.value == 1;
    auto r = importTxt(JobRef{d.state.root, d.state.jobName}, Text1.text,
                       wgs84 ? crs_.transformFor(kWgs84, outside) : TransformFor());
    if (!r) {
      d.message(r.message());  // nothing was stored
    } else {
      // The count stays in Label3 while the messages are open, then is cleared.
      Label3.caption = std::to_string(r->count);
      if (outside > 0) d.message(crs_.outsideMessage(outside, kWgs84));
      d.message(importMessage(*r));
      Label3.caption.clear();
    }
    // After any read, successful or not, the form returns to the general data.
    backToGeneral();
  } else if (&c == &Command1) {
    backToGeneral();
  }
}

bool DEDOMENATXT::closeBox() {
  backToGeneral();
  return true;
}

void DEDOMENATXT::backToGeneral() {
  jobs::backToGeneral(desktop(), name());
}

}  // namespace zenko::jobs
