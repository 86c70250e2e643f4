/*
 * Lets the user pick a DXF file, see its layers, and import its points into the job. The file name
 * in Text1 is settled by Enter, by leaving the field or by the browse button, and each of these
 * fills List1 through showLayers. Picking a row in List1 toggles that layer's name in the comma
 * list of Text2. Command2 reads the chosen layers, the lines check box and the naming distance,
 * then calls importDxf. On success it reports the result and returns to the general form, as
 * Command1 and the close box also do.
 */
#include "dxf/dedomenadxf.h"

#include "jobs/genikadedomena.h"

#include <algorithm>

#include "jobs/folders.h"
#include "text/number.h"

namespace zenko::dxf {

using platform::ControlKind;

// Each control is made with its name on this form and then laid out in the same units as the
// form's width and height. Text3 starts at 1, so a text up to 1 m from a point names it unless the
// user changes it.
DEDOMENADXF::DEDOMENADXF(platform::Desktop& d)
    : Form(d, "DEDOMENADXF"),
      Label1(*this, "Label1", ControlKind::Label),
      Label2(*this, "Label2", ControlKind::Label),
      Text1(*this, "Text1", ControlKind::TextBox),
      Label4(*this, "Label4", ControlKind::Label),
      List1(*this, "List1", ControlKind::ListBox),
      Label5(*this, "Label5", ControlKind::Label),
      Text2(*this, "Text2", ControlKind::TextBox),
      Label6(*this, "Label6", ControlKind::Label),
      Text3(*this, "Text3", ControlKind::TextBox),
      Check1(*this, "Check1", ControlKind::CheckBox),
      Label3(*this, "Label3", ControlKind::Label),
      Command1(*this, "Command1", ControlKind::Button),
      Command2(*this, "Command2", ControlKind::Button),
      Command3(*this, "Command3", ControlKind::Button) {
  caption = "ΔΕΔΟΜΕΝΑ ΣΥΝΤΕΤΑΓΜΕΝΩΝ ΑΠΟ ΑΡΧΕΙΟ .dxf";
  width = 9000;
  height = 7200;
  const platform::Font bold{"Arial", 10, true};
  Label1.setGeometry(360, 240, 8280, 900);
  Label1.font = bold;
  Label1.alignment = 2;
  Label2.caption = "ΟΝΟΜΑ ΑΡΧΕΙΟΥ :";
  Label2.setGeometry(360, 1320, 2400, 360);
  Label2.font = bold;
  Text1.setGeometry(2820, 1260, 3600, 450);
  Text1.font = {"Courier New", 11, true};
  Command3.caption = "ΑΝΑΖΗΤΗΣΗ...";
  Command3.setGeometry(6540, 1230, 2100, 510);
  // The count of the points read stands beside the check box, clear of the file row.
  Label3.setGeometry(7200, 5280, 1440, 360);
  Label3.font = bold;
  Label3.alignment = 1;
  Label4.caption = "ΣΤΡΩΜΑΤΑ (LAYERS) ΤΟΥ ΑΡΧΕΙΟΥ ΚΑΙ ΣΤΟΙΧΕΙΑ ΤΟΥΣ :";
  Label4.setGeometry(360, 1860, 8280, 330);
  List1.setGeometry(360, 2220, 8280, 1680);
  List1.font = {"Courier New", 10, false};
  Label5.caption = "ΣΤΡΩΜΑΤΑ ΠΟΥ ΔΙΑΒΑΖΟΝΤΑΙ (ΚΕΝΟ = ΟΛΑ) :";
  Label5.setGeometry(360, 4140, 4200, 360);
  Text2.setGeometry(4620, 4080, 4020, 450);
  Label6.caption = "ΟΝΟΜΑ ΣΗΜΕΙΟΥ ΑΠΟ ΚΕΙΜΕΝΟ ΣΕ ΑΠΟΣΤΑΣΗ ΕΩΣ (m) :";
  Label6.setGeometry(360, 4740, 5400, 360);
  Text3.setGeometry(5820, 4680, 1200, 450);
  Text3.numberField("ΑΠΟΣΤΑΣΗ ΟΝΟΜΑΤΟΣ", false);
  Text3.text = "1";
  Check1.caption = " ΚΑΙ ΟΙ ΓΡΑΜΜΕΣ ΜΕΤΑΞΥ ΤΩΝ ΣΗΜΕΙΩΝ";
  Check1.setGeometry(360, 5280, 6000, 360);
  Command1.caption = "ΑΚΥΡΟ";
  Command1.setGeometry(1200, 6240, 2880, 600);
  Command2.caption = "ΑΝΑΓΝΩΣΗ";
  Command2.setGeometry(4920, 6240, 2880, 600);
}

void DEDOMENADXF::activate() {
  auto& d = desktop();
  const std::string folder = jobs::comeFromGeneral(d);
  Label1.caption = "ΤΟ ΑΡΧΕΙΟ .dxf  ΠΡΕΠΕΙ ΝΑ ΕΙΝΑΙ ΓΡΑΜΜΕΝΟ ΣΤΟΝ ΚΑΤΑΛΟΓΟ : \"" + folder +
                   "\" Η ΝΑ ΔΟΘΕΙ ΜΕ ΟΛΗ ΤΗ ΔΙΑΔΡΟΜΗ ΤΟΥ";
  // The count shown by an earlier import is cleared each time the form opens.
  Label3.caption.clear();
  d.setFocus(Text1);
}

// The layers of the file named in Text1, each with how many points, lines and texts it holds.
void DEDOMENADXF::showLayers() {
  // Enter followed by leaving the field calls this twice for one name, and this guard reads the
  // file only once. An emptied field still clears the list, because the empty name then differs
  // from the one listed.
  if (Text1.text == listedFile_) return;
  listedFile_ = Text1.text;
  List1.items.clear();
  // A listIndex of -1 leaves no row selected.
  List1.listIndex = -1;
  layerNames_.clear();
  if (Text1.text.empty()) return;
  auto content = readDxfFile(desktop().state.root, Text1.text);
  // On a read failure the message is shown and the list stays empty. listedFile_ already holds the
  // name, so the same name is not read again until the field changes.
  if (!content) {
    desktop().message(content.message());
    return;
  }
  for (const auto& l : content->layers) {
    // Layers with no entities are skipped here and in layerNames_ alike, so row k of List1 is
    // always layerNames_[k]; selectRow relies on this.
    if (l.entities == 0) continue;
    layerNames_.push_back(l.name);
    List1.items.push_back(l.name + "  (" + std::to_string(l.entities) + ")");
  }
}

void DEDOMENADXF::enterKey(platform::Control& c) {
  if (&c == &Text1) showLayers();
}

void DEDOMENADXF::lostFocus(platform::Control& c) {
  if (&c == &Text1) showLayers();
}

// A row picked adds its layer to those read, or takes it away when it is there.
void DEDOMENADXF::selectRow(platform::Control& list, int row) {
  // Rows from another list, or past the layer names, are ignored.
  if (&list != &List1 || row < 0 || static_cast<size_t>(row) >= layerNames_.size()) return;
  List1.listIndex = row;
  auto chosen = splitLayers(Text2.text);
  const std::string& name = layerNames_[static_cast<size_t>(row)];
  auto it = std::find(chosen.begin(), chosen.end(), name);
  if (it != chosen.end())
    chosen.erase(it);
  else
    chosen.push_back(name);
  Text2.text.clear();
  // Text2 is rewritten as the chosen names joined by commas with no blanks; for example, chosen
  // {A, C} gives "A,C".
  for (size_t k = 0; k < chosen.size(); ++k) Text2.text += (k ? "," : "") + chosen[k];
}

void DEDOMENADXF::click(platform::Control& c) {
  auto& d = desktop();
  if (&c == &Command2) {
    if (Text1.text.empty()) return;
    DxfImportChoices choices;
    choices.layers = splitLayers(Text2.text);
    choices.lines = Check1.value == 1;
    auto dist = text::readNumber(Text3.text);
    // The distance must read as a number, and zero is allowed; anything else keeps the form open
    // with focus on Text3.
    if (!dist || *dist < 0) {
      d.message("Η ΑΠΟΣΤΑΣΗ ΟΝΟΜΑΤΟΣ ΠΡΕΠΕΙ ΝΑ ΕΙΝΑΙ ΑΡΙΘΜΟΣ ΜΗΔΕΝ Ή ΘΕΤΙΚΟΣ");
      d.setFocus(Text3);
      return;
    }
    choices.nameDistance = *dist;
    auto r = importDxf(jobs::JobRef{d.state.root, d.state.jobName}, Text1.text, choices);
    if (!r) {
      d.message(r.message());  // nothing was stored; the screen stays for another try
      return;
    }
    // Label3 holds the count of points read only while the report message is up, and is cleared
    // before the form goes back.
    Label3.caption = std::to_string(r->points.size());
    d.message(dxfImportMessage(*r));
    Label3.caption.clear();
    backToGeneral();
  } else if (&c == &Command1) {
    backToGeneral();
  } else if (&c == &Command3) {
    browse();
  }
}

// The system's dialog, opened in the text folder; a file of that folder goes into the field by
// its bare name, as one typed there. A cancelled dialog leaves everything as it was.
void DEDOMENADXF::browse() {
  auto typed = jobs::chooseTextFile(desktop(), "ΕΠΙΛΟΓΗ ΑΡΧΕΙΟΥ .dxf", "DXF (*.dxf *.DXF)");
  if (!typed) return;
  Text1.text = *typed;
  // A browsed file is listed at once, just as if its name had been typed and Enter pressed.
  showLayers();
  desktop().setFocus(Text1);
}

// Closing the window acts like Command1.
bool DEDOMENADXF::closeBox() {
  backToGeneral();
  return true;
}

void DEDOMENADXF::backToGeneral() {
  jobs::backToGeneral(desktop(), name());
}

}  // namespace zenko::dxf
