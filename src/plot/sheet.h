#pragma once
// The plan on paper at an exact scale: which sheets, what each shows and where, in millimetres
// on the sheet. Qt-free; the painter (plot/qt) only draws what this lays out, so PDF, printer
// and preview are three devices for one drawing.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dxf/export.h"
#include "jobs/drawing_tables.h"
#include "jobs/folders.h"
#include "jobs/sections.h"
#include "text/result.h"

namespace zenko::plot {

enum class Paper { A0, A1, A2, A3, A4 };

struct PaperMm {
  double w, h;
};
// ISO 216 sizes; landscape swaps the sides.
PaperMm paperSize(Paper p, bool landscape);
std::optional<Paper> paperByName(std::string_view name);  // "A4" ... "A0"
const char* paperName(Paper p);

inline constexpr std::array<double, 8> kStandardScales = {50, 100, 200, 250, 500, 1000, 2000, 5000};
inline constexpr double kMarginMm = 10;   // round the sheet, inside the printable area of printers
inline constexpr double kStripMm = 36;    // the title block's strip along the bottom
inline constexpr double kOverlapMm = 10;  // shared by neighbouring sheets of a tiled plan
inline constexpr int kMaxSheets = 100;

// One metre on the ground is this many millimetres on the sheet.
inline double mmPerMetre(double S) { return 1000.0 / S; }

// What the plot screen or `zenko-cli plot` asks for.
struct Request {
  std::string scale;  // denominator; empty means 200
  Paper paper = Paper::A4;
  bool landscape = false;
  bool heights = false;
  bool grid = false;
  std::string gridSpacing;
  bool tile = false;
  std::string date;  // for the title block; empty means today
};

inline constexpr const char* kMsgEmpty = "ΤΟ ΣΧΕΔΙΟ ΔΕΝ ΕΧΕΙ ΣΗΜΕΙΑ - ΔΕΝ ΓΡΑΦΤΗΚΕ ΑΡΧΕΙΟ PDF";
inline constexpr const char* kMsgTooManySheets =
    "ΤΟ ΣΧΕΔΙΟ ΘΑ ΧΡΕΙΑΖΟΤΑΝ ΠΕΡΙΣΣΟΤΕΡΑ ΑΠΟ 100 ΦΥΛΛΑ - ΔΩΣΤΕ ΜΙΚΡΟΤΕΡΗ ΚΛΙΜΑΚΑ Ή ΜΕΓΑΛΥΤΕΡΟ ΧΑΡΤΙ";
// Refusal of a drawing larger than one sheet when tiling was not asked for.
std::string msgDoesNotFit(Paper paper, double S, std::optional<double> fitsAt);

// A rectangle on the ground (metres, y up) or on the sheet (millimetres, y down).
struct Rect {
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  double w() const { return x1 - x0; }
  double h() const { return y1 - y0; }
  bool contains(double x, double y) const { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }
};

// A sheet of the plan: the part of the ground it shows, and the part whose points it numbers
// (a point in the overlap of two sheets is numbered on one of them only).
struct SheetPlace {
  int row = 0, col = 0;  // from the north-west sheet, rows southwards
  Rect window;           // ground
  Rect own;              // ground; open-ended towards the plan's outer edges
};

struct Plan {
  double S = 200;
  dxf::Sizes z{};
  Paper paper = Paper::A4;
  bool landscape = false;
  PaperMm page{};
  Rect area;  // the drawing's part of the sheet, millimetres from the top left corner
  bool heights = false;
  bool grid = false;
  double d = 0;      // grid spacing
  dxf::Extents e;    // extents of the drawing, snapped to the grid when there is one
  Rect content;      // ground that the plan covers, labels, grid and title included
  int rows = 1, cols = 1;
  std::vector<SheetPlace> sheets;
  jobs::DrawingValues values;
  struct Ln {
    int s, t;
    double colour;
  };
  std::vector<Ln> lines;  // live lines
  // What each sheet draws, found once for all sheets: a sheet never scans the whole drawing.
  std::vector<std::vector<int>> sheetPoints, sheetLines;
  std::string jobName, description, owners, date;

  int sheetCount() const { return static_cast<int>(sheets.size()); }
  // The sheet (0-based) whose own part holds the ground point.
  int ownerOf(double X, double Y) const;
};

// The ground a drawing covers at scale S with its labels, grid and title.
Rect contentAt(const dxf::Extents& e, const jobs::DrawingValues& v, double S, bool heights,
               bool grid, double d);
// Whether the ground rectangle fits the drawing area of the paper at scale S.
bool fits(const Rect& content, double S, Paper paper, bool landscape);
// The first standard scale at which the drawing fits one sheet, if any does.
std::optional<double> smallestFittingScale(const dxf::Extents& e, const jobs::DrawingValues& v,
                                           bool heights, bool grid, double d, Paper paper,
                                           bool landscape);

Result<Plan> makePlan(jobs::DrawingValues values, const jobs::GeneralData& general,
                      const jobs::SiteData& site, const std::string& jobName, const Request& req);
// Reads the job: drawing, general data and site data.
Result<Plan> loadPlan(const jobs::JobRef& job, const Request& req);

// What a sheet shows, in millimetres from its top left corner, y down.
struct Stroke {
  double x1, y1, x2, y2;
  int colour;    // red + 256 green + 65536 blue
  double width;  // mm
};
struct Ring {
  double cx, cy, r;
  int colour;
  double width;  // mm; 0 fills the disc
};
struct Text {
  std::string s;
  double x, y;    // the attachment point
  double height;  // of capitals and digits, mm
  double angle;   // degrees anticlockwise
  char attach;    // as a DXF MTEXT: '1' top left ... '5' middle centre ... '9' bottom right
  bool bold = false;
};
struct Shape {
  std::vector<Stroke> strokes;
  std::vector<Ring> rings;
  std::vector<Text> texts;
  std::vector<std::vector<std::pair<double, double>>> solids;  // filled black polygons
};
struct SheetDrawing {
  PaperMm page{};
  Rect area;     // the plan part, clipped there
  Shape plan;    // the drawing: grid, lines, points, labels
  Shape frame;   // borders, title block, north arrow, scale bar, index of sheets
};

// Sheet k (0-based).
SheetDrawing drawSheet(const Plan& plan, int k);

// Where a ground point falls on sheet k, in millimetres.
inline std::pair<double, double> onSheet(const Plan& p, int k, double X, double Y) {
  const Rect& w = p.sheets[static_cast<size_t>(k)].window;
  const double m = mmPerMetre(p.S);
  return {p.area.x0 + (X - w.x0) * m, p.area.y0 + (w.y1 - Y) * m};
}

// A length of the scale bar: 1, 2 or 5 times a power of ten, at most `most` metres.
double scaleBarLength(double most);
// A grid label: the number as plain digits, no grouping, no trailing zeros.
std::string plainNumber(double v);

std::string pdfPath(const jobs::JobRef& job);

}  // namespace zenko::plot
