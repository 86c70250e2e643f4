/*
 * Screen that reads an instrument file into the current job. Naming a file, by typing, from the
 * folder list or through the dialog, runs fileChosen(), which guesses the format and, for a list,
 * the columns. ΑΝΑΓΝΩΣΗ runs read(), which fills read_ using the choices made; remap() turns those
 * records into mapping_ and shows a summary and the warnings. showPage() pages through either the
 * records or the numbering. ΕΙΣΑΓΩΓΗ stores mapping_, asking first through askReplace() when the
 * job already has data. Most changes of choice call reread() or remap(), so the table keeps
 * matching what storing would write.
 */
#include "instruments/dedomenaorganoy.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "jobs/folders.h"
#include "jobs/genikadedomena.h"
#include "jobs/import_txt.h"
#include "jobs/kleidvma.h"
#include "text/files.h"
#include "text/number.h"

namespace zenko::instruments {

using platform::Control;
using platform::ControlKind;

namespace {

// Option index k of each group shows caption k; index 0 means automatic, or as in the file, and
// has no entry in the value arrays, so option k maps to value k - 1.
const char* const kFormatCaptions[] = {"ΑΥΤΟΜΑΤΗ ΑΝΑΓΝΩΡΙΣΗ",  "GSI", "SDR", "NIKON", "TOPCON",
                                       "ΛΙΣΤΑ ΜΕ ΔΙΑΧΩΡΙΣΤΙΚΑ"};
const Format kFormats[] = {Format::Gsi, Format::Sdr, Format::Nikon, Format::Topcon,
                           Format::Delimited};
const char* const kAngleCaptions[] = {"ΤΟΥ ΑΡΧΕΙΟΥ", "ΒΑΘΜΟΙ (GRAD)", "ΜΟΙΡΕΣ ΔΕΚΑΔΙΚΕΣ",
                                      "ΜΟΙΡΕΣ ΛΕΠΤΑ ΔΕΥΤΕΡΑ", "ΧΙΛΙΟΣΤΑ (MIL)"};
const AngleUnit kAngles[] = {AngleUnit::Gon, AngleUnit::Degree, AngleUnit::Dms, AngleUnit::Mil};
const char* const kDistanceCaptions[] = {"ΤΟΥ ΑΡΧΕΙΟΥ", "ΜΕΤΡΑ", "ΠΟΔΙΑ"};
const DistanceUnit kDistances[] = {DistanceUnit::Metre, DistanceUnit::Foot};
const char* const kColumnCaptions[] = {"P E N Z", "P N E Z", "P E N Z ΚΩΔ.", "P N E Z ΚΩΔ."};
// The column order set into Text2 for each of the four buttons of kColumnCaptions.
const char* const kColumns[] = {"PENZ", "PNEZ", "PENZC", "PNEZC"};

const char* formatName(Format f) {
  switch (f) {
    case Format::Gsi:
      return "GSI";
    case Format::Sdr:
      return "SDR";
    case Format::Nikon:
      return "NIKON";
    case Format::Topcon:
      return "TOPCON";
    case Format::Delimited:
      return "ΛΙΣΤΑ ΜΕ ΔΙΑΧΩΡΙΣΤΙΚΑ";
  }
  return "";
}

// A cell of the table: cut or padded to w characters (not bytes: names may be Greek).
void cell(std::string& row, const std::string& s, size_t w, bool right) {
  size_t chars = 0, cut = s.size();
  for (size_t i = 0; i < s.size(); ++i) {
    if ((static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) continue;
    if (chars == w) {
      cut = i;
      break;
    }
    ++chars;
  }
  // The loop stops at w characters, so chars never exceeds w and the padding length cannot wrap.
  std::string pad(w - chars, ' ');
  // One space goes between cells, none before the first.
  if (!row.empty()) row += ' ';
  row += right ? pad + s.substr(0, cut) : s.substr(0, cut) + pad;
}

std::string fixed(const std::optional<double>& v, int decimals) {
  // An absent value gives an empty cell rather than 0.
  if (!v) return "";
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, *v);
  return buf;
}

// How many numbered rows a mapping makes.
size_t mappedPoints(const JobMapping& m) {
  // An observation mapping numbers its names; a coordinate mapping numbers its points.
  return m.use == UseData::Obs ? m.names.size() : m.points.size();
}

// Number, name and code in widths 6, 20 and 30, the trailing padding trimmed off.
std::string numberingRow(const PointName& p) {
  std::string row;
  cell(row, std::to_string(p.number), 6, true);
  cell(row, p.name, 20, false);
  cell(row, p.code, 30, false);
  while (!row.empty() && row.back() == ' ') row.pop_back();
  return row;
}

// How many number = name pairs store() spells out in its message.
constexpr int kCorrespondenceInMessage = 20;

}  // namespace

// The column titles are laid out to line up with recordRow()'s cell widths.
const char* const kRecordsHeader =
    "ΓΡΑΜΜΗ ΕΙΔΟΣ   ΣΗΜΕΙΟ            Hz         V  ΚΕΚΛ.ΑΠ.  ΟΡΙΖ.ΑΠ.            X            Y"
    "         Z ΚΩΔΙΚΟΣ";

std::string recordRow(const Record& r) {
  std::string row;
  cell(row, std::to_string(r.line), 6, true);
  cell(row,
       r.kind == RecordKind::Station       ? "ΣΤΑΣΗ"
       : r.kind == RecordKind::Observation ? "ΜΕΤΡΗΣΗ"
                                           : "ΣΗΜΕΙΟ",
       7, false);
  // Station records have no point name, so the station's name fills the column.
  cell(row, r.point.empty() ? r.station : r.point, 10, false);
  cell(row, fixed(r.hz, 4), 9, true);
  cell(row, fixed(r.zenith, 4), 9, true);
  cell(row, fixed(r.sd, 3), 9, true);
  cell(row, fixed(r.hd, 3), 9, true);
  cell(row, fixed(r.x, 3), 12, true);
  cell(row, fixed(r.y, 3), 12, true);
  cell(row, fixed(r.z, 3), 9, true);
  cell(row, r.code, 12, false);
  while (!row.empty() && row.back() == ' ') row.pop_back();
  return row;
}

namespace {
constexpr const char* kMsgTraverseKind =
    "ΤΟ ΕΙΔΟΣ ΟΔΕΥΣΗΣ ΕΙΝΑΙ ΕΝΑΣ ΑΠΟ ΤΟΥΣ ΑΡΙΘΜΟΥΣ 9 ΕΩΣ 14 Ή 17 (ΟΙ ΕΠΙΛΟΓΕΣ ΤΩΝ ΓΕΝΙΚΩΝ ΔΕΔΟΜΕΝΩΝ)";
constexpr const char* kMsgFaceTolerance =
    "Η ΑΝΟΧΗ ΤΩΝ ΔΥΟ ΘΕΣΕΩΝ ΠΡΕΠΕΙ ΝΑ ΕΙΝΑΙ ΘΕΤΙΚΟΣ ΑΡΙΘΜΟΣ (grad)";
}  // namespace

DEDOMENAORGANOY::DEDOMENAORGANOY(platform::Desktop& d)
    : Form(d, "DEDOMENAORGANOY"),
      Frame1(*this, "Frame1", ControlKind::Frame, 0, 4),
      Option1(*this, "Option1", ControlKind::OptionButton, 0, 5),
      Option2(*this, "Option2", ControlKind::OptionButton, 0, 4),
      Option3(*this, "Option3", ControlKind::OptionButton, 0, 2),
      Option4(*this, "Option4", ControlKind::OptionButton, 0, 3),
      Option5(*this, "Option5", ControlKind::OptionButton, 0, 1),
      Option6(*this, "Option6", ControlKind::OptionButton, 0, 1),
      Label1(*this, "Label1", ControlKind::Label),
      Label2(*this, "Label2", ControlKind::Label),
      Text1(*this, "Text1", ControlKind::TextBox),
      Command3(*this, "Command3", ControlKind::Button),
      Label9(*this, "Label9", ControlKind::Label),
      List1(*this, "List1", ControlKind::ListBox),
      Label10(*this, "Label10", ControlKind::Label),
      Label11(*this, "Label11", ControlKind::Label),
      Text2(*this, "Text2", ControlKind::TextBox),
      Label4(*this, "Label4", ControlKind::Label),
      List2(*this, "List2", ControlKind::ListBox),
      Command4(*this, "Command4", ControlKind::Button),
      Label5(*this, "Label5", ControlKind::Label),
      Command5(*this, "Command5", ControlKind::Button),
      Label6(*this, "Label6", ControlKind::Label),
      List3(*this, "List3", ControlKind::ListBox),
      Label7(*this, "Label7", ControlKind::Label),
      Command1(*this, "Command1", ControlKind::Button),
      Command2(*this, "Command2", ControlKind::Button),
      Command6(*this, "Command6", ControlKind::Button),
      Label8(*this, "Label8", ControlKind::Label),
      OXI(*this, "OXI", ControlKind::Button),
      NAI(*this, "NAI", ControlKind::Button),
      Label12(*this, "Label12", ControlKind::Label),
      Text3(*this, "Text3", ControlKind::TextBox),
      Label13(*this, "Label13", ControlKind::Label),
      Text4(*this, "Text4", ControlKind::TextBox) {
  caption = "ΔΕΔΟΜΕΝΑ ΑΠΟ ΑΡΧΕΙΟ ΟΡΓΑΝΟΥ";
  width = 12600;
  height = 10380;
  const platform::Font bold{"Arial", 9, true};
  const platform::Font small{"Arial", 8, true};
  const platform::Font mono{"Courier New", 8, false};

  Label1.setGeometry(360, 120, 11880, 480);
  Label1.font = bold;
  Label1.alignment = 2;
  Label2.caption = "ΟΝΟΜΑ ΑΡΧΕΙΟΥ :";
  Label2.setGeometry(360, 720, 1860, 360);
  Label2.font = bold;
  Text1.setGeometry(2280, 660, 7080, 420);
  Text1.font = {"Courier New", 10, true};
  Command3.caption = "ΑΝΑΖΗΤΗΣΗ...";
  Command3.setGeometry(9480, 630, 2760, 480);

  Label9.caption = "ΑΡΧΕΙΑ ΤΟΥ ΚΑΤΑΛΟΓΟΥ :";
  Label9.setGeometry(360, 1200, 2880, 300);
  Label9.font = small;
  List1.setGeometry(360, 1500, 2880, 2460);
  List1.font = mono;

  // The choices beside the file list; each group is a frame of option buttons.
  struct Group {
    platform::ControlArray* options;
    const char* const* captions;
    int count, frame, left, top, width;
    const char* title;
  };
  // Frames 0 to 2; each option array becomes group frame + 1, that is groups 1 to 3, and groups 4
  // to 6 are set below, so click() can tell the arrays apart by group alone.
  const Group groups[] = {
      {&Option1, kFormatCaptions, 6, 0, 3360, 1140, 3000, "ΜΟΡΦΗ ΑΡΧΕΙΟΥ"},
      {&Option2, kAngleCaptions, 5, 1, 6480, 1140, 3000, "ΜΟΝΑΔΕΣ ΓΩΝΙΩΝ"},
      {&Option3, kDistanceCaptions, 3, 2, 9600, 1140, 2640, "ΜΟΝΑΔΕΣ ΑΠΟΣΤΑΣΕΩΝ"},
  };
  constexpr int kPitch = 270, kTop = 300;
  for (const Group& g : groups) {
    Control& f = Frame1(g.frame);
    f.caption = g.title;
    f.font = small;
    // The frame's height follows its number of buttons.
    f.setGeometry(g.left, g.top, g.width, kTop + g.count * kPitch + 90);
    for (int k = 0; k < g.count; ++k) {
      Control& o = (*g.options)(k);
      o.caption = g.captions[k];
      o.group = g.frame + 1;
      o.container = &f;
      o.font = small;
      o.setGeometry(120, kTop + k * kPitch, g.width - 240, 255);
    }
    (*g.options)(0).value = 1;
  }
  // What the file holds, below the distance units: coordinates or one station's observations.
  Frame1(4).caption = "ΕΙΣΑΓΩΓΗ ΩΣ";
  Frame1(4).font = small;
  // Two buttons, the same pitch as the groups above.
  Frame1(4).setGeometry(9600, 2550, 2640, kTop + 2 * kPitch + 90);
  Option5(0).caption = "ΣΥΝΤΕΤΑΓΜΕΝΕΣ";
  Option5(1).caption = "ΜΕΤΡΗΣΕΙΣ ΣΤΑΣΕΩΝ";
  for (int k = 0; k < 2; ++k) {
    Option5(k).group = 5;
    Option5(k).container = &Frame1(4);
    Option5(k).font = small;
    Option5(k).setGeometry(120, kTop + k * kPitch, 2400, 255);
  }
  // Coordinates are selected at first; read() sets them again from what the file holds.
  Option5(0).value = 1;
  // The columns of a delimited list: four usual orders, or any other typed into Text2.
  Frame1(3).caption = "ΣΤΗΛΕΣ ΛΙΣΤΑΣ (P ΟΝΟΜΑ, E N Z, C ΚΩΔΙΚΟΣ)";
  Frame1(3).font = small;
  Frame1(3).setGeometry(3360, 3210, 6120, 840);
  for (int k = 0; k < 4; ++k) {
    Option4(k).caption = kColumnCaptions[k];
    Option4(k).group = 4;
    Option4(k).container = &Frame1(3);
    Option4(k).font = small;
    // Two columns and two rows of buttons.
    Option4(k).setGeometry(120 + (k % 2) * 1620, kTop + (k / 2) * kPitch, 1560, 255);
  }
  Label11.caption = "ΣΕΙΡΑ :";
  // Text2 lies in frame 3, so it is disabled together with that frame.
  Label11.container = Text2.container = &Frame1(3);
  Label11.font = small;
  Label11.alignment = 1;
  Label11.setGeometry(3420, kTop, 900, 255);
  Text2.setGeometry(4380, kTop - 30, 1560, 330);
  Text2.font = {"Courier New", 9, true};
  Text2.maxLength = 12;
  Label10.setGeometry(9600, 3570, 2640, 390);
  Label10.font = small;
  Label10.alignment = 2;

  Label4.caption = kRecordsHeader;
  Label4.font = mono;
  Label4.wrap = false;
  Label4.setGeometry(420, 4410, 11820, 270);
  List2.setGeometry(360, 4680, 11880, 2430);
  List2.font = mono;
  Command4.caption = "< ΠΡΟΗΓΟΥΜΕΝΗ";
  Command4.setGeometry(360, 7170, 2160, 390);
  Command5.caption = "ΕΠΟΜΕΝΗ >";
  Command5.setGeometry(2640, 7170, 2160, 390);
  Label5.setGeometry(4920, 7230, 7320, 300);
  Label5.font = small;
  Option6(0).caption = "ΕΓΓΡΑΦΕΣ ΑΡΧΕΙΟΥ";
  Option6(1).caption = "ΑΡΙΘΜΗΣΗ ΣΤΗΝ ΕΡΓΑΣΙΑ";
  for (int k = 0; k < 2; ++k) {
    Option6(k).group = 6;
    Option6(k).font = small;
  }
  Option6(0).setGeometry(360, 4110, 2640, 270);
  Option6(1).setGeometry(3120, 4110, 3000, 270);
  // The records table is shown first.
  Option6(0).value = 1;
  // Set-ups without coordinates make a traverse of the kind named here (the general data's
  // option numbers); two faces further apart than the tolerance are warned of.
  Label12.caption = "ΟΔΕΥΣΗ (ΕΙΔΟΣ 9-14, 17) :";
  Label12.font = small;
  Label12.alignment = 1;
  Label12.setGeometry(6240, 4125, 2160, 255);
  Text3.setGeometry(8430, 4080, 480, 300);
  Text3.font = {"Courier New", 9, true};
  Text3.maxLength = 2;
  Label13.caption = "ΑΝΟΧΗ ΘΕΣΕΩΝ (grad) :";
  Label13.font = small;
  Label13.alignment = 1;
  Label13.setGeometry(8970, 4125, 2220, 255);
  Text4.setGeometry(11220, 4080, 1020, 300);
  Text4.font = {"Courier New", 9, true};
  Text4.maxLength = 8;
  // The tolerance field starts from the default, so remap() accepts a first reading.
  Text4.text = text::formatShortest(kDefaultFaceTolerance);

  Label6.caption = "ΠΡΟΕΙΔΟΠΟΙΗΣΕΙΣ :";
  Label6.setGeometry(360, 7650, 2880, 300);
  Label6.font = small;
  List3.setGeometry(360, 7950, 11880, 900);
  List3.font = mono;
  Label7.setGeometry(360, 8940, 11880, 600);
  Label7.font = bold;

  Command1.caption = "ΑΚΥΡΟ";
  Command1.setGeometry(360, 9660, 2640, 540);
  Command2.caption = "ΑΝΑΓΝΩΣΗ";
  Command2.setGeometry(4980, 9660, 2640, 540);
  Command6.caption = "ΕΙΣΑΓΩΓΗ";
  Command6.setGeometry(9600, 9660, 2640, 540);
  // The question before a job's data are replaced takes the place of the buttons.
  Label8.caption = "Η ΕΡΓΑΣΙΑ ΕΧΕΙ ΗΔΗ ΔΕΔΟΜΕΝΑ. ΝΑ ΑΝΤΙΚΑΤΑΣΤΑΘΟΥΝ ΑΠΟ ΤΑ ΔΕΔΟΜΕΝΑ ΤΟΥ ΑΡΧΕΙΟΥ;";
  Label8.setGeometry(360, 9630, 7080, 600);
  Label8.font = bold;
  OXI.caption = "OXI";
  OXI.setGeometry(7560, 9660, 2100, 540);
  NAI.caption = "NAI";
  NAI.setGeometry(10140, 9660, 2100, 540);
  // The replace question stays hidden until importRecords() finds data in the job.
  Label8.visible = OXI.visible = NAI.visible = false;
  // Starts with no reading, no mapping and the store and choice buttons disabled.
  clearResult();
}

void DEDOMENAORGANOY::activate() {
  auto& d = desktop();
  // The folder returned is the one named in Label1.
  const std::string folder = jobs::comeFromGeneral(d);
  Label1.caption = "ΤΟ ΑΡΧΕΙΟ ΤΟΥ ΟΡΓΑΝΟΥ ΔΙΑΒΑΖΕΤΑΙ ΑΠΟ ΤΟΝ ΚΑΤΑΛΟΓΟ : \"" + folder +
                   "\" Η ΔΙΝΕΤΑΙ ΜΕ ΟΛΗ ΤΗ ΔΙΑΔΡΟΜΗ ΤΟΥ";
  // Clears any question left pending from a previous visit.
  askReplace(false);
  // The folder is listed again each time the screen is shown.
  listFiles();
  // The job may have changed since the screen was last shown: whether it may store, again.
  Command6.enabled = mapping_.has_value() && !d.state.readOnly;
  if (d.state.readOnly) Label7.caption = jobs::kNoticeReadOnly;
  d.setFocus(Text1);
}

// The files of the text folder, by name; a folder of thousands shows the first ones.
void DEDOMENAORGANOY::listFiles() {
  // Caps the list at 500 names.
  constexpr size_t kMaxFiles = 500;
  std::vector<std::string> names;
  std::error_code ec;
  // The error_code overload stops at the first error instead of throwing, leaving the names found
  // so far.
  for (std::filesystem::directory_iterator it(jobs::txtFolder(desktop().state.root), ec), end;
       !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    std::string n = it->path().filename().string();
    if (n == "PROX") continue;  // the text import's scratch line
    names.push_back(std::move(n));
  }
  // Sorted by bytes, before the list is cut to kMaxFiles.
  std::sort(names.begin(), names.end());
  List1.items.clear();
  List1.listIndex = -1;
  for (size_t k = 0; k < names.size() && k < kMaxFiles; ++k) List1.items.push_back(names[k]);
  // The note row starts with "... ", which selectRow() ignores.
  if (names.size() > kMaxFiles)
    List1.items.push_back("... ΚΑΙ ΑΚΟΜΗ " + std::to_string(names.size() - kMaxFiles) +
                          " ΑΡΧΕΙΑ (ΑΝΑΖΗΤΗΣΗ...)");
}

// Clears the reading, the mapping and everything shown from them; the coordinates or observations
// choice stays disabled until a reading finds both.
void DEDOMENAORGANOY::clearResult() {
  read_.reset();
  mapping_.reset();
  page_ = 0;
  List2.items.clear();
  List2.listIndex = -1;
  List3.items.clear();
  Label5.caption.clear();
  Label7.caption.clear();
  Command4.enabled = Command5.enabled = false;
  Command6.enabled = false;
  // read() re-enables these only when the file has both coordinates and observations.
  Option5(0).enabled = Option5(1).enabled = false;
}

// A group left on option 0 keeps ReadOptions' default. Example: Option2(3) set gives kAngles[2],
// AngleUnit::Dms.
ReadOptions DEDOMENAORGANOY::options() const {
  ReadOptions o;
  for (int k = 1; k <= 5; ++k)
    if (Option1(k).value) o.format = kFormats[k - 1];
  for (int k = 1; k <= 4; ++k)
    if (Option2(k).value) o.angles = kAngles[k - 1];
  for (int k = 1; k <= 2; ++k)
    if (Option3(k).value) o.distances = kDistances[k - 1];
  o.columns = Text2.text;
  return o;
}

// A file named: its format as its first lines show it and, for a list, the columns its values
// suggest. Nothing is read into the table yet; what goes wrong here is said on the screen.
void DEDOMENAORGANOY::fileChosen() {
  // The same name again does nothing, so Enter followed by losing focus detects only once.
  if (Text1.text == chosenFile_) return;
  chosenFile_ = Text1.text;
  guessedColumns_.clear();
  detected_.reset();
  // A new file drops any earlier reading before detection starts.
  clearResult();
  Label10.caption.clear();
  showColumns();
  if (Text1.text.empty()) return;
  const std::string path = findInstrumentFile(desktop().state.root, Text1.text);
  bool tooLarge = false;
  auto bytes = path.empty() ? Result<std::string>(Error{jobs::kMsgTxtNotFound})
                            : text::readFileBytes(path, kMaxFileBytes, tooLarge);
  if (!bytes) {
    // Problems here are shown only in Label10; no message box is opened.
    Label10.caption = tooLarge ? "ΠΟΛΥ ΜΕΓΑΛΟ ΑΡΧΕΙΟ" : jobs::kMsgTxtNotFound;
    return;
  }
  auto content = instrumentText(std::move(*bytes));
  // Text that cannot be decoded gives no format, as an unrecognised file does.
  auto f = content ? detectFormat(*content) : std::nullopt;
  detected_ = f;
  showColumns();
  Label10.caption =
      f ? std::string("ΑΝΑΓΝΩΡΙΣΤΗΚΕ : ") + formatName(*f) : "Η ΜΟΡΦΗ ΔΕΝ ΑΝΑΓΝΩΡΙΣΤΗΚΕ";
  // Columns are suggested for a recognised list, or for a list chosen by hand when the text could
  // be decoded.
  if (f == Format::Delimited || (Option1(5).value && content)) {
    auto guess = suggestColumns(*content);
    Text2.text = guess.columns;
    // Kept only for an uncertain guess, so remap() warns for as long as the columns read still
    // equal it.
    guessedColumns_ = guess.certain ? "" : guess.columns;
    // A guess outside the four usual orders leaves every column button cleared.
    for (int k = 0; k < 4; ++k) Option4(k).value = Text2.text == kColumns[k];
  }
}

// The columns are a list's only: offered when the list is chosen, or recognised, or nothing is
// known yet.
void DEDOMENAORGANOY::showColumns() {
  const bool automatic = Option1(0).value != 0;
  Frame1(3).enabled =
      Option1(5).value || (automatic && (!detected_ || detected_ == Format::Delimited));
}

// ΑΝΑΓΝΩΣΗ: the file's records with the choices made; false when it could not be read (the
// message shown, the table emptied, nothing stored).
bool DEDOMENAORGANOY::read() {
  auto& d = desktop();
  // fileChosen() does nothing when the name is unchanged; clearResult() then makes sure a failed
  // reading leaves no earlier result showing.
  fileChosen();
  clearResult();
  auto fail = [&](const std::string& why) {
    Label7.caption = why;
    d.message(why);
    return false;
  };
  if (Text1.text.empty()) {
    d.setFocus(Text1);
    return fail("ΔΩΣΤΕ ΤΟ ΟΝΟΜΑ ΤΟΥ ΑΡΧΕΙΟΥ Η ΕΠΙΛΕΞΤΕ ΤΟ ΑΠΟ ΤΟΝ ΚΑΤΑΛΟΓΟ");
  }
  const std::string path = findInstrumentFile(d.state.root, Text1.text);
  if (path.empty()) return fail(jobs::kMsgTxtNotFound);
  bool tooLarge = false;
  auto bytes = text::readFileBytes(path, kMaxFileBytes, tooLarge);
  // Checked before the missing-file case, since an oversized file also returns no bytes.
  if (tooLarge) return fail("ΤΟ ΑΡΧΕΙΟ ΕΙΝΑΙ ΠΟΛΥ ΜΕΓΑΛΟ (ΠΑΝΩ ΑΠΟ 50 MB)");
  if (!bytes) return fail(jobs::kMsgTxtNotFound);
  auto content = instrumentText(std::move(*bytes));
  if (!content) return fail(content.message());
  auto r = readInstrumentFile(*content, options());
  if (!r) return fail(r.message());
  read_ = std::move(*r);
  // The format actually read replaces the guess, so showColumns() follows it.
  detected_ = read_->format;
  showColumns();
  Label10.caption = std::string("ΜΟΡΦΗ : ") + formatName(read_->format);
  if (read_->format == Format::Delimited) {
    Text2.text = read_->columns;
    for (int k = 0; k < 4; ++k) Option4(k).value = Text2.text == kColumns[k];
  }
  // Coordinates where the file has them; the choice is the user's only where it has both.
  bool coords = false, obs = false;
  for (const auto& rec : read_->records) {
    // A record counts as having coordinates only when it has both x and y.
    if (rec.x && rec.y) coords = true;
    if (rec.kind == RecordKind::Observation) obs = true;
  }
  // Example: a file of observations only gives obs true and coords false, so both buttons are
  // disabled and observations are selected.
  Option5(0).enabled = Option5(1).enabled = coords && obs;
  if (!(coords && obs)) {
    Option5(0).value = obs ? 0 : 1;
    Option5(1).value = obs ? 1 : 0;
  }
  // The mapping depends on the choices just set, and the table restarts at page 0.
  remap();
  showPage(0);
  return true;
}

// A choice changed after a reading: read again, so the table always shows what ΕΙΣΑΓΩΓΗ stores.
void DEDOMENAORGANOY::reread() {
  // Does nothing before a first reading; afterwards it reads the file again with the new choices.
  if (read_) read();
}

// What the import would make of the records read, and the warnings of both.
void DEDOMENAORGANOY::remap() {
  // Refused input leaves mapping_ empty and ΕΙΣΑΓΩΓΗ disabled; the reason goes into the summary.
  auto& d = desktop();
  mapping_.reset();
  List3.items.clear();
  if (!read_) return;
  MapChoices choices;
  choices.use = Option5(1).value ? UseData::Obs : UseData::Coords;
  auto m = [&]() -> Result<JobMapping> {
    // An empty field leaves choices.traverse at its default.
    if (!Text3.text.empty()) {
      // Only digits reach stoi, and Text3 takes at most two characters, so the value lies between
      // 0 and 99.
      const bool digits = std::all_of(Text3.text.begin(), Text3.text.end(),
                                      [](char ch) { return ch >= '0' && ch <= '9'; });
      if (!digits) return Error{kMsgTraverseKind};
      choices.traverse = std::stoi(Text3.text);
    }
    auto tol = text::readNumber(Text4.text);
    // Written as a negation so that NaN is refused together with zero and negative values.
    if (!tol || !(*tol > 0)) return Error{kMsgFaceTolerance};
    choices.faceTolerance = *tol;
    return mapToJob(read_->records, choices);
  }();
  std::vector<Warning> warnings = read_->warnings;
  if (read_->format == Format::Delimited && !guessedColumns_.empty() &&
      read_->columns == guessedColumns_)
    warnings.insert(warnings.begin(),
                    {0, "Η ΣΕΙΡΑ ΤΩΝ ΣΤΗΛΩΝ " + guessedColumns_ +
                            " ΠΡΟΤΑΘΗΚΕ ΧΩΡΙΣ ΒΕΒΑΙΟΤΗΤΑ: ΕΛΕΓΞΤΕ ΤΙΣ ΣΤΗΛΕΣ X (E) ΚΑΙ Y (N)"});
  std::string summary = "ΕΓΓΡΑΦΕΣ ΣΤΟ ΑΡΧΕΙΟ : " + std::to_string(read_->records.size()) + ".  ";
  if (m) {
    warnings.insert(warnings.end(), m->warnings.begin(), m->warnings.end());
    const size_t n = mappedPoints(*m);
    // The summary shows general.texts[1] as the number of stations and texts[2] as the number of
    // those in a branch.
    const std::string stations = m->general.texts[1], branch = m->general.texts[2];
    // The station is itself one of the names, hence n - 1 points from it; with 5 names it reads 4.
    // The check on n keeps the size_t from wrapping when there are no names.
    if (m->use == UseData::Obs && m->obsKind == ObsKind::Station)
      summary += "Η ΕΙΣΑΓΩΓΗ ΘΑ ΚΑΝΕΙ ΕΡΓΑΣΙΑ ΜΙΑΣ ΣΤΑΣΗΣ ΟΡΓΑΝΟΥ: Η ΣΤΑΣΗ " +
                 (m->names.empty() ? std::string() : m->names.front().name) + " ΚΑΙ " +
                 std::to_string(n ? n - 1 : 0) + " ΣΗΜΕΙΑ ΑΠΟ ΑΥΤΗ";
    else if (m->use == UseData::Obs && m->obsKind == ObsKind::Vertices)
      summary += "Η ΕΙΣΑΓΩΓΗ ΘΑ ΚΑΝΕΙ ΟΔΕΥΣΗ ΜΕ ΣΥΝΤΕΤΑΓΜΕΝΕΣ ΚΟΡΥΦΩΝ: " + stations +
                 " ΣΤΑΣΕΙΣ, " + std::to_string(n) + " ΣΗΜΕΙΑ";
    else if (m->use == UseData::Obs)
      summary += "Η ΕΙΣΑΓΩΓΗ ΘΑ ΚΑΝΕΙ ΟΔΕΥΣΗ ΜΕ ΤΑΧΥΜΕΤΡΙΚΕΣ ΜΕΤΡΗΣΕΙΣ: " + stations +
                 " ΣΤΑΣΕΙΣ, " + (branch.empty() ? std::string("0") : branch) +
                 " ΣΕ ΔΙΑΚΛΑΔΩΣΗ, " + std::to_string(n) + " ΣΗΜΕΙΑ";
    else
      summary += "Η ΕΙΣΑΓΩΓΗ ΘΑ ΚΑΝΕΙ ΕΡΓΑΣΙΑ ΣΥΝΤΕΤΑΓΜΕΝΩΝ ΜΕ " + std::to_string(n) + " ΣΗΜΕΙΑ";
    summary += m->heights ? ", ΜΕ ΥΨΟΜΕΤΡΑ" : ", ΧΩΡΙΣ ΥΨΟΜΕΤΡΑ";
    mapping_ = std::move(*m);
  } else {
    summary += "ΔΕΝ ΓΙΝΕΤΑΙ ΕΙΣΑΓΩΓΗ: " + m.message();
  }
  // A read-only job still shows the summary, with the read-only notice added.
  Label7.caption = d.state.readOnly ? summary + ".  " + jobs::kNoticeReadOnly : summary;
  Command6.enabled = mapping_.has_value() && !d.state.readOnly;
  // At most kWarningRows warnings are listed, followed by a row giving the count of the rest.
  for (size_t k = 0; k < warnings.size() && k < static_cast<size_t>(kWarningRows); ++k)
    List3.items.push_back(warningText(warnings[k]));
  if (warnings.size() > static_cast<size_t>(kWarningRows))
    List3.items.push_back("... ΚΑΙ ΑΚΟΜΗ " + std::to_string(warnings.size() - kWarningRows) +
                          " ΠΡΟΕΙΔΟΠΟΙΗΣΕΙΣ");
}

// One page of the records, or of the numbering the import would make.
void DEDOMENAORGANOY::showPage(int page) {
  List2.items.clear();
  List2.listIndex = -1;
  const bool numbering = Option6(1).value != 0;
  // The header follows whichever table is shown.
  Label4.caption = numbering ? "ΑΡΙΘΜΟΣ ΟΝΟΜΑ ΣΤΟ ΑΡΧΕΙΟ    ΚΩΔΙΚΟΣ" : kRecordsHeader;
  size_t total = 0;
  // Numbering needs mapping_; without it the total is 0, so no row below reads mapping_.
  if (numbering)
    total = mapping_ ? mapping_->names.size() : 0;
  else
    total = read_ ? read_->records.size() : 0;
  // At least one page even when empty. Example: if kPageRows were 100, 250 rows would make 3
  // pages.
  const int pages = std::max<int>(1, static_cast<int>((total + kPageRows - 1) / kPageRows));
  // Clamped, so the previous and next buttons can pass any page number.
  page_ = std::clamp(page, 0, pages - 1);
  const size_t from = static_cast<size_t>(page_) * kPageRows;
  const size_t to = std::min(total, from + kPageRows);
  for (size_t k = from; k < to; ++k)
    List2.items.push_back(numbering ? numberingRow(mapping_->names[k])
                                    : recordRow(read_->records[k]));
  Command4.enabled = page_ > 0;
  Command5.enabled = page_ + 1 < pages;
  if (total == 0)
    Label5.caption = read_ ? "ΚΑΜΙΑ ΓΡΑΜΜΗ" : "";
  else
    Label5.caption = "ΓΡΑΜΜΕΣ " + std::to_string(from + 1) + " - " + std::to_string(to) + " ΑΠΟ " +
                     std::to_string(total) + "  (ΣΕΛΙΔΑ " + std::to_string(page_ + 1) + " ΑΠΟ " +
                     std::to_string(pages) + ")";
}

void DEDOMENAORGANOY::enterKey(Control& c) {
  if (&c == &Text1) fileChosen();
  if (&c == &Text2) reread();
  // The traverse kind and the tolerance change only the mapping, not the reading.
  if (&c == &Text3 || &c == &Text4) remap();
}

void DEDOMENAORGANOY::lostFocus(Control& c) {
  if (&c == &Text1) fileChosen();
  if (&c == &Text2) reread();
  if (&c == &Text3 || &c == &Text4) {
    // The field is normalised by text::decimalComma before remap() reads it.
    c.text = text::decimalComma(c.text);
    remap();
  }
}

void DEDOMENAORGANOY::selectRow(Control& list, int row) {
  // Only the file list selects; a row out of range is ignored.
  if (&list != &List1 || row < 0 || static_cast<size_t>(row) >= List1.items.size()) return;
  const std::string& name = List1.items[static_cast<size_t>(row)];
  if (name.starts_with("... ")) return;  // the note of a long folder
  List1.listIndex = row;
  Text1.text = name;
  fileChosen();
}

// Buttons are tested first; an option is then recognised by its group number.
void DEDOMENAORGANOY::click(Control& c) {
  if (&c == &Command2) {
    read();
  } else if (&c == &Command6) {
    importRecords();
  } else if (&c == &NAI) {
    askReplace(false);
    store(true);
  } else if (&c == &OXI) {
    askReplace(false);  // nothing stored; the reading stays for another choice
  } else if (&c == &Command1) {
    backToGeneral();
  } else if (&c == &Command3) {
    browse();
  } else if (&c == &Command4) {
    showPage(page_ - 1);
  } else if (&c == &Command5) {
    showPage(page_ + 1);
  } else if (c.group == Option6(0).group) {
    showPage(0);
  } else if (c.group == Option5(0).group) {
    remap();
    showPage(0);
  } else if (c.group == Option4(0).group) {
    for (int k = 0; k < 4; ++k)
      if (&c == &Option4(k)) Text2.text = kColumns[k];
    reread();
  } else if (c.group == Option1(0).group) {
    showColumns();
    // A list chosen by hand gets columns to start from when it has none yet.
    if (Option1(5).value && Text2.text.empty() && !chosenFile_.empty()) {
      chosenFile_.clear();
      fileChosen();
    }
    reread();
  } else if (c.group == Option2(0).group || c.group == Option3(0).group) {
    reread();
  }
}

// ΕΙΣΑΓΩΓΗ: refused in a job open to read only; a job that has data asks first.
void DEDOMENAORGANOY::importRecords() {
  // Does nothing without a mapping; ΕΙΣΑΓΩΓΗ is disabled in that case anyway.
  auto& d = desktop();
  if (!mapping_) return;
  if (d.state.readOnly) {
    d.message(jobs::kNoticeReadOnly);
    return;
  }
  const jobs::JobRef job{d.state.root, d.state.jobName};
  // A refusal from pointListFree is shown and nothing is stored.
  if (auto st = pointListFree(job); !st) {
    d.message(st.message());
    return;
  }
  // A failed check is shown; true asks before replacing, false stores at once.
  auto has = jobHasData(job);
  if (!has) {
    d.message(has.message());
    return;
  }
  if (*has) {
    askReplace(true);
    return;
  }
  store(false);
}

// While asking, the three buttons give way to the question and ΝΑΙ/ΟΧΙ, and every frame, the file
// field and the list are disabled.
void DEDOMENAORGANOY::askReplace(bool asking) {
  Label8.visible = OXI.visible = NAI.visible = asking;
  Command1.visible = Command2.visible = Command6.visible = !asking;
  // While the question stands nothing else is chosen.
  for (int f = 0; f <= 4; ++f) Frame1(f).enabled = !asking;
  Text1.enabled = Command3.enabled = List1.enabled = !asking;
  if (asking)
    desktop().setFocus(OXI);
  else
    showColumns();
}

// The replace flag is passed straight to storeMapping; on success the first pairs of the numbering
// are shown and the screen returns to the general data.
void DEDOMENAORGANOY::store(bool replace) {
  auto& d = desktop();
  const jobs::JobRef job{d.state.root, d.state.jobName};
  if (auto st = storeMapping(job, *mapping_, replace); !st) {
    d.message(st.message());  // nothing was stored; the screen stays for another try
    return;
  }
  const size_t n = mappedPoints(*mapping_);
  std::string msg = std::to_string(n) + " ΣΗΜΕΙΑ ΕΙΣΗΧΘΗΣΑΝ ΣΤΗΝ ΕΡΓΑΣΙΑ.  ΑΡΙΘΜΟΙ ΚΑΙ ΟΝΟΜΑΤΑ :";
  const auto& names = mapping_->names;
  for (size_t k = 0; k < names.size() && k < kCorrespondenceInMessage; ++k)
    msg += (k ? ", " : " ") + std::to_string(names[k].number) + " = " + names[k].name;
  if (names.size() > static_cast<size_t>(kCorrespondenceInMessage))
    msg += " ... ΚΑΙ ΑΚΟΜΗ " + std::to_string(names.size() - kCorrespondenceInMessage);
  std::string pts = ptsPath(job);
  // Only the file name is shown, cut after the last slash or backslash.
  if (auto slash = pts.find_last_of("/\\"); slash != std::string::npos) pts.erase(0, slash + 1);
  msg += ".  ΟΛΗ Η ΑΝΤΙΣΤΟΙΧΙΑ ΓΡΑΦΤΗΚΕ ΣΤΟ ΑΡΧΕΙΟ " + pts;
  d.message(msg);
  backToGeneral();
}

// The system's dialog, opened in the text folder; a file of that folder goes into the field by
// its bare name, as one typed there. A cancelled dialog leaves everything as it was.
void DEDOMENAORGANOY::browse() {
  auto typed = jobs::chooseTextFile(desktop(), "ΕΠΙΛΟΓΗ ΑΡΧΕΙΟΥ ΟΡΓΑΝΟΥ",
                                    "ΑΡΧΕΙΑ ΟΡΓΑΝΩΝ (*.gsi *.GSI *.sdr *.SDR *.raw *.RAW *.txt "
                                    "*.TXT *.csv *.CSV);;ΟΛΑ ΤΑ ΑΡΧΕΙΑ (*)");
  // A cancelled dialog returns nothing, and the field is left unchanged.
  if (!typed) return;
  Text1.text = *typed;
  fileChosen();
  desktop().setFocus(Text1);
}

bool DEDOMENAORGANOY::closeBox() {
  backToGeneral();
  return true;
}

void DEDOMENAORGANOY::backToGeneral() {
  // Any pending question is put away before leaving, so the screen opens without it next time.
  askReplace(false);
  jobs::backToGeneral(desktop(), name());
}

}  // namespace zenko::instruments
