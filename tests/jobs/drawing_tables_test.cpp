// The points and lines tables: READPOINTS, READLINES and WRITEDRAWING.
#include "jobs/drawing_tables.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "jobs/sections.h"
#include "jobs/test_workspace.h"

namespace zenko::jobs {
namespace {

using zenko::testing::crlfFile;
using zenko::testing::lineIndex;
using zenko::testing::newJobLines;
using zenko::testing::slurp;
using zenko::testing::withBody;

std::vector<std::string> plusEof(std::vector<std::string> lines) {
  lines.push_back("\"EOF\"");
  return lines;
}

// A points body of n records, each record's stored position given by `position`.
std::vector<std::string> pointsBody(int n, const std::function<std::string(int)>& position) {
  std::vector<std::string> b = {std::to_string(n)};
  for (int k = 1; k <= n; ++k) {
    std::vector<std::string> rec = {position(k),
                                    std::to_string(k * 10) + ".5",
                                    "-" + std::to_string(k),
                                    k == 2 ? "\"OXI\"" : "1.25",
                                    "",
                                    "1",
                                    std::to_string(k % 8 + 1),
                                    "",
                                    ""};
    b.insert(b.end(), rec.begin(), rec.end());
  }
  return b;
}

std::vector<std::string> linesBody(int m, const std::function<std::string(int)>& position) {
  std::vector<std::string> b = {std::to_string(m)};
  for (int k = 1; k <= m; ++k) {
    std::vector<std::string> rec = {
        position(k), std::to_string(k), std::to_string(k + 1), "192", "1", "0", "0"};
    b.insert(b.end(), rec.begin(), rec.end());
  }
  return b;
}

std::string same(int k) {
  return std::to_string(k);
}

// Two points and a line whose fields take every form the file allows: texts with commas and
// blanks, flags, empty texts, numbers as written by hand, a missing field.
std::vector<std::string> withAwkwardFields(std::vector<std::string> job) {
  const std::vector<std::string> points = {
      "2",      "1",       "100",    "200",    "",  "\"ΣΧΟΛΙΟ, ΜΕ ΚΟΜΜΑ\"",
      "1",      "3",       "#TRUE#", "\" 5\"", "2", "-.5",
      "1E+15",  "\"OXI\"", "42",     "0",      "8", "\"\"",
      "#FALSE#"};
  const std::vector<std::string> lines = {"1", "1", "1", "2", "", "1", "\"Α\"", "3.5"};
  return withBody(withBody(std::move(job), "ΣΗΜΕΙΑ", points), "ΓΡΑΜΜΕΣ", lines);
}

class DrawingTables : public zenko::testing::Workspace {};

// The reader of the numbers alone agrees with the tables, value for value and error for error.
void expectValuesAgree(const jobs::JobRef& job) {
  auto img = jobs::JobFileImage::load(job);
  if (!img) return;  // nothing for either reader to read
  PointsTable p;
  LinesTable l;
  auto st = readDrawing(job, *img, p, l);
  DrawingValues v;
  auto sv = readDrawingValues(job, *img, v);
  ASSERT_EQ(sv.ok(), st.ok()) << sv.message() << " / " << st.message();
  if (!st.ok()) {
    EXPECT_EQ(sv.message(), st.message());
    return;
  }
  ASSERT_EQ(v.N(), p.N);
  ASSERT_EQ(v.M(), l.M);
  EXPECT_EQ(v.missing, p.missing());
  for (int k = 1; k <= p.N; ++k) {
    const auto& a = v.points[static_cast<size_t>(k)];
    const auto& r = p[k];
    EXPECT_EQ(a.X, r.X.num()) << k;
    EXPECT_EQ(a.Y, r.Y.num()) << k;
    EXPECT_EQ(a.Z, r.Z.num()) << k;
    EXPECT_EQ(a.noHeight, r.Z.isText("OXI")) << k;
    EXPECT_EQ(a.STATUS, r.STATUS.num()) << k;
    EXPECT_EQ(a.LABELPOS, r.LABELPOS.num()) << k;
  }
  for (int k = 1; k <= l.M; ++k) {
    const auto& a = v.lines[static_cast<size_t>(k)];
    const auto& r = l[k];
    EXPECT_EQ(a.START, r.START.num()) << k;
    EXPECT_EQ(a.END, r.END.num()) << k;
    EXPECT_EQ(a.COLOUR, r.COLOUR.num()) << k;
    EXPECT_EQ(a.STATUS, r.STATUS.num()) << k;
  }
}

// Copies share their blocks: whatever changes in one, at a block's edges or across a shrink
// and a growth, the other still holds what it held.
TEST(SharedRecords, ACopyNeverSeesTheOthersChanges) {
  constexpr size_t B = SharedRecords<PointRecord>::kBlock;
  PointsTable a;
  for (int k = 1; k <= static_cast<int>(2 * B + 5); ++k) a.append().X = Field::number(k);
  PointsTable b = a;
  for (size_t k : {size_t{1}, B - 1, B, B + 1, 2 * B + 5})
    a[static_cast<int>(k)].X = Field::number(-1);
  a.N = static_cast<int>(B) - 2;
  a.rec.resize(B - 1);      // shrunk inside the first block, then grown past the second
  a.rec.resize(2 * B + 4);  // as the history grows a table back, with no append
  a.N = static_cast<int>(2 * B + 3);
  for (int k = 1; k <= b.N; ++k) ASSERT_EQ(b[k].X.num(), k) << k;
  EXPECT_EQ(a[1].X.num(), -1);
  for (int k = static_cast<int>(B) - 1; k <= a.N; ++k)
    ASSERT_TRUE(a[k].X.isEmpty()) << k;  // every record past the shrink came back empty
  EXPECT_EQ(a[static_cast<int>(B) - 2].X.num(), static_cast<double>(B) - 2);

  LinesTable l;
  l.append().START = Field::number(7);
  const LinesTable m = l;
  l.rec.resize(1);
  l.M = 0;
  l.append();
  EXPECT_TRUE(l[1].START.isEmpty());
  EXPECT_EQ(m[1].START.num(), 7);
}

// Values taken over from a former state of the tables must be the values read afresh,
// whatever a command did to them: changes at a block's edges, records added, the tables cut
// short, a table built apart that shares no block, values of other tables refused.
TEST(DrawingValues, TakenOverFromAFormerStateAsReadAfresh) {
  constexpr int B = static_cast<int>(SharedRecords<PointRecord>::kBlock);
  PointsTable p0;
  LinesTable l0;
  for (int k = 1; k <= 3 * B + 7; ++k) {
    auto& r = p0.append();
    r.X = Field::number(k * 1.5);
    r.Y = Field::number(-k);
    r.Z = k % 5 ? Field::number(k % 7) : Field::text("OXI");
    r.STATUS = Field::number(1);
    r.LABELPOS = Field::number(1 + k % 8);
    auto& l = l0.append();
    l.START = Field::number(k);
    l.END = Field::number(k % (3 * B) + 1);
    l.COLOUR = Field::number(192);
    l.STATUS = Field::number(1);
  }
  const DrawingValues v0 = DrawingValues::of(p0, l0);
  struct Case {
    const char* what;
    std::function<void(PointsTable&, LinesTable&)> change;
  };
  const Case cases[] = {
      {"nothing", [](PointsTable&, LinesTable&) {}},
      {"edges of blocks",
       [&](PointsTable& p, LinesTable& l) {
         for (int k : {1, B - 1, B, 2 * B - 1, 2 * B, 3 * B + 7}) {
           p[k].X = Field::number(-7.25);
           p[k].Z = Field::text("OXI");
           l[k].STATUS = Field::number(0);
         }
       }},
      {"added",
       [](PointsTable& p, LinesTable& l) {
         p.append().X = Field::number(99);
         l.append().END = Field::number(4);
       }},
      {"count lowered, records kept",
       [&](PointsTable& p, LinesTable& l) {
         p.N = 2 * B + 3;
         l.M = B + 1;
       }},
      {"cut short",
       [&](PointsTable& p, LinesTable& l) {
         p.N = 2 * B + 3;
         p.rec.resize(static_cast<size_t>(p.N) + 1);
         l.M = B - 1;
         l.rec.resize(static_cast<size_t>(l.M) + 1);
       }},
  };
  for (const Case& c : cases) {
    PointsTable p1 = p0;
    LinesTable l1 = l0;
    c.change(p1, l1);
    EXPECT_TRUE(DrawingValues::of(p1, l1, p0, l0, v0) == DrawingValues::of(p1, l1)) << c.what;
    // The other way round too: the former state from the later one.
    const DrawingValues v1 = DrawingValues::of(p1, l1);
    EXPECT_TRUE(DrawingValues::of(p0, l0, p1, l1, v1) == v0) << c.what;
  }
  // Values of other tables than the former state are not taken.
  PointsTable other = p0;
  other[5].Y = Field::number(1234);
  DrawingValues wrong = v0;
  wrong.points.pop_back();
  wrong.points[static_cast<size_t>(B) + 3].X = 555;
  EXPECT_TRUE(DrawingValues::of(other, l0, p0, l0, wrong) == DrawingValues::of(other, l0));
}

TEST_F(DrawingTables, ANewJobLoadsEmptyAndStoresZeroCounts) {
  ASSERT_TRUE(jobs::NEWJOBFILE(job()));
  PointsTable p;
  LinesTable l;
  ASSERT_TRUE(readDrawing(job(), p, l));
  EXPECT_EQ(p.N, 0);
  EXPECT_EQ(l.M, 0);
  EXPECT_FALSE(p.missing());
  EXPECT_FALSE(l.missing());
  ASSERT_TRUE(WRITEDRAWING(job(), p, l));
  EXPECT_EQ(slurp(jobPath()), crlfFile(plusEof(newJobLines("ΕΡΓΟ"))));
}

TEST_F(DrawingTables, StoredPositionsAreIgnoredAndRewrittenInOrder) {
  auto ones = [](int) { return std::string("1"); };
  writeJob(withBody(withBody(newJobLines("ΕΡΓΟ"), "ΣΗΜΕΙΑ", pointsBody(3, ones)), "ΓΡΑΜΜΕΣ",
                    linesBody(2, [](int) { return std::string("7"); })));
  auto p = READPOINTS(job());
  auto l = READLINES(job());
  ASSERT_TRUE(p.ok()) << p.message();
  ASSERT_TRUE(l.ok()) << l.message();
  ASSERT_EQ(p->N, 3);
  for (int k = 1; k <= 3; ++k) {
    EXPECT_EQ((*p)[k].X.num(), k * 10 + 0.5) << k;
    EXPECT_EQ((*p)[k].Y.num(), -k) << k;
    EXPECT_TRUE((*p)[k].live());
  }
  EXPECT_TRUE((*p)[2].Z.isText("OXI"));
  ASSERT_EQ(l->M, 2);
  EXPECT_EQ((*l)[2].START.num(), 2);
  EXPECT_EQ((*l)[2].END.num(), 3);
  EXPECT_EQ((*l)[1].COLOUR.num(), 192);

  ASSERT_TRUE(WRITEDRAWING(job(), *p, *l));
  auto want = plusEof(withBody(withBody(newJobLines("ΕΡΓΟ"), "ΣΗΜΕΙΑ", pointsBody(3, same)),
                               "ΓΡΑΜΜΕΣ", linesBody(2, same)));
  EXPECT_EQ(slurp(jobPath()), crlfFile(want));
}

TEST_F(DrawingTables, ReservedFieldsKeepTheirValuesAndForms) {
  auto original = withAwkwardFields(newJobLines("ΕΡΓΟ"));
  writeJob(original);
  PointsTable p;
  LinesTable l;
  ASSERT_TRUE(readDrawing(job(), p, l));
  EXPECT_TRUE(p[1].reserved4.isText("ΣΧΟΛΙΟ, ΜΕ ΚΟΜΜΑ"));
  EXPECT_TRUE(p[1].reserved7.isFlag());
  EXPECT_TRUE(p[1].reserved8.isText(" 5"));
  EXPECT_EQ(p[2].reserved4.raw(), "42");
  EXPECT_FALSE(p[2].live());
  EXPECT_TRUE(l[1].COLOUR.isEmpty());
  EXPECT_TRUE(l[1].reserved5.isText("Α"));
  expectValuesAgree(job());
  ASSERT_TRUE(WRITEDRAWING(job(), p, l));
  EXPECT_EQ(slurp(jobPath()), crlfFile(plusEof(original)));
}

// Fields the same by kind and text, record for record.
void expectSameTables(const PointsTable& a, const LinesTable& al, const PointsTable& b,
                      const LinesTable& bl) {
  auto same = [](const Field& x, const Field& y) {
    return x.kind() == y.kind() && x.raw() == y.raw();
  };
  ASSERT_EQ(a.N, b.N);
  ASSERT_EQ(al.M, bl.M);
  for (int k = 1; k <= a.N; ++k)
    for (auto f : {&PointRecord::X, &PointRecord::Y, &PointRecord::Z, &PointRecord::reserved4,
                   &PointRecord::STATUS, &PointRecord::LABELPOS, &PointRecord::reserved7,
                   &PointRecord::reserved8})
      EXPECT_TRUE(same(a[k].*f, b[k].*f)) << "point " << k << ": " << (a[k].*f).raw();
  for (int k = 1; k <= al.M; ++k)
    for (auto f : {&LineRecord::START, &LineRecord::END, &LineRecord::COLOUR, &LineRecord::STATUS,
                   &LineRecord::reserved5, &LineRecord::reserved6})
      EXPECT_TRUE(same(al[k].*f, bl[k].*f)) << "line " << k;
}

// A store encodes only the blocks of records that changed and takes the others' lines as last
// encoded: the file is byte for byte what the same tables built afresh give, after a change in
// a copy and after a change in place. Enough blocks that two threads encode them, and the file
// read afresh gives every record back at its place.
TEST_F(DrawingTables, LargeTablesStoreAsTheSameTablesBuiltAfresh) {
  constexpr int B = static_cast<int>(SharedRecords<PointRecord>::kBlock);
  auto build = [] {
    PointsTable p;
    LinesTable l;
    for (int k = 1; k <= 11 * B + 3; ++k) {
      auto& r = p.append();
      r.X = Field::number(1000 + k * 0.125);
      r.Y = Field::number(-k);
      r.Z = Field::text("OXI");
      r.STATUS = Field::number(1);
      auto& m = l.append();
      m.START = Field::number(k);
      m.END = Field::number(k % 7 + 1);
    }
    return std::pair{p, l};
  };
  writeJob(newJobLines("ΕΡΓΟ"));
  // The tables stored, then the same built afresh stored over them: the same bytes. The second
  // store also leaves the drawing kept holding none of the first's blocks.
  auto expectAsFresh = [&](const PointsTable& p, const LinesTable& l,
                           void (*change)(PointsTable&, LinesTable&)) {
    ASSERT_TRUE(WRITEDRAWING(job(), p, l));
    const std::string stored = slurp(jobPath());
    auto img = JobFileImage::load(job());
    ASSERT_TRUE(img.ok());
    DrawingValues read;
    ASSERT_TRUE(readDrawingValues(job(), *img, read).ok());
    EXPECT_EQ(read, DrawingValues::of(p, l));
    auto [q, m] = build();
    change(q, m);
    ASSERT_TRUE(WRITEDRAWING(job(), q, m));
    EXPECT_EQ(stored, slurp(jobPath()));
  };
  auto nothing = [](PointsTable&, LinesTable&) {};
  auto edits = [](PointsTable& p, LinesTable& l) {
    p[B + 5].X = Field::number(7);
    p[B - 1].LABELPOS = Field::number(3);
    l[2 * B].STATUS = Field::number(0);
  };
  auto [p, l] = build();
  expectAsFresh(p, l, nothing);
  PointsTable copy = p;  // shares every block with p and with the drawing kept
  LinesTable copyLines = l;
  edits(copy, copyLines);
  expectAsFresh(copy, copyLines, edits);
  // Once nothing else holds them, p's blocks change in place.
  copy = PointsTable();
  copyLines = LinesTable();
  edits(p, l);
  expectAsFresh(p, l, edits);
}

// The drawing kept after a store is what a fresh reading of the file gives, and it is read
// again as soon as the file changes: by this program's other rewrites or by anyone else.
TEST_F(DrawingTables, TheDrawingKeptIsTheFileAsItStands) {
  writeJob(withAwkwardFields(newJobLines("ΕΡΓΟ")));

  auto read = sharedDrawing(job());
  ASSERT_TRUE(read.ok()) << read.message();
  EXPECT_FALSE((*read)->asWritten);  // read, not written: a redraw still rewrites it
  EXPECT_EQ(sharedDrawing(job())->get(), read->get());  // the same state, shared

  ASSERT_TRUE(WRITEDRAWING(job(), (*read)->points, (*read)->lines));
  auto kept = sharedDrawing(job());
  ASSERT_TRUE(kept.ok());
  EXPECT_TRUE((*kept)->asWritten);
  auto img = JobFileImage::load(job());
  ASSERT_TRUE(img.ok());
  PointsTable p;
  LinesTable l;
  ASSERT_TRUE(readDrawing(job(), *img, p, l));
  expectSameTables((*kept)->points, (*kept)->lines, p, l);
  // Written again as it stands, not a byte changes.
  const std::string bytes = slurp(jobPath());
  ASSERT_TRUE(WRITEDRAWING(job(), (*kept)->points, (*kept)->lines));
  EXPECT_EQ(slurp(jobPath()), bytes);

  // Another section rewritten: the tables are read again, and no longer count as written.
  ASSERT_TRUE(WRITESITE(job(), {"ΟΙΚΟΠΕΔΟ", "ΝΙΚΟΛΑΟΥ"}));
  auto again = sharedDrawing(job());
  ASSERT_TRUE(again.ok());
  EXPECT_NE(again->get(), kept->get());
  EXPECT_FALSE((*again)->asWritten);

  // Another program's change, not made through this program's files.
  std::string changed = slurp(jobPath());
  changed.replace(changed.find("\r\n100\r\n"), 7, "\r\n1234.5\r\n");
  std::ofstream(jobPath(), std::ios::binary | std::ios::trunc) << changed;
  auto theirs = sharedDrawing(job());
  ASSERT_TRUE(theirs.ok());
  EXPECT_EQ((*theirs)->points[1].X.raw(), "1234.5");
  auto copy = READPOINTS(job());
  ASSERT_TRUE(copy.ok());
  EXPECT_EQ((*copy)[1].X.raw(), "1234.5");
}

TEST_F(DrawingTables, NewRecordsAreWrittenInTheirForms) {
  ASSERT_TRUE(jobs::NEWJOBFILE(job()));
  PointsTable p;
  LinesTable l;
  ASSERT_TRUE(readDrawing(job(), p, l));
  auto& a = p.append();
  a.X = Field::number(500000.125);
  a.Y = Field::number(-0.25);
  a.Z = Field::text("OXI");
  a.STATUS = Field::number(1);
  a.LABELPOS = Field::number(3);
  auto& b = p.append();
  b.X = Field::number(1e-7);
  b.Y = Field::number(4200000);
  b.Z = Field::number(12.5);
  b.STATUS = Field::number(0);
  b.LABELPOS = Field::number(8);
  auto& line = l.append();
  line.START = Field::number(1);
  line.END = Field::number(2);
  line.COLOUR = Field::number(12583104);
  line.STATUS = Field::number(1);
  line.reserved5 = line.reserved6 = Field::number(0);
  EXPECT_EQ(p.N, 2);
  EXPECT_EQ(l.M, 1);
  ASSERT_TRUE(WRITEDRAWING(job(), p, l));
  auto want = withBody(newJobLines("ΕΡΓΟ"), "ΣΗΜΕΙΑ",
                       {"2", "1", "500000.125", "-0.25", "\"OXI\"", "", "1", "3", "", "", "2",
                        "1E-07", "4200000", "12.5", "", "0", "8", "", ""});
  want = plusEof(withBody(want, "ΓΡΑΜΜΕΣ", {"1", "1", "1", "2", "12583104", "1", "0", "0"}));
  EXPECT_EQ(slurp(jobPath()), crlfFile(want));
}

TEST_F(DrawingTables, TheDoubleEofComesAndGoes) {
  ASSERT_TRUE(jobs::NEWJOBFILE(job()));
  PointsTable p;
  LinesTable l;
  ASSERT_TRUE(readDrawing(job(), p, l));
  ASSERT_TRUE(WRITEDRAWING(job(), p, l));
  auto lines = zenko::testing::fileLines(jobPath());
  ASSERT_EQ(lines.size(), 144u);
  EXPECT_EQ(lines[142], "\"EOF\"");
  EXPECT_EQ(lines[143], "\"EOF\"");

  // A file ending in two "EOF" loads normally and gets two again, not three.
  ASSERT_TRUE(readDrawing(job(), p, l));
  ASSERT_TRUE(WRITEDRAWING(job(), p, l));
  EXPECT_EQ(zenko::testing::fileLines(jobPath()).size(), 144u);

  // The next writer of another section keeps one.
  ASSERT_TRUE(jobs::WRITESITE(job(), {"Α", "Β"}));
  lines = zenko::testing::fileLines(jobPath());
  ASSERT_EQ(lines.size(), 143u);
  EXPECT_EQ(lines[142], "\"EOF\"");
  EXPECT_EQ(lines[141], "\">>ΓΡΑΜΜΕΣ\"");
}

TEST_F(DrawingTables, WhateverStoodBetweenTheTwoSectionsIsDropped) {
  auto lines = newJobLines("ΕΡΓΟ");
  lines.insert(lines.begin() + static_cast<long>(lineIndex(lines, "\"<<ΓΡΑΜΜΕΣ\"")),
               {"\"ΞΕΝΟ\"", "17"});
  writeJob(lines);
  PointsTable p;
  LinesTable l;
  ASSERT_TRUE(readDrawing(job(), p, l));
  ASSERT_TRUE(WRITEDRAWING(job(), p, l));
  EXPECT_EQ(slurp(jobPath()), crlfFile(plusEof(newJobLines("ΕΡΓΟ"))));
}

TEST_F(DrawingTables, AMissingJobFileGivesTheNoSignal) {
  auto p = READPOINTS(job("ΧΑΜΕΝΟ"));
  ASSERT_TRUE(p.ok());
  EXPECT_EQ(p->N, 0);
  EXPECT_TRUE(p->missing());
  EXPECT_TRUE((*p)[1].reserved8.isText("NO"));
  auto l = READLINES(job("ΧΑΜΕΝΟ"));
  ASSERT_TRUE(l.ok());
  EXPECT_EQ(l->M, 0);
  EXPECT_TRUE(l->missing());
  EXPECT_TRUE((*l)[1].reserved6.isText("NO"));

  // Storing into a job that does not exist creates nothing.
  auto before = snapshot();
  EXPECT_FALSE(WRITEDRAWING(job("ΧΑΜΕΝΟ"), *p, *l).ok());
  EXPECT_EQ(snapshot(), before);
}

// The numbers alone are read past the fields they do not need, from every form a field takes.
TEST_F(DrawingTables, TheNumbersAloneReadEveryFormAsTheTables) {
  std::vector<std::string> points = {
      "2", "1",     "\"ΑΒΓ 12\"", "#TRUE#", "\" 7.5\"", "\"ΣΧΟΛΙΟ\"", " 1",  "\"3\"", "#FALSE#", "",
      "2", "1E999", "\t-4.25",    "OXI",    "",         "1.0",        "\"5", "",      "\"Ω\""};
  std::vector<std::string> lines = {"1",       "\"ΘΕΣΗ\"", "\"1\"", " 2",
                                    "#FALSE#", "1",        "\"Α\"", "#TRUE#"};
  writeJob(withBody(withBody(newJobLines("ΕΡΓΟ"), "ΣΗΜΕΙΑ", points), "ΓΡΑΜΜΕΣ", lines));
  auto img = jobs::JobFileImage::load(job());
  ASSERT_TRUE(img.ok()) << img.message();
  DrawingValues v;
  ASSERT_TRUE(readDrawingValues(job(), *img, v).ok());
  ASSERT_EQ(v.N(), 2);
  EXPECT_EQ(v.points[1].Z, 7.5);
  EXPECT_EQ(v.points[2].Y, -4.25);
  EXPECT_EQ(v.points[2].LABELPOS, 5);
  EXPECT_EQ(v.lines[1].START, 1);
  EXPECT_EQ(v.lines[1].END, 2);
  expectValuesAgree(job());
}

// "NO" in field 8 of point 1 is the missing-file signal wherever it comes from; of point 2 it
// is nothing.
TEST_F(DrawingTables, TheNoSignalReadsTheSameFromTheNumbersAlone) {
  for (int which : {1, 2}) {
    SCOPED_TRACE(which);
    std::vector<std::string> points = {"2"};
    for (int k = 1; k <= 2; ++k) {
      std::vector<std::string> rec = {std::to_string(k),         "1", "2", "", "", "1", "1", "",
                                      k == which ? "\"NO\"" : ""};
      points.insert(points.end(), rec.begin(), rec.end());
    }
    writeJob(withBody(newJobLines("ΕΡΓΟ"), "ΣΗΜΕΙΑ", points));
    auto img = jobs::JobFileImage::load(job());
    ASSERT_TRUE(img.ok());
    DrawingValues v;
    ASSERT_TRUE(readDrawingValues(job(), *img, v).ok());
    EXPECT_EQ(v.missing, which == 1);
    expectValuesAgree(job());
  }
}

TEST_F(DrawingTables, CapacityIsTheMostPointsAndLinesAndNoMore) {
  const struct {
    const char* what;
    int points;
    int lines;
    bool pointsOk, linesOk;
  } cases[] = {
      {"both full", kMaxPoints, kMaxLines, true, true},
      {"one point more", kMaxPoints + 1, 0, false, true},
      {"one line more", 0, kMaxLines + 1, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    writeJob(withBody(withBody(newJobLines("ΕΡΓΟ"), "ΣΗΜΕΙΑ", pointsBody(c.points, same)),
                      "ΓΡΑΜΜΕΣ", linesBody(c.lines, same)));
    PointsTable p;
    LinesTable l;
    auto st = readDrawing(job(), p, l);
    EXPECT_EQ(st.ok(), c.pointsOk && c.linesOk) << st.message();
    expectValuesAgree(job());
    // Each loader reads its own table.
    EXPECT_EQ(READPOINTS(job()).ok(), c.pointsOk);
    EXPECT_EQ(READLINES(job()).ok(), c.linesOk);
    if (st.ok()) {
      EXPECT_EQ(p.N, c.points);
      EXPECT_EQ(l.M, c.lines);
    }
  }

  // Tables over capacity are not stored.
  ASSERT_TRUE(jobs::NEWJOBFILE(job()));
  std::string before = slurp(jobPath());
  PointsTable p;
  LinesTable l;
  for (int k = 0; k <= kMaxPoints; ++k) p.append().X = Field::number(k);
  EXPECT_FALSE(WRITEDRAWING(job(), p, l).ok());
  EXPECT_EQ(slurp(jobPath()), before);
  p = PointsTable();
  for (int k = 0; k <= kMaxLines; ++k) l.append().START = Field::number(1);
  EXPECT_FALSE(WRITEDRAWING(job(), p, l).ok());
  EXPECT_EQ(slurp(jobPath()), before);
}

TEST_F(DrawingTables, DamagedTablesAreRefusedUnchanged) {
  auto base = newJobLines("ΕΡΓΟ");
  auto noPoints = base;
  noPoints.erase(noPoints.begin() + static_cast<long>(lineIndex(noPoints, "\"<<ΣΗΜΕΙΑ\"")));
  auto noLinesEnd = base;
  noLinesEnd.erase(noLinesEnd.begin() + static_cast<long>(lineIndex(noLinesEnd, "\">>ΓΡΑΜΜΕΣ\"")));
  const std::pair<const char*, std::vector<std::string>> cases[] = {
      {"no points marker", noPoints},
      {"no lines end marker", noLinesEnd},
      {"no count", withBody(base, "ΣΗΜΕΙΑ", {})},
      {"negative count", withBody(base, "ΓΡΑΜΜΕΣ", {"-1"})},
      {"fractional count", withBody(base, "ΣΗΜΕΙΑ", {"1.5"})},
      {"fewer records than the count", withBody(base, "ΣΗΜΕΙΑ", {"1", "1", "2", "3"})},
      {"more fields than the count", withBody(base, "ΓΡΑΜΜΕΣ", {"0", "1"})},
  };
  for (const auto& [what, lines] : cases) {
    SCOPED_TRACE(what);
    writeJob(lines);
    auto before = snapshot();
    PointsTable p;
    LinesTable l;
    EXPECT_FALSE(readDrawing(job(), p, l).ok());
    EXPECT_FALSE(READPOINTS(job()).ok() && READLINES(job()).ok());
    expectValuesAgree(job());
    p = PointsTable();
    l = LinesTable();
    auto st = WRITEDRAWING(job(), p, l);
    if (std::string(what).find("marker") != std::string::npos) {
      EXPECT_FALSE(st.ok());
    }
    EXPECT_EQ(snapshot() == before, !st.ok());
  }
}

TEST_F(DrawingTables, AFailedStoreLeavesTheOldFileWhole) {
  writeJob(withBody(newJobLines("ΕΡΓΟ"), "ΣΗΜΕΙΑ", pointsBody(2, same)));
  auto before = snapshot();
  text::gFailWriteForTesting = [](const std::string&) { return true; };
  PointsTable p;
  LinesTable l;
  ASSERT_TRUE(readDrawing(job(), p, l));
  p.append().X = Field::number(1);
  EXPECT_FALSE(WRITEDRAWING(job(), p, l).ok());
  EXPECT_EQ(snapshot(), before);
}

TEST_F(DrawingTables, TheHeadCapacityCountsUpToThePointsMarker) {
  // A new file has 137 fields up to and including "<<ΣΗΜΕΙΑ"; filler in section 4 adds to it.
  for (size_t filler : {jobs::kMaxHeadFields - 137, jobs::kMaxHeadFields - 137 + 1}) {
    writeJob(withBody(newJobLines("ΕΡΓΟ"), "ΣΥΝΤΕΤΑΓΜΕΝΕΣ ΣΗΜΕΙΩΝ",
                      std::vector<std::string>(filler, "")));
    std::string before = slurp(jobPath());
    auto st = WRITEDRAWING(job(), PointsTable(), LinesTable());
    EXPECT_EQ(st.ok(), filler == jobs::kMaxHeadFields - 137) << filler << " " << st.message();
    if (!st.ok()) {
      EXPECT_EQ(slurp(jobPath()), before);
    }
  }
}

TEST_F(DrawingTables, ANameThatIsNotAFileNameIsRefusedBeforeItsPathIsLookedAt) {
  // A file where "../x" would lead, and none where "../y" would: the loaders must neither read
  // the one nor give the missing-file signal for the other.
  writeJob(newJobLines("x"), "x");
  std::filesystem::rename(jobPath("x"), root_ + "ZENKO/x");
  for (const char* name : {"../x", "../y", "a/b"}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(READPOINTS(job(name)).ok());
    EXPECT_FALSE(READLINES(job(name)).ok());
    PointsTable p;
    LinesTable l;
    EXPECT_FALSE(readDrawing(job(name), p, l).ok());
  }
}

}  // namespace
}  // namespace zenko::jobs
