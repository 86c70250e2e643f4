/*
 * Shows the choices for a job whose lock attempt did not succeed: open it without a lock, go back
 * to the job manager, or, only when the attempt was Doubtful, take it over through a second step.
 * That second step uses the OXI and NAI pair. ask must run before the form is shown, because it
 * stores the job and notice that the buttons later pass on. choices switches between the first row
 * of buttons and the confirming pair, which sit on the same line of the form.
 */
#include "jobs/kleidvma.h"

#include "jobs/anoigma.h"

namespace zenko::jobs {

using platform::ControlKind;

KLEIDVMA::KLEIDVMA(platform::Desktop& d)
    : Form(d, "KLEIDVMA"),
      Label1(*this, "Label1", ControlKind::Label),
      Label2(*this, "Label2", ControlKind::Label),
      ANAGNVSH(*this, "ANAGNVSH", ControlKind::Button),
      ANALHPSH(*this, "ANALHPSH", ControlKind::Button),
      EPISTROFH(*this, "EPISTROFH", ControlKind::Button),
      OXI(*this, "OXI", ControlKind::Button),
      NAI(*this, "NAI", ControlKind::Button) {
  caption = "ΕΡΓΑΣΙΑ ΣΕ ΧΡΗΣΗ";
  width = 9000;
  height = 3900;
  Label1.setGeometry(240, 240, 8520, 1200);
  Label1.font = {"Arial", 10, true};
  Label1.foreColour = 0x0000C0;  // dark red, as the options screen's notice
  Label2.setGeometry(240, 1560, 8520, 840);
  Label2.font = {"Arial", 10, true};
  ANAGNVSH.caption = "ΜΟΝΟ ΓΙΑ ΑΝΑΓΝΩΣΗ";
  ANAGNVSH.setGeometry(240, 2640, 2700, 600);
  ANALHPSH.caption = "ΑΝΑΛΗΨΗ ΕΡΓΑΣΙΑΣ";
  ANALHPSH.setGeometry(3150, 2640, 2700, 600);
  EPISTROFH.caption = "ΕΠΙΣΤΡΟΦΗ";
  EPISTROFH.setGeometry(6060, 2640, 2700, 600);
  OXI.caption = "OXI";
  OXI.setGeometry(1440, 2640, 2160, 600);
  NAI.caption = "NAI";
  NAI.setGeometry(5400, 2640, 2160, 600);
  // The form starts on the first choices with take-over hidden; ask decides whether take-over
  // shows.
  choices(false);
  ANALHPSH.visible = false;
}

void KLEIDVMA::ask(const std::string& job, const std::string& notice, const LockAttempt& a) {
  job_ = job;
  notice_ = notice;
  Label1.caption = a.message;
  // Resets a form that was left at the confirming step.
  choices(false);
  // A holder this program can see is alive is never taken over; only one it cannot check.
  ANALHPSH.visible = a.outcome == LockAttempt::Outcome::Doubtful;
  Label2.caption = ANALHPSH.visible ? kMsgTakeOverChoice : kMsgReadOnlyChoice;
}

void KLEIDVMA::choices(bool confirming) {
  ANAGNVSH.visible = EPISTROFH.visible = !confirming;
  if (confirming) ANALHPSH.visible = false;
  OXI.visible = NAI.visible = confirming;
}

void KLEIDVMA::activate() {
  desktop().setFocus(EPISTROFH);
}

void KLEIDVMA::click(platform::Control& c) {
  auto& d = desktop();
  if (&c == &ANAGNVSH) {
    d.hide("KLEIDVMA");
    // Passes no lock, because this program holds none for the job.
    enterJob(d, job_, notice_, nullptr);
  } else if (&c == &EPISTROFH) {
    backToManager(d, "KLEIDVMA");
  } else if (&c == &ANALHPSH) {
    choices(true);
    Label2.caption = kMsgTakeOverConfirm;
    d.setFocus(OXI);
  } else if (&c == &OXI) {
    choices(false);
    // OXI can only be reached from the take-over step, so take-over is shown again.
    ANALHPSH.visible = true;
    Label2.caption = kMsgTakeOverChoice;
    d.setFocus(EPISTROFH);
  } else if (&c == &NAI) {
    LockAttempt a = takeOverJob(JobRef{d.state.root, job_});
    if (a.outcome == LockAttempt::Outcome::Taken) {
      d.hide("KLEIDVMA");
      enterJob(d, job_, notice_, std::move(a.lock));
      return;
    }
    // Another program came first: what it is, and the same choices again.
    ask(job_, notice_, a);
    d.setFocus(EPISTROFH);
    d.message(a.message);
  }
}

bool KLEIDVMA::closeBox() {
  backToManager(desktop(), "KLEIDVMA");
  return true;
}

}  // namespace zenko::jobs
