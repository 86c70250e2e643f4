// zenko-cli script drives the editor on a solved job: the saved surface shows every point,
// line and number where the view puts them, and the zoom and pan leave their windows.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "drawing/view.h"
#include "jobs/test_workspace.h"
#include "solution/solution_fixture.h"
#include "traverse_job.h"

namespace zenko::drawing {
namespace {

using jobs::Field;
using solution::testing::TempJob;
using testing::run;
using testing::writeTraverse;

// Takes the text after "name " on the last line that starts with it, so when a script dumps
// several times the latest value wins; with no matching line it returns an empty string.
std::string value(const std::string& dump, const std::string& name) {
  std::istringstream in(dump);
  std::string line;
  std::string last;
  while (std::getline(in, line))
    if (line.rfind(name + " ", 0) == 0) last = line.substr(name.size() + 1);
  return last;
}

TEST(EditorScript, OpensASolvedJobDrawsItAndZoomsAndPans) {
  TempJob tj("ΟΔΕΥΣΗ");
  writeTraverse(tj.job());
  // The catalogue lists the one job and then EOF, in CRLF lines; the script's open dialog later
  // selects its first row.
  zenko::testing::spit(jobs::cataloguePath(tj.root()), zenko::testing::crlfFile({"ΟΔΕΥΣΗ", "EOF"}));
  // Prefix for every command: the built CLI binary with this temporary root, both in single quotes
  // so the shell keeps paths with spaces whole.
  const std::string cli = std::string("'") + ZENKO_CLI + "' --root '" + tj.root() + "' ";
  int rc = -1;
  std::string out = run(cli + "solve ΟΔΕΥΣΗ", rc);
  ASSERT_EQ(rc, 0) << out;
  // Lines in three colours between the stations, one of them to a deleted point.
  PointsTable pts = *READPOINTS(tj.job());
  LinesTable lns;
  ASSERT_GE(pts.N, 10);
  const int colours[] = {192, 32768, 12582912};
  for (int k = 1; k <= 3; ++k) {
    auto& l = lns.append();
    l.START = Field::number(k);
    l.END = Field::number(k + 1);
    // The colour is packed with red in the low byte, green in the next and blue above it, as the
    // check at the end unpacks it; 32768 >> 8 is 128, a green of 128.
    l.COLOUR = Field::number(colours[k - 1]);
    l.STATUS = Field::number(1);
    l.reserved5 = l.reserved6 = Field::number(0);
  }
  // The last point gets STATUS 0, and the surface check below expects its spot to stay white.
  pts[pts.N].STATUS = Field::number(0);
  ASSERT_TRUE(WRITEDRAWING(tj.job(), pts, lns).ok());

  // ZENKO_EDITOR_JOB=DIR keeps the solved job there (a root folder) for a look in the program.
  if (const char* keep = std::getenv("ZENKO_EDITOR_JOB")) {
    // Only the ZENKO folder under the root is copied, merged into any existing one.
    std::filesystem::copy(tj.root() + "ZENKO", std::string(keep) + "/ZENKO",
                          std::filesystem::copy_options::recursive |
                              std::filesystem::copy_options::overwrite_existing);
  }
  const std::string png = tj.root() + "drawing.png";
  // One run: open the first catalogue row, go on with EPILOGES.Command2, save the canvas to the
  // png, then dump the editor's controls.
  std::string script =
      "show ANOIGMA\nclick ANOIGMA.BUTTONARXEIOY\nselect ANOIGMA.List1 1\n"
      "click ANOIGMA.BUTTONOK\nclick EPILOGES.Command2\ncanvas " +
      png +
      "\n"
      "dump SXEDIOOUONHS\n";
  zenko::testing::spit(tj.root() + "s1.txt", script);
  out = run(cli + "script '" + tj.root() + "s1.txt'", rc);
  ASSERT_EQ(rc, 0) << out;
  if (const char* keep = std::getenv("ZENKO_EDITOR_JOB"))
    std::filesystem::copy_file(png, std::string(keep) + "/drawing.png",
                               std::filesystem::copy_options::overwrite_existing);

  QImage img(QString::fromStdString(png));
  // The saved image holds one pixel for every 15 design units, rounded up, so a width of 15001
  // would give 1001 pixels; the scans below step by 15 for the same reason.
  ASSERT_EQ(img.width(), (kDesignWidth + 14) / 15);
  ASSERT_EQ(img.height(), (kDesignHeight + 14) / 15);
  PointsTable drawn = *READPOINTS(tj.job());
  LinesTable lines = *READLINES(tj.job());
  // With no zoom yet, the editor's window should equal the extents of the stored points and lines,
  // printed in shortest form.
  Window w = EXTENTS(drawn, lines);
  EXPECT_EQ(value(out, "EISAGVGH.XMIN"), text::formatShortest(w.XMIN));
  EXPECT_EQ(value(out, "EISAGVGH.YMAX"), text::formatShortest(w.YMAX));
  View v = VIEWSCALE(w, kDesignWidth, kDesignHeight);
  // Reads the pixel under design coordinates with the alpha byte masked off, so it compares
  // directly with 0xRRGGBB values.
  auto pixel = [&](double x, double y) {
    return img.pixel(platform::RasterCanvas::pixelOf(x), platform::RasterCanvas::pixelOf(y)) &
           0xFFFFFF;
  };
  for (int k = 1; k <= drawn.N; ++k) {
    double sx = v.sx(drawn[k].X.num()), sy = v.sy(drawn[k].Y.num());
    // A point that is not live must leave its spot white.
    if (!drawn[k].live()) {
      EXPECT_EQ(pixel(sx, sy), 0xFFFFFFu) << "deleted point " << k;
      continue;
    }
    EXPECT_EQ(pixel(sx, sy), qRgb(64, 0, 64) & 0xFFFFFFu) << "point " << k;
    // A live point is inked at its centre and again 30 units to its right, the mark the message
    // calls its circle.
    EXPECT_EQ(pixel(sx + 30, sy), qRgb(64, 0, 64) & 0xFFFFFFu) << "circle of " << k;
    int code = static_cast<int>(drawn[k].LABELPOS.num());
    ASSERT_GE(code, 1);
    ASSERT_LE(code, 8);
    LabelBox b = labelBox(k, code, sx, sy);
    int ink = 0;
    // Counts non-white pixels over the label box and the three pixel rows (45 units) above it;
    // four or more means a number was drawn there.
    for (double y = b.top - 45; y < b.top + b.h; y += 15)
      for (double x = b.left; x < b.left + b.w; x += 15)
        if (pixel(x, y) != 0xFFFFFFu) ++ink;
    EXPECT_GE(ink, 4) << "number of " << k << " in box " << code;
  }
  for (int k = 1; k <= lines.M; ++k) {
    const auto& a = drawn[static_cast<int>(lines[k].START.num())];
    const auto& b = drawn[static_cast<int>(lines[k].END.num())];
    double mx = v.sx((a.X.num() + b.X.num()) / 2), my = v.sy((a.Y.num() + b.Y.num()) / 2);
    QColor want(colours[k - 1] & 0xFF, (colours[k - 1] >> 8) & 0xFF, colours[k - 1] >> 16);
    bool found = false;
    // Searches the 3 by 3 pixels around the midpoint, since rounding to the 15-unit grid can put a
    // thin line beside the exact midpoint pixel.
    for (int dy = -15; dy <= 15 && !found; dy += 15)
      for (int dx = -15; dx <= 15 && !found; dx += 15)
        found = pixel(mx + dx, my + dy) == (want.rgb() & 0xFFFFFFu);
    EXPECT_TRUE(found) << "line " << k;
  }

  // Zoom on point 3 by 20 m, everything again, a drag zoom and a pan.
  const double x3 = drawn[3].X.num(), y3 = drawn[3].Y.num();
  // Four dumps in order: after zooming on point 3 with 20, after ZOOMALL, after a drag zoom and
  // after a pan; each dump adds one XMIN line.
  script =
      "show ANOIGMA\nclick ANOIGMA.BUTTONARXEIOY\nselect ANOIGMA.List1 1\n"
      "click ANOIGMA.BUTTONOK\nclick EPILOGES.Command2\n"
      "click SXEDIOOUONHS.ZOOM\ntype SXEDIOOUONHS.Text1 3\ntype SXEDIOOUONHS.Text2 20\n"
      "enter SXEDIOOUONHS.Text2\ndump SXEDIOOUONHS\n"
      "click SXEDIOOUONHS.ZOOMALL\ndump SXEDIOOUONHS\n"
      "click SXEDIOOUONHS.ZOOMR\nmouse SXEDIOOUONHS down 6000 6000\n"
      "mouse SXEDIOOUONHS up 7500 5000\ndump SXEDIOOUONHS\n"
      "click SXEDIOOUONHS.KINHSHSXEDIOY\nmouse SXEDIOOUONHS down 6000 6000\n"
      "mouse SXEDIOOUONHS up 6900 6300\ndump SXEDIOOUONHS\n";
  zenko::testing::spit(tj.root() + "s2.txt", script);
  out = run(cli + "script '" + tj.root() + "s2.txt'", rc);
  ASSERT_EQ(rc, 0) << out;
  std::vector<std::string> xmins;
  {
    std::istringstream in(out);
    std::string line;
    while (std::getline(in, line))
      if (line.rfind("EISAGVGH.XMIN ", 0) == 0) xmins.push_back(line.substr(14));
  }
  ASSERT_EQ(xmins.size(), 4u);
  // Zooming on point 3 with 20 puts the left edge 20 west of that point.
  EXPECT_EQ(xmins[0], text::formatShortest(x3 - 20));
  EXPECT_EQ(xmins[1], text::formatShortest(w.XMIN));
  // ZOOMALL brought back w, so the drag zoom is worked out from w, and the pan from that zoomed
  // window, with the same mouse coordinates the script sent.
  Window zoomed = dragZoom(w, kDesignWidth, kDesignHeight, 6000, 6000, 7500, 5000);
  EXPECT_EQ(xmins[2], text::formatShortest(zoomed.XMIN));
  Window panned = pan(zoomed, kDesignWidth, kDesignHeight, 6000, 6000, 6900, 6300);
  EXPECT_EQ(xmins[3], text::formatShortest(panned.XMIN));
  EXPECT_EQ(value(out, "EISAGVGH.YMAX"), text::formatShortest(panned.YMAX));
  // The mode button clicked last is still recorded after the pan.
  EXPECT_EQ(value(out, "EISAGVGH.BUTTONCLICK"), "KINHSHSXEDIOY");
  (void)y3;
}

}  // namespace
}  // namespace zenko::drawing
