// The solution screen and the closure error report, driven through the Desktop from the
// options screen as a user would.
#include <gtest/gtest.h>

#include "app/all_screens.h"
#include "platform/desktop.h"
#include "solution/sfalmata_kleisimatos.h"
#include "solution/solve.h"
#include "solution_fixture.h"

namespace zenko::solution {
namespace {

using namespace testing;

// The status goes into st_ once so the expression runs a single time, and the text of the
// expression is printed next to the status message on failure. The do-while wrapper makes the
// macro one statement that takes a trailing semicolon.
#define OK(expr)                                             \
  do {                                                       \
    auto st_ = (expr);                                       \
    ASSERT_TRUE(st_.ok()) << #expr << ": " << st_.message(); \
  } while (0)

// A free open traverse of three stations: nothing to report.
JobData freeTraverse() {
  // Two traverse rows and no ending tie: the solve has no closure to report and goes straight back
  // to the options.
  JobData d;
  d.set({0, 5, 7, 9, 15});
  d.general.texts[1] = "3";
  d.traverse = {{num(1.5), Field::text(""), Field::text(""), num(10), num(0.25), num(1.5)},
                {num(1.5), num(20), num(120), num(10), num(-0.5), num(1.0)}};
  return d;
}

// Tied at both ends along +X with FB -0.00126, FX -0.0124, FY about 0.001, FZ -0.0126.
JobData misclosedTraverse() {
  // Fields 3 to 14 give the known start and end points, and the closing angle of 200.00126 against
  // the measured 200. Solving this job is expected to show FB -0.0013, FX -0.012, FY 0.001, FZ
  // -0.013, FS 0.012, L 20 and 1 : 1607.
  JobData d;
  d.set({0, 5, 7, 11, 16});
  d.general.texts[1] = "3";
  for (auto [f, v] : std::initializer_list<std::pair<int, const char*>>{
           {3, "-100"}, {4, "0"}, {5, "0"}, {6, "0"}, {7, "10"}, {8, "19.9876"},
           {9, "0.0012"}, {10, "9.9874"}, {11, "100"}, {12, "0.0012"}, {13, "200"},
           {14, "200.00126"}})
    d.general.texts[static_cast<size_t>(f)] = v;
  d.traverse = {{num(0), Field::text(""), Field::text(""), num(10), num(0), num(0)},
                {num(0), num(0), num(200), num(10), num(0), num(0)}};
  return d;
}

// Each test gets a fresh temporary job, a port that records the messages shown, and a Desktop with
// every screen registered.
class SolutionScreens : public ::testing::Test {
 protected:
  // Screens read and write the job named by root and jobName, so these must point at the temporary
  // job before any screen is shown.
  void SetUp() override {
    app::registerAllScreens(d);
    d.state.root = tj.root();
    d.state.jobName = tj.job().name;
  }

  // The options screen, then its "ΕΠΙΛΥΣΗ".
  void openSolution() {
    // FONTO is shown before EPILOGES so the options screen has its usual background screen under
    // it, as when a user reaches it.
    d.show("FONTO");
    d.show("EPILOGES");
    OK(d.click("EPILOGES", "Command5"));
    ASSERT_EQ(d.active()->name(), "EPILYSH");
  }
  // A missing control is recorded as a failure and yields an empty caption, so the remaining
  // captions are still checked instead of dereferencing null.
  std::string caption(const std::string& screen, const std::string& control) {
    auto* c = d.screen(screen).control(control);
    EXPECT_NE(c, nullptr) << screen << "." << control;
    return c ? c->caption : std::string();
  }

  TempJob tj;
  // port is declared before d because members are built in declaration order and the Desktop is
  // constructed with a reference to it.
  platform::RecordingPort port;
  platform::Desktop d{port};
};

TEST_F(SolutionScreens, SolutionScreenTextsAndFocus) {
  writeJob(tj.job(), freeTraverse());
  openSolution();
  // Opening the solution screen hides the options screen, and cancelling shows it again.
  EXPECT_FALSE(d.isShown("EPILOGES"));
  auto& f = d.screen("EPILYSH");
  EXPECT_EQ(f.caption, "ΕΠΙΛΥΣΗ ΟΔΕΥΣΗΣ - ΔΗΜΙΟΥΡΓΙΑ ΚΑΡΤΕΣΙΑΝΩΝ ΣΥΝΤΕΤΑΓΜΕΝΩΝ");
  const std::pair<const char*, const char*> texts[] = {
      {"Command1", "ΑΚΥΡΟ"},
      {"Command2", "ΕΠΙΛΥΣΗ"},
      {"Label1", "ΜΕ ΤΗΝ ΕΠΙΛΟΓΗ ΤΗΣ ΕΠΙΛΥΣΗΣ ΠΡΑΓΜΑΤΟΠΟΙΟΥΝΤΑΙ ΑΠΟ ΤΟ ΠΡΟΓΡΑΜΜΑ ΤΑ ΕΞΗΣ :"},
      {"Label2", "- ΕΠΙΛΥΣΗ ΟΔΕΥΣΗΣ ΚΑΙ ΕΥΡΕΣΗ ΤΩΝ ΚΑΡΤΕΣΙΑΝΩΝ ΣΥΝΤΕΤΑΓΜΕΝΩΝ ΤΩΝ ΚΟΡΥΦΩΝ ΤΗΣ"},
      {"Label3", "- ΣΥΝΟΡΘΩΣΗ ΣΦΑΛΜΑΤΩΝ ΟΔΕΥΣΗΣ ΣΥΜΦΩΝΑ ΜΕ ΤΑ ΔΕΔΟΜΕΝΑ ΕΞΑΡΤΗΣΗΣ"},
      {"Label4", "- ΕΥΡΕΣΗ ΚΑΡΤΕΣΙΑΝΩΝ ΣΥΝΤΕΤΑΓΜΕΝΩΝ ΤΩΝ ΤΑΧΥΜΕΤΡΙΚΩΝ ΣΗΜΕΙΩΝ"},
      {"Label5", "- ΜΕΤΑΦΟΡΑ ΤΩΝ ΣΥΝΤΕΤΑΓΜΕΝΩΝ ΑΠΟ ΤΟΥΣ ΠΙΝΑΚΕΣ ΔΕΔΟΜΕΝΩΝ ΣΤΟΝ ΠΙΝΑΚΑ ΣΧΕΔΙΟΥ"},
      {"Label7", "- ΕΝΙΑΙΑ ΑΡΙΘΜΗΣΗ ΣΗΜΕΙΩΝ ΜΕ ΤΗΝ ΣΕΙΡΑ   :    ΚΟΡΥΦΕΣ ΟΔΕΥΣΗΣ"},
      {"Label8", "ΚΟΡΥΦΕΣ ΣΕ ΔΙΑΚΛΑΔΩΣΗ"},
      {"Label9", "ΤΑΧΥΜΕΤΡΙΚΑ ΣΗΜΕΙΑ "},
      {"Label6",
       "ΜΕΤΑ ΤΗΝ ΤΗΝ ΟΛΟΚΛΗΡΩΣΗ ΤΗΣ ΕΙΣΑΓΩΓΗΣ ΤΩΝ ΔΕΔΟΜΕΝΩΝ, ΕΙΝΑΙ ΥΠΟΧΡΕΩΤΙΚΗ Η ΕΠΙΛΟΓΗ ΤΗΣ "
       "ΕΠΙΛΥΣΗΣ ΑΚΟΜΗ ΚΑΙ ΑΝ ΔΕΝ ΥΠΑΡΧΟΥΝ ΜΕΤΡΗΣΕΙΣ ΕΔΑΦΟΥΣ ΑΛΛΑ ΕΙΣΑΓΩΓΗ ΣΥΝΤΕΤΑΓΜΕΝΩΝ ! !"},
      {"Label10", "ΠΡΟΣΟΧΗ ! ! !"},
      {"Label11",
       "ΑΝ ΕΧΕΤΕ ΗΔΗ ΕΠΕΞΕΡΓΑΣΤΕΙ ΤΟ ΣΧΕΔΙΟ ΤΗΣ ΕΡΓΑΣΙΑΣ ΚΑΙ ΕΚ ΤΩΝ ΥΣΤΕΡΩΝ ΓΙΝΟΥΝ ΔΙΡΘΩΣΕΙΣ "
       "ΣΤΑ ΔΕΔΟΜΕΝΑ,  ΤΟΤΕ ΜΕΤΑ ΤΗΝ ΥΠΟΧΡΕΩΤΙΚΗ ΕΠΙΛΟΓΗ ΤΗΣ ΕΠΙΛΥΣΗΣ  ΘΑ ΧΑΘΟΥΝ ΟΛΑ ΤΑ  "
       "ΣΤΟΙΧΕΙΑ ΤΗΣ ΕΠΕΞΕΡΓΑΣΙΑΣ ΤΟΥ ΣΧΕΔΙΟΥ, Η ΟΠΟΙΑ ΠΡΕΠΕΙ ΝΑ ΞΕΚΙΝΗΣΕΙ ΠΑΛΙ ΑΠΟ ΤΗΝ ΑΡΧΗ "
       "! ! !"},
  };
  for (auto [name, text] : texts) EXPECT_EQ(caption("EPILYSH", name), text) << name;
  ASSERT_NE(d.focus(), nullptr);
  EXPECT_EQ(d.focus()->name(), "Command1");
  // Enter on the focused "ΑΚΥΡΟ" cancels: nothing is solved.
  const std::string before = fileBytes(tj.job());
  // Focus starts on Command1, so Enter acts as a click on ΑΚΥΡΟ. The unchanged file bytes show
  // that no solve ran.
  OK(d.key("EPILYSH", platform::Key::Enter));
  EXPECT_EQ(d.active()->name(), "EPILOGES");
  EXPECT_FALSE(d.isShown("EPILYSH"));
  EXPECT_EQ(fileBytes(tj.job()), before);
}

TEST_F(SolutionScreens, CancelAndCloseReturnToTheOptions) {
  writeJob(tj.job(), freeTraverse());
  const std::string before = fileBytes(tj.job());
  // The first pass cancels with the button and the second with the close box. Both must leave the
  // job untouched and put up no message.
  for (bool closeBox : {false, true}) {
    SCOPED_TRACE(closeBox);
    openSolution();
    if (closeBox) {
      OK(d.close("EPILYSH"));
    } else {
      OK(d.click("EPILYSH", "Command1"));
    }
    EXPECT_EQ(d.active()->name(), "EPILOGES");
    EXPECT_FALSE(d.isShown("EPILYSH"));
  }
  EXPECT_EQ(fileBytes(tj.job()), before);
  EXPECT_TRUE(port.messages.empty());
}

TEST_F(SolutionScreens, ReportShowsTheRoundedErrors) {
  writeJob(tj.job(), misclosedTraverse());
  openSolution();
  // Command2 solves, writes the drawing and opens the report in place of the solution screen.
  OK(d.click("EPILYSH", "Command2"));
  EXPECT_TRUE(port.messages.empty());
  ASSERT_EQ(d.active()->name(), "SFALMATAKLEISIMATOS");
  EXPECT_FALSE(d.isShown("EPILYSH"));
  // The three traverse stations become the three points of the drawing.
  EXPECT_EQ(readPoints(tj.job()).N, 3);
  EXPECT_EQ(d.screen("SFALMATAKLEISIMATOS").caption, "ΣΦΑΛΜΑΤΑ ΚΛΕΙΣΙΜΑΤΟΣ ΠΟΛΥΓΩΝΙΚΗΣ ΟΔΕΥΣΗΣ");
  // Each figure is rounded to its own number of decimals. FB -0.00126 becomes -0.0013 with four
  // decimals, while FX -0.0124 and FZ -0.0126 become -0.012 and -0.013 with three. The ratio is
  // floor(20 / 0.01244) = 1607.
  const std::pair<const char*, const char*> texts[] = {
      {"Label5", "ΓΩΝΙΩΔΕΣ  ΣΦΑΛΜΑ  ΚΛΕΙΣΙΜΑΤΟΣ   F\u0392 :"},
      {"Label6", "ΓΡΑΜΜΙΚΟ  ΣΦΑΛΜΑ ΚΛΕΙΣΙΜΑΤΟΣ   FX :"},
      {"Label7", "ΓΡΑΜΜΙΚΟ  ΣΦΑΛΜΑ ΚΛΕΙΣΙΜΑΤΟΣ   FY :"},
      {"Label8", "ΣΦΑΛΜΑ ΚΛΕΙΣΙΜΑΤΟΣ ΥΨΟΜΕΤΡΩΝ  FZ :"},
      {"Label1", "-0.0013"},
      {"Label2", "-0.012"},
      {"Label3", "0.001"},
      {"Label4", "-0.013"},
      {"Label9", "gon"},
      {"Label10", "m"},
      {"Label11", "m"},
      {"Label12", "m"},
      {"Label13", "ΟΛΙΚΟ ΓΡΑΜΜΙΚΟ ΣΦΑΛΜΑ   FS :"},
      {"Label14", "0.012"},
      {"Label15", "m"},
      {"Label16", "ΜΗΚΟΣ ΟΔΕΥΣΗΣ   ΣS :"},
      {"Label17", "20"},
      {"Label18", "m"},
      {"Label19", "ΣΧΕΤΙΚΟ ΓΡΑΜΜΙΚΟ ΣΦΑΛΜΑ :"},
      {"Label20", "1 : 1607"},
      {"Command1", "OK  ΣΥΝΕΧΕΙΑ"},
  };
  for (auto [name, text] : texts) EXPECT_EQ(caption("SFALMATAKLEISIMATOS", name), text) << name;
  OK(d.click("SFALMATAKLEISIMATOS", "Command1"));
  EXPECT_EQ(d.active()->name(), "EPILOGES");
  EXPECT_FALSE(d.isShown("SFALMATAKLEISIMATOS"));
}

TEST_F(SolutionScreens, NothingToReportGoesStraightBack) {
  struct Case {
    const char* what;
    // The lambdas capture nothing, so they convert to this plain function pointer.
    JobData (*job)();
    std::vector<std::string> messages;
  } cases[] = {
      {"free traverse", freeTraverse, {}},
      {"keyboard coordinates",
       [] {
         JobData j;
         j.set({1, 4});
         j.general.texts[0] = "1";
         j.pointCoords = {{num(1), num(2), Field::text("")}};
         return j;
       },
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    port.messages.clear();
    writeJob(tj.job(), c.job());
    openSolution();
    OK(d.click("EPILYSH", "Command2"));
    EXPECT_EQ(port.messages, c.messages);
    EXPECT_EQ(d.active()->name(), "EPILOGES");
    EXPECT_FALSE(d.isShown("SFALMATAKLEISIMATOS"));
    EXPECT_FALSE(d.isShown("EPILYSH"));
    // The solve still writes at least one point to the drawing, even when there is no report.
    EXPECT_GE(readPoints(tj.job()).N, 1);
  }
}

// A report was shown for the misclosed job. Solving a coordinates-only job afterwards must not
// bring that earlier report back.
TEST_F(SolutionScreens, ErrorsOfAnEarlierJobAreNotCarriedOver) {
  writeJob(tj.job(), misclosedTraverse());
  openSolution();
  OK(d.click("EPILYSH", "Command2"));
  ASSERT_EQ(d.active()->name(), "SFALMATAKLEISIMATOS");
  OK(d.click("SFALMATAKLEISIMATOS", "Command1"));

  jobs::JobRef other{tj.root(), "COORDS"};
  OK(jobs::NEWJOBFILE(other));
  JobData j;
  j.set({1, 5});
  j.general.texts[0] = "1";
  j.pointCoords = {{num(1), num(2), num(3)}};
  writeJob(other, j);
  // Changing jobName makes the next solve read and write COORDS instead of the first job.
  d.state.jobName = "COORDS";
  // EPILOGES is active again after the report's OK, so Command5 is clicked directly without
  // showing FONTO again.
  OK(d.click("EPILOGES", "Command5"));
  OK(d.click("EPILYSH", "Command2"));
  EXPECT_EQ(d.active()->name(), "EPILOGES");
  EXPECT_EQ(readPoints(other).N, 1);
}

// On failure the message goes through the port, the solution screen stays active and the job file
// keeps every byte.
TEST_F(SolutionScreens, FailuresKeepTheSolutionScreenAndTheDrawing) {
  struct Case {
    const char* what;
    void (*change)(JobData&);
    const char* message;
  } cases[] = {
      {"no results", [](JobData& j) { j.general.texts[2] = "1"; },  // a branch vertex, no record
       "ΔΕΝ ΠΑΡΗΧΘΗΣΑΝ ΑΠΟΤΕΛΕΣΜΑΤΑ ΛΟΓΩ ΛΑΘΟΥΣ ΣΤΑ ΔΕΔΟΜΕΝΑ"},
      {"failed traverse routine",
       [](JobData& j) {
         // With legs of zero length the misclosure has nothing to be spread by, so the traverse
         // routine fails.
         for (auto& row : j.traverse) row[3] = num(0);
       },
       "ΛΑΘΟΣ ΔΕΔΟΜΕΝΑ ΟΔΕΥΣΗΣ"},
      {"unreadable number", [](JobData& j) { j.traverse[1][2] = Field::text("12O"); },
       "Η ΕΝΟΤΗΤΑ \"ΤΑΧΥΜΕΤΡΙΚΑ ΔΕΔΟΜΕΝΑ ΣΤΑΣΕΩΝ\" ΕΧΕΙ ΜΗ ΑΡΙΘΜΗΤΙΚΗ ΤΙΜΗ ΣΤΗΝ ΕΓΓΡΑΦΗ 2 , "
       "ΣΤΗΛΗ 3"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    port.messages.clear();
    auto j = freeTraverse();
    c.change(j);
    writeJob(tj.job(), j);
    const std::string before = fileBytes(tj.job());
    openSolution();
    OK(d.click("EPILYSH", "Command2"));
    EXPECT_EQ(port.messages, std::vector<std::string>{c.message});
    EXPECT_EQ(d.active()->name(), "EPILYSH");
    EXPECT_FALSE(d.isShown("SFALMATAKLEISIMATOS"));
    EXPECT_EQ(fileBytes(tj.job()), before);
    // The solution screen stays open after a failure, so it is cancelled here so the next case can
    // open it again.
    OK(d.click("EPILYSH", "Command1"));
  }
}

TEST_F(SolutionScreens, ReportSkipRuleAndCloseBox) {
  d.show("FONTO");
  d.show("EPILOGES");
  struct Case {
    ClosureErrors e;
    bool shown;
    const char* FS;
    const char* L;
    const char* ratio;
  } cases[] = {{{0, 0.0004, 0, 0, 100, true}, false, "", "", ""},
               {{0.00004, -0.0004, 0.0004, -0.0001}, false, "", "", ""},
               {{0.00006, 0, 0, 0}, true, "-", "-", "-"},
               {{0, 0, 0, 0.0005, 61.5, false}, true, "-", "61.5", "-"},
               // fs = 0.05 over 101.23 m: 1 : 2024.6.
               {{0, 0.03, -0.04, 0, 101.23, true}, true, "0.05", "101.23", "1 : 2024"},
               {{0, -0.0012, 0, 0, 250.0004, true}, true, "0.001", "250", "1 : 208333"},
               {{0.0002, 0.0004, 0, 0, 80, true}, true, "0", "80", "-"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.e.FX);
    // Closed by its close box, the report is made afresh: fetch it each time.
    d.screen<SFALMATAKLEISIMATOS>("SFALMATAKLEISIMATOS").errors = c.e;
    // EPILOGES is hidden first so that, when the report is skipped, returning to EPILOGES is the
    // report's doing.
    d.hide("EPILOGES");
    d.show("SFALMATAKLEISIMATOS");
    // The report's errors are set directly on its screen object, so whether it opens depends only
    // on these figures.
    EXPECT_EQ(d.isShown("SFALMATAKLEISIMATOS"), c.shown);
    if (c.shown) {
      EXPECT_EQ(caption("SFALMATAKLEISIMATOS", "Label14"), c.FS);
      EXPECT_EQ(caption("SFALMATAKLEISIMATOS", "Label17"), c.L);
      EXPECT_EQ(caption("SFALMATAKLEISIMATOS", "Label20"), c.ratio);
      OK(d.close("SFALMATAKLEISIMATOS"));
    }
    EXPECT_EQ(d.active()->name(), "EPILOGES");
  }
}

// Three rows more than the four errors: every control inside the window, none over another.
TEST_F(SolutionScreens, ReportControlsDoNotOverlap) {
  const std::pair<const char*, size_t> kScreens[] = {{"SFALMATAKLEISIMATOS", 22u},
                                                     {"SYNORUVSH", 23u}};
  // The screens are taken as registered, without solving anything: the check is about their
  // layout.
  for (auto [name, count] : kScreens) {
    SCOPED_TRACE(name);
    const auto& f = d.screen(name);
    const auto& cs = f.controls();
    ASSERT_EQ(cs.size(), count);
    for (size_t a = 0; a < cs.size(); ++a) {
      const auto& p = *cs[a];
      SCOPED_TRACE(p.fullName());
      // Each control must start at or after the window's left and top edges and end within its
      // width and height.
      ASSERT_GE(p.left, 0);
      ASSERT_GE(p.top, 0);
      EXPECT_LE(p.left + p.width, f.width);
      EXPECT_LE(p.top + p.height, f.height);
      for (size_t b = a + 1; b < cs.size(); ++b) {
        const auto& q = *cs[b];
        // Two rectangles are apart when one lies wholly to the left of, right of, above or below
        // the other. Shared edges count as apart because the comparisons use <=.
        bool apart = p.left + p.width <= q.left || q.left + q.width <= p.left ||
                     p.top + p.height <= q.top || q.top + q.height <= p.top;
        EXPECT_TRUE(apart) << q.fullName();
      }
    }
  }
}

}  // namespace
}  // namespace zenko::solution
