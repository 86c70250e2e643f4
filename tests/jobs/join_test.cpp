// The join of two jobs into a new one, on tiny job files written by the test.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "jobs/catalogue.h"
#include "jobs/drawing_tables.h"
#include "jobs/join.h"
#include "jobs/keyboard_job.h"
#include "jobs/sections.h"
#include "jobs/test_workspace.h"
#include "solution/solve.h"
#include "text/files.h"

namespace zenko::jobs {
namespace {

using jobs::LinesTable;
using jobs::PointsTable;
using zenko::testing::crlfFile;
using zenko::testing::fileLines;
using zenko::testing::lineIndex;
using zenko::testing::slurp;

// Coordinates and status are kept as text so each test can say exactly which text the job file
// must hold. A Z of "OXI" is written as text; any other Z is written as a number text.
struct Pt {
  std::string X, Y, Z, status;
};
// start and end are 1-based point numbers within the job the line belongs to.
struct Ln {
  int start, end;
  std::string status;
};

// Point k: X "k.50", Y "-k00.000", no height, live; the work-point texts are " k.5" and "-k00".
std::vector<Pt> plainPoints(int n) {
  std::vector<Pt> pts;
  for (int k = 1; k <= n; ++k)
    pts.push_back({std::to_string(k) + ".50", "-" + std::to_string(k) + "00.000", "OXI", "1"});
  return pts;
}

// The catalogue starts with B above A, so a job the join adds is expected above both, as in C, B,
// A.
class Join : public zenko::testing::Workspace {
 protected:
  void SetUp() override {
    Workspace::SetUp();
    writeCatalogue({"B", "A", "EOF"});
  }

  // Every point gets LABELPOS 3 and every line COLOUR 255, so the join test can check that fields
  // it does not compute travel unchanged. An ASSERT_OK failure here leaves only this helper, so
  // callers carry on with whatever was written.
  void writeDrawingJob(const std::string& name, const std::vector<Pt>& pts,
                       const std::vector<Ln>& lns) {
    ASSERT_OK(NEWJOBFILE(job(name)));
    PointsTable p;
    for (const auto& x : pts) {
      auto& r = p.append();
      r.X = Field::numberText(x.X);
      r.Y = Field::numberText(x.Y);
      r.Z = x.Z == "OXI" ? Field::text("OXI") : Field::numberText(x.Z);
      r.STATUS = Field::numberText(x.status);
      r.LABELPOS = Field::numberText("3");
    }
    LinesTable l;
    for (const auto& x : lns) {
      auto& r = l.append();
      r.START = Field::number(x.start);
      r.END = Field::number(x.end);
      r.COLOUR = Field::numberText("255");
      r.STATUS = Field::numberText(x.status);
    }
    ASSERT_OK(jobs::WRITEDRAWING(job(name), p, l));
  }

  // The lines of one section's body as they stand in the file.
  std::vector<std::string> body(const std::string& name, const std::string& section) {
    auto lines = fileLines(jobPath(name));
    // Section markers are whole quoted lines, "<<name" opening and ">>name" closing. The body is
    // every line strictly between them, so a section with nothing in it gives an empty vector.
    size_t from = lineIndex(lines, "\"<<" + section + "\"") + 1;
    size_t to = lineIndex(lines, "\">>" + section + "\"");
    return {lines.begin() + static_cast<long>(from), lines.begin() + static_cast<long>(to)};
  }
};

// Section 2 of a joined job: options 0 and 3 as empty lines, 1 set, 4 or 5 by the heights.
std::vector<std::string> joinedGeneral(int count, bool heights) {
  // The first six entries are options 0 to 5, and options 0 and 3 are empty lines rather than
  // #FALSE#. Then come twelve #FALSE# for options 6 to 17, three empty lines, the point count
  // quoted (15 gives "\"15\""), and 22 empty quoted texts: 44 lines in all.
  std::vector<std::string> l = {"", "#TRUE#", "#FALSE#", "", heights ? "#FALSE#" : "#TRUE#",
                                heights ? "#TRUE#" : "#FALSE#"};
  for (int i = 6; i < 18; ++i) l.push_back("#FALSE#");
  for (int i = 0; i < 3; ++i) l.push_back("");
  l.push_back("\"" + std::to_string(count) + "\"");
  for (int i = 1; i < 23; ++i) l.push_back("\"\"");
  return l;
}

// The layout is eighteen flags with the first six true, then two runs of 23 in which only the
// first is true, then seven false: 71 lines.
std::vector<std::string> keyboardVisible() {
  std::vector<std::string> l;
  for (int i = 0; i < 18; ++i) l.push_back(i <= 5 ? "#TRUE#" : "#FALSE#");
  for (int i = 0; i < 23; ++i) l.push_back(i == 0 ? "#TRUE#" : "#FALSE#");
  for (int i = 0; i < 23; ++i) l.push_back(i == 0 ? "#TRUE#" : "#FALSE#");
  for (int i = 0; i < 7; ++i) l.push_back("#FALSE#");
  return l;
}

// A keeps points 1 to 10, and B's points become 11 to 15 by adding A's count of 10. So B's line
// {2,5} becomes {12,15} and {1,4} becomes {11,14}, making 4 + 2 = 6 lines.
TEST_F(Join, TenPointsAndFourLinesWithFivePointsAndTwoLines) {
  auto a = plainPoints(10);
  // This point breaks the plainPoints pattern, so the work-point texts below must show a leading
  // zero dropped (" .25") and a trailing zero dropped ("-3.5").
  a[0] = {"0.25", "-3.50", "OXI", "1"};
  a[6].status = "0";  // deleted points and lines travel with their status
  writeDrawingJob("A", a, {{1, 2, "1"}, {2, 3, "0"}, {3, 10, "1"}, {10, 1, "1"}});
  auto b = plainPoints(5);
  b[3].status = "0";
  writeDrawingJob("B", b, {{2, 5, "1"}, {1, 4, "0"}});

  auto r = joinJobs(root_, "A", "B", "C");
  ASSERT_TRUE(r.ok()) << r.message();
  EXPECT_EQ(r->points, 15);
  EXPECT_EQ(r->lines, 6);

  PointsTable p;
  LinesTable l;
  ASSERT_OK(jobs::readDrawing(job("C"), p, l));
  ASSERT_EQ(p.N, 15);
  for (int k = 1; k <= 15; ++k) {
    SCOPED_TRACE(k);
    // k=11 maps to b[0], the first point of B.
    const Pt& want = k <= 10 ? a[k - 1] : b[k - 11];
    EXPECT_EQ(p[k].X.str(), want.X);
    EXPECT_EQ(p[k].Y.str(), want.Y);
    EXPECT_EQ(p[k].Z.str(), want.Z);
    EXPECT_EQ(p[k].STATUS.str(), want.status);
    EXPECT_EQ(p[k].LABELPOS.str(), "3");
  }
  ASSERT_EQ(l.M, 6);
  const Ln wantLines[] = {{1, 2, "1"}, {2, 3, "0"}, {3, 10, "1"}, {10, 1, "1"}, {12, 15, "1"},
                          {11, 14, "0"}};
  for (int k = 1; k <= 6; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(l[k].START.num(), wantLines[k - 1].start);
    EXPECT_EQ(l[k].END.num(), wantLines[k - 1].end);
    EXPECT_EQ(l[k].STATUS.str(), wantLines[k - 1].status);
    EXPECT_EQ(l[k].COLOUR.str(), "255");
  }

  EXPECT_EQ(body("C", "ΓΕΝΙΚΑ ΔΕΔΟΜΕΝΑ"), joinedGeneral(15, false));
  EXPECT_EQ(body("C", "VISIBLE ΔΕΔΟΜΕΝΩΝ"), keyboardVisible());
  // Work-point texts drop trailing zeros and a leading zero, and a non-negative value gets a
  // leading space. For example "2.50" becomes " 2.5" and "-200.000" becomes "-200". Every point is
  // listed, deleted ones too: three lines each, 45 in all.
  std::vector<std::string> work = {"\" .25\"", "\"-3.5\"", "\"OXI\""};
  for (int k = 2; k <= 10; ++k)
    work.insert(work.end(), {"\" " + std::to_string(k) + ".5\"", "\"-" + std::to_string(k) + "00\"",
                             "\"OXI\""});
  for (int k = 1; k <= 5; ++k)
    work.insert(work.end(), {"\" " + std::to_string(k) + ".5\"", "\"-" + std::to_string(k) + "00\"",
                             "\"OXI\""});
  EXPECT_EQ(body("C", "ΣΥΝΤΕΤΑΓΜΕΝΕΣ ΣΗΜΕΙΩΝ"), work);
  // The joined job is one of typed points, so the station and tachymetric sections stay empty.
  for (const char* s : {"ΣΥΝΤΕΤΑΓΜΕΝΕΣ ΣΤΑΣΕΩΝ", "ΤΑΧΥΜΕΤΡΙΚΑ ΔΕΔΟΜΕΝΑ ΣΤΑΣΕΩΝ",
                        "ΣΤΑΣΕΙΣ ΣΕ ΔΙΑΚΛΑΔΩΣΗ", "ΔΕΔΟΜΕΝΑ ΤΑΧΥΜΕΤΡΙΚΩΝ ΣΗΜΕΙΩΝ"})
    EXPECT_TRUE(body("C", s).empty()) << s;
  // The joined job starts with blank site details: two empty quoted strings.
  EXPECT_EQ(body("C", "ΘΕΣΗ ΣΤΟΙΧΕΙΑ"), (std::vector<std::string>{"\"\"", "\"\""}));
  EXPECT_EQ(slurp(catalogue()), crlfFile({"C", "B", "A", "EOF"}));

  // The readers take the joined job as a job of 15 typed points.
  auto g = READGENERAL(job("C"));
  ASSERT_TRUE(g.ok()) << g.message();
  // Only option 1 is set among these, which matches joinedGeneral writing empty lines for options
  // 0 and 3.
  EXPECT_FALSE(g->options[0]);
  EXPECT_TRUE(g->options[1]);
  EXPECT_FALSE(g->options[3]);
  EXPECT_EQ(g->texts[0], "15");
  auto coords = READPOINTCOORDS(job("C"));
  ASSERT_TRUE(coords.ok()) << coords.message();
  EXPECT_EQ(coords->size(), 15u);
}

// Heights are on when any single point of either job has a numeric Z. Both texts are shortened as
// in the work section: "-0.5" becomes "-.5" and "12.000" becomes " 12".
TEST_F(Join, OnePointWithAHeightInEitherJobMakesAJobWithHeights) {
  struct Case {
    const char* what;
    const char* zA;  // height of A's second point
    const char* zB;  // height of B's first point
    bool heights;
    std::vector<std::string> workZ;  // the work points' Z, A's two then B's one
  };
  const Case kCases[] = {
      {"no heights", "OXI", "OXI", false, {"\"OXI\"", "\"OXI\"", "\"OXI\""}},
      {"a height in the first", "-0.5", "OXI", true, {"\"OXI\"", "\"-.5\"", "\"OXI\""}},
      {"a height in the second", "OXI", "12.000", true, {"\"OXI\"", "\"OXI\"", "\" 12\""}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    // Only the job directory is emptied, so C from the previous case is gone while its catalogue
    // line stays. The join still succeeding shows that a catalogued name without a file does not
    // block the target.
    std::filesystem::remove_all(root_ + "ZENKO/QKFILE");
    std::filesystem::create_directories(root_ + "ZENKO/QKFILE");
    writeDrawingJob("A", {{"1", "2", "OXI", "1"}, {"3", "4", c.zA, "1"}}, {});
    writeDrawingJob("B", {{"5", "6", c.zB, "1"}}, {});
    auto r = joinJobs(root_, "A", "B", "C");
    ASSERT_TRUE(r.ok()) << r.message();
    EXPECT_EQ(body("C", "ΓΕΝΙΚΑ ΔΕΔΟΜΕΝΑ"), joinedGeneral(3, c.heights));
    auto work = body("C", "ΣΥΝΤΕΤΑΓΜΕΝΕΣ ΣΗΜΕΙΩΝ");
    ASSERT_EQ(work.size(), 9u);
    // Each work point takes three lines, so indices 2, 5 and 8 are the Z of points 1, 2 and 3.
    EXPECT_EQ((std::vector<std::string>{work[2], work[5], work[8]}), c.workZ);
  }
}

TEST_F(Join, RefusalsLeaveEveryFileAsItWas) {
  struct Case {
    const char* what;
    std::string a, b, c;
    std::string message;  // empty: only that it failed
    std::function<void()> prepare;
  };
  std::vector<Case> cases = {
      {"target exists", "A", "B", "C", msgJoinExists("C"),
       [this] { writeDrawingJob("C", plainPoints(1), {}); }},
      {"target is the first", "A", "B", "A", msgJoinExists("A"), nullptr},
      {"target is the second", "A", "B", "B", msgJoinExists("B"), nullptr},
      {"first missing", "ΧΑΜΕΝΟ", "B", "C", "ΤΟ ΑΡΧΕΙΟ ΧΑΜΕΝΟ ΔΕΝ ΒΡΕΘΗΚΕ", nullptr},
      {"second missing", "A", "ΧΑΜΕΝΟ", "C", "ΤΟ ΑΡΧΕΙΟ ΧΑΜΕΝΟ ΔΕΝ ΒΡΕΘΗΚΕ", nullptr},
      // A Greek capital alpha typed for the Latin A of the catalogue: both are named.
      {"second a look-alike", "B", "\u0391", "C",
       "ΤΟ ΑΡΧΕΙΟ \u0391 ΔΕΝ ΒΡΕΘΗΚΕ.  ΣΤΟΝ ΚΑΤΑΛΟΓΟ ΥΠΑΡΧΕΙ Η ΕΡΓΑΣΙΑ A ΠΟΥ ΜΟΙΑΖΕΙ ΙΔΙΑ ΜΕ ΤΟ "
       "\u0391 ΑΛΛΑ ΓΡΑΦΕΤΑΙ ΑΛΛΙΩΣ: ΣΤΟ \u0391 ΤΟ ΓΡΑΜΜΑ 1 ΕΙΝΑΙ ΕΛΛΗΝΙΚΟ ΑΝΤΙ ΛΑΤΙΝΙΚΟΥ",
       nullptr},
      {"first a look-alike", "\u03A4\u03A7\u03A4", "B", "C",
       "ΤΟ ΑΡΧΕΙΟ \u03A4\u03A7\u03A4 ΔΕΝ ΒΡΕΘΗΚΕ.  ΣΤΟΝ ΚΑΤΑΛΟΓΟ ΥΠΑΡΧΕΙ Η ΕΡΓΑΣΙΑ TXT ΠΟΥ "
       "ΜΟΙΑΖΕΙ ΙΔΙΑ ΜΕ ΤΟ \u03A4\u03A7\u03A4 ΑΛΛΑ ΓΡΑΦΕΤΑΙ ΑΛΛΙΩΣ: ΣΤΟ \u03A4\u03A7\u03A4 ΤΑ "
       "ΓΡΑΜΜΑΤΑ 1, 2, 3 ΕΙΝΑΙ ΕΛΛΗΝΙΚΑ ΑΝΤΙ ΛΑΤΙΝΙΚΩΝ",
       [this] {
         // TXT is written and catalogued so that the look-alike check has a Latin name to point to
         // for the Greek letters typed.
         writeDrawingJob("TXT", plainPoints(1), {});
         writeCatalogue({"TXT", "B", "A", "EOF"});
       }},
      // A look-alike in the catalogue whose file went is no help: not named.
      {"look-alike without its file", "A", "\u0392", "C", "ΤΟ ΑΡΧΕΙΟ \u0392 ΔΕΝ ΒΡΕΘΗΚΕ",
       [this] { std::filesystem::remove(jobPath("B")); }},
      {"target not a file name", "A", "B", "../C",
       "ΤΟ ΟΝΟΜΑ ΤΗΣ ΕΡΓΑΣΙΑΣ ΠΕΡΙΕΧΕΙ ΧΑΡΑΚΤΗΡΕΣ ΠΟΥ ΔΕΝ ΕΠΙΤΡΕΠΟΝΤΑΙ ( < > : \" / \\ | ? * )",
       nullptr},
      {"source not a file name", "A", "CON", "C", "ΤΟ ΟΝΟΜΑ ΤΗΣ ΕΡΓΑΣΙΑΣ ΔΕΝ ΕΠΙΤΡΕΠΕΤΑΙ", nullptr},
      {"one point more than a job holds", "A", "B", "C",
       "ΔΕΝ ΕΓΙΝΕ Η ΣΥΝΕΝΩΣΗ.  ΟΙ ΔΥΟ ΕΡΓΑΣΙΕΣ ΕΧΟΥΝ ΜΑΖΙ " + std::to_string(kMaxWorkPoints + 1) +
           " ΣΗΜΕΙΑ, ΕΝΩ ΜΙΑ ΕΡΓΑΣΙΑ ΧΩΡΑΕΙ ΕΩΣ " + std::to_string(kMaxWorkPoints),
       [this] {
         // The parts sum to kMaxWorkPoints + 1 for any value of the constant. With 100, for
         // instance, A gets 60 points and B gets 100 - 60 + 1 = 41, giving 101.
         writeDrawingJob("A", plainPoints(kMaxWorkPoints * 3 / 5), {});
         writeDrawingJob("B", plainPoints(kMaxWorkPoints - kMaxWorkPoints * 3 / 5 + 1), {});
       }},
      {"one line more than a job holds", "A", "B", "C",
       "ΔΕΝ ΕΓΙΝΕ Η ΣΥΝΕΝΩΣΗ.  ΟΙ ΔΥΟ ΕΡΓΑΣΙΕΣ ΕΧΟΥΝ ΜΑΖΙ " + std::to_string(kMaxJoinLines + 1) +
           " ΓΡΑΜΜΕΣ, ΕΝΩ ΜΙΑ ΕΡΓΑΣΙΑ ΧΩΡΑΕΙ ΕΩΣ " + std::to_string(kMaxJoinLines),
       [this] {
         // Lines join points 1 and 2, which exist in both two-point jobs, so only the combined
         // line count can cause the refusal.
         writeDrawingJob("A", plainPoints(2),
                         std::vector<Ln>(kMaxJoinLines * 3 / 5, {1, 2, "1"}));
         writeDrawingJob("B", plainPoints(2),
                         std::vector<Ln>(kMaxJoinLines - kMaxJoinLines * 3 / 5 + 1, {2, 1, "1"}));
       }},
      {"catalogue full", "A", "B", "C", "",
       [this] {
         // The catalogue is filled to kMaxListed names plus EOF.
         std::vector<std::string> names;
         for (int i = 0; i < kMaxListed; ++i)
           names.push_back("J" + std::to_string(i));  // a full catalogue: one more is refused
         names.push_back("EOF");
         writeCatalogue(names);
       }},
      {"damaged second", "A", "B", "C", "",
       [this] {
         // B is replaced by a file holding only a preamble line and EOF, with no sections; only
         // the failure is checked.
         zenko::testing::spit(jobPath("B"), crlfFile({"\"ZENKO ΕΚΔΟΣΗ 4 2007\"", "\"EOF\""}));
       }},
  };
  // Each case rebuilds the same start: catalogue B, A; A with three points and one line; B with
  // two points. prepare may then overwrite any of these.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(root_ + "ZENKO/QKFILE");
    std::filesystem::create_directories(root_ + "ZENKO/QKFILE");
    writeCatalogue({"B", "A", "EOF"});
    writeDrawingJob("A", plainPoints(3), {{1, 2, "1"}});
    writeDrawingJob("B", plainPoints(2), {});
    if (c.prepare) c.prepare();
    auto before = snapshot();
    auto r = joinJobs(root_, c.a, c.b, c.c);
    ASSERT_FALSE(r.ok());
    if (!c.message.empty()) {
      EXPECT_EQ(r.message(), c.message);
    }
    // The whole workspace, catalogue included, must match its state from before the call.
    EXPECT_EQ(snapshot(), before);
  }
}

TEST_F(Join, AFailedWriteRemovesTheNewJob) {
  writeDrawingJob("A", plainPoints(3), {});
  writeDrawingJob("B", plainPoints(2), {});
  // Each of the new job's writes in turn fails, as a full disk would make it.
  for (int failing = 1; failing <= 4; ++failing) {
    SCOPED_TRACE(failing);
    auto before = snapshot();
    int writes = 0;
    text::gFailWriteForTesting = [&](const std::string&) { return ++writes == failing; };
    auto r = joinJobs(root_, "A", "B", "C");
    // The hook is global, so it is cleared before anything else writes; otherwise later writes,
    // including the final join, could fail.
    text::gFailWriteForTesting = nullptr;
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(snapshot(), before);
  }
  // A clean join still succeeding shows that no failed attempt left C or a catalogue line behind.
  ASSERT_TRUE(joinJobs(root_, "A", "B", "C").ok());
}

// Two solved jobs joined, then the joined job solved: the same points in the same order.
TEST_F(Join, ASolvedJoinSolvesToTheSamePoints) {
  // Each job is built the way a typed-points job is: option 1, option 4 or 5 by heights, the point
  // count in texts[0], and the coordinates. Solving it then writes the drawing that the join
  // reads.
  auto keyboardJob = [&](const std::string& name, const std::vector<CoordRecord>& pts,
                         bool heights) {
    ASSERT_OK(NEWJOBFILE(job(name)));
    GeneralData g;
    g.options[1] = true;
    g.options[heights ? 5 : 4] = true;
    g.texts[0] = std::to_string(pts.size());
    ASSERT_OK(WRITEGENERAL(job(name), g));
    ASSERT_OK(WRITEPOINTCOORDS(job(name), pts));
    auto s = solution::solveProcedure(job(name));
    ASSERT_TRUE(s.written);
  };
  auto t = [](const char* s) { return Field::text(s); };
  // A has heights through its first point, Z 10.25, and its second point has none.
  keyboardJob("A", {{t("1000.125"), t("2000.5"), t("10.25")}, {t("-0.5"), t("7"), t("OXI")}},
              true);
  keyboardJob("B", {{t("3.75"), t("-4.125"), t("0")}}, false);
  PointsTable pa, pb, pc;
  LinesTable la, lb, lc;
  // A and B are read before the join, so their solved coordinates serve as the expected values for
  // C.
  ASSERT_OK(jobs::readDrawing(job("A"), pa, la));
  ASSERT_OK(jobs::readDrawing(job("B"), pb, lb));
  ASSERT_TRUE(joinJobs(root_, "A", "B", "C").ok());

  auto s = solution::solveProcedure(job("C"));
  ASSERT_TRUE(s.written);
  // Solving the joined job must raise no messages.
  ASSERT_TRUE(s.messages.empty());
  ASSERT_OK(jobs::readDrawing(job("C"), pc, lc));
  ASSERT_EQ(pc.N, 3);
  EXPECT_EQ(lc.M, 0);
  // The expected order is A's two points, then B's one.
  const jobs::PointRecord* want[] = {&pa[1], &pa[2], &pb[1]};
  for (int k = 1; k <= 3; ++k) {
    SCOPED_TRACE(k);
    // Values are compared as numbers, since the texts may be written differently after the solve.
    EXPECT_EQ(pc[k].X.num(), want[k - 1]->X.num());
    EXPECT_EQ(pc[k].Y.num(), want[k - 1]->Y.num());
  }
  // C has heights (A's first point); B had none, so its point has none in C either.
  EXPECT_EQ(pc[1].Z.num(), 10.25);
  EXPECT_TRUE(pc[2].Z.isText("OXI"));
  EXPECT_TRUE(pc[3].Z.isText("OXI"));
}

}  // namespace
}  // namespace zenko::jobs
