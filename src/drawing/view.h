#pragma once
// How ground coordinates become positions on the editor's surface, and the drawing routines
// every command uses.

#include <optional>
#include <string>

#include "drawing/tables.h"
#include "platform/canvas.h"
#include "platform/editor_state.h"

namespace zenko::drawing {

inline constexpr int kRedrawColour = 4194368;  // points of a full redraw
inline constexpr int kCommandColour = 192;     // points drawn by a command
inline constexpr int kAidColour = 65535;       // construction aids
inline constexpr double kMarkRadius = 30;      // twips
// Design size of the editor screen: the surface a script or a test sees.
inline constexpr int kDesignWidth = 16875;
inline constexpr int kDesignHeight = 12345;
// The smallest window the view shows: a single point or one spot has no size of its own.
inline constexpr double kMinWindow = 1.0;
// The smallest half-size a drag zoom goes down to from a larger window.
inline constexpr double kMinDragHalf = 0.001;

const platform::Font& numberFont();  // "COURIER NEW" bold 10

struct Window {
  double XMIN = 0, XMAX = 0, YMIN = 0, YMAX = 0;
};
Window windowOf(const platform::EditorState& e);
void storeWindow(platform::EditorState& e, const Window& w);

struct View {
  double S = 1, OX = 0, OY = 0;
  float AW = 0, AH = 0;
  double XMIN = 0, YMIN = 0;
  double sx(double X) const { return OX + S * (X - XMIN); }
  double sy(double Y) const { return 3200 + AH - OY - S * (Y - YMIN); }
  double groundX(double x) const { return (x - OX) / S + XMIN; }
  double groundY(double y) const { return (3200 + AH - OY - y) / S + YMIN; }
};

// A rectangle of the surface, in twips, edges included.
struct Area {
  double left = 0, top = 0, right = 0, bottom = 0;
  bool holds(double x, double y) const {
    return x >= left && x <= right && y >= top && y <= bottom;
  }
};
// Where VIEWSCALE puts the window on a surface W x H twips.
Area drawingArea(int W, int H);

// The editor's surface as every drawing routine sees it: the part the bars and the tool panel
// leave free, from (left, top) to the surface's far edges. What falls outside is cut off
// (lines) or left out (points, circles' pixels, texts that do not fit), and reads back as
// outside, so a label is never placed there. Clearing and the size are the surface's.
class AreaCanvas : public platform::Canvas {
 public:
  explicit AreaCanvas(platform::Canvas& surface) : c_(surface) {}
  platform::Canvas& surface() const { return c_; }
  void setFree(double left, double top) {
    left_ = left;
    top_ = top;
  }
  Area area() const { return {left_, top_, c_.width() - 1e-9, c_.height() - 1e-9}; }

  int width() const override { return c_.width(); }
  int height() const override { return c_.height(); }
  const platform::Canvas& countingSurface(double left, double top, double right,
                                          double bottom) const override;
  void resize(int widthTwips, int heightTwips) override { c_.resize(widthTwips, heightTwips); }
  void clear(int colour) override { c_.clear(colour); }
  void line(double x1, double y1, double x2, double y2, int colour) override;
  void circle(double cx, double cy, double r, int colour) override;
  void pset(double x, double y, int colour) override;
  void text(double x, double y, const std::string& s, const platform::Font& font,
            int colour) override;
  int point(double x, double y) const override;
  int countOther(int colour, double x, double y, double dx, double dy, int from, int to,
                 int limit) const override;
  void flash(double x, double y) override;
  bool shareText(const platform::Font& font, int colour) override {
    return c_.shareText(font, colour);
  }
  void endSharedText() override { c_.endSharedText(); }

 private:
  platform::Canvas& c_;
  double left_ = 0, top_ = 0;
};

// The place a text takes, from its top left corner, its font size and its characters: the box
// the label places use for the number font, scaled by the size.
struct TextBox {
  double left, top, right, bottom;
};
TextBox textBox(double x, double y, const std::string& s, const platform::Font& font);

// W, H: the size of the editor's surface in twips.
View VIEWSCALE(const Window& w, int W, int H);
// The window VIEWSCALE fits: one of no size on either axis (a single point, an empty drawing)
// stands for the smallest window about its middle.
Window viewedWindow(const Window& w);
// The bounding box of the live points and the ends of the live lines; a coordinate beyond what
// the drawing holds (an old file's) is left out, so the rest of the drawing stays in sight.
Window EXTENTS(const PointsTable& points, const LinesTable& lines);
// The same from the numbers alone, as the editor keeps them with the drawing.
Window EXTENTS(const jobs::DrawingValues& values);

// The drag zoom and the pan, from the window in force and the press and release positions.
// Neither takes the window beyond the coordinates the drawing holds.
Window dragZoom(const Window& w, int W, int H, double xd, double yd, double xu, double yu);
Window pan(const Window& w, int W, int H, double xd, double yd, double xu, double yu);

// The wheel, 120 a notch: forward shows a window 1.25 times smaller a notch (1.25^(delta/120))
// about the ground point under (x, y), which stays under it; backward a larger one. The larger
// side of the window stays between kWheelMinWindow and kWheelMaxWindow: a step that would pass a
// limit stops on it, and at the limit the wheel that way changes nothing (none).
inline constexpr double kWheelNotch = 120;
inline constexpr double kWheelFactor = 1.25;
inline constexpr double kWheelMinWindow = 0.001;   // 1 mm
inline constexpr double kWheelMaxWindow = 100000;  // 100 km
std::optional<Window> wheelZoom(const Window& w, int W, int H, int delta, double x, double y);

void TRIMLINE(platform::Canvas& c, double x1, double y1, double x2, double y2, int colour,
              double t1, double t2);

struct LabelBox {
  double left = 0, top = 0, w = 0, h = 0;
};
LabelBox labelBox(int number, int code, double sx, double sy);
int background(const platform::Canvas& c);
int LABELPOS(const platform::Canvas& c, int number, double sx, double sy);
// circleColour 1 means the background colour.
void DRAWPOINT(platform::Canvas& c, const platform::EditorState& e, int number, double sx,
               double sy, int code, int colour, int circleColour, double extraRadius);

}  // namespace zenko::drawing
