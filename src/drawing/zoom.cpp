// Zoom and pan: the four commands of the tools frame that change the view window.
#include "drawing/command_support.h"
#include "drawing/commands.h"
#include "drawing/sxediooyonhs.h"
#include "text/number.h"

namespace zenko::drawing {
namespace {

using platform::num;

void widenRadius(SXEDIOOUONHS& s) {
  s.Text2.width = 800;
}

// OK with "ZOOM": a square around a point, or everything for 0 and 0.
void zoomWindow(SXEDIOOUONHS& s) {
  double P = text::numberOr0(s.Text1.text), D = text::numberOr0(s.Text2.text);
  auto& e = s.EISAGVGH();
  if (P == 0 && D == 0) {
    e.BUTTONCLICK.clear();
    s.REPAINT();
    return;
  }
  auto points = READPOINTS(s.job());
  int N = points ? points->N : 0;
  bool far = false;
  if (P >= 1 && P <= N && D >= 0.5) {
    const PointRecord& c = (*points)[static_cast<int>(text::roundHalfEven(num(e.PRVTO)))];
    const double X = c.X.num(), Y = c.Y.num(), R = num(e.DEYTERO);
    // A window beyond the coordinates the drawing holds has no sensible scale.
    far = !inRange(X - R, Y - R) || !inRange(X + R, Y + R);
    if (!far) {
      s.REPAINT();
      return;
    }
  }
  s.Text1.text.clear();
  s.Text2.text.clear();
  s.desktop().setFocus(s.Text1);
  if (far) s.Label8.caption = kMsgFarCoordinate;
}

void repaint(SXEDIOOUONHS& s) {
  s.REPAINT();
}

}  // namespace

std::vector<Command> zoomCommands() {
  Arming zoom;
  zoom.title = "ZOOM ΣΧΕΔΙΟΥ                                       ( ΓΙΑ ΖΟΟΜ ALL ΔΩΣΕ  0 , 0 )";
  zoom.captions[1] = "ΑΡ. ΣΗΜΕΙΟΥ :";
  zoom.captions[2] = "ΑΚΤΙΝΑ(m) :";
  zoom.fields = 2;
  zoom.extra = widenRadius;

  Arming zoomAll;
  zoomAll.ok = false;

  Arming dragZoom;
  dragZoom.title = "ΖΟΟΜ ΣΧΕΤΙΚΟ";
  dragZoom.help = "ΖΟΟΜ ΣΧΕΔΙΟΥ ΜΕ ΠΑΤΗΜΑ ΚΑΙ ΣΥΡΣΙΜΟ ΤΟΥ ΠΟΝΤΙΚΙΟΥ";
  dragZoom.ok = false;

  Arming panning;
  panning.title = "ΚΙΝΗΣΗ ΣΧΕΔΙΟΥ";
  panning.help = "ΚΙΝΗΣΗ ΤΟΥ ΣΧΕΔΙΟΥ ΜΕ ΠΑΤΗΜΑ ΚΑΙ ΣΥΡΣΙΜΟ ΤΟΥ ΠΟΝΤΙΚΙΟΥ";
  panning.ok = false;

  return {
      {"ZOOM", "ZOOM", zoom, zoomWindow, nullptr},
      {"ZOOMALL", "ZOOMALL", zoomAll, nullptr, repaint},
      {"ZOOMR", "ZOOMR", dragZoom, nullptr, nullptr},
      {"KINHSHSXEDIOY", "KINHSHSXEDIOY", panning, nullptr, nullptr},
  };
}

}  // namespace zenko::drawing
