// The plot screen driven by `zenko-cli script`, as a user works it from the options screen:
// the refusal when the plan does not fit, the tiling box, the PDF written, ΕΞΟΔΟΣ back.
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "dxf/export.h"
#include "plot_fixture.h"

namespace zenko::plot::testing {
namespace {

constexpr const char* kOpen =
    "show ANOIGMA\nclick ANOIGMA.BUTTONNEA\ntype ANOIGMA.Text1 PLAN\nclick ANOIGMA.BUTTONOK\n"
    "click EPILOGES.Command6\n";
constexpr const char* kLeave =
    "click EKTYPVSHSXEDIOY.Command3\nstate\nclick EPILOGES.Command4\nclose ANOIGMA\n";

class PlotScreen : public PlotJob {
 public:
  // 100 m by 20 m: three A4 sheets at 1:200, one sheet at 1:1000.
  void SetUp() override {
    PlotJob::SetUp();
    std::vector<P> pts;
    for (int i = 0; i <= 50; ++i) pts.push_back({500.0 + 2 * i, 300.0 + (i % 11) * 2, "1", 1, 3});
    job(pts, {{1, 51, "0"}});
  }
  CliRun script(const std::string& events) {
    const std::string file = root_ + "plot.txt";
    std::ofstream(file) << kOpen << events << kLeave;
    return cli({"script", file});
  }
};

// Lines of the output that start with `prefix`, the prefix left off.
std::vector<std::string> linesAfter(const std::string& out, const std::string& prefix) {
  std::vector<std::string> found;
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);)
    if (line.rfind(prefix, 0) == 0) found.push_back(line.substr(prefix.size()));
  return found;
}

std::vector<std::string> sheetCounts(const std::string& out) {
  return linesAfter(out, "EKTYPVSHSXEDIOY.Label6 shown enabled caption=");
}

const std::string kRefusal =
    "ΤΟ ΣΧΕΔΙΟ ΔΕΝ ΧΩΡΑΕΙ ΣΕ ΕΝΑ ΦΥΛΛΟ A4 ΣΤΗΝ ΚΛΙΜΑΚΑ 1:200 - ΧΩΡΑΕΙ ΣΤΗΝ ΚΛΙΜΑΚΑ 1:1000 Ή ΣΕ "
    "ΠΕΡΙΣΣΟΤΕΡΑ ΦΥΛΛΑ";

TEST_F(PlotScreen, RefusesWhatDoesNotFitThenTilesItOverNumberedSheets) {
  auto r = script(
      "dump EKTYPVSHSXEDIOY\n"
      "click EKTYPVSHSXEDIOY.Command1\n"
      "click EKTYPVSHSXEDIOY.Check3\n"
      "dump EKTYPVSHSXEDIOY\n"
      "click EKTYPVSHSXEDIOY.Command1\n");
  ASSERT_EQ(r.rc, 0) << r.err;
  EXPECT_EQ(r.err, "");
  // The screen names the file and says why before anything is asked of it.
  EXPECT_EQ(linesAfter(r.out, "EKTYPVSHSXEDIOY.Label2 shown enabled caption="),
            (std::vector<std::string>{"\".../ZENKO/QKFILE/PLAN.PDF\" text=\"\" value=0",
                                      "\".../ZENKO/QKFILE/PLAN.PDF\" text=\"\" value=0"}));
  EXPECT_EQ(sheetCounts(r.out), (std::vector<std::string>{"\"" + kRefusal + "\" text=\"\" value=0",
                                                          "\"ΦΥΛΛΑ : 3\" text=\"\" value=0"}));
  // Saving the refused plan wrote nothing; tiled, three A4 pages.
  EXPECT_EQ(linesAfter(r.out, "message: "),
            (std::vector<std::string>{kRefusal, "ΤΟ ΑΡΧΕΙΟ PDF ΓΡΑΦΤΗΚΕ - ΦΥΛΛΑ : 3"}));
  std::vector<PdfPage> pages;
  auto words = pdfWords(pdf(), &pages);
  ASSERT_EQ(pages.size(), 3u);
  for (const auto& p : pages) {
    EXPECT_NEAR(p.w, 210, 0.5);
    EXPECT_NEAR(p.h, 297, 0.5);
  }
  std::string text = runOut("pdftotext -layout '" + pdf() + "' - 2>/dev/null");
  for (const char* t : {"ΦΥΛΛΟ 1 ΑΠΟ 3", "ΦΥΛΛΟ 2 ΑΠΟ 3", "ΦΥΛΛΟ 3 ΑΠΟ 3"})
    EXPECT_NE(text.find(t), std::string::npos) << t;
  // ΕΞΟΔΟΣ is back on the options screen, on the plot button.
  EXPECT_NE(r.out.find("shown: FONTO EPILOGES\nactive: EPILOGES\nfocus: EPILOGES.Command6\n"),
            std::string::npos)
      << r.out;
}

TEST_F(PlotScreen, ScalePaperAndGridComeFromTheScreenAndABadScaleIsRefused) {
  auto r = script(
      "type EKTYPVSHSXEDIOY.Text1 0\n"
      "leave EKTYPVSHSXEDIOY.Text1\n"
      "click EKTYPVSHSXEDIOY.Command1\n"
      "type EKTYPVSHSXEDIOY.Text1 1000\n"
      "leave EKTYPVSHSXEDIOY.Text1\n"
      "click EKTYPVSHSXEDIOY.Option1(1)\n"
      "click EKTYPVSHSXEDIOY.Option2(1)\n"
      "click EKTYPVSHSXEDIOY.Check2\n"
      "type EKTYPVSHSXEDIOY.Text2 20\n"
      "leave EKTYPVSHSXEDIOY.Text2\n"
      "dump EKTYPVSHSXEDIOY\n"
      "click EKTYPVSHSXEDIOY.Command1\n");
  ASSERT_EQ(r.rc, 0) << r.err;
  EXPECT_EQ(linesAfter(r.out, "message: "),
            (std::vector<std::string>{dxf::kMsgScale, "ΤΟ ΑΡΧΕΙΟ PDF ΓΡΑΦΤΗΚΕ - ΦΥΛΛΑ : 1"}));
  EXPECT_EQ(sheetCounts(r.out), (std::vector<std::string>{"\"ΦΥΛΛΑ : 1\" text=\"\" value=0"}));
  // The grid's spacing is asked for only with the grid.
  EXPECT_EQ(linesAfter(r.out, "EKTYPVSHSXEDIOY.Text2 "),
            (std::vector<std::string>{"shown enabled caption=\"\" text=\"20\" value=0"}));
  // A3 landscape at 1:1000; the grid every 20 m from 500 to 620 along X, labelled.
  std::vector<PdfPage> pages;
  auto words = pdfWords(pdf(), &pages);
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_NEAR(pages[0].w, 420, 0.5);
  EXPECT_NEAR(pages[0].h, 297, 0.5);
  std::set<std::string> labels;
  for (const auto& w : words)
    for (const char* t : {"500", "520", "540", "560", "580", "600", "620", "1:1000"})
      if (w.text == t) labels.insert(t);
  EXPECT_EQ(labels.size(), 8u);
}

}  // namespace
}  // namespace zenko::plot::testing
