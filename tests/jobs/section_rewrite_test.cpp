// Section writers: each rewrites its own section and keeps every other byte of the file.
#include <gtest/gtest.h>

#include <functional>

#include "jobs/sections.h"
#include "jobs/test_workspace.h"

namespace zenko::jobs {
namespace {

using zenko::testing::crlfFile;
using zenko::testing::fileLines;
using zenko::testing::lineIndex;
using zenko::testing::newJobLines;
using zenko::testing::slurp;
using zenko::testing::spit;
using zenko::testing::withBody;

// A job file with something in every section: a description with a comma, numeric texts
// with a leading blank, reserved fields holding values, and the double "EOF" of a file that
// has passed through WRITEDRAWING.
std::vector<std::string> richJob() {
  // Starts from a new job file and fills each section with withBody, which swaps only the lines
  // between that section's "<<" and ">>" markers, so every marker and all the header lines stay
  // where newJobLines put them.
  auto l = newJobLines("ΕΡΓΟ");
  l = withBody(l, "ΘΕΣΗ ΣΤΟΙΧΕΙΑ",
               {"\"ΑΓΡΟΤΕΜΑΧΙΟ ΠΑΠΑΔΟΠΟΥΛΟΥ, ΚΑΛΑΜΑΤΑ\"", "\"Γ. ΠΑΠΑΔΟΠΟΥΛΟΣ\""});
  l = withBody(l, "ΣΥΝΤΕΤΑΓΜΕΝΕΣ ΣΗΜΕΙΩΝ",
               {"\" 12.5\"", "\"-3.25\"", "\"OXI\"", "1500.25", "-.5", "", "\" 1E-05\"", "\"2,5\"",
                "\" 100\""});
  l = withBody(l, "ΣΥΝΤΕΤΑΓΜΕΝΕΣ ΣΤΑΣΕΩΝ", {"\"1000\"", "\"2000\"", "\" 50.125\""});
  l = withBody(l, "ΤΑΧΥΜΕΤΡΙΚΑ ΔΕΔΟΜΕΝΑ ΣΤΑΣΕΩΝ",
               {"\"1.55\"", "\"0\"", "\"123.4567\"", "\"85.12\"", "\"-1.2\"", "\"1.6\""});
  l = withBody(
      l, "ΣΤΑΣΕΙΣ ΣΕ ΔΙΑΚΛΑΔΩΣΗ",
      {"\"2\"", "\"1.5\"", "\"1\"", "\"0\"", "\"210.5\"", "\"44.2\"", "\"0.3\"", "\"1.5\""});
  l = withBody(l, "ΔΕΔΟΜΕΝΑ ΤΑΧΥΜΕΤΡΙΚΩΝ ΣΗΜΕΙΩΝ",
               {"\"ΣΤΑΣΗΣ\"", "1", "\"2\"", "\"0\"", "\"1.55\"", "1", "\"15.5\"", "\"23.1\"",
                "\"-0.4\"", "\"1.5\""});
  l = withBody(l, "ΣΗΜΕΙΑ",
               {"2", "1", "100.5", "200.25", "\"OXI\"", "\"ΔΕΣΜΕΥΜΕΝΟ\"", "1", "3", "7.5",
                "\"ΚΕΙΜΕΝΟ, ΜΕ ΚΟΜΜΑ\"", "2", "-.5", "1E+15", "12.5", "", "0", "8", "#TRUE#", ""});
  l = withBody(l, "ΓΡΑΜΜΕΣ", {"1", "1", "1", "2", "192", "1", "0", "\"ΤΙΠΟΤΑ\""});
  // newJobLines already ends with "EOF", so this makes two in a row. Writers keep only up to the
  // first one, which is why the expected files below pop the last line.
  l.push_back("\"EOF\"");
  return l;
}

// One writer under test: `what` labels the trace and is matched by name to skip cases, `section`
// is the marker name without "<<"/">>", and `body` is the exact lines the writer must leave
// between the markers.
struct WriterCase {
  const char* what;
  const char* section;
  std::function<Status(const JobRef&)> write;
  std::vector<std::string> body;
};

std::vector<WriterCase> writerCases() {
  // Sets options 3 and 17, gives text 0 a leading blank and text 1 a comma. The expected body is
  // then built as the option flags, three empty lines, and each text in quotes.
  GeneralData g;
  g.options[3] = g.options[17] = true;
  for (int i = 0; i < kGeneralTextCount; ++i) g.texts[i] = "T" + std::to_string(i);
  g.texts[0] = " 5";
  g.texts[1] = "ΚΕΙΜΕΝΟ, ΜΕ ΚΟΜΜΑ";
  std::vector<std::string> generalBody;
  for (int i = 0; i < kOptionCount; ++i) generalBody.push_back(g.options[i] ? "#TRUE#" : "#FALSE#");
  // The three lines after the options come out empty whatever they held before. In a new file they
  // read OPMELONTIKO1 to 3.
  for (int i = 0; i < 3; ++i) generalBody.push_back("");
  for (const auto& t : g.texts) generalBody.push_back("\"" + t + "\"");

  VisibleData v;
  // Offsets in the 71-line body: option 0 is at 0, label 22 at 18+22=40, text 5 at 18+23+5=46, and
  // picture 6 at the last line, 70.
  v.options[0] = v.labels[22] = v.texts[5] = v.pictures[6] = true;
  std::vector<std::string> visibleBody(71, "#FALSE#");
  visibleBody[0] = visibleBody[18 + 22] = visibleBody[18 + 23 + 5] = visibleBody[70] = "#TRUE#";

  // A text field is written in quotes with its leading blank kept, a number field is written bare,
  // and an empty field is written as an empty line.
  CoordRecord c = {Field::text(" 1.5"), Field::number(2.25), Field::empty()};
  TraverseRecord t = {Field::text("1.5"), Field::text("0"),   Field::text("399.9999"),
                      Field::text("12"),  Field::text(" -1"), Field::empty()};
  BranchRecord b = {Field::text("3"),   Field::text("1.4"), Field::text("2"), Field::text("0"),
                    Field::text("100"), Field::text("20"),  Field::empty(),   Field::text("1.5")};
  // A header of four fields and one point. The written block starts with "ΣΤΑΣΗΣ" and the unquoted
  // station number 1, followed by the eight fields in quotes.
  StationBlock block{{Field::text("2"), Field::text("0"), Field::text("1.55"), Field::text("1")},
                     {{Field::text("1"), Field::text("2"), Field::text("3"), Field::text("4")}}};

  return {
      {"WRITESITE",
       "ΘΕΣΗ ΣΤΟΙΧΕΙΑ",
       [](const JobRef& j) {
         // The description with its comma and the owners with a leading blank come back quoted, as
         // in the expected body below.
         return WRITESITE(j, {"ΝΕΑ ΠΕΡΙΓΡΑΦΗ, ΘΕΣΗ", " 7"});
       },
       {"\"ΝΕΑ ΠΕΡΙΓΡΑΦΗ, ΘΕΣΗ\"", "\" 7\""}},
      {"WRITEGENERAL", "ΓΕΝΙΚΑ ΔΕΔΟΜΕΝΑ", [g](const JobRef& j) { return WRITEGENERAL(j, g); },
       generalBody},
      {"WRITEVISIBLE", "VISIBLE ΔΕΔΟΜΕΝΩΝ", [v](const JobRef& j) { return WRITEVISIBLE(j, v); },
       visibleBody},
      {"WRITEPOINTCOORDS",
       "ΣΥΝΤΕΤΑΓΜΕΝΕΣ ΣΗΜΕΙΩΝ",
       [c](const JobRef& j) {
         // Two copies of the same three-field record give six body lines.
         return WRITEPOINTCOORDS(j, {c, c});
       },
       {"\" 1.5\"", "2.25", "", "\" 1.5\"", "2.25", ""}},
      {"WRITESTATIONCOORDS",
       "ΣΥΝΤΕΤΑΓΜΕΝΕΣ ΣΤΑΣΕΩΝ",
       [c](const JobRef& j) { return WRITESTATIONCOORDS(j, {c}); },
       {"\" 1.5\"", "2.25", ""}},
      {"WRITETRAVERSEOBS",
       "ΤΑΧΥΜΕΤΡΙΚΑ ΔΕΔΟΜΕΝΑ ΣΤΑΣΕΩΝ",
       [t](const JobRef& j) { return WRITETRAVERSEOBS(j, {t}); },
       {"\"1.5\"", "\"0\"", "\"399.9999\"", "\"12\"", "\" -1\"", ""}},
      {"WRITEBRANCH",
       "ΣΤΑΣΕΙΣ ΣΕ ΔΙΑΚΛΑΔΩΣΗ",
       [b](const JobRef& j) { return WRITEBRANCH(j, {b}); },
       {"\"3\"", "\"1.4\"", "\"2\"", "\"0\"", "\"100\"", "\"20\"", "", "\"1.5\""}},
      {"WRITESTATIONPOINTS",
       "ΔΕΔΟΜΕΝΑ ΤΑΧΥΜΕΤΡΙΚΩΝ ΣΗΜΕΙΩΝ",
       [block](const JobRef& j) { return WRITESTATIONPOINTS(j, 1, 1, block); },
       {"\"ΣΤΑΣΗΣ\"", "1", "\"2\"", "\"0\"", "\"1.55\"", "\"1\"", "\"1\"", "\"2\"", "\"3\"",
        "\"4\""}},
  };
}

// Workspace makes a fresh root with the job folders before each test and removes it after.
class SectionRewrite : public zenko::testing::Workspace {};

TEST_F(SectionRewrite, EachWriterChangesOnlyItsSection) {
  // Each case rewrites richJob first, because the case before it has already changed the file.
  for (const auto& c : writerCases()) {
    SCOPED_TRACE(c.what);
    auto before = richJob();
    writeJob(before);
    auto st = c.write(job());
    ASSERT_TRUE(st.ok()) << st.message();
    auto want = withBody(before, c.section, c.body);
    // `want` comes from `before`, which holds both "EOF" lines. Dropping the last leaves the
    // single "EOF" the writer keeps.
    want.pop_back();  // everything after the first "EOF" is dropped
    EXPECT_EQ(slurp(jobPath()), crlfFile(want));
  }
}

// Every writer must also work on the file NEWJOBFILE makes, whose record sections are empty
// between their markers.
TEST_F(SectionRewrite, EachWriterOnANewFile) {
  for (const auto& c : writerCases()) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(NEWJOBFILE(job()));
    auto st = c.write(job());
    ASSERT_TRUE(st.ok()) << st.message();
    EXPECT_EQ(slurp(jobPath()), crlfFile(withBody(newJobLines("ΕΡΓΟ"), c.section, c.body)));
  }
}

TEST_F(SectionRewrite, SiteOfANewFileLeavesEveryOtherLine) {
  ASSERT_TRUE(NEWJOBFILE(job()));
  ASSERT_TRUE(WRITESITE(job(), {"ΟΙΚΟΠΕΔΟ, ΑΘΗΝΑ", "ΝΙΚΟΛΑΟΥ"}));
  auto want = newJobLines("ΕΡΓΟ");
  want[4] = "\"ΟΙΚΟΠΕΔΟ, ΑΘΗΝΑ\"";
  want[5] = "\"ΝΙΚΟΛΑΟΥ\"";
  EXPECT_EQ(fileLines(jobPath()), want);
  auto site = READSITE(job());
  ASSERT_TRUE(site.ok());
  EXPECT_EQ(site->description, "ΟΙΚΟΠΕΔΟ, ΑΘΗΝΑ");
  EXPECT_EQ(site->owners, "ΝΙΚΟΛΑΟΥ");
}

TEST_F(SectionRewrite, ACommaAndALeadingBlankSurviveManyRewrites) {
  writeJob(richJob());
  for (int round = 0; round < 3; ++round) {
    for (const auto& c : writerCases()) {
      // These two writers would overwrite the very lines checked below. Every other writer runs
      // three times and must leave those lines alone.
      if (std::string(c.what) == "WRITESITE" || std::string(c.what) == "WRITEPOINTCOORDS") continue;
      ASSERT_TRUE(c.write(job()).ok()) << c.what;
    }
  }
  auto lines = fileLines(jobPath());
  EXPECT_EQ(lines[4], "\"ΑΓΡΟΤΕΜΑΧΙΟ ΠΑΠΑΔΟΠΟΥΛΟΥ, ΚΑΛΑΜΑΤΑ\"");
  size_t s4 = lineIndex(lines, "\"<<ΣΥΝΤΕΤΑΓΜΕΝΕΣ ΣΗΜΕΙΩΝ\"");
  // The first body line after the coordinates marker, then the seventh, which is the " 1E-05" text
  // of richJob.
  EXPECT_EQ(lines[s4 + 1], "\" 12.5\"");
  EXPECT_EQ(lines[s4 + 7], "\" 1E-05\"");
  // The comma text is the tenth body line of ΣΗΜΕΙΑ, so it sits 10 lines after the marker.
  EXPECT_EQ(lines[lineIndex(lines, "\"<<ΣΗΜΕΙΑ\"") + 10], "\"ΚΕΙΜΕΝΟ, ΜΕ ΚΟΜΜΑ\"");
  EXPECT_EQ(READSITE(job())->description, "ΑΓΡΟΤΕΜΑΧΙΟ ΠΑΠΑΔΟΠΟΥΛΟΥ, ΚΑΛΑΜΑΤΑ");
}

TEST_F(SectionRewrite, ReadThenWriteBackIsTheSameFile) {
  // Readers return every field in its form; writing them back changes no byte of the section.
  auto lines = richJob();
  // Removes the second "EOF" so the file already has the form a writer produces, and a
  // byte-for-byte comparison can hold.
  lines.pop_back();
  writeJob(lines);
  std::string before = slurp(jobPath());
  auto site = READSITE(job());
  auto pc = READPOINTCOORDS(job());
  auto sc = READSTATIONCOORDS(job());
  auto to = READTRAVERSEOBS(job());
  auto br = READBRANCH(job());
  auto sp = READSTATIONPOINTS(job(), 1);
  ASSERT_TRUE(site.ok() && pc.ok() && sc.ok() && to.ok() && br.ok() && sp.ok());
  // Nine body lines at three fields a record give three records.
  ASSERT_EQ(pc->size(), 3u);
  EXPECT_TRUE((*pc)[0][0].isText(" 12.5"));
  EXPECT_TRUE((*pc)[1][0].isNumber());
  EXPECT_EQ((*pc)[1][0].num(), 1500.25);
  EXPECT_EQ((*pc)[1][1].num(), -0.5);  // no zero before the point
  EXPECT_TRUE((*pc)[1][2].isEmpty());
  EXPECT_EQ((*pc)[2][1].num(), 2);  // "2,5": the comma ends the number
  ASSERT_TRUE(sp->has_value());
  ASSERT_TRUE(WRITESITE(job(), *site));
  ASSERT_TRUE(WRITEPOINTCOORDS(job(), *pc));
  ASSERT_TRUE(WRITESTATIONCOORDS(job(), *sc));
  ASSERT_TRUE(WRITETRAVERSEOBS(job(), *to));
  ASSERT_TRUE(WRITEBRANCH(job(), *br));
  // READSTATIONPOINTS gives a Result holding an optional block, hence the double dereference.
  ASSERT_TRUE(WRITESTATIONPOINTS(job(), 1, 1, **sp));
  EXPECT_EQ(slurp(jobPath()), before);
}

TEST_F(SectionRewrite, GeneralReservedFieldsBecomeEmptyAndAreSkipped) {
  ASSERT_TRUE(NEWJOBFILE(job()));
  auto g = READGENERAL(job());
  ASSERT_TRUE(g.ok());
  g->texts[22] = "ΤΕΛΕΥΤΑΙΟ";
  ASSERT_TRUE(WRITEGENERAL(job(), *g));
  auto lines = fileLines(jobPath());
  size_t s2 = lineIndex(lines, "\"<<ΓΕΝΙΚΑ ΔΕΔΟΜΕΝΑ\"");
  // Option lines are s2+1 to s2+18, so s2+19 to s2+21 are the three lines that held OPMELONTIKO1
  // to 3.
  for (int k = 19; k <= 21; ++k) EXPECT_EQ(lines[s2 + k], "") << k;
  // Texts start at s2+22, so text 22, the last one, is at s2+44.
  EXPECT_EQ(lines[s2 + 22 + 22], "\"ΤΕΛΕΥΤΑΙΟ\"");
  auto back = READGENERAL(job());
  ASSERT_TRUE(back.ok());
  // Reading back gives the same options and texts, so the emptied reserved lines feed into
  // neither.
  EXPECT_EQ(back->options, g->options);
  EXPECT_EQ(back->texts, g->texts);
  // Counting newJobLines gives 8+18+3+23+2+71+1+10+6+1=143, so the writer added and removed no
  // lines.
  EXPECT_EQ(lines.size(), 143u);
}

TEST_F(SectionRewrite, OtherLineEndsAndBytesOutsideAreKept) {
  // A file not written by the program: LF-only line ends, blanks around fields, text after a
  // closing quote. The bytes outside the rewritten section must not be tidied up.
  auto lines = richJob();
  std::string head, tail;
  size_t s5 = lineIndex(lines, "\"<<ΣΥΝΤΕΤΑΓΜΕΝΕΣ ΣΤΑΣΕΩΝ\"");
  size_t e5 = lineIndex(lines, "\">>ΣΥΝΤΕΤΑΓΜΕΝΕΣ ΣΤΑΣΕΩΝ\"");
  for (size_t i = 0; i <= s5; ++i)
    head += zenko::testing::cp1253(i == 4 ? "  " + lines[i] + " ignored" : lines[i]) +
            (i % 3 == 0 ? "\n" : "\r\n");
  // Stops before the last line, richJob's second "EOF". The first "EOF" stays in the tail, and a
  // second one is appended with LF only.
  for (size_t i = e5 + 1; i < lines.size() - 1; ++i)
    tail += zenko::testing::cp1253(lines[i]) + (i % 2 == 0 ? "\n" : "\r\n");
  std::string body = "\"1\"\n\"2\"\r\n\"3\"\r\n";
  spit(jobPath(), head + body + zenko::testing::cp1253(lines[e5]) + "\n" + tail + "\"EOF\"\n");
  ASSERT_TRUE(WRITESTATIONCOORDS(job(), {{Field::text("9"), Field::text("8"), Field::text("7")}}));
  // Only the new body and the end marker after it are written with CR LF. The head and tail keep
  // their mixed line ends.
  std::string want = head + "\"9\"\r\n\"8\"\r\n\"7\"\r\n" + zenko::testing::cp1253(lines[e5]) +
                     "\r\n" + tail;  // the second "EOF" is dropped
  EXPECT_EQ(slurp(jobPath()), want);
  EXPECT_EQ(READSITE(job())->description, "ΑΓΡΟΤΕΜΑΧΙΟ ΠΑΠΑΔΟΠΟΥΛΟΥ, ΚΑΛΑΜΑΤΑ");
}

TEST_F(SectionRewrite, AnEofWithoutLineEndGetsOne) {
  auto lines = newJobLines("ΕΡΓΟ");
  std::string bytes = crlfFile(lines);
  // crlfFile ended the last line with CR LF. Cutting two bytes leaves "EOF" with no line end.
  bytes.resize(bytes.size() - 2);  // "EOF" ends the file without CR LF
  spit(jobPath(), bytes);
  ASSERT_TRUE(WRITESITE(job(), {"Α", "Β"}));
  lines[4] = "\"Α\"";
  lines[5] = "\"Β\"";
  EXPECT_EQ(slurp(jobPath()), crlfFile(lines));
}

TEST_F(SectionRewrite, AnEofTextInsideASectionDoesNotEndTheFile) {
  // "EOF" typed as a value ends nothing: only an "EOF" after the last marker does.
  auto lines =
      withBody(newJobLines("ΕΡΓΟ"), "ΣΥΝΤΕΤΑΓΜΕΝΕΣ ΣΗΜΕΙΩΝ", {"\"EOF\"", "\"1\"", "\"2\""});
  writeJob(lines);
  ASSERT_TRUE(WRITESITE(job(), {"Α", "Β"}));
  lines[4] = "\"Α\"";
  lines[5] = "\"Β\"";
  EXPECT_EQ(fileLines(jobPath()), lines);
  auto pc = READPOINTCOORDS(job());
  ASSERT_TRUE(pc.ok());
  ASSERT_EQ(pc->size(), 1u);
  // The three body lines are one record, whose first field reads as the text "EOF".
  EXPECT_TRUE((*pc)[0][0].isText("EOF"));
}

TEST_F(SectionRewrite, ATextTheFormatCannotHoldIsRefused) {
  ASSERT_TRUE(NEWJOBFILE(job()));
  std::string before = slurp(jobPath());
  // A text holding a quote, a text holding a line break, and characters Windows-1253 has no byte
  // for. Each must be refused with a message, with the file unchanged.
  for (const char* bad : {"ΜΕ \"ΕΙΣΑΓΩΓΙΚΑ\"", "ΔΥΟ\r\nΓΡΑΜΜΕΣ", "中文"}) {
    auto st = WRITESITE(job(), {bad, ""});
    EXPECT_FALSE(st.ok()) << bad;
    EXPECT_FALSE(st.message().empty());
    EXPECT_EQ(slurp(jobPath()), before) << bad;
  }
}

}  // namespace
}  // namespace zenko::jobs
