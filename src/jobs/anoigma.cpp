/*
 * The job manager form. Its constructor lays out every control, and enterMode then shows only the
 * ones needed for the start page, the new-job entry or the archive list. activate finds the root
 * folder each time the form is shown, and the returnFlag set by backToManager decides whether it
 * opens on the archive. Clicks either switch mode, hand the typed name to the delete, save-as or
 * join screens, or open the job. In that last case openOrCreate asks for the job's lock, and
 * enterJob stores the name, notice and lock in the shared desktop state before showing the job's
 * screens.
 */
#include "jobs/anoigma.h"

#include "jobs/catalogue.h"
#include "jobs/folders.h"
#include "jobs/kleidvma.h"
#include "jobs/lifecycle.h"
#include "jobs/screen_texts.h"

namespace zenko::jobs {

using platform::ControlKind;

namespace {
constexpr int kLightGreen = 0xC0FFC0;  // 192, 255, 192
}

ANOIGMA::ANOIGMA(platform::Desktop& d)
    : Form(d, "ANOIGMA"),
      BUTTONNEA(*this, "BUTTONNEA", ControlKind::Button),
      BUTTONARXEIOY(*this, "BUTTONARXEIOY", ControlKind::Button),
      Label4(*this, "Label4", ControlKind::Label),
      Label5(*this, "Label5", ControlKind::Label),
      Label7(*this, "Label7", ControlKind::Label),
      Label6(*this, "Label6", ControlKind::Label),
      Label2(*this, "Label2", ControlKind::Label),
      List1(*this, "List1", ControlKind::ListBox),
      Label1(*this, "Label1", ControlKind::Label),
      Text1(*this, "Text1", ControlKind::TextBox),
      BUTTONOK(*this, "BUTTONOK", ControlKind::Button),
      BUTTONDIAGRAFH(*this, "BUTTONDIAGRAFH", ControlKind::Button),
      BUTTONSAVEAS(*this, "BUTTONSAVEAS", ControlKind::Button),
      BUTTONSYNENOSH(*this, "BUTTONSYNENOSH", ControlKind::Button),
      BUTTONAKYRO(*this, "BUTTONAKYRO", ControlKind::Button),
      Label3(*this, "Label3", ControlKind::Label) {
  caption = "ΠΙΝΑΚΑΣ ΔΙΑΧΕΙΡΙΣΗΣ ΑΡΧΕΙΩΝ";
  maximised = true;
  width = 24000;
  height = 14400;
  backColour = kLightGreen;

  BUTTONNEA.caption = "ΝΕΑ ΕΡΓΑΣΙΑ";
  BUTTONNEA.setGeometry(600, 450, 3300, 600);
  BUTTONARXEIOY.caption = "ΕΡΓΑΣΙΕΣ ΑΡΧΕΙΟΥ";
  BUTTONARXEIOY.setGeometry(4200, 450, 3300, 600);
  BUTTONAKYRO.caption = "ΤΕΛΟΣ";
  BUTTONAKYRO.setGeometry(20700, 450, 2700, 600);

  Label4.caption = "ZENKO";
  Label4.setGeometry(0, 3000, 24000, 2700);
  Label4.font = {"Times New Roman", 96, true};
  Label4.alignment = 2;
  Label5.caption = kProductLine;
  Label5.setGeometry(0, 5900, 24000, 900);
  Label5.font = {"Times New Roman", 28, true};
  Label5.alignment = 2;
  Label7.caption = kVersionLine;
  Label7.setGeometry(0, 7000, 24000, 500);
  Label7.font = {"Arial", 14, false};
  Label7.alignment = 2;
  Label6.caption = kMakerLine;
  Label6.setGeometry(0, 13500, 24000, 400);
  Label6.font = {"Arial", 10, false};
  Label6.alignment = 2;

  Label1.caption = " ΟΝΟΜΑ ΑΡΧΕΙΟΥ ";
  Label1.setGeometry(600, 1400, 2300, 420);
  Label1.font = {"Arial", 10, true};
  // The name box takes no more characters than a job name may have, so a typed name never exceeds
  // what the catalogue and job files accept.
  Text1.maxLength = kMaxJobName;
  Text1.setGeometry(2950, 1350, 3700, 450);
  Text1.font = {"Courier New", 11, true};
  BUTTONOK.caption = "ΕΠΙΛΟΓΗ / ΣΥΝΕΧΕΙΑ";
  BUTTONOK.setGeometry(6900, 1300, 3300, 550);
  BUTTONDIAGRAFH.caption = "ΔΙΑΓΡΑΦΗ ";
  BUTTONDIAGRAFH.setGeometry(10500, 1300, 2400, 550);
  BUTTONSAVEAS.caption = "SAVE AS";
  BUTTONSAVEAS.setGeometry(13200, 1300, 2400, 550);
  BUTTONSYNENOSH.caption = "ΣΥΝΕΝΩΣΗ ";
  BUTTONSYNENOSH.setGeometry(15900, 1300, 2400, 550);

  Label2.caption =
      " ONOMA ΑΡΧΕΙΟY             ΠΕΡΙΓΡΑΦΗ ΕΡΓΑΣΙΑΣ - ΘΕΣΗ                                "
      "         ΕΡΓΟΔΟΤΕΣ";
  // The header's words stand over the columns of the rows (description 26, owners 111) at
  // columns 28 and 94 of its caption. Its letters are 1.25 times as wide as the rows' (9 and
  // 7.2 pixels), so the two gaps differ by 17 pixels: the header begins where each of the two
  // is within 9 pixels of its column, about 7 row letters left of the rows, and the list
  // starts further right to leave it room. Measured on the rendered screen in a test.
  Label2.setGeometry(435, 2150, 22965, 380);
  Label2.font = {"Courier New", 11.25, true};
  List1.setGeometry(1200, 2550, 22200, 10700);
  List1.font = {"Courier New", 9, false};

  Label3.visible = false;  // carries the return flag; never shown
  // The form always starts on the title page; activate may switch it to the archive.
  enterMode(Mode::Start);
}

void ANOIGMA::enterMode(Mode m) {
  mode_ = m;
  // The title labels show on the start page and for a new job, and hide in the archive, where the
  // header and list take their place; the maker line stays in every mode.
  bool title = m != Mode::Archive;
  Label4.visible = Label5.visible = Label7.visible = title;
  Label6.visible = true;
  Label1.visible = m != Mode::Start;
  Label2.visible = List1.visible = m == Mode::Archive;
  Text1.visible = m != Mode::Start;
  BUTTONOK.visible = m != Mode::Start;
  BUTTONDIAGRAFH.visible = BUTTONSAVEAS.visible = BUTTONSYNENOSH.visible = m == Mode::Archive;
  // In new-job mode the end button keeps whatever visibility it already had.
  if (m != Mode::NewJob) BUTTONAKYRO.visible = true;
  Label3.visible = false;
  // The name box is emptied each time it can be shown, so a name typed in an earlier mode is never
  // carried into the next.
  if (m != Mode::Start) Text1.text.clear();
  if (m == Mode::NewJob) desktop().setFocus(Text1);
  // The list is reread on every entry into the archive, so jobs added, copied or deleted since the
  // last entry appear as they are now.
  if (m == Mode::Archive) fillList();
}

void ANOIGMA::fillList() {
  List1.items.clear();
  // No row is selected after a refill; if the catalogue cannot be read, the list stays empty and
  // only the message is shown.
  List1.listIndex = -1;
  auto rows = listJobs(desktop().state.root);
  if (!rows) {
    desktop().message(rows.message());
    return;
  }
  List1.items = std::move(*rows);
}

void ANOIGMA::activate() {
  auto& st = desktop().state;
  // A root set in the state wins; otherwise the root comes from the current directory.
  auto root = st.rootOverride.empty() ? rootFromCurrentDir() : Result<std::string>(st.rootOverride);
  if (!root) {
    // Without its folders the program can do nothing: say why and stop.
    desktop().message(root.message());
    desktop().end();
    return;
  }
  st.root = *root;
  // The flag is read once and then cleared, so the next activation opens on the title page unless
  // backToManager sets it again.
  enterMode(st.returnFlag == kReturnToArchive ? Mode::Archive : Mode::Start);
  st.returnFlag.clear();
  Label3.caption.clear();
}

void ANOIGMA::click(platform::Control& c) {
  if (&c == &BUTTONNEA) {
    enterMode(Mode::NewJob);
  } else if (&c == &BUTTONARXEIOY) {
    enterMode(Mode::Archive);
  } else if (&c == &BUTTONAKYRO) {
    desktop().end();
  } else if (&c == &BUTTONOK) {
    openOrCreate();
  } else if (&c == &BUTTONDIAGRAFH) {
    // Delete and save-as do nothing without a name; they write the name into the other screen's
    // label before showing it, and that screen reads it from there.
    if (Text1.text.empty()) return;
    desktop().screen("NAIOXI").control("Label1")->caption = Text1.text;
    desktop().show("NAIOXI");
  } else if (&c == &BUTTONSAVEAS) {
    if (Text1.text.empty()) return;
    desktop().screen("FORMSAVEAS").control("Label3")->caption = Text1.text;
    desktop().show("FORMSAVEAS");
  } else if (&c == &BUTTONSYNENOSH) {
    // If the join screen was never registered, the button does nothing.
    if (desktop().hasScreen("FORMSYNENOSH")) desktop().show("FORMSYNENOSH");
  }
}

void ANOIGMA::selectRow(platform::Control& list, int row) {
  // The row's text is turned back into a job name, its first 20 characters without trailing
  // blanks, and placed in the name box ready for the buttons.
  if (&list == &List1) Text1.text = jobs::selectRow(List1.items.at(static_cast<size_t>(row)));
}

bool ANOIGMA::closeBox() {
  desktop().end();
  return true;
}

void ANOIGMA::openOrCreate() {
  const std::string name = Text1.text;
  if (name.empty()) return;
  auto& st = desktop().state;
  auto opened = openOrCreateJob(st.root, name);
  if (!opened) {
    desktop().message(opened.message());
    return;
  }
  // The notice depends on whether openOrCreateJob made a new job or opened one from the archive,
  // and it travels on with the job into its screens.
  const std::string notice = opened->isNew ? kNoticeNew : kNoticeArchive;
  LockAttempt a = lockJob(JobRef{st.root, name});
  // With the lock taken, the job opens at once. Otherwise the lock screen, if present, is given
  // the whole attempt to ask the user; without it only the attempt's message is shown.
  if (a.outcome == LockAttempt::Outcome::Taken) {
    enterJob(desktop(), name, notice, std::move(a.lock));
    return;
  }
  if (!desktop().hasScreen("KLEIDVMA")) {
    desktop().message(a.message);
    return;
  }
  desktop().screen<KLEIDVMA>("KLEIDVMA").ask(name, notice, a);
  desktop().show("KLEIDVMA");
}

void enterJob(platform::Desktop& d, const std::string& name, const std::string& notice,
              JobLockHandle lock) {
  auto& st = d.state;
  st.jobName = name;
  st.jobKindNotice = notice;
  // An empty lock handle is what marks the job as read-only.
  st.readOnly = !lock;
  st.jobLock = std::move(lock);
  d.show("FONTO");
  d.show("EPILOGES");
}

void backToManager(platform::Desktop& d, const std::string& from) {
  // The task's screen is hidden before the flag is set; the manager's activate reads the flag and
  // reopens on a freshly filled archive.
  d.hide(from);
  d.state.returnFlag = kReturnToArchive;
  d.show("ANOIGMA");
}

}  // namespace zenko::jobs
