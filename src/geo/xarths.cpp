/*
 * A small form, opened from the options screen, that writes the drawing as a map. activate() shows
 * the names of the two files that will be written; ΠΑΡΑΓΩΓΗ writes KML and then GeoJSON from
 * ΕΓΣΑ87 unless the local-system box is ticked; ΑΚΥΡΟ, success and the close box all return to the
 * options screen.
 */
#include "geo/xarths.h"

#include "geo/map_export.h"
#include "jobs/epiloges.h"

namespace zenko::geo {

using platform::ControlKind;

XARTHS::XARTHS(platform::Desktop& d)
    : Form(d, "XARTHS"),
      Label1(*this, "Label1", ControlKind::Label),
      Label2(*this, "Label2", ControlKind::Label),
      Check1(*this, "Check1", ControlKind::CheckBox),
      Command1(*this, "Command1", ControlKind::Button),
      Command2(*this, "Command2", ControlKind::Button) {
  caption = "ΧΑΡΤΗΣ (KML / GeoJSON)";
  width = 8400;
  height = 3600;
  Label1.caption = "ΠΑΡΑΓΩΓΗ ΑΡΧΕΙΩΝ ΓΙΑ ΧΑΡΤΗ (WGS84) ΑΠΟ ΕΓΣΑ87 :";
  Label1.setGeometry(360, 300, 7680, 360);
  Label1.font = {"Arial", 10, true};
  Label2.setGeometry(360, 780, 7680, 720);
  Label2.font = {"Arial", 10, true};
  Check1.caption = " ΤΟΠΙΚΟ ΣΥΣΤΗΜΑ ΣΥΝΤΕΤΑΓΜΕΝΩΝ (ΟΧΙ ΕΓΣΑ87)";
  Check1.setGeometry(360, 1680, 7680, 360);
  Command1.caption = "ΑΚΥΡΟ";
  Command1.setGeometry(960, 2640, 2880, 600);
  Command2.caption = "ΠΑΡΑΓΩΓΗ";
  Command2.setGeometry(4560, 2640, 2880, 600);
}

void XARTHS::activate() {
  auto& d = desktop();
  // FONTO is disabled for as long as this screen is shown.
  d.setEnabled("FONTO", false);
  // A shortened path shown for the user; the files are actually written beside the job by
  // mapPath().
  const std::string base = std::string("...") + jobs::kSep + "ZENKO" + jobs::kSep + "QKFILE" +
                           jobs::kSep + d.state.jobName;
  Label2.caption = base + ".KML   " + base + ".GEOJSON";
}

void XARTHS::click(platform::Control& c) {
  auto& d = desktop();
  if (&c == &Command1) {
    jobs::backToOptions(d, name());
    return;
  }
  if (&c != &Command2) return;
  // A local system cannot be placed on a map; the message is shown, nothing is written, and the
  // screen stays open.
  if (Check1.value == 1) {
    d.message(kMsgLocal);
    return;
  }
  const jobs::JobRef job{d.state.root, d.state.jobName};
  std::string warning;
  // KML is written first; if GeoJSON then fails, the KML file already written is kept.
  for (MapFormat f : {MapFormat::Kml, MapFormat::GeoJson}) {
    auto r = exportMap(job, f);
    if (!r) {
      d.message(r.message());
      return;
    }
    // Both formats come from the same drawing and system, so the last warning is shown once.
    warning = r->warning;
  }
  if (!warning.empty()) d.message(warning);
  d.message("ΤΑ ΑΡΧΕΙΑ ΤΟΥ ΧΑΡΤΗ ΠΑΡΗΧΘΗΣΑΝ");
  jobs::backToOptions(d, name());
}

// Returning true lets the close go ahead after going back to the options screen.
bool XARTHS::closeBox() {
  jobs::backToOptions(desktop(), name());
  return true;
}

}  // namespace zenko::geo
