// The particulars of the four grid screens: everything else is the one paged grid.
#include <cmath>

#include "entry/grid_screen.h"
#include "jobs/genikadedomena.h"
#include "text/number.h"

namespace zenko::entry {

namespace {

// Floors the number read from general-data text `field` and clamps it to 0..1000000, so the cast
// to int stays in range. For example, "12.7" gives 12, "-3" gives 0 and "5000000" gives 1000000.
int count(const jobs::GeneralData& g, int field) {
  double v = std::floor(text::numberOr0(g.texts[static_cast<size_t>(field)]));
  return v < 0 ? 0 : v > 1e6 ? 1000000 : static_cast<int>(v);
}

// Turns a section reader that returns records of W fields into the table reader the screen takes.
// A read error is passed on unchanged. Otherwise toTable lays the records into a table of exactly
// n rows, so records beyond n are dropped and missing rows stay default.
template <size_t W, class Reader>
auto reader(Reader read) {
  return [read](const jobs::JobRef& job, int n) -> Result<Table> {
    auto recs = read(job);
    if (!recs) return recs.error();
    return toTable<W>(*recs, n);
  };
}

// The reverse of reader: fromTable turns the first n table rows into records, storing empty fields
// as empty text, and the section writer's status is returned as is.
template <size_t W, class Writer>
auto writer(Writer write) {
  return [write](const jobs::JobRef& job, const Table& t, int n) {
    return write(job, fromTable<W>(t, n));
  };
}

// Row pitch and field height in twips, shared by all four screens: each 300-twip field leaves a
// 15-twip gap before the next row.
constexpr int kPitch = 315, kFieldH = 300;

// Heights may be empty (the solution reads 0), coordinates' heights also "OXI" (no height);
// a position, an angle, a distance or a vertex number must be a number.
ColumnRule required(const char* name) {
  // No empty and no marker, so OK refuses an empty field as well as any text that is not a number.
  return {name, false, ""};
}
// An empty field passes OK; a non-empty one must still be a number.
ColumnRule height(const char* name) {
  return {name, true, ""};
}
// X and Y are required; Z may also be left empty or hold the marker "OXI".
std::vector<ColumnRule> coordinateColumns() {
  return {required("Χ"), required("Υ"), {"Ζ", true, "OXI"}};
}

}  // namespace

const GridScreenTable& workPointsTable() {
  // Built once on the first call as a function-local static, so the returned reference stays
  // valid. Shape {50, 3, 25} gives 50 rows a page in two blocks of 25 side by side, hence the two
  // sets of headings. The block width is 720 + 480 + 3 × 1560 = 5880, so the second block starts
  // at 240 + 5880 = 6120, where Label11 stands. Labels 4 and 14 follow column 3, the Z that
  // heightColumns hides.
  static const GridScreenTable t{
      "DEDOMENASYNTETAGMENES",
      "ΕΙΣΑΓΩΓΗ ΣΥΝΤΕΤΑΓΜΕΝΩΝ ΣΗΜΕΙΩΝ ΕΡΓΑΣΙΑΣ",
      11880,
      10400,
      {50, 3, 25},
      {240, 1200, kPitch, kFieldH, 720, {1560, 1560, 1560}, 480},
      "Label5",
      "Label7",
      "Label9",
      "Label10",
      {
          {"Label1", "Α/Α", 240, 780, 660, 400, 0},
          {"Label2", "Χ", 960, 780, 1530, 400, 0},
          {"Label3", "Υ", 2520, 780, 1530, 400, 0},
          {"Label4", "Ζ", 4080, 780, 1530, 400, 3},
          {"Label11", "Α/Α", 6120, 780, 660, 400, 0},
          {"Label12", "Χ", 6840, 780, 1530, 400, 0},
          {"Label13", "Υ", 8400, 780, 1530, 400, 0},
          {"Label14", "Ζ", 9960, 780, 1530, 400, 3},
          {"Label6", "σελίδα  :", 240, 9220, 1200, 300, 0},
          {"Label7", "", 1440, 9220, 600, 300, 0},
          {"Label8", "από", 2100, 9220, 600, 300, 0},
          {"Label9", "", 2700, 9220, 600, 300, 0},
          {"Label10", "", 3300, 9220, 600, 300, 0},
      },
      {"ΠΡΟΗΓΟΥΜΕΝΗ ΣΕΛΙΔΑ", "ΕΠΟΜΕΝΗ ΣΕΛΙΔΑ", "ΟΚ   ΣΥΝΕΧΕΙΑ", "ΑΚΥΡΟ  ΕΠΙΣΤΡΟΦΗ"},
      9700,
      "GENIKADEDOMENA",
      jobs::kMaxWorkPoints,
      "Ο ΑΡΙΘΜΟΣ ΣΗΜΕΙΩΝ ΔΕΝ ΜΠΟΡΕΙ ΝΑ ΞΕΠΕΡΑΣΕΙ ΤΟ " + std::to_string(jobs::kMaxWorkPoints),
      {3},
      [](const jobs::GeneralData& g) { return count(g, 0); },
      nullptr,
      reader<3>(jobs::READPOINTCOORDS),
      writer<3>(jobs::WRITEPOINTCOORDS),
      nullptr,
      [](platform::Desktop&) { return std::string("EPILOGES"); },
      coordinateColumns(),
  };
  return t;
}

const GridScreenTable& stationCoordsTable() {
  // One block: blockRows equals rows, so every row falls in block 0 and the zero blockGap moves
  // nothing. The row count comes from general-data text 1, the number of traverse stations.
  static const GridScreenTable t{
      "DEDOMENAODEYSHSSYNTETAGMENES",
      "ΕΙΣΑΓΩΓΗ ΣΥΝΤΕΤΑΓΜΕΝΩΝ ΚΟΡΥΦΩΝ ΟΔΕΥΣΗΣ",
      9000,
      10400,
      {25, 3, 25},
      {1440, 1200, kPitch, kFieldH, 720, {1800, 1800, 1800}, 0},
      "Label5",
      "Label7",
      "Label9",
      "Label10",
      {
          {"Label1", "Α/Α", 1440, 780, 660, 400, 0},
          {"Label2", "Χ", 2160, 780, 1770, 400, 0},
          {"Label3", "Υ", 3960, 780, 1770, 400, 0},
          {"Label4", "Ζ", 5760, 780, 1770, 400, 3},
          {"Label6", "σελίδα", 1440, 9220, 900, 300, 0},
          {"Label7", "", 2340, 9220, 600, 300, 0},
          {"Label8", "από", 3000, 9220, 600, 300, 0},
          {"Label9", "", 3600, 9220, 600, 300, 0},
          {"Label10", "", 4200, 9220, 600, 300, 0},
      },
      {"ΠΡΟΗΓ. ΣΕΛΙΔΑ", "ΕΠΟΜΕΝΗ ΣΕΛΙΔΑ", "ΟΚ   ΣΥΝΕΧΕΙΑ", "ΑΚΥΡΟ ΕΠΙΣΤΡΟΦΗ"},
      9700,
      "GENIKADEDOMENA",
      jobs::kMaxEntryRows,
      "Ο ΑΡΙΘΜΟΣ ΣΤΑΣΕΩΝ ΤΗΣ ΟΔΕΥΣΗΣ ΔΕΝ ΜΠΟΡΕΙ ΝΑ ΞΕΠΕΡΑΣΕΙ ΤΟ " + std::to_string(jobs::kMaxEntryRows),
      {3},
      [](const jobs::GeneralData& g) { return count(g, 1); },
      nullptr,
      reader<3>(jobs::READSTATIONCOORDS),
      writer<3>(jobs::WRITESTATIONCOORDS),
      nullptr,
      [](platform::Desktop&) { return std::string("DEDOMENATAXYMETRIKVNSHMEIVN"); },
      coordinateColumns(),
  };
  return t;
}

const GridScreenTable& traverseObsTable() {
  // Six fields a row. heightColumns {1, 5, 6} are the instrument height, the height difference and
  // the target height, and the caption labels 2, 7 and 8 follow those same columns.
  static const GridScreenTable t{
      "DEDOMENAODEYSHSTAXYMETRIKES",
      "ΕΙΣΑΓΩΓΗ ΤΑΧΥΜΕΤΡΙΚΩΝ ΔΕΔΟΜΕΝΩΝ ΟΔΕΥΣΗΣ",
      10200,
      10500,
      {25, 6, 25},
      {240, 1320, kPitch, kFieldH, 720, {1500, 1500, 1500, 1500, 1500, 1500}, 0},
      "Label9",
      "Label11",
      "Label13",
      "Label14",
      {
          {"Label3", "ΣΚΟΠΕΥΣΗ ΠΡΟΣ ΠΡΟΗΓΟΥΜΕΝΗ  ΣΤΑΣΗ ", 2460, 200, 1470, 560, 0},
          {"Label4", "ΔΕΔΟΜΕΝΑ ΣΚΟΠΕΥΣΗΣ ΠΡΟΣ ΤΗΝ ΕΠΟΜΕΝΗ ΣΤΑΣΗ", 3960, 200, 5970, 560, 0},
          {"Label1", "Α/Α", 240, 820, 660, 460, 0},
          {"Label2", "ΥΨΟΣ ΟΡΓΑΝΟΥ (m)", 960, 820, 1470, 460, 1},
          {"Label15", "ΟΡΙΖ. ΓΩΝΙΑ (grand)", 2460, 820, 1470, 460, 0},
          {"Label5", "ΟΡΙΖ. ΓΩΝΙΑ (grand)", 3960, 820, 1470, 460, 0},
          {"Label6", "ΟΡΙΖ. ΑΠΟΣΤΑΣΗ (m)", 5460, 820, 1470, 460, 0},
          {"Label7", "ΥΨΟΜ. ΔΙΑΦΟΡΑ (m)", 6960, 820, 1470, 460, 5},
          {"Label8", "ΥΨΟΣ ΣΤΟΧΟΥ (m)", 8460, 820, 1470, 460, 6},
          {"Label10", "σελίδα", 240, 9320, 900, 300, 0},
          {"Label11", "", 1140, 9320, 600, 300, 0},
          {"Label12", "από", 1800, 9320, 600, 300, 0},
          {"Label13", "", 2400, 9320, 600, 300, 0},
          {"Label14", "", 3000, 9320, 600, 300, 0},
      },
      {"ΠΡΟΗΓΟΥΜΕΝΗ ΣΕΛΙΔΑ", "ΕΠΟΜΕΝΗ ΣΕΛΙΔΑ", "ΟΚ    ΣΥΝΕΧΕΙΑ", "ΑΚΥΡΟ  ΕΠΙΣΤΡΟΦΗ"},
      9800,
      "GENIKADEDOMENA",
      jobs::kMaxEntryRows,
      "ΟΙ ΓΡΑΜΜΕΣ ΤΩΝ ΤΑΧΥΜΕΤΡΙΚΩΝ ΔΕΔΟΜΕΝΩΝ ΔΕΝ ΜΠΟΡΟΥΝ ΝΑ ΞΕΠΕΡΑΣΟΥΝ ΤΙΣ " +
          std::to_string(jobs::kMaxEntryRows),
      {1, 5, 6},
      [](const jobs::GeneralData& g) {
        // A closed traverse sights back from its last station to the first.
        bool closed = g.options[13] || g.options[14];
        // With text 1 at 8 stations, an open traverse has 7 rows and a closed one (option 13 or 14
        // set) has 8. With 0 stations the result is max(0, -1) = 0.
        return std::max(0, count(g, 1) - (closed ? 0 : 1));
      },
      nullptr,
      reader<6>(jobs::READTRAVERSEOBS),
      writer<6>(jobs::WRITETRAVERSEOBS),
      // The first station has no angle readings here: its orientation is in the general data.
      [](int record, int column) { return record == 1 && (column == 2 || column == 3); },
      [](platform::Desktop& d) {
        // The branch screen follows only when GENIKADEDOMENA is open, has a Text1(2) field, and
        // that text is non-empty and reads as a nonzero number. For example, "3" leads to the
        // branch screen, while "" or "0" leads to DEDOMENATAXYMETRIKVNSHMEIVN.
        std::string branch;
        if (d.hasScreen("GENIKADEDOMENA"))
          if (auto* f = d.screen("GENIKADEDOMENA").control("Text1(2)")) branch = f->text;
        bool more = !branch.empty() && text::numberOr0(branch) != 0;
        return std::string(more ? "DEDOMENAODEYSHSDIAKLADOSH" : "DEDOMENATAXYMETRIKVNSHMEIVN");
      },
      {height("ΥΨΟΣ ΟΡΓΑΝΟΥ"), required("ΓΩΝΙΑ ΠΡΟΣ ΠΡΟΗΓΟΥΜΕΝΗ ΣΤΑΣΗ"),
       required("ΓΩΝΙΑ ΠΡΟΣ ΕΠΟΜΕΝΗ ΣΤΑΣΗ"), required("ΟΡΙΖ. ΑΠΟΣΤΑΣΗ"), required("ΥΨΟΜ. ΔΙΑΦΟΡΑ"),
       height("ΥΨΟΣ ΣΤΟΧΟΥ")},
  };
  return t;
}

const GridScreenTable& branchTable() {
  // x0 = 240 + 1260, the left of the first field column, so the group headings line up over their
  // columns. The orientation heading starts at x0 + 2w = 4140 and spans columns 3 and 4. Each
  // heading is 30 twips narrower than its span, as the fields are.
  constexpr int w = 1320, x0 = 1500;
  // opensFrom is the traverse-observation screen, since this screen is reached from its OK.
  // heightColumns {2, 7, 8} match the label columns of the instrument height, height difference
  // and target height. rowNumber continues from the station count: with 8 stations, branch record
  // 1 is labelled 9.
  static const GridScreenTable t{
      "DEDOMENAODEYSHSDIAKLADOSH",
      "ΕΙΣΑΓΩΓΗ ΔΕΔΟΜΕΝΩΝ ΤΩΝ ΕΠΙ ΠΛΕΟΝ ΚΟΡΥΦΩΝ ΟΔΕΥΣΗΣ ΣΕ ΔΙΑΚΛΑΔΩΣΗ",
      12300,
      10600,
      {25, 8, 25},
      {240, 1380, kPitch, kFieldH, 1260, {w, w, w, w, w, w, w, w}, 0},
      "Label9",
      "Label15",
      "Label13",
      "Label17",
      {
          {"Label18", "ΕΠΙ ΠΛΕΟΝ ΚΟΡΥΦΕΣ Α/Α", 240, 200, 1230, 1120, 0},
          {"Label10", "ΚΟΡΥΦH ΠΡΟΣΑΝΑΤΟΛΙΣΜΟΥ", x0 + 2 * w, 200, 2 * w - 30, 460, 0},
          {"Label11", "ΔΕΔΟΜΕΝΑ  ΣΚΟΠΕΥΣΗΣ  ΠΡΟΣ  ΤΗΝ  ΝΕΑ  ΚΟΡΥΦΗ", x0 + 4 * w, 200, 4 * w - 30,
           460, 0},
          {"Label1", "ΣΤΑΣΗ ΟΡΓΑΝΟΥ  (ΑΡ.ΚΟΡΥΦΗΣ)", x0, 700, w - 30, 620, 0},
          {"Label2", "ΥΨΟΣ ΟΡΓΑΝΟΥ (m)", x0 + w, 700, w - 30, 620, 2},
          {"Label3", "ΑΡΙΘΜΟΣ ΚΟΡΥΦΗΣ ΠΡΟΣΑΝΑΤ.", x0 + 2 * w, 700, w - 30, 620, 0},
          {"Label4", "ΟΡΙΖ. ΓΩΝΙΑ (grand)", x0 + 3 * w, 700, w - 30, 620, 0},
          {"Label5", "ΟΡΙΖ. ΓΩΝΙΑ (grand)", x0 + 4 * w, 700, w - 30, 620, 0},
          {"Label6", "ΟΡΙΖ. ΑΠΟΣΤΑΣΗ (m)", x0 + 5 * w, 700, w - 30, 620, 0},
          {"Label7", "ΥΨΟΜ. ΔΙΑΦΟΡΑ (m)", x0 + 6 * w, 700, w - 30, 620, 7},
          {"Label8", "ΥΨΟΣ ΣΤΟΧΟΥ (m)", x0 + 7 * w, 700, w - 30, 620, 8},
          {"Label14", "σελίδα ", 240, 9400, 900, 300, 0},
          {"Label15", "", 1140, 9400, 600, 300, 0},
          {"Label16", "από", 1800, 9400, 600, 300, 0},
          {"Label13", "", 2400, 9400, 600, 300, 0},
          {"Label17", "", 3000, 9400, 600, 300, 0},
      },
      {"ΠΡΟΗΓΟΥΜΕΝΗ  ΣΕΛΙΔΑ", "ΕΠΟΜΕΝΗ  ΣΕΛΙΔΑ", "ΟΚ      ΣΥΝΕΧΕΙΑ", "ΑΚΥΡΟ ΕΠΙΣΤΡΟΦΗ"},
      9880,
      "DEDOMENAODEYSHSTAXYMETRIKES",
      jobs::kMaxEntryRows,
      "Ο ΑΡΙΘΜΟΣ ΤΩΝ ΕΠΙ ΠΛΕΟΝ ΣΤΑΣΕΩΝ ΔΕΝ ΜΠΟΡΕΙ ΝΑ ΞΕΠΕΡΑΣΕΙ ΤΟ " + std::to_string(jobs::kMaxEntryRows),
      {2, 7, 8},
      [](const jobs::GeneralData& g) { return count(g, 2); },
      // Branch vertices are numbered on from the last traverse station.
      [](const jobs::GeneralData& g, int k) { return k + count(g, 1); },
      reader<8>(jobs::READBRANCH),
      writer<8>(jobs::WRITEBRANCH),
      nullptr,
      [](platform::Desktop&) { return std::string("DEDOMENATAXYMETRIKVNSHMEIVN"); },
      {required("ΣΤΑΣΗ ΟΡΓΑΝΟΥ"), height("ΥΨΟΣ ΟΡΓΑΝΟΥ"), required("ΚΟΡΥΦΗ ΠΡΟΣΑΝΑΤΟΛΙΣΜΟΥ"),
       required("ΓΩΝΙΑ ΠΡΟΣ ΚΟΡΥΦΗ ΠΡΟΣΑΝΑΤΟΛΙΣΜΟΥ"), required("ΓΩΝΙΑ ΠΡΟΣ ΝΕΑ ΚΟΡΥΦΗ"),
       required("ΟΡΙΖ. ΑΠΟΣΤΑΣΗ"), required("ΥΨΟΜ. ΔΙΑΦΟΡΑ"), height("ΥΨΟΣ ΣΤΟΧΟΥ")},
  };
  return t;
}

}  // namespace zenko::entry
