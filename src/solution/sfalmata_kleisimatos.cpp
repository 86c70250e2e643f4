/*
 * Lays out the closure error report as seven rows of caption, value and unit, and refills the
 * values on every activation from the errors field that the solution screen sets. activate formats
 * the four rounded errors and the linear closure texts. When all four round to 0 it goes on to the
 * options screen. Command1 and the close box return to the options screen, and Command2 opens the
 * least-squares screen when the desktop has one.
 */
#include "solution/sfalmata_kleisimatos.h"

#include "jobs/epiloges.h"
#include "solution/closure_report.h"

namespace zenko::solution {

using platform::ControlKind;

SFALMATAKLEISIMATOS::SFALMATAKLEISIMATOS(platform::Desktop& d)
    : Form(d, "SFALMATAKLEISIMATOS"),
      Label5(*this, "Label5", ControlKind::Label),
      Label1(*this, "Label1", ControlKind::Label),
      Label9(*this, "Label9", ControlKind::Label),
      Label6(*this, "Label6", ControlKind::Label),
      Label2(*this, "Label2", ControlKind::Label),
      Label10(*this, "Label10", ControlKind::Label),
      Label7(*this, "Label7", ControlKind::Label),
      Label3(*this, "Label3", ControlKind::Label),
      Label11(*this, "Label11", ControlKind::Label),
      Label8(*this, "Label8", ControlKind::Label),
      Label4(*this, "Label4", ControlKind::Label),
      Label12(*this, "Label12", ControlKind::Label),
      Command1(*this, "Command1", ControlKind::Button),
      Label13(*this, "Label13", ControlKind::Label),
      Label14(*this, "Label14", ControlKind::Label),
      Label15(*this, "Label15", ControlKind::Label),
      Label16(*this, "Label16", ControlKind::Label),
      Label17(*this, "Label17", ControlKind::Label),
      Label18(*this, "Label18", ControlKind::Label),
      Label19(*this, "Label19", ControlKind::Label),
      Label20(*this, "Label20", ControlKind::Label),
      Command2(*this, "Command2", ControlKind::Button) {
  caption = "ΣΦΑΛΜΑΤΑ ΚΛΕΙΣΙΜΑΤΟΣ ΠΟΛΥΓΩΝΙΚΗΣ ΟΔΕΥΣΗΣ";
  width = 8400;
  height = 5760;
  // FΒ ends in a Greek capital Beta; X, Y and Z are Latin.
  Label5.caption = "ΓΩΝΙΩΔΕΣ  ΣΦΑΛΜΑ  ΚΛΕΙΣΙΜΑΤΟΣ   FΒ :";
  Label6.caption = "ΓΡΑΜΜΙΚΟ  ΣΦΑΛΜΑ ΚΛΕΙΣΙΜΑΤΟΣ   FX :";
  Label7.caption = "ΓΡΑΜΜΙΚΟ  ΣΦΑΛΜΑ ΚΛΕΙΣΙΜΑΤΟΣ   FY :";
  Label8.caption = "ΣΦΑΛΜΑ ΚΛΕΙΣΙΜΑΤΟΣ ΥΨΟΜΕΤΡΩΝ  FZ :";
  Label9.caption = "gon";
  Label10.caption = "m";
  Label11.caption = "m";
  Label12.caption = "m";
  Label13.caption = "ΟΛΙΚΟ ΓΡΑΜΜΙΚΟ ΣΦΑΛΜΑ   FS :";
  Label16.caption = "ΜΗΚΟΣ ΟΔΕΥΣΗΣ   ΣS :";
  Label19.caption = "ΣΧΕΤΙΚΟ ΓΡΑΜΜΙΚΟ ΣΦΑΛΜΑ :";
  Label15.caption = "m";
  Label18.caption = "m";
  // The ratio's value reads "1 : n" and has no unit.
  platform::Control* rows[7][3] = {{&Label5, &Label1, &Label9},    {&Label6, &Label2, &Label10},
                                   {&Label7, &Label3, &Label11},   {&Label8, &Label4, &Label12},
                                   {&Label13, &Label14, &Label15}, {&Label16, &Label17, &Label18},
                                   {&Label19, &Label20, nullptr}};
  // Row r sits at 360 + 540r, so the seventh row is at 3600 and ends at 3960, above the buttons at
  // 4320.
  for (int r = 0; r < 7; ++r) {
    int top = 360 + 540 * r;
    rows[r][0]->setGeometry(360, top, 4680, 360);
    rows[r][0]->font = {"Arial", 10, true};
    rows[r][1]->setGeometry(5160, top, 1920, 360);
    // The values use a fixed-width font in their own column at 5160, so digits line up from row to
    // row.
    rows[r][1]->font = {"Courier New", 10, true};
    rows[r][1]->alignment = 1;
    // Only the ratio row has a null unit, and it is skipped here.
    if (rows[r][2]) rows[r][2]->setGeometry(7200, top, 840, 360);
  }
  // The buttons sit below the seven rows.
  Command1.caption = "OK  ΣΥΝΕΧΕΙΑ";
  Command1.setGeometry(360, 4320, 2880, 600);
  Command2.caption = "ΣΥΝΟΡΘΩΣΗ ΕΛΑΧΙΣΤΩΝ ΤΕΤΡΑΓΩΝΩΝ";
  Command2.setGeometry(3720, 4320, 4320, 600);
}

void SFALMATAKLEISIMATOS::activate() {
  // The errors are rounded once, so the texts shown and the skip test below come from the same
  // values.
  auto r = roundErrors(errors);
  // A decimal point, as everywhere the program writes numbers.
  Label1.caption = formatRounded(r.FB, 4);
  Label2.caption = formatRounded(r.FX, 3);
  Label3.caption = formatRounded(r.FY, 3);
  Label4.caption = formatRounded(r.FZ, 3);
  auto c = linearClosure(errors);
  Label14.caption = c.FS;
  Label17.caption = c.L;
  // linearClosure gives "-" where there is nothing sound to show, and only a number gets the
  // prefix, so 12135 reads "1 : 12135".
  Label20.caption = c.RATIO == "-" ? c.RATIO : "1 : " + c.RATIO;
  // The captions are filled before this test. When every rounded error is 0 the report is left at
  // once, which is also what happens when the least-squares screen returns here with nothing to
  // report.
  if (reportSkipped(r)) jobs::backToOptions(desktop(), name());
}

void SFALMATAKLEISIMATOS::click(platform::Control& c) {
  if (&c == &Command1) {
    jobs::backToOptions(desktop(), name());
  } else if (&c == &Command2 && desktop().hasScreen("SYNORUVSH")) {
    desktop().hide(name());
    desktop().show("SYNORUVSH");
  }
}

bool SFALMATAKLEISIMATOS::closeBox() {
  jobs::backToOptions(desktop(), name());
  return true;
}

}  // namespace zenko::solution
