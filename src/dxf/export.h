#pragma once
// The DXF export: the drawing of a job written around the template at a chosen scale, with
// point numbers, heights, line lengths, a grid, a title and a coordinate list.

#include <string>
#include <string_view>

#include "dxf/entities.h"
#include "jobs/drawing_tables.h"
#include "jobs/folders.h"
#include "jobs/sections.h"
#include "text/result.h"

namespace zenko::dxf {

// What the export screen holds when "ΠΑΡΑΓΩΓΗ" is pressed.
struct ExportRequest {
  std::string Text1;    // scale denominator; empty means 200
  bool Check1 = false;  // height labels
  bool Check2 = false;  // grid
  std::string Text2;    // grid spacing in metres
};

// A grid is refused beyond this many crosses: more would bury the drawing and swell the file.
inline constexpr double kMaxGridCrosses = 20000;

inline constexpr const char* kMsgDone = "ΤΟ ΑΡΧΕΙΟ ΠΑΡΗΧΘΗ ΕΠΙΤΥΤΧΩΣ";
inline constexpr const char* kMsgScale = "Η ΚΛΙΜΑΚΑ ΣΧΕΔΙΑΣΗΣ ΠΡΕΠΕΙ ΝΑ ΕΙΝΑΙ ΑΡΙΘΜΟΣ ΜΕΓΑΛΥΤΕΡΟΣ ΑΠΟ 0";
inline constexpr const char* kMsgGridSpacing =
    "Η ΑΠΟΣΤΑΣΗ ΤΟΥ ΚΑΝΑΒΟΥ ΠΡΕΠΕΙ ΝΑ ΕΙΝΑΙ ΑΡΙΘΜΟΣ ΜΕΓΑΛΥΤΕΡΟΣ ΑΠΟ 0";
inline constexpr const char* kMsgGridTooDense =
    "Ο ΚΑΝΑΒΟΣ ΘΑ ΕΙΧΕ ΠΕΡΙΣΣΟΤΕΡΟΥΣ ΑΠΟ 20000 ΣΤΑΥΡΟΥΣ - ΔΩΣΤΕ ΜΕΓΑΛΥΤΕΡΗ ΑΠΟΣΤΑΣΗ";
inline constexpr const char* kMsgEmpty = "ΤΟ ΣΧΕΔΙΟ ΔΕΝ ΕΧΕΙ ΣΗΜΕΙΑ ΟΥΤΕ ΓΡΑΜΜΕΣ - ΔΕΝ ΠΑΡΗΧΘΗ ΑΡΧΕΙΟ";
inline constexpr const char* kMsgTooMany = "ΤΟ ΣΧΕΔΙΟ ΕΧΕΙ ΠΑΡΑ ΠΟΛΛΑ ΣΤΟΙΧΕΙΑ ΓΙΑ ΕΝΑ ΑΡΧΕΙΟ DXF";
// Numbers too large to write to the millimetre, or beyond what a double holds.
inline constexpr const char* kMsgOutOfRange = "ΤΟ ΣΧΕΔΙΟ ΕΧΕΙ ΤΙΜΕΣ ΠΟΥ ΔΕΝ ΓΡΑΦΟΝΤΑΙ ΣΕ ΑΡΧΕΙΟ DXF";
std::string msgBadLine(int line);
std::string msgBadTemplate(const std::string& path);

// Sizes in metres that follow from the scale denominator S.
struct Sizes {
  double S, H, R, a, G, q, g;
  static Sizes forScale(double S);
  double numberHeight() const { return 0.9 * G; }
  double heightHeight() const { return 0.9 * 0.55 * G; }
  double lengthHeight() const { return 1.1 * H; }
  double titleHeight() const { return 1.7 * H; }
};

// Where a label goes and the MTEXT attachment point that anchors it there.
struct Label {
  double x, y;
  char attach;
};

// The label position code the labels follow: codes outside 1 to 8 are taken as 1 (above),
// what the solve stores.
int labelPlace(double LABELPOS);
// Label position codes outside 1 to 8 are taken as 1 (above), what the solve stores.
Label numberLabel(int p, double X, double Y, const Sizes& z);
// The width the height label is set beside: that of a number label of `chars` characters.
double numberLabelWidth(size_t chars, const Sizes& z);
// w: the width of the number label beside which the height goes.
Label heightLabel(int p, double X, double Y, double w, const Sizes& z);

// The height label's text: "(+5.50)", "(-1.20)", "( 0.00)".
std::string heightText(double Z);

struct LineLabel {
  double x1, y1, x2, y2;  // the line as written, trimmed at live ends
  double tx, ty;          // the length text
  double angle;           // degrees
};
// A line's length text and the width it is placed by.
std::string lengthText(double L);
double lengthTextWidth(const std::string& text, const Sizes& z);
// L > 0; w the width of the length text.
LineLabel lineLabel(double xs, double ys, double xe, double ye, bool startLive, bool endLive,
                    double L, double w, const Sizes& z);

// The layer of a stored line colour; colours outside the six go on the black lines' layer.
std::string_view colourLayer(double colour);
// The colour of that layer's lines: the stored colour when it is one of the six, else black.
int layerColour(double colour);

// The extents snapped outward to a grid of spacing d, as the grid and the title use them.
Extents snapToGrid(const Extents& e, double d);

// The title under the drawing: "SCL  1:" and the scale, placed below the extents.
std::string titleText(double S);
Label titleLabel(const Extents& e, const Sizes& z);

// Rows per column of the coordinate list; never below 1 (see the export for why).
int listRows(double ymin, double ymax, int livePoints, const Sizes& z);

// The DXF bytes of a drawing around the template; nothing is written to disk.
Result<std::string> buildDxf(const jobs::PointsTable& points, const jobs::LinesTable& lines,
                             const jobs::GeneralData& general, std::string_view templateBytes,
                             const ExportRequest& req, const std::string& templateName = "ABMHTRA.DXF");

std::string dxfPath(const jobs::JobRef& job);

// "ΠΑΡΑΓΩΓΗ": reads the job and the template, writes the DXF beside the job file atomically.
Status exportDxf(const jobs::JobRef& job, const ExportRequest& req);

}  // namespace zenko::dxf
