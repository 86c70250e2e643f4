// The DXF export screen, driven headless through the Desktop from the options screen.
#include <set>

#include "app/all_screens.h"
#include "dxf/export.h"
#include "dxf/paragvghdxf.h"
#include "dxf_fixture.h"
#include "platform/desktop.h"

namespace zenko::dxf {
namespace {

using platform::Control;
using testing::L;
using testing::P;

// Stores the expression's status once in st_, so a call such as d.click runs a single time. On
// failure the assertion message shows the expression text and the status message. The do/while
// wrapper makes the macro one statement, so it can sit in an unbraced if, as it does in the
// refused-export loop.
#define OK(expr)                                             \
  do {                                                       \
    auto st_ = (expr);                                       \
    ASSERT_TRUE(st_.ok()) << #expr << ": " << st_.message(); \
  } while (0)

class ExportScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    // Screens must be registered on the Desktop before d.show or any click can find them by name.
    app::registerAllScreens(d);
    // Points the Desktop at the temporary root, so jobs are read there and the exported file lands
    // under root, where dxf() looks for it.
    d.state.rootOverride = root.path();
    // The "12.5" given to ΥΨΗ here reappears as "(+12.50)" in the exported bytes checked in
    // ExportWritesTheFileAndReturns.
    testing::makeJob(root.path(), "ΥΨΗ", true, {{100, 200, "12.5", 1, 3}, {130, 240, "OXI", 1, 5}},
                     {{1, 2, "192"}});
    testing::makeJob(root.path(), "ΚΑΤΟΨΗ", false, {{0, 0, "OXI"}}, {});
    // Every test starts from ANOIGMA, the screen openExport clicks first.
    d.show("ANOIGMA");
  }

  // Walks the user's path: new job on ANOIGMA, type the name, OK to EPILOGES, then Command3 to the
  // export screen. ASSERT inside a helper returns only from the helper, so a failed step shows up
  // again at the caller's next check on active().
  void openExport(const std::string& job) {
    OK(d.click("ANOIGMA", "BUTTONNEA"));
    OK(d.type("ANOIGMA", "Text1", job));
    OK(d.click("ANOIGMA", "BUTTONOK"));
    ASSERT_EQ(active(), "EPILOGES");
    OK(d.click("EPILOGES", "Command3"));
    ASSERT_EQ(active(), "PARAGVGHDXF");
  }
  // Used between two openExport calls in one test, so the next job can be opened.
  void leaveJob() {
    ASSERT_EQ(active(), "EPILOGES");
    OK(d.click("EPILOGES", "Command4"));
  }

  // Looks the control up on the screen object itself, so its state can be read while the screen is
  // hidden or after it is reopened.
  Control& ctl(const std::string& name) { return *d.screen("PARAGVGHDXF").control(name); }
  // Gives "-" when no screen is active, so a comparison fails with a readable value.
  std::string active() const { return d.active() ? d.active()->name() : "-"; }
  std::set<std::string> shownControls() {
    std::set<std::string> names;
    for (auto* c : d.screen("PARAGVGHDXF").controls())
      if (c->shown()) names.insert(c->fullName());
    return names;
  }
  std::string dxf(const std::string& job) const { return root.path() + "ZENKO/QKFILE/" + job + ".DXF"; }

  // Members are built in declaration order; d is handed port by reference, so port must be
  // declared above d.
  testing::TempRoot root;
  platform::RecordingPort port;
  platform::Desktop d{port};
};

// Label4 and Text2 are absent: the spacing caption and field stay hidden until Check2 is checked.
const std::set<std::string> kAll = {"Label1", "Label2", "Label3", "Text1", "Check1", "Check2",
                                    "Command1", "Command2"};

TEST_F(ExportScreen, OpensFromTheOptionsScreenWithItsCaptions) {
  openExport("ΥΨΗ");
  auto& f = d.screen("PARAGVGHDXF");
  EXPECT_EQ(f.caption, "ΠΑΡΑΓΩΓΗ ΑΡΧΕΙΟΥ  .dxf");
  EXPECT_TRUE(f.centred);
  EXPECT_EQ(ctl("Label1").caption, "ΠΑΡΑΓΩΓΗ ΑΡΧΕΙΟΥ  :");
  EXPECT_EQ(ctl("Label2").caption, std::string("...") + jobs::kSep + "ZENKO" + jobs::kSep + "QKFILE" +
                                       jobs::kSep + "ΥΨΗ.DXF");
  EXPECT_EQ(ctl("Label3").caption, "ΚΛΙΜΑΚΑ ΣΧΕΔΙΑΣΗΣ        1 :");
  EXPECT_EQ(ctl("Check1").caption, " ΜΕ ΑΝΑΓΡΑΦΗ ΤΩΝ ΥΨΟΜΕΤΡΩΝ");
  EXPECT_EQ(ctl("Check2").caption, " ΚΑΝΑΒΟΣ");
  EXPECT_EQ(ctl("Label4").caption, "ΑΠΟΣΤΑΣΗ (m) :");
  EXPECT_EQ(ctl("Command1").caption, "ΑΚΥΡΟ");
  EXPECT_EQ(ctl("Command2").caption, "ΠΑΡΑΓΩΓΗ");
  EXPECT_EQ(shownControls(), kAll);
  // The screens behind take no input.
  EXPECT_FALSE(d.isShown("EPILOGES"));
  EXPECT_FALSE(d.isEnabled("FONTO"));
  // FONTO is disabled while the export screen is up, so a click on it returns a non-ok status.
  EXPECT_FALSE(d.click("FONTO", "Label1").ok());
  EXPECT_TRUE(port.messages.empty());
}

TEST_F(ExportScreen, GridSpacingShownExactlyWhileTheGridIsChecked) {
  openExport("ΥΨΗ");
  OK(d.click("PARAGVGHDXF", "Check2"));
  EXPECT_EQ(ctl("Check2").value, 1);
  EXPECT_TRUE(ctl("Label4").shown());
  EXPECT_TRUE(ctl("Text2").shown());
  OK(d.click("PARAGVGHDXF", "Check2"));
  EXPECT_FALSE(ctl("Label4").shown());
  EXPECT_FALSE(ctl("Text2").shown());
  // A hidden field refuses typing, so the spacing cannot be set while the grid is off.
  EXPECT_FALSE(d.type("PARAGVGHDXF", "Text2", "10").ok());
  // Left checked, it is still checked, with its spacing in view, when the screen comes back.
  OK(d.click("PARAGVGHDXF", "Check2"));
  OK(d.type("PARAGVGHDXF", "Text2", "25"));
  // Command1 only hides the screen; reopening it with Command3 shows the same instance, with its
  // values.
  OK(d.click("PARAGVGHDXF", "Command1"));
  OK(d.click("EPILOGES", "Command3"));
  EXPECT_EQ(ctl("Check2").value, 1);
  EXPECT_TRUE(ctl("Text2").shown());
  EXPECT_EQ(ctl("Text2").text, "25");
}

TEST_F(ExportScreen, HeightsBoxFollowsTheJob) {
  openExport("ΥΨΗ");
  OK(d.click("PARAGVGHDXF", "Check1"));
  EXPECT_EQ(ctl("Check1").value, 1);
  OK(d.click("PARAGVGHDXF", "Command1"));
  leaveJob();
  // Plan only: unchecked and hidden.
  openExport("ΚΑΤΟΨΗ");
  EXPECT_EQ(ctl("Check1").value, 0);
  EXPECT_FALSE(ctl("Check1").shown());
  OK(d.click("PARAGVGHDXF", "Command1"));
  leaveJob();
  // A job with heights again: the box is back, unchecked.
  openExport("ΥΨΗ");
  EXPECT_TRUE(ctl("Check1").shown());
  EXPECT_EQ(ctl("Check1").value, 0);
}

TEST_F(ExportScreen, ExportWritesTheFileAndReturns) {
  openExport("ΥΨΗ");
  OK(d.type("PARAGVGHDXF", "Text1", "250,5"));
  // Leaving Text1 turns the decimal comma into a point: "250,5" becomes "250.5".
  OK(d.leave("PARAGVGHDXF", "Text1"));
  EXPECT_EQ(ctl("Text1").text, "250.5");
  OK(d.click("PARAGVGHDXF", "Check1"));
  OK(d.click("PARAGVGHDXF", "Check2"));
  // Text2 is never left, so it still holds "2,5" at export. The bytes match the buildDxf output
  // for "2.5" only if the export reads the comma as a point.
  OK(d.type("PARAGVGHDXF", "Text2", "2,5"));
  OK(d.click("PARAGVGHDXF", "Command2"));
  EXPECT_EQ(port.messages, std::vector<std::string>{kMsgDone});
  EXPECT_EQ(active(), "EPILOGES");
  EXPECT_FALSE(d.isShown("PARAGVGHDXF"));

  // The same bytes the export procedure gives for scale 250.5, heights, grid 2.5.
  jobs::PointsTable p;
  jobs::LinesTable l;
  jobs::JobRef job{root.path(), "ΥΨΗ"};
  ASSERT_TRUE(jobs::readDrawing(job, p, l).ok());
  auto want = buildDxf(p, l, *jobs::READGENERAL(job), *text::readFileBytes(jobs::templatePath(root.path())),
                       {"250.5", true, true, "2.5"});
  ASSERT_TRUE(want.ok()) << want.message();
  auto got = text::readFileBytes(dxf("ΥΨΗ"));
  ASSERT_TRUE(got.ok());
  EXPECT_EQ(*got, *want);
  EXPECT_NE(got->find("(+12.50)"), std::string::npos);
  EXPECT_NE(got->find("SCL  1: 250.5"), std::string::npos);
}

TEST_F(ExportScreen, RefusedExportStaysOnTheScreenAndWritesNothing) {
  openExport("ΥΨΗ");
  struct Case {
    const char* scale;
    bool grid;
    const char* spacing;
    std::string message;
  } cases[] = {
      {"0", false, "", kMsgScale},
      {"-1", false, "", kMsgScale},
      {"", true, "", kMsgGridSpacing},
      {"", true, "0,001", kMsgGridTooDense},
  };
  for (const auto& c : cases) {
    port.messages.clear();
    OK(d.type("PARAGVGHDXF", "Text1", c.scale));
    // Check2 is clicked only when its state differs from the case's, because the state carries
    // over from the previous case.
    if ((ctl("Check2").value != 0) != c.grid) OK(d.click("PARAGVGHDXF", "Check2"));
    // Typing into the spacing field is done only with the grid on, since a hidden Text2 refuses
    // typing.
    if (c.grid) OK(d.type("PARAGVGHDXF", "Text2", c.spacing));
    OK(d.click("PARAGVGHDXF", "Command2"));
    EXPECT_EQ(port.messages, std::vector<std::string>{c.message}) << c.scale << " " << c.spacing;
    EXPECT_EQ(active(), "PARAGVGHDXF");
    // Checked after each case: no refused attempt may leave a file behind.
    EXPECT_FALSE(text::fileExists(dxf("ΥΨΗ")));
  }
}

TEST_F(ExportScreen, CancelAndCloseBoxReturnToTheOptionsScreen) {
  openExport("ΥΨΗ");
  OK(d.type("PARAGVGHDXF", "Text1", "500"));
  OK(d.click("PARAGVGHDXF", "Command1"));
  EXPECT_EQ(active(), "EPILOGES");
  EXPECT_FALSE(text::fileExists(dxf("ΥΨΗ")));
  // Hidden, not closed: it keeps what it held.
  OK(d.click("EPILOGES", "Command3"));
  EXPECT_EQ(ctl("Text1").text, "500");
  // Checked here so that, after the close box, the reset to 0 and the hidden Text2 are both
  // visible.
  OK(d.click("PARAGVGHDXF", "Check2"));
  // The close box closes it: it starts afresh next time.
  OK(d.close("PARAGVGHDXF"));
  EXPECT_EQ(active(), "EPILOGES");
  OK(d.click("EPILOGES", "Command3"));
  EXPECT_EQ(ctl("Text1").text, "");
  EXPECT_EQ(ctl("Check2").value, 0);
  EXPECT_FALSE(ctl("Text2").shown());
  EXPECT_NE(ctl("Label2").caption.find("ΥΨΗ.DXF"), std::string::npos);
  EXPECT_FALSE(text::fileExists(dxf("ΥΨΗ")));
  EXPECT_TRUE(port.messages.empty());
}

}  // namespace
}  // namespace zenko::dxf
