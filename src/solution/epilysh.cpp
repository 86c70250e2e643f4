/*
 * Builds the solution screen: fixed texts saying what a solve does, a warning that solving
 * discards edits made to the drawing, and the cancel and solve buttons. solve passes the current
 * job to solveProcedure and shows every message it returns. Only when the drawing was written does
 * it give the closure errors to the report screen, hide itself and show that report. Command1 and
 * the close box both return to the options screen.
 */
#include "solution/epilysh.h"

#include "jobs/epiloges.h"
#include "jobs/folders.h"
#include "solution/sfalmata_kleisimatos.h"
#include "solution/solve.h"

namespace zenko::solution {

using platform::ControlKind;

EPILYSH::EPILYSH(platform::Desktop& d)
    : Form(d, "EPILYSH"),
      Label1(*this, "Label1", ControlKind::Label),
      Label2(*this, "Label2", ControlKind::Label),
      Label3(*this, "Label3", ControlKind::Label),
      Label4(*this, "Label4", ControlKind::Label),
      Label5(*this, "Label5", ControlKind::Label),
      Label7(*this, "Label7", ControlKind::Label),
      Label8(*this, "Label8", ControlKind::Label),
      Label9(*this, "Label9", ControlKind::Label),
      Label6(*this, "Label6", ControlKind::Label),
      Label10(*this, "Label10", ControlKind::Label),
      Label11(*this, "Label11", ControlKind::Label),
      Command1(*this, "Command1", ControlKind::Button),
      Command2(*this, "Command2", ControlKind::Button) {
  caption = "ΕΠΙΛΥΣΗ ΟΔΕΥΣΗΣ - ΔΗΜΙΟΥΡΓΙΑ ΚΑΡΤΕΣΙΑΝΩΝ ΣΥΝΤΕΤΑΓΜΕΝΩΝ";
  width = 11400;
  height = 7320;

  Label1.caption = "ΜΕ ΤΗΝ ΕΠΙΛΟΓΗ ΤΗΣ ΕΠΙΛΥΣΗΣ ΠΡΑΓΜΑΤΟΠΟΙΟΥΝΤΑΙ ΑΠΟ ΤΟ ΠΡΟΓΡΑΜΜΑ ΤΑ ΕΞΗΣ :";
  Label1.setGeometry(360, 240, 10680, 360);
  Label1.font = {"Arial", 10, true};
  Label2.caption = "- ΕΠΙΛΥΣΗ ΟΔΕΥΣΗΣ ΚΑΙ ΕΥΡΕΣΗ ΤΩΝ ΚΑΡΤΕΣΙΑΝΩΝ ΣΥΝΤΕΤΑΓΜΕΝΩΝ ΤΩΝ ΚΟΡΥΦΩΝ ΤΗΣ";
  Label3.caption = "- ΣΥΝΟΡΘΩΣΗ ΣΦΑΛΜΑΤΩΝ ΟΔΕΥΣΗΣ ΣΥΜΦΩΝΑ ΜΕ ΤΑ ΔΕΔΟΜΕΝΑ ΕΞΑΡΤΗΣΗΣ";
  Label4.caption = "- ΕΥΡΕΣΗ ΚΑΡΤΕΣΙΑΝΩΝ ΣΥΝΤΕΤΑΓΜΕΝΩΝ ΤΩΝ ΤΑΧΥΜΕΤΡΙΚΩΝ ΣΗΜΕΙΩΝ";
  Label5.caption = "- ΜΕΤΑΦΟΡΑ ΤΩΝ ΣΥΝΤΕΤΑΓΜΕΝΩΝ ΑΠΟ ΤΟΥΣ ΠΙΝΑΚΕΣ ΔΕΔΟΜΕΝΩΝ ΣΤΟΝ ΠΙΝΑΚΑ ΣΧΕΔΙΟΥ";
  Label7.caption = "- ΕΝΙΑΙΑ ΑΡΙΘΜΗΣΗ ΣΗΜΕΙΩΝ ΜΕ ΤΗΝ ΣΕΙΡΑ   :    ΚΟΡΥΦΕΣ ΟΔΕΥΣΗΣ";
  // Labels 2, 3, 4, 5 and 7 stack 360 apart from 720, which leaves top at 2520 after the loop.
  // Label8 sits there and Label9 one row lower at 2880, both above Label6 at 3360.
  int top = 720;
  for (platform::Control* l : {&Label2, &Label3, &Label4, &Label5, &Label7}) {
    l->setGeometry(600, top, 10440, 330);
    top += 360;
  }
  // The numbering order continues under its first entry.
  Label8.caption = "ΚΟΡΥΦΕΣ ΣΕ ΔΙΑΚΛΑΔΩΣΗ";
  Label8.setGeometry(5190, top, 4800, 330);
  Label9.caption = "ΤΑΧΥΜΕΤΡΙΚΑ ΣΗΜΕΙΑ ";
  Label9.setGeometry(5190, top + 360, 4800, 330);

  Label6.caption =
      "ΜΕΤΑ ΤΗΝ ΤΗΝ ΟΛΟΚΛΗΡΩΣΗ ΤΗΣ ΕΙΣΑΓΩΓΗΣ ΤΩΝ ΔΕΔΟΜΕΝΩΝ, ΕΙΝΑΙ ΥΠΟΧΡΕΩΤΙΚΗ Η ΕΠΙΛΟΓΗ ΤΗΣ "
      "ΕΠΙΛΥΣΗΣ ΑΚΟΜΗ ΚΑΙ ΑΝ ΔΕΝ ΥΠΑΡΧΟΥΝ ΜΕΤΡΗΣΕΙΣ ΕΔΑΦΟΥΣ ΑΛΛΑ ΕΙΣΑΓΩΓΗ ΣΥΝΤΕΤΑΓΜΕΝΩΝ ! !";
  Label6.setGeometry(360, 3360, 10680, 600);
  Label6.font = {"Arial", 9, true};
  Label10.caption = "ΠΡΟΣΟΧΗ ! ! !";
  Label10.setGeometry(360, 4080, 10680, 360);
  Label10.font = {"Arial", 11, true};
  Label10.foreColour = 0x0000C0;  // dark red
  Label10.alignment = 2;
  Label11.caption =
      "ΑΝ ΕΧΕΤΕ ΗΔΗ ΕΠΕΞΕΡΓΑΣΤΕΙ ΤΟ ΣΧΕΔΙΟ ΤΗΣ ΕΡΓΑΣΙΑΣ ΚΑΙ ΕΚ ΤΩΝ ΥΣΤΕΡΩΝ ΓΙΝΟΥΝ ΔΙΡΘΩΣΕΙΣ ΣΤΑ "
      "ΔΕΔΟΜΕΝΑ,  ΤΟΤΕ ΜΕΤΑ ΤΗΝ ΥΠΟΧΡΕΩΤΙΚΗ ΕΠΙΛΟΓΗ ΤΗΣ ΕΠΙΛΥΣΗΣ  ΘΑ ΧΑΘΟΥΝ ΟΛΑ ΤΑ  ΣΤΟΙΧΕΙΑ ΤΗΣ "
      "ΕΠΕΞΕΡΓΑΣΙΑΣ ΤΟΥ ΣΧΕΔΙΟΥ, Η ΟΠΟΙΑ ΠΡΕΠΕΙ ΝΑ ΞΕΚΙΝΗΣΕΙ ΠΑΛΙ ΑΠΟ ΤΗΝ ΑΡΧΗ ! ! !";
  Label11.setGeometry(360, 4440, 10680, 1080);
  Label11.foreColour = 0x0000C0;

  Command1.caption = "ΑΚΥΡΟ";
  Command1.setGeometry(1440, 6120, 3600, 720);
  Command2.caption = "ΕΠΙΛΥΣΗ";
  Command2.setGeometry(6360, 6120, 3600, 720);
  Command2.font = {"Arial", 10, true};
}

// Focus starts on the cancel button, not on the one that solves and replaces the drawing.
void EPILYSH::activate() { desktop().setFocus(Command1); }

void EPILYSH::solve() {
  auto& d = desktop();
  // No stations are passed, so the traverse routine's own coordinates are used.
  auto r = solveProcedure(jobs::JobRef{d.state.root, d.state.jobName});
  for (const auto& m : r.messages) d.message(m);
  // solveProcedure returns written only when no message was produced, so the messages shown above
  // are the only result of a failed solve.
  if (!r.written) return;  // nothing changed: the user stays here
  // The errors are set before the report is shown, so its activate formats this solve's errors and
  // not an earlier one's.
  d.screen<SFALMATAKLEISIMATOS>("SFALMATAKLEISIMATOS").errors = r.errors;
  d.hide("EPILYSH");
  d.show("SFALMATAKLEISIMATOS");
}

void EPILYSH::click(platform::Control& c) {
  if (&c == &Command1) {
    // Cancelling writes nothing to the job.
    jobs::backToOptions(desktop(), name());
  } else if (&c == &Command2) {
    solve();
  }
}

bool EPILYSH::closeBox() {
  jobs::backToOptions(desktop(), name());
  return true;
}

}  // namespace zenko::solution
