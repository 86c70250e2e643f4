// The join screen from the job manager's archive and the text import screen from the general
// data, driven headless through the Desktop as a user would drive them.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "app/all_screens.h"
#include "jobs/drawing_tables.h"
#include "jobs/anoigma.h"
#include "jobs/catalogue.h"
#include "jobs/dedomenatxt.h"
#include "jobs/epiloges.h"
#include "jobs/fonto.h"
#include "jobs/join.h"
#include "jobs/sections.h"
#include "jobs/desktop_probe.h"
#include "jobs/test_workspace.h"
#include "platform/desktop.h"

namespace zenko::jobs {
namespace {

using platform::Control;
using platform::ControlKind;
using zenko::testing::crlfFile;
using zenko::testing::slurp;
using zenko::testing::spit;

class JoinImportScreens : public zenko::testing::Workspace {
 protected:
  void SetUp() override {
    Workspace::SetUp();
    writeCatalogue({"B", "A", "EOF"});
    app::registerAllScreens(d);
    d.state.rootOverride = root_;
  }

  void writeDrawingJob(const std::string& name, int points, int lines) {
    ASSERT_OK(NEWJOBFILE(job(name)));
    jobs::PointsTable p;
    for (int k = 1; k <= points; ++k) {
      auto& r = p.append();
      r.X = Field::number(k);
      r.Y = Field::number(-k);
      r.Z = Field::text("OXI");
      r.STATUS = Field::number(1);
    }
    jobs::LinesTable l;
    for (int k = 1; k <= lines; ++k) {
      auto& r = l.append();
      r.START = Field::number(1);
      r.END = Field::number(points);
      r.STATUS = Field::number(1);
    }
    ASSERT_OK(jobs::WRITEDRAWING(job(name), p, l));
  }

  Control& ctl(const std::string& screen, const std::string& name) {
    return zenko::testing::controlOf(d, screen, name);
  }
  std::vector<std::string> shown() const { return zenko::testing::shownScreenNames(d); }
  std::string active() const { return zenko::testing::activeName(d); }
  std::string focus() const { return zenko::testing::focusName(d); }
  std::vector<std::string> listNames() {
    std::vector<std::string> names;
    for (const auto& row : ctl("ANOIGMA", "List1").items) names.push_back(selectRow(row));
    return names;
  }
  void openJoin() {
    d.show("ANOIGMA");
    ASSERT_OK(d.click("ANOIGMA", "BUTTONARXEIOY"));
    ASSERT_OK(d.click("ANOIGMA", "BUTTONSYNENOSH"));
    ASSERT_EQ(active(), "FORMSYNENOSH");
  }
  void typeNames(const std::string& a, const std::string& b, const std::string& c) {
    ASSERT_OK(d.type("FORMSYNENOSH", "Text1", a));
    ASSERT_OK(d.type("FORMSYNENOSH", "Text2", b));
    ASSERT_OK(d.type("FORMSYNENOSH", "Text3", c));
  }
  // A job opened from the manager, its general data asking for a text file.
  void openTxtJob(bool heights) {
    ASSERT_OK(NEWJOBFILE(job("ΕΡΓΟ")));
    GeneralData g;
    g.options[2] = true;
    g.options[heights ? 5 : 4] = true;
    ASSERT_OK(WRITEGENERAL(job("ΕΡΓΟ"), g));
    writeCatalogue({"ΕΡΓΟ", "EOF"});
    d.show("ANOIGMA");
    ASSERT_OK(d.click("ANOIGMA", "BUTTONNEA"));
    ASSERT_OK(d.type("ANOIGMA", "Text1", "ΕΡΓΟ"));
    ASSERT_OK(d.click("ANOIGMA", "BUTTONOK"));
    ASSERT_EQ(active(), "EPILOGES");
  }
  std::set<std::string> shownControls(const std::string& screen) {
    std::set<std::string> names;
    for (auto* c : d.screen(screen).controls())
      if (c->shown() && c->kind() != ControlKind::Frame) names.insert(c->fullName());
    return names;
  }

  platform::RecordingPort port;
  platform::Desktop d{port};
};

TEST_F(JoinImportScreens, TheJoinScreenAsItOpensFromTheArchive) {
  openJoin();
  const auto& f = d.screen("FORMSYNENOSH");
  EXPECT_EQ(f.caption, "ΣΥΝΕΝΩΣΗ ΔΥΟ ΕΡΓΑΣΙΩΝ ΣΕ ΜΙΑ ΝΕΑ ΕΡΓΑΣΙΑ");
  EXPECT_EQ(ctl("FORMSYNENOSH", "Label4").caption,
            "ΑΠΑΡΑΙΤΗΤΗ ΠΡΟΫΠΟΘΕΣΗ ΓΙΑ ΤΗΝ ΣΥΝΕΝΩΣΗ ΤΩΝ ΔΥΟ ΕΡΓΑΣΙΩΝ ΑΡΧΕΙΟΥ ΕΙΝΑΙ  ΝΑ ΕΧΟΥΝ "
            "ΚΟΙΝΟ ΣΥΣΤΗΜΑ ΣΥΝΤΕΤΑΓΜΕΝΩΝ");
  EXPECT_EQ(ctl("FORMSYNENOSH", "Label1").caption, "ΟΝΟΜΑ 1ου ΑΡΧΕΙΟΥ :");
  EXPECT_EQ(ctl("FORMSYNENOSH", "Label2").caption, "ΟΝΟΜΑ 2ου ΑΡΧΕΙΟΥ :");
  EXPECT_EQ(ctl("FORMSYNENOSH", "Label3").caption, "ΟΝΟΜΑ ΝΕΟΥ ΑΡΧΕΙΟΥ :");
  EXPECT_EQ(ctl("FORMSYNENOSH", "AKYRO").caption, "ΑΚΥΡΟ");
  EXPECT_EQ(ctl("FORMSYNENOSH", "SYNENOSH").caption, "ΣΥΝΕΝΩΣΗ");
  for (const char* box : {"Text1", "Text2", "Text3"}) {
    EXPECT_EQ(ctl("FORMSYNENOSH", box).maxLength, 20) << box;
    EXPECT_EQ(ctl("FORMSYNENOSH", box).text, "") << box;
  }
  EXPECT_EQ(focus(), "FORMSYNENOSH.Text1");
  // The manager behind the dialog takes no input.
  EXPECT_FALSE(d.click("ANOIGMA", "BUTTONNEA").ok());
}

TEST_F(JoinImportScreens, AJoinPutsTheNewJobAtTheTopOfTheArchive) {
  writeDrawingJob("A", 3, 1);
  writeDrawingJob("B", 2, 1);
  openJoin();
  typeNames("A", "B", "ΝΕΟ");
  ASSERT_OK(d.click("FORMSYNENOSH", "SYNENOSH"));
  EXPECT_EQ(port.messages, std::vector<std::string>{kMsgJoined});
  EXPECT_EQ(shown(), std::vector<std::string>{"ANOIGMA"});
  EXPECT_EQ(listNames(), (std::vector<std::string>{"ΝΕΟ", "B", "A"}));
  EXPECT_EQ(d.state.jobName, "ΝΕΟ");
  EXPECT_TRUE(ctl("ANOIGMA", "BUTTONSYNENOSH").shown());  // archive mode

  // Opened, the new job is one of five typed points.
  ASSERT_OK(d.select("ANOIGMA", "List1", 0));
  ASSERT_OK(d.click("ANOIGMA", "BUTTONOK"));
  EXPECT_EQ(active(), "EPILOGES");
  auto g = READGENERAL(job("ΝΕΟ"));
  ASSERT_TRUE(g.ok()) << g.message();
  EXPECT_TRUE(g->options[1]);
  EXPECT_EQ(g->texts[0], "5");
}

TEST_F(JoinImportScreens, ARefusedJoinStaysOnItsScreenAndChangesNothing) {
  writeDrawingJob("A", 3, 1);
  writeDrawingJob("B", 2, 1);
  openJoin();
  auto before = snapshot();
  // An empty box: nothing at all.
  typeNames("A", "", "ΝΕΟ");
  ASSERT_OK(d.click("FORMSYNENOSH", "SYNENOSH"));
  EXPECT_TRUE(port.messages.empty());
  // An existing target, then a missing source: the message, and the names stay to be mended.
  typeNames("A", "B", "A");
  ASSERT_OK(d.click("FORMSYNENOSH", "SYNENOSH"));
  typeNames("A", "ΧΑΜΕΝΟ", "ΝΕΟ");
  ASSERT_OK(d.click("FORMSYNENOSH", "SYNENOSH"));
  EXPECT_EQ(port.messages,
            (std::vector<std::string>{
                "ΔΕΝ ΕΓΙΝΕ Η ΣΥΝΕΝΩΣΗ.  Η ΕΡΓΑΣΙΑ A ΥΠΑΡΧΕΙ ΗΔΗ ΣΤΟ ΑΡΧΕΙΟ",
                "ΤΟ ΑΡΧΕΙΟ ΧΑΜΕΝΟ ΔΕΝ ΒΡΕΘΗΚΕ"}));
  EXPECT_EQ(active(), "FORMSYNENOSH");
  EXPECT_EQ(ctl("FORMSYNENOSH", "Text2").text, "ΧΑΜΕΝΟ");
  EXPECT_EQ(snapshot(), before);
}

// The two jobs can be picked from the catalogue: a picked row goes into the job name field that
// has, or last had, the focus; after the first job the focus moves on to the second, after the
// second to the new name.
TEST_F(JoinImportScreens, TheTwoJobsArePickedFromTheCatalogueList) {
  writeDrawingJob("A", 3, 1);
  writeDrawingJob("B", 2, 1);
  openJoin();
  // The rows of the job manager's list, in its order.
  ASSERT_EQ(ctl("FORMSYNENOSH", "List1").items, ctl("ANOIGMA", "List1").items);
  ASSERT_EQ(ctl("FORMSYNENOSH", "List1").items.size(), 2u);
  EXPECT_TRUE(ctl("FORMSYNENOSH", "List1").shown());
  EXPECT_EQ(ctl("FORMSYNENOSH", "Label5").caption,
            "ΕΡΓΑΣΙΕΣ ΑΡΧΕΙΟΥ :  ΕΠΙΛΟΓΗ ΓΙΑ ΤΟ 1ο Ή ΤΟ 2ο ΑΡΧΕΙΟ");
  auto names = [&] {
    return std::vector<std::string>{ctl("FORMSYNENOSH", "Text1").text,
                                    ctl("FORMSYNENOSH", "Text2").text,
                                    ctl("FORMSYNENOSH", "Text3").text};
  };
  using Names = std::vector<std::string>;

  ASSERT_OK(d.select("FORMSYNENOSH", "List1", 1));
  EXPECT_EQ(names(), (Names{"A", "", ""}));
  EXPECT_EQ(focus(), "FORMSYNENOSH.Text2");
  ASSERT_OK(d.select("FORMSYNENOSH", "List1", 0));
  EXPECT_EQ(names(), (Names{"A", "B", ""}));
  EXPECT_EQ(focus(), "FORMSYNENOSH.Text3");
  // The new name is typed; a pick now goes to the second job, the field last left of the two.
  ASSERT_OK(d.type("FORMSYNENOSH", "Text3", "ΝΕΟ"));
  ASSERT_OK(d.select("FORMSYNENOSH", "List1", 1));
  EXPECT_EQ(names(), (Names{"A", "A", "ΝΕΟ"}));
  // Into the first field, then a pick: it goes there.
  ASSERT_OK(d.type("FORMSYNENOSH", "Text1", "X"));
  ASSERT_OK(d.select("FORMSYNENOSH", "List1", 0));
  EXPECT_EQ(names(), (Names{"B", "A", "ΝΕΟ"}));
  EXPECT_EQ(focus(), "FORMSYNENOSH.Text2");

  ASSERT_OK(d.click("FORMSYNENOSH", "SYNENOSH"));
  EXPECT_EQ(port.messages, std::vector<std::string>{kMsgJoined});
  auto g = READGENERAL(job("ΝΕΟ"));
  ASSERT_TRUE(g.ok()) << g.message();
  EXPECT_EQ(g->texts[0], "5");

  // Opened again, the list shows the new job too, and the fields start empty and first.
  ASSERT_OK(d.click("ANOIGMA", "BUTTONSYNENOSH"));
  EXPECT_EQ(ctl("FORMSYNENOSH", "List1").items.size(), 3u);
  EXPECT_EQ(names(), (Names{"", "", ""}));
  ASSERT_OK(d.select("FORMSYNENOSH", "List1", 0));
  EXPECT_EQ(names(), (Names{"ΝΕΟ", "", ""}));
}

TEST_F(JoinImportScreens, ATypedNameThatOnlyLooksLikeACataloguedJobSaysWhichItIs) {
  writeDrawingJob("A", 3, 1);
  writeDrawingJob("B", 2, 1);
  openJoin();
  auto before = snapshot();
  typeNames("B", "\u0391", "ΝΕΟ");  // a Greek capital alpha
  ASSERT_OK(d.click("FORMSYNENOSH", "SYNENOSH"));
  EXPECT_EQ(port.messages,
            std::vector<std::string>{
                "ΤΟ ΑΡΧΕΙΟ \u0391 ΔΕΝ ΒΡΕΘΗΚΕ.  ΣΤΟΝ ΚΑΤΑΛΟΓΟ ΥΠΑΡΧΕΙ Η ΕΡΓΑΣΙΑ A ΠΟΥ ΜΟΙΑΖΕΙ ΙΔΙΑ "
                "ΜΕ ΤΟ \u0391 ΑΛΛΑ ΓΡΑΦΕΤΑΙ ΑΛΛΙΩΣ: ΣΤΟ \u0391 ΤΟ ΓΡΑΜΜΑ 1 ΕΙΝΑΙ ΕΛΛΗΝΙΚΟ ΑΝΤΙ "
                "ΛΑΤΙΝΙΚΟΥ"});
  EXPECT_EQ(active(), "FORMSYNENOSH");
  EXPECT_EQ(snapshot(), before);
  // Picked from the list instead, the join goes through.
  ASSERT_OK(d.type("FORMSYNENOSH", "Text2", ""));
  ASSERT_OK(d.select("FORMSYNENOSH", "List1", 1));
  EXPECT_EQ(ctl("FORMSYNENOSH", "Text2").text, "A");
  ASSERT_OK(d.click("FORMSYNENOSH", "SYNENOSH"));
  EXPECT_EQ(port.messages.back(), kMsgJoined);
}

TEST_F(JoinImportScreens, CancelAndTheCloseBoxGoBackToTheArchiveAndReopenEmpty) {
  for (const char* how : {"cancel", "close"}) {
    SCOPED_TRACE(how);
    openJoin();
    typeNames("A", "B", "ΝΕΟ");
    if (how == std::string("cancel"))
      ASSERT_OK(d.click("FORMSYNENOSH", "AKYRO"));
    else
      ASSERT_OK(d.close("FORMSYNENOSH"));
    EXPECT_EQ(shown(), std::vector<std::string>{"ANOIGMA"});
    EXPECT_TRUE(ctl("ANOIGMA", "List1").shown());
    ASSERT_OK(d.click("ANOIGMA", "BUTTONSYNENOSH"));
    EXPECT_EQ(ctl("FORMSYNENOSH", "Text3").text, "");
    ASSERT_OK(d.click("FORMSYNENOSH", "AKYRO"));
  }
  EXPECT_FALSE(std::filesystem::exists(jobPath("ΝΕΟ")));
}

TEST_F(JoinImportScreens, TheImportFromTheGeneralDataAndBackToThemShowingTheCount) {
  openTxtJob(true);
  spit(root_ + "ZENKO/QKTXT/points.txt",
       crlfFile({"P1,10.5,20,1", "\"S1\",100,200,\"0.5\"", "P2,-1,-2,OXI"}));
  // The user chooses coordinates from a text file on the general data screen.
  ASSERT_OK(d.click("EPILOGES", "Command1"));
  ASSERT_EQ(active(), "GENIKADEDOMENA");
  ASSERT_OK(d.click("GENIKADEDOMENA", "Option1(2)"));
  ASSERT_OK(d.click("GENIKADEDOMENA", "Option1(5)"));
  ASSERT_OK(d.click("GENIKADEDOMENA", "Command2"));
  ASSERT_EQ(active(), "DEDOMENATXT");
  EXPECT_EQ(shown(), (std::vector<std::string>{"FONTO", "DEDOMENATXT"}));
  EXPECT_FALSE(d.isEnabled("FONTO"));
  EXPECT_EQ(d.screen("DEDOMENATXT").caption, "ΔΕΔΟΜΕΝΑ ΣΥΝΤΕΤΑΓΜΕΝΩΝ ΑΠΟ ΑΡΧΕΙΟ .txt  (ΟΡΓΝΑΟΥ)");
  EXPECT_EQ(ctl("DEDOMENATXT", "Label1").caption,
            "ΤΟ ΑΡΧΕΙΟ .txt  ΠΡΕΠΕΙ ΝΑ ΕΙΝΑΙ ΓΡΑΜΜΕΝΟ ΣΤΟΝ ΚΑΤΑΛΟΓΟ : \"" + root_ +
                "ZENKO/QKTXT\"");
  EXPECT_EQ(ctl("DEDOMENATXT", "Label2").caption, "ΟΝΟΜΑ ΑΡΧΕΙΟΥ :");
  EXPECT_EQ(ctl("DEDOMENATXT", "Command1").caption, "ΑΚΥΡΟ");
  EXPECT_EQ(ctl("DEDOMENATXT", "Command2").caption, "ΑΝΑΓΝΩΣΗ");
  EXPECT_EQ(focus(), "DEDOMENATXT.Text1");

  // An empty name does nothing; the instrument's lower-case file is found by its bare name.
  ASSERT_OK(d.click("DEDOMENATXT", "Command2"));
  EXPECT_EQ(active(), "DEDOMENATXT");
  ASSERT_OK(d.type("DEDOMENATXT", "Text1", "points"));
  ASSERT_OK(d.click("DEDOMENATXT", "Command2"));
  EXPECT_EQ(port.messages,
            std::vector<std::string>{" 3 ΣΗΜΕΙA ΒΡΕΘΗΚΑΝ ΣΤΟ ΑΡΧΕΙΟ ΤΑ ΟΠΟΙΑ ΣΤΟ ΕΞΗΣ "
                                     "ΑΝΤΙΜΕΤΩΠΙΖΟΝΤΑΙ ΩΣ ΣΗΜΕΙΑ ΠΟΥ ΔΟΘΗΚΑΝ ΑΠΟ ΤΟ ΠΛΗΚΤΡΟΛΟΓΙΟ"});
  EXPECT_EQ(ctl("DEDOMENATXT", "Label3").caption, "");

  // Back on the general data: a keyboard job of three points, as the screen reloads it.
  EXPECT_EQ(shown(), (std::vector<std::string>{"FONTO", "GENIKADEDOMENA"}));
  EXPECT_EQ(active(), "GENIKADEDOMENA");
  for (int i = 0; i < 18; ++i)
    EXPECT_EQ(ctl("GENIKADEDOMENA", "Option1(" + std::to_string(i) + ")").value, i == 1 || i == 5)
        << i;
  EXPECT_EQ(ctl("GENIKADEDOMENA", "Text1(0)").text, "3");
  std::set<std::string> want = {"Option1(0)", "Option1(1)", "Option1(2)", "Option1(3)",
                                "Option1(4)", "Option1(5)", "Label1(0)",  "Text1(0)",
                                "Command1",   "Command2",   "Command3"};
  EXPECT_EQ(shownControls("GENIKADEDOMENA"), want);
  auto pts = READPOINTCOORDS(job("ΕΡΓΟ"));
  ASSERT_TRUE(pts.ok()) << pts.message();
  ASSERT_EQ(pts->size(), 3u);
  EXPECT_EQ((*pts)[0][0].str(), " 100");
  EXPECT_EQ((*pts)[0][2].str(), " .5");
  EXPECT_EQ((*pts)[2][2].str(), "OXI");

  // Its OK now leads to the typed points, the three read in the stations-first order.
  ASSERT_OK(d.click("GENIKADEDOMENA", "Command2"));
  EXPECT_EQ(active(), "DEDOMENASYNTETAGMENES");
}

TEST_F(JoinImportScreens, AFailedOrCancelledImportStoresNothing) {
  openTxtJob(false);
  spit(root_ + "ZENKO/QKTXT/MET.TXT", crlfFile({"P1,1,2"}));
  ASSERT_OK(d.click("EPILOGES", "Command1"));
  ASSERT_OK(d.click("GENIKADEDOMENA", "Command2"));  // stores the general data as they are
  ASSERT_OK(d.click("DEDOMENATXT", "Command1"));
  auto before = snapshot();
  struct Step {
    const char* what;
    const char* typed;
    const char* action;  // nullptr: the close box
    std::vector<std::string> messages;
  };
  const Step kSteps[] = {
      {"missing file", "ΑΛΛΟ", "Command2", {"ΔΕΝ ΒΡΕΘΗΚΕ ΤΟ ΑΡΧΕΙΟ"}},
      {"a path", "../QKFILE/ΕΡΓΟ", "Command2",
       {"ΤΟ ΟΝΟΜΑ ΑΡΧΕΙΟΥ \"../QKFILE/ΕΡΓΟ\" ΔΕΝ ΕΠΙΤΡΕΠΕΤΑΙ: ΔΩΣΤΕ ΜΟΝΟ ΤΟ ΟΝΟΜΑ ΕΝΟΣ ΑΡΧΕΙΟΥ "
        "ΤΟΥ ΚΑΤΑΛΟΓΟΥ ZENKO/QKTXT, ΧΩΡΙΣ / \\ Η .."}},
      {"cancel", "MET", "Command1", {}},
      {"close box", "MET", nullptr, {}},
  };
  for (const auto& s : kSteps) {
    SCOPED_TRACE(s.what);
    port.messages.clear();
    ASSERT_OK(d.click("GENIKADEDOMENA", "Command2"));
    ASSERT_EQ(active(), "DEDOMENATXT");
    ASSERT_OK(d.type("DEDOMENATXT", "Text1", s.typed));
    if (s.action)
      ASSERT_OK(d.click("DEDOMENATXT", s.action));
    else
      ASSERT_OK(d.close("DEDOMENATXT"));
    EXPECT_EQ(active(), "GENIKADEDOMENA");
    EXPECT_EQ(port.messages, s.messages);
    EXPECT_EQ(snapshot(), before);
  }
}

// A desktop of the job screens without a general data screen: the import still leads back.
TEST_F(JoinImportScreens, WithoutAGeneralDataScreenTheImportReturnsToTheOptions) {
  platform::RecordingPort port2;
  platform::Desktop d2{port2};
  d2.state.rootOverride = root_;
  d2.registerScreen("ANOIGMA", [](platform::Desktop& k) { return std::make_unique<ANOIGMA>(k); });
  d2.registerScreen("FONTO", [](platform::Desktop& k) { return std::make_unique<FONTO>(k); });
  d2.registerScreen("EPILOGES", [](platform::Desktop& k) { return std::make_unique<EPILOGES>(k); });
  d2.registerScreen("DEDOMENATXT",
                    [](platform::Desktop& k) { return std::make_unique<DEDOMENATXT>(k); });
  ASSERT_OK(NEWJOBFILE(job("ΕΡΓΟ")));
  writeCatalogue({"ΕΡΓΟ", "EOF"});
  spit(root_ + "ZENKO/QKTXT/MET.TXT", crlfFile({"P1,1,2"}));
  d2.show("ANOIGMA");
  ASSERT_OK(d2.click("ANOIGMA", "BUTTONNEA"));
  ASSERT_OK(d2.type("ANOIGMA", "Text1", "ΕΡΓΟ"));
  ASSERT_OK(d2.click("ANOIGMA", "BUTTONOK"));
  d2.show("FONTO");
  d2.show("DEDOMENATXT");
  ASSERT_OK(d2.type("DEDOMENATXT", "Text1", "MET"));
  ASSERT_OK(d2.click("DEDOMENATXT", "Command2"));
  EXPECT_EQ(port2.messages.size(), 1u);
  ASSERT_NE(d2.active(), nullptr);
  EXPECT_EQ(d2.active()->name(), "EPILOGES");
}

}  // namespace
}  // namespace zenko::jobs
