/*
 * The job options screen: the constructor lays out its labels, two text boxes and seven buttons,
 * and activate fills them from the job's site data each time the screen comes up. click sends each
 * button to another screen, and each one first saves the two typed texts through saveSite, so a
 * failed save keeps the user here with its message shown. siteUnreadable_, set by activate, lets
 * exitToManager leave without saving when the job file could not be read. Leaving for the manager
 * screen drops the job lock and the read-only state.
 */
#include "jobs/epiloges.h"

#include "jobs/folders.h"
#include "jobs/kleidvma.h"
#include "jobs/screen_texts.h"
#include "jobs/sections.h"

namespace zenko::jobs {

using platform::ControlKind;

namespace {
// activate appends the read-only suffix to this caption, so the base text is kept apart.
constexpr const char* kCaption = "ΠΙΝΑΚΑΣ ΕΠΙΛΟΓΩΝ ΕΡΓΑΣΙΑΣ";
}

EPILOGES::EPILOGES(platform::Desktop& d)
    : Form(d, "EPILOGES"),
      Label5(*this, "Label5", ControlKind::Label),
      Label4(*this, "Label4", ControlKind::Label),
      Label1(*this, "Label1", ControlKind::Label),
      Label2(*this, "Label2", ControlKind::Label),
      Text1(*this, "Text1", ControlKind::TextBox),
      Label3(*this, "Label3", ControlKind::Label),
      Text2(*this, "Text2", ControlKind::TextBox),
      Command1(*this, "Command1", ControlKind::Button),
      Command5(*this, "Command5", ControlKind::Button),
      Command2(*this, "Command2", ControlKind::Button),
      Command3(*this, "Command3", ControlKind::Button),
      Command6(*this, "Command6", ControlKind::Button),
      Command7(*this, "Command7", ControlKind::Button),
      Command4(*this, "Command4", ControlKind::Button),
      Label6(*this, "Label6", ControlKind::Label) {
  caption = kCaption;
  width = 9600;
  height = 6660;

  Label5.caption = "ΟΝΟΜΑ ΑΡΧΕΙΟΥ : ";
  Label5.setGeometry(360, 300, 2200, 360);
  Label5.font = {"Arial", 10, true};
  Label4.setGeometry(2560, 300, 4000, 360);
  Label4.font = {"Arial", 10, true};
  Label1.setGeometry(360, 780, 8880, 360);
  Label1.font = {"Arial", 10, true};
  Label1.foreColour = 0x0000C0;  // dark red
  Label2.caption = "ΠΕΡΙΓΡΑΦΗ ΕΡΓΑΣΙΑΣ - ΘΕΣΗ :";
  Label2.setGeometry(360, 1320, 8880, 330);
  Text1.maxLength = 60;
  Text1.setGeometry(360, 1650, 8880, 420);
  Label3.caption = "ΙΔΙΟΚΤΗΤΕΣ :";
  Label3.setGeometry(360, 2220, 8880, 330);
  Text2.maxLength = 40;
  Text2.setGeometry(360, 2550, 6000, 420);

  Command1.caption = "ΔΕΔΟΜΕΝΑ";
  Command1.setGeometry(360, 3240, 4320, 560);
  Command5.caption = "ΕΠΙΛΥΣΗ";
  Command5.setGeometry(4920, 3240, 4320, 560);
  Command2.caption = "ΕΠΕΞΕΡΓΑΣΙΑ ΣΧΕΔΙΟΥ";
  Command2.setGeometry(360, 3920, 4320, 560);
  Command3.caption = "ΑΡΧΕΙΟ  .DXF";
  Command3.setGeometry(4920, 3920, 4320, 560);
  Command6.caption = "ΕΚΤΥΠΩΣΗ ΣΧΕΔΙΟΥ";
  Command6.setGeometry(360, 4600, 4320, 560);
  Command4.caption = "ΕΞΟΔΟΣ";
  Command7.caption = "ΧΑΡΤΗΣ (KML / GeoJSON)";
  Command7.setGeometry(4920, 4600, 4320, 560);
  Command4.setGeometry(2640, 5280, 4320, 560);
  Label6.caption = kMakerLine;
  Label6.setGeometry(0, 6000, 9600, 300);
  Label6.font = {"Arial", 8, false};
  Label6.alignment = 2;
}

void EPILOGES::activate() {
  auto& d = desktop();
  // The manager screen goes away and FONTO is disabled while this screen is up; exitToManager
  // shows ANOIGMA again.
  d.hide("ANOIGMA");
  d.setEnabled("FONTO", false);
  d.setEnabled("EPILOGES", true);
  Label4.caption = d.state.jobName;
  Label1.caption = d.state.jobKindNotice;
  // Open to read only: what would store is disabled, and the screen says why.
  const bool ro = d.state.readOnly;
  caption = ro ? std::string(kCaption) + " - ΜΟΝΟ ΓΙΑ ΑΝΑΓΝΩΣΗ" : kCaption;
  if (ro) Label1.caption = kNoticeReadOnly;
  // Only the two fields and the data, solution and drawing-editing buttons are disabled; the DXF,
  // print, map and exit buttons stay usable when read-only.
  Text1.enabled = Text2.enabled = Command1.enabled = Command5.enabled = Command2.enabled = !ro;
  auto site = READSITE(JobRef{d.state.root, d.state.jobName});
  // Set again on every activation, so a later successful read clears it.
  siteUnreadable_ = !site;
  if (!site) {
    d.message(site.message());
    // The boxes are cleared rather than left holding another job's texts.
    Text1.text.clear();
    Text2.text.clear();
    return;
  }
  Text1.text = site->description;
  Text2.text = site->owners;
}

bool EPILOGES::saveSite() {
  auto& d = desktop();
  if (d.state.readOnly) return true;  // nothing was typed: the fields take no input
  auto st = WRITESITE(JobRef{d.state.root, d.state.jobName}, SiteData{Text1.text, Text2.text});
  if (!st) d.message(st.message());
  // The failure is reported here, once, so callers only act on the returned bool.
  return st.ok();
}

bool EPILOGES::leaveFor(const char* screen) {
  // Screens of the job are shown only where the program has them. The texts typed here are
  // saved on the way out, whichever way that is; a failed save keeps the screen.
  if (!desktop().hasScreen(screen) || !saveSite()) return false;
  desktop().hide("EPILOGES");
  desktop().show(screen);
  return true;
}

// Returns false only when the site was readable, the save failed and the job file still loads; if
// the file has since become unreadable, leaving is still allowed.
bool EPILOGES::exitToManager() {
  // A job file that cannot be read cannot take the texts either: the message said so once,
  // and leaving must stay possible. Any other failure keeps the typed texts on screen.
  if (!siteUnreadable_ && !saveSite() &&
      JobFileImage::load(JobRef{desktop().state.root, desktop().state.jobName}))
    return false;
  // Leaving the job lets other programs have it.
  desktop().state.jobLock.reset();
  // Cleared so the read-only state of this job does not carry over to the next one.
  desktop().state.readOnly = false;
  desktop().hide("EPILOGES");
  desktop().show("ANOIGMA");
  return true;
}

void EPILOGES::click(platform::Control& c) {
  auto& d = desktop();
  if (&c == &Command1) {
    // Unlike the other buttons, this one saves before checking for the target screen and opens
    // GENIKADEDOMENA over FONTO without hiding this screen.
    if (!saveSite()) return;
    if (!d.hasScreen("GENIKADEDOMENA")) return;
    d.show("FONTO");
    d.show("GENIKADEDOMENA");
  } else if (&c == &Command5) {
    leaveFor("EPILYSH");
  } else if (&c == &Command2) {
    leaveFor("SXEDIOOUONHS");
  } else if (&c == &Command3) {
    if (!d.hasScreen("PARAGVGHDXF")) return;
    // The target's label is set before leaveFor, so it shows the output path; with separator "/"
    // and job A it reads ".../ZENKO/QKFILE/A.DXF". It is set even if the save then fails.
    if (auto* target = d.screen("PARAGVGHDXF").control("Label2"))
      target->caption = std::string("...") + kSep + "ZENKO" + kSep + "QKFILE" + kSep +
                        d.state.jobName + ".DXF";
    leaveFor("PARAGVGHDXF");
  } else if (&c == &Command6) {
    if (!d.hasScreen("EKTYPVSHSXEDIOY")) return;
    if (auto* target = d.screen("EKTYPVSHSXEDIOY").control("Label2"))
      target->caption = std::string("...") + kSep + "ZENKO" + kSep + "QKFILE" + kSep +
                        d.state.jobName + ".PDF";
    leaveFor("EKTYPVSHSXEDIOY");
  } else if (&c == &Command7) {
    leaveFor("XARTHS");
  } else if (&c == &Command4) {
    exitToManager();
  }
}

// Closing the window acts as the exit button; the result says whether it may close.
bool EPILOGES::closeBox() { return exitToManager(); }

void backToOptions(platform::Desktop& d, const std::string& from) {
  d.hide(from);
  d.show("EPILOGES");
}

}  // namespace zenko::jobs
