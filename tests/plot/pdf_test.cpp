// zenko-cli plot end to end: the PDF read back with poppler's tools against the DXF export.
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <set>
#include <sstream>

#include "plot_fixture.h"

namespace zenko::plot::testing {
namespace {

using dxf::testing::entities;

// A small parcel: every label place, heights, the six colours and one line to a deleted point.
std::vector<P> parcel() {
  return {{1000.0, 2000.0, "12.345", 1, 1}, {1030.5, 2004.0, "-1.2", 1, 2},
          {1028.0, 2031.0, "OXI", 1, 3},    {1002.0, 2027.5, "0", 1, 4},
          {1015.0, 2015.0, "5.5", 1, 5},    {1010.0, 2008.0, "7.25", 1, 6},
          {1022.0, 2022.0, "3", 1, 7},      {1008.0, 2021.0, "4", 1, 8},
          {1012.0, 2030.0, "9", 0, 1}};
}
std::vector<L> parcelLines() {
  return {{1, 2, "0"}, {2, 3, "192"}, {3, 4, "12583104"}, {4, 1, "32768"}, {5, 6, "12582912"},
          {6, 7, "12632256"}, {7, 9, "0"}};
}

constexpr double kTol = 0.3;  // mm on paper

// Which part of the word's box stands on its attachment point horizontally; vertically the
// box's bottom less where the baseline sits for the row (the font's descent is one shift).
double anchorX(const Word& w, char attach) {
  int col = (attach - '1') % 3;
  return col == 0 ? w.x0 : col == 1 ? w.cx() : w.x1;
}
double anchorY(const Word& w, char attach, double h) {
  int row = (attach - '1') / 3;
  return w.y1 - (row == 0 ? h : row == 1 ? h / 2 : 0);
}

struct Placed {
  std::string text;
  double x, y;  // ground
  char attach;
};

std::vector<Placed> dxfTexts(const std::string& bytes, const std::string& layer) {
  std::vector<Placed> out;
  for (const auto& e : entities(bytes))
    if (e.type == "MTEXT" && e.value("8") == layer)
      out.push_back({e.value("1"), e.num("10"), e.num("20"), e.value("71")[0]});
  return out;
}

// The numbers of the DXF found in the PDF at the DXF's insertion points, by one shift.
void expectNumbersWhereDxfPutsThem(const std::vector<Word>& words, const std::vector<Placed>& dxfNumbers,
                                   double S) {
  const double k = 1000 / S, h = dxf::Sizes::forScale(S).numberHeight() * k;
  bool first = true;
  double sx = 0, sy = 0;
  ASSERT_FALSE(dxfNumbers.empty());
  for (const auto& n : dxfNumbers) {
    auto it = std::find_if(words.begin(), words.end(), [&](const Word& w) { return w.text == n.text; });
    ASSERT_NE(it, words.end()) << "number " << n.text << " not in the PDF";
    double dx = anchorX(*it, n.attach) - n.x * k, dy = anchorY(*it, n.attach, h) + n.y * k;
    if (first) {
      sx = dx, sy = dy, first = false;
      continue;
    }
    EXPECT_NEAR(dx, sx, kTol) << "number " << n.text << " attachment " << n.attach;
    EXPECT_NEAR(dy, sy, kTol) << "number " << n.text << " attachment " << n.attach;
  }
}

TEST_F(PlotJob, NumbersStandWhereTheDxfPutsThemAtTheScaleAsked) {
  job(parcel(), parcelLines());
  for (const char* scale : {"200", "250", "500"}) {
    SCOPED_TRACE(scale);
    auto r = cli({"plot", "PLAN", "--scale", scale, "--heights"});
    ASSERT_EQ(r.rc, 0) << r.err;
    EXPECT_EQ(r.out, "ΦΥΛΛΑ: 1\n");
    auto d = cli({"export-dxf", "PLAN", "--scale", scale, "--heights"});
    ASSERT_EQ(d.rc, 0) << d.err;
    std::vector<PdfPage> pages;
    auto words = pdfWords(pdf(), &pages);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_NEAR(pages[0].w, 210, 0.5);
    EXPECT_NEAR(pages[0].h, 297, 0.5);
    auto numbers = dxfTexts(slurp(dxf()), "ΑΡΙΘΜΟΙ");
    EXPECT_EQ(numbers.size(), 8u);  // the deleted point has none
    expectNumbersWhereDxfPutsThem(words, numbers, std::stod(scale));
    // The heights as the export writes them, the point without one has none.
    for (const char* t : {"(+12.35)", "(-1.20)", "(+5.50)", "(+7.25)"})
      EXPECT_TRUE(std::any_of(words.begin(), words.end(), [&](const Word& w) { return w.text == t; })) << t;
  }
}

TEST_F(PlotJob, TitleBlockIsSearchableGreekTextWithTheFontEmbedded) {
  job(parcel(), parcelLines());
  {
    auto site = jobs::WRITESITE(jobs::JobRef{root_, "PLAN"}, {"ΑΓΡΟΤΕΜΑΧΙΟ ΣΤΗ ΘΕΣΗ ΛΑΚΚΑ", "ΠΑΠΑΔΟΠΟΥΛΟΣ"});
    ASSERT_TRUE(site.ok());
  }
  ASSERT_EQ(cli({"plot", "PLAN", "--paper", "A3", "--landscape"}).rc, 0);
  std::string text = runOut("pdftotext -layout '" + pdf() + "' - 2>/dev/null");
  for (const char* t : {"ΑΓΡΟΤΕΜΑΧΙΟ ΣΤΗ ΘΕΣΗ ΛΑΚΚΑ", "ΠΑΠΑΔΟΠΟΥΛΟΣ", "ΚΛΙΜΑΚΑ 1:200", "ΦΥΛΛΟ 1 ΑΠΟ 1", "PLAN",
                        "SCL"})
    EXPECT_NE(text.find(t), std::string::npos) << t;
  std::vector<PdfPage> pages;
  pdfWords(pdf(), &pages);
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_NEAR(pages[0].w, 420, 0.5);
  EXPECT_NEAR(pages[0].h, 297, 0.5);
  std::string fonts = runOut("pdffonts '" + pdf() + "' 2>/dev/null");
  EXPECT_NE(fonts.find("LiberationSans"), std::string::npos) << fonts;
  // Every font's "emb" column, fifth from the end of its row, says yes.
  std::istringstream in(fonts);
  std::string row;
  int fontRows = 0;
  for (int n = 0; std::getline(in, row); ++n) {
    if (n < 2 || row.empty()) continue;
    std::istringstream cols(row);
    std::vector<std::string> t{std::istream_iterator<std::string>(cols), {}};
    ASSERT_GE(t.size(), 5u) << row;
    EXPECT_EQ(t[t.size() - 5], "yes") << row;
    ++fontRows;
  }
  EXPECT_GE(fontRows, 1);
}

TEST_F(PlotJob, GridLabelsNameTheirLines) {
  // X from 103 to 158: the grid runs from 100 to 160, Y from 40 to 80.
  job({{103, 41, "1", 1, 3}, {158, 47, "2", 1, 3}, {130, 79, "3", 1, 3}}, {}, false);
  auto r = cli({"plot", "PLAN", "--grid", "10", "--scale", "500"});
  ASSERT_EQ(r.rc, 0) << r.err;
  ASSERT_EQ(cli({"export-dxf", "PLAN", "--grid", "10", "--scale", "500"}).rc, 0);
  auto words = pdfWords(pdf());
  const double k = 1000 / 500.0;
  // The shift from ground to paper, as the point numbers give it.
  auto numbers = dxfTexts(slurp(dxf()), "ΑΡΙΘΜΟΙ");
  expectNumbersWhereDxfPutsThem(words, numbers, 500);
  auto w1 = std::find_if(words.begin(), words.end(), [](const Word& w) { return w.text == "1"; });
  ASSERT_NE(w1, words.end());
  const double nh = dxf::Sizes::forScale(500).numberHeight() * k;
  const double sx = w1->x0 - numbers[0].x * k, sy = anchorY(*w1, numbers[0].attach, nh) + numbers[0].y * k;
  std::set<double> xs, ys;
  (void)sx;
  for (const auto& w : words) {
    if (w.text.size() < 2 || w.page != 0) continue;
    double v = std::atof(w.text.c_str());
    if (v >= 100 && v <= 160) {  // X labels, under the frame
      EXPECT_NEAR(w.cx(), v * k + sx, kTol) << w.text;
      xs.insert(v);
    } else if (v >= 40 && v <= 80) {  // left of the frame: Y labels, centred on their line
      EXPECT_NEAR((w.y0 + w.y1) / 2, -v * k + sy, 1.0) << w.text;
      EXPECT_LT(w.x1, 100 * k + sx) << w.text;
      ys.insert(v);
    }
  }
  EXPECT_EQ(xs, (std::set<double>{100, 110, 120, 130, 140, 150, 160}));
  EXPECT_EQ(ys, (std::set<double>{40, 50, 60, 70, 80}));
}

TEST_F(PlotJob, TiledPlanHoldsEveryPointOnceInPlace) {
  // 100 m by 20 m: three A4 sheets at 1:200, one row.
  std::vector<P> pts;
  for (int i = 0; i <= 50; ++i) pts.push_back({500.0 + 2 * i, 300.0 + (i % 11) * 2, "1", 1, 3});
  job(pts, {{1, 51, "0"}});
  auto refused = cli({"plot", "PLAN"});
  EXPECT_EQ(refused.rc, 1);
  EXPECT_EQ(refused.err, "ΤΟ ΣΧΕΔΙΟ ΔΕΝ ΧΩΡΑΕΙ ΣΕ ΕΝΑ ΦΥΛΛΟ A4 ΣΤΗΝ ΚΛΙΜΑΚΑ 1:200 - ΧΩΡΑΕΙ ΣΤΗΝ "
                         "ΚΛΙΜΑΚΑ 1:1000 Ή ΣΕ ΠΕΡΙΣΣΟΤΕΡΑ ΦΥΛΛΑ\n");
  EXPECT_FALSE(std::filesystem::exists(pdf()));
  auto r = cli({"plot", "PLAN", "--tile"});
  ASSERT_EQ(r.rc, 0) << r.err;
  EXPECT_EQ(r.out, "ΦΥΛΛΑ: 3\n");
  ASSERT_EQ(cli({"export-dxf", "PLAN"}).rc, 0);
  auto numbers = dxfTexts(slurp(dxf()), "ΑΡΙΘΜΟΙ");
  ASSERT_EQ(numbers.size(), 51u);
  std::vector<PdfPage> pages;
  auto words = pdfWords(pdf(), &pages);
  ASSERT_EQ(pages.size(), 3u);
  const double k = 5;
  std::vector<double> shift(3, NAN);
  std::vector<int> perPage(3, 0);
  for (const auto& n : numbers) {
    std::vector<const Word*> found;
    for (const auto& w : words)
      if (w.text == n.text && w.y0 < 297 - 10 - kStripMm) found.push_back(&w);  // not the title block
    ASSERT_EQ(found.size(), 1u) << "point " << n.text << " numbered " << found.size() << " times";
    const Word& w = *found[0];
    ++perPage[static_cast<size_t>(w.page)];
    double dx = w.x0 - n.x * k;
    auto& s = shift[static_cast<size_t>(w.page)];
    if (std::isnan(s)) s = dx;
    EXPECT_NEAR(dx, s, kTol) << "point " << n.text << " on sheet " << w.page + 1;
  }
  for (int c : perPage) EXPECT_GT(c, 0);
  // Neighbouring sheets show ground one sheet less the overlap apart: 190 - 10 mm.
  EXPECT_NEAR(shift[0] - shift[1], 180, kTol);
  EXPECT_NEAR(shift[1] - shift[2], 180, kTol);
  std::string text = runOut("pdftotext -layout '" + pdf() + "' - 2>/dev/null");
  EXPECT_NE(text.find("ΦΥΛΛΟ 3 ΑΠΟ 3"), std::string::npos);
}

TEST_F(PlotJob, BadInputWritesNothingAndSaysWhy) {
  job(parcel(), parcelLines());
  struct Case {
    std::vector<std::string> args;
    int rc;
    std::string err;
  };
  const std::vector<Case> cases = {
      {{"--scale", "0"}, 1, dxf::kMsgScale},
      {{"--scale", "-200"}, 1, dxf::kMsgScale},
      {{"--scale", "abc"}, 1, dxf::kMsgScale},
      {{"--grid", "0"}, 1, dxf::kMsgGridSpacing},
      {{"--scale", "50", "--tile", "--paper", "A4"}, 0, ""},  // the parcel needs 4 x 3 sheets at 1:50
      {{"--paper", "A5"}, 2, ""},
      {{"--scale"}, 2, ""},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = {"plot", "PLAN"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    auto r = cli(args);
    SCOPED_TRACE(c.args[0] + " " + (c.args.size() > 1 ? c.args[1] : ""));
    EXPECT_EQ(r.rc, c.rc) << r.err;
    if (c.rc == 1) {
      EXPECT_EQ(r.err, c.err + "\n");
    }
    if (c.rc != 0) EXPECT_FALSE(std::filesystem::exists(pdf()));
    std::filesystem::remove(pdf());
  }
  // A drawing of 3 km at 1:50 on A4 would take thousands of sheets.
  job({{0, 0, "1"}, {3000, 3000, "1"}}, {}, true, "FAR");
  auto far = cli({"plot", "FAR", "--scale", "50", "--tile"});
  EXPECT_EQ(far.rc, 1);
  EXPECT_EQ(far.err, std::string(kMsgTooManySheets) + "\n");
  EXPECT_FALSE(std::filesystem::exists(pdf("FAR")));
  // Only deleted points: nothing to plot.
  job({{0, 0, "1", 0}}, {}, true, "EMPTY");
  auto empty = cli({"plot", "EMPTY"});
  EXPECT_EQ(empty.rc, 1);
  EXPECT_EQ(empty.err, std::string(kMsgEmpty) + "\n");
}

TEST_F(PlotJob, FailingDiskLeavesTheOldPdfWhole) {
  job(parcel(), parcelLines());
  ASSERT_EQ(cli({"plot", "PLAN"}).rc, 0);
  const std::string before = slurp(pdf());
  ASSERT_GT(before.size(), 4096u);
  // A file-size limit below the new PDF: its write fails as on a full disk.
  std::string cmd = "ulimit -f 2; " + zenko::testing::quote(ZENKO_CLI) + " --root " +
                    zenko::testing::quote(root_) + " plot PLAN --paper A3 >/dev/null 2>&1";
  int status = std::system(("bash -c " + zenko::testing::quote(cmd)).c_str());
  EXPECT_NE(WEXITSTATUS(status), 0);
  EXPECT_EQ(slurp(pdf()), before);
  for (const auto& e : std::filesystem::directory_iterator(root_ + "ZENKO/QKFILE"))
    EXPECT_EQ(e.path().string().find(".tmp"), std::string::npos) << e.path();
}

}  // namespace
}  // namespace zenko::plot::testing
