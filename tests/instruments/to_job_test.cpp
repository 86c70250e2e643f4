// Records onto a job: the mapping of small files to the job's sections and its point list, the
// refusals that leave every file as it was, and import-raw through the built program.
#include "instruments/to_job.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "instruments/records.h"
#include "jobs/catalogue.h"
#include "jobs/lifecycle.h"
#include "jobs/sections.h"
#include "jobs/test_workspace.h"

namespace zenko::instruments {
namespace {

using zenko::testing::CliRun;
using zenko::testing::slurp;
using zenko::testing::spit;

// Each test starts from a fresh workspace built under root_ by initWorkspace. txt() gives the path
// under ZENKO/QKTXT where the command-line cases write the files they then name to import-raw.
class ToJob : public zenko::testing::Workspace {
 protected:
  void SetUp() override {
    Workspace::SetUp();
    ASSERT_OK(jobs::initWorkspace(root_));
  }
  std::string txt(const std::string& name) const { return root_ + "ZENKO/QKTXT/" + name; }
};

// Reads the text and maps its records onto a job. A reading error is returned unchanged, so a case
// that cannot be read fails on the reader's message before any mapping.
Result<JobMapping> mapText(const std::string& text, const ReadOptions& options = {},
                           const MapChoices& choices = {}) {
  auto r = readInstrumentFile(text, options);
  if (!r) return r.error();
  return mapToJob(r->records, choices);
}

// A GSI-16 file: a set-up on point 1, an observation without coordinates, point 1 again as the
// set-up gave it, then a point with a negative northing and a code.
const char* kGsi =
    "*110001+0000000000000001 84..10+0000000001000000 85..10+0000000002000000 "
    "86..10+0000000000100000 88..10+0000000000001500 \r\n"
    "*110002+0000000000000002 21.324+0000000009000000 22.324+0000000010000000 "
    "31..00+0000000000010000 \r\n"
    "*110003+0000000000000001 81..10+0000000001000000 82..10+0000000002000000 "
    "83..10+0000000000100000 \r\n"
    "*110004+00000000000000A2 81..10+0000000001010500 82..10-0000000000002500 "
    "83..10+0000000000099500 71....+000000000000FENCE \r\n";

// Each case gives the X, Y, Z text that section 4 should store per point, with OXI where a point
// has no height. It also gives the exact bytes of the point list, one "number,name,code" line per
// point, each ended by CR LF.
struct MapCase {
  const char* name;
  std::string file;
  ReadOptions options;
  bool heights;
  std::vector<std::array<std::string, 3>> section4;  // X, Y, Z as stored
  std::string pts;                                   // the point list's bytes
};

TEST_F(ToJob, FilesBecomeKeyboardJobsWithTheirPointList) {
  ReadOptions penzc;
  penzc.columns = "PENZC";
  const std::vector<MapCase> cases = {
      {"GSI-16 coordinates; the set-up repeats point 1",
       kGsi,
       {},
       true,
       {{" 1000", " 2000", " 100"}, {" 1010.5", "-2.5", " 99.5"}},
       "1,1,\r\n2,A2,FENCE\r\n"},
      {"a delimited list with codes, no heights",
       "Point,East,North,Code\n10,100.5,200.25,ΔΕΝΤΡΟ\n11,-5,7,WALL\n",
       {},
       false,
       {{" 100.5", " 200.25", "OXI"}, {"-5", " 7", "OXI"}},
       "1,10,\xC4\xC5\xCD\xD4\xD1\xCF\r\n2,11,WALL\r\n"},
      {"heights missing on some points",
       "P1,1000,2000,10,PEG\nP2,1001,2001,,\nP3,1002,2002,-12.5,\n",
       penzc,
       true,
       {{" 1000", " 2000", " 10"}, {" 1001", " 2001", "OXI"}, {" 1002", " 2002", "-12.5"}},
       "1,P1,PEG\r\n2,P2,\r\n3,P3,\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto m = mapText(c.file, c.options);
    ASSERT_TRUE(m) << m.message();
    EXPECT_EQ(m->heights, c.heights);
    // Each case gets its own job, named J0, J1 or J2 after its index in cases.
    const jobs::JobRef j = job(std::string("J") + std::to_string(&c - cases.data()));
    ASSERT_OK(jobs::openOrCreateJob(root_, j.name));
    ASSERT_OK(storeMapping(j, *m, false));

    auto g = jobs::READGENERAL(j);
    ASSERT_TRUE(g);
    for (int i = 0; i < jobs::kOptionCount; ++i)
      EXPECT_EQ(g->options[i], i == 1 || i == (c.heights ? 5 : 4)) << "option " << i;
    // General text 0 holds the point count (2, 2 and 3 here), and every other text stays empty.
    EXPECT_EQ(g->texts[0], std::to_string(c.section4.size()));
    for (int i = 1; i < jobs::kGeneralTextCount; ++i) EXPECT_EQ(g->texts[i], "") << i;
    auto v = jobs::READVISIBLE(j);
    ASSERT_TRUE(v);
    // Option 5 and text 0 are visible, while option 6 and text 1 are hidden.
    EXPECT_TRUE(v->options[5] && v->texts[0] && !v->options[6] && !v->texts[1]);

    auto pts = jobs::READPOINTCOORDS(j);
    ASSERT_TRUE(pts);
    ASSERT_EQ(pts->size(), c.section4.size());
    for (size_t k = 0; k < pts->size(); ++k)
      for (int f = 0; f < 3; ++f) EXPECT_EQ((*pts)[k][f].raw(), c.section4[k][f]) << k << "," << f;
    EXPECT_EQ(slurp(ptsPath(j)), c.pts);
    // ptsBytes computed from the mapping must equal what storeMapping wrote to disk.
    EXPECT_EQ(ptsBytes(*m), c.pts);
  }
}

// A point given again with the same name and coordinates is taken once, wherever it comes in
// the file (zero and minus zero alike); any difference makes it a point of its own.
TEST_F(ToJob, RepeatedPointsAreTakenOnce) {
  // Eight rows give six points. The -0 row matches point 1 at 0 and the last row matches the first
  // point 2, so both are dropped. The height, name and northing rows each differ in one value and
  // stay, in file order.
  auto m = mapText(
      "Point,East,North,Height\n"
      "1,10,20,0\n2,11,21,5\n3,12,22,6\n"
      "1,10,20,-0\n"      // point 1 again
      "2,11,21,5.5\n"     // another height
      "4,10,20,0\n"       // another name
      "3,12,22.001,6\n"   // another northing
      "2,11,21,5\n");     // point 2 again, after others
  ASSERT_OK(m);
  ASSERT_EQ(m->points.size(), 6u);
  std::vector<std::string> names;
  for (const auto& n : m->names) names.push_back(n.name);
  EXPECT_EQ(names, (std::vector<std::string>{"1", "2", "3", "2", "4", "3"}));
  // points[3] is the second point named 2, kept for its height 5.5 at index 2.
  EXPECT_EQ(m->points[3][2].num(), 5.5);
  // points[5] is the second point named 3, kept for its northing 22.001 at index 1.
  EXPECT_EQ(m->points[5][1].num(), 22.001);
}

TEST_F(ToJob, BadFilesAreRefusedBeforeAnythingIsWritten) {
  // big holds kMaxCoordRecords + 1 rows of the form "i,i,5", one more than a job can hold.
  std::string big;
  for (int i = 1; i <= jobs::kMaxCoordRecords + 1; ++i)
    big += std::to_string(i) + "," + std::to_string(i) + ",5\n";
  // find returns the newline before the first extra row, and + 1 keeps that newline. So fits ends
  // exactly on row kMaxCoordRecords and must be accepted in full.
  std::string fits =
      big.substr(0, big.find("\n" + std::to_string(jobs::kMaxCoordRecords + 1) + ",") + 1);
  ASSERT_TRUE(mapText(fits)) << mapText(fits).message();
  EXPECT_EQ(mapText(fits)->points.size(), static_cast<size_t>(jobs::kMaxCoordRecords));

  MapChoices obs;
  obs.use = UseData::Obs;
  // Every case is refused by mapText alone. Each message ends with the same closing sentence,
  // which the program runs below look for on standard error.
  const struct {
    const char* name;
    std::string file;
    MapChoices choices;
    std::string message;
  } cases[] = {
      {"one point more than a job holds",
       big,
       {},
       "ΤΟ ΑΡΧΕΙΟ ΕΧΕΙ 100001 ΣΗΜΕΙΑ, ΕΝΩ ΜΙΑ ΕΡΓΑΣΙΑ ΧΩΡΑΕΙ ΕΩΣ 100000. ΔΕΝ ΕΓΙΝΕ ΚΑΜΙΑ ΑΛΛΑΓΗ"},
      {"a coordinate beyond the limit",
       "1,1,1\n2,5,-1000000000.5\n",
       {},
       "Η ΓΡΑΜΜΗ 2 ΤΟΥ ΑΡΧΕΙΟΥ ΕΧΕΙ ΣΥΝΤΕΤΑΓΜΕΝΗ ΜΕΓΑΛΥΤΕΡΗ ΑΠΟ 1000000000 Μ ΚΑΤΑ ΑΠΟΛΥΤΗ "
       "ΤΙΜΗ, ΠΟΥ ΤΟ ΣΧΕΔΙΟ ΔΕΝ ΜΠΟΡΕΙ ΝΑ ΚΡΑΤΗΣΕΙ. ΔΕΝ ΕΓΙΝΕ ΚΑΜΙΑ ΑΛΛΑΓΗ"},
      {"a height beyond the limit",
       "1,1,1,2e9\n",
       {},
       "Η ΓΡΑΜΜΗ 1 ΤΟΥ ΑΡΧΕΙΟΥ ΕΧΕΙ ΣΥΝΤΕΤΑΓΜΕΝΗ ΜΕΓΑΛΥΤΕΡΗ ΑΠΟ 1000000000 Μ ΚΑΤΑ ΑΠΟΛΥΤΗ "
       "ΤΙΜΗ, ΠΟΥ ΤΟ ΣΧΕΔΙΟ ΔΕΝ ΜΠΟΡΕΙ ΝΑ ΚΡΑΤΗΣΕΙ. ΔΕΝ ΕΓΙΝΕ ΚΑΜΙΑ ΑΛΛΑΓΗ"},
      {"a code the point list cannot hold",
       "Point,East,North,Code\n1,1,1,OK\n2,2,2,æ¥\n",
       {},
       "Η ΓΡΑΜΜΗ 3 ΤΟΥ ΑΡΧΕΙΟΥ ΕΧΕΙ ΟΝΟΜΑ Η ΚΩΔΙΚΟ \"æ¥\" ΠΟΥ ΔΕΝ ΓΡΑΦΕΤΑΙ ΣΤΟΝ "
       "ΚΑΤΑΛΟΓΟ "
       "ΣΗΜΕΙΩΝ (ΚΟΜΜΑ Η ΧΑΡΑΚΤΗΡΑΣ ΕΚΤΟΣ WINDOWS-1253). ΔΕΝ ΕΓΙΝΕ ΚΑΜΙΑ ΑΛΛΑΓΗ"},
      {"observations only",
       "*110002+0000000000000002 21.324+0000000009000000 31..00+0000000000010000 \r\n",
       {},
       "ΤΟ ΑΡΧΕΙΟ ΔΕΝ ΕΧΕΙ ΣΥΝΤΕΤΑΓΜΕΝΕΣ ΣΗΜΕΙΩΝ. ΔΕΝ ΕΓΙΝΕ ΚΑΜΙΑ ΑΛΛΑΓΗ"},
      {"observations from two set-ups, one without coordinates, and no traverse kind",
       std::string(kGsi) +
           "*110005+0000000000000005 88..10+0000000000001400 \r\n"
           "*110006+0000000000000006 21.322+0000000001000000 32..00+0000000000005000 \r\n",
       obs,
       "ΤΟ ΑΡΧΕΙΟ ΕΧΕΙ 2 ΣΤΑΣΕΙΣ ΟΡΓΑΝΟΥ ΚΑΙ Η ΣΤΑΣΗ 5 (ΓΡΑΜΜΗ 5) ΔΕΝ ΕΧΕΙ ΣΥΝΤΕΤΑΓΜΕΝΕΣ: ΓΙΑ "
       "ΟΔΕΥΣΗ ΑΠΟ ΤΙΣ ΜΕΤΡΗΣΕΙΣ ΔΩΣΤΕ ΤΟ ΕΙΔΟΣ ΤΗΣ (--traverse 9 ΕΩΣ 14 Η 17). ΔΕΝ ΕΓΙΝΕ "
       "ΚΑΜΙΑ ΑΛΛΑΓΗ"},
      {"a set-up without shots",
       "*110001+0000000000000001 88..10+0000000000001500 \r\n", obs,
       "ΤΟ ΑΡΧΕΙΟ ΔΕΝ ΕΧΕΙ ΜΕΤΡΗΣΕΙΣ ΣΗΜΕΙΩΝ ΑΠΟ ΣΤΑΣΗ ΟΡΓΑΝΟΥ. ΔΕΝ ΕΓΙΝΕ ΚΑΜΙΑ ΑΛΛΑΓΗ"},
      {"a shot with an angle and no distance",
       "*110001+0000000000000001 88..10+0000000000001500 \r\n"
       "*110002+0000000000000002 21.322+0000000005000000 \r\n",
       obs,
       "Η ΓΡΑΜΜΗ 2 ΤΟΥ ΑΡΧΕΙΟΥ ΕΧΕΙ ΜΕΤΡΗΣΗ ΧΩΡΙΣ ΟΡΙΖΟΝΤΙΑ ΓΩΝΙΑ Η ΑΠΟΣΤΑΣΗ. ΔΕΝ ΕΓΙΝΕ "
       "ΚΑΜΙΑ ΑΛΛΑΓΗ"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto m = mapText(c.file, {}, c.choices);
    ASSERT_FALSE(m);
    EXPECT_EQ(m.message(), c.message);
  }

  // Through the program: the message, exit 1, and no job made.
  spit(txt("BIG.TXT"), big);
  // -1000000000.5 lies half a metre past the limit of 1000000000 named in the refusal.
  spit(txt("FAR.TXT"), "1,1,1\n2,5,-1000000000.5\n");
  // A snapshot equal to this one after each run shows that the refused import made no job and
  // changed no file.
  auto before = snapshot();
  for (const char* file : {"BIG.TXT", "FAR.TXT"}) {
    // A refused file exits with 1, prints nothing on standard output and puts its message on
    // standard error.
    auto r = cli({"import-raw", "NEW", file});
    EXPECT_EQ(r.rc, 1) << file;
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("ΔΕΝ ΕΓΙΝΕ ΚΑΜΙΑ ΑΛΛΑΓΗ"), std::string::npos) << r.err;
    EXPECT_EQ(snapshot(), before) << file;
  }
}

TEST_F(ToJob, AJobWithDataIsReplacedOnlyWhenAsked) {
  spit(txt("A.TXT"), "Point,East,North,Height\n1,100,200,5\n2,110,210,6\n");
  spit(txt("B.TXT"), "Point,East,North\nX,300,400\n");
  // The first import creates ΕΡΓΟ with two points, so the second import finds data there and must
  // be refused without --replace.
  auto r = cli({"import-raw", "ΕΡΓΟ", "A.TXT"});
  ASSERT_EQ(r.rc, 0) << r.err;
  auto before = snapshot();
  r = cli({"import-raw", "ΕΡΓΟ", "B.TXT"});
  EXPECT_EQ(r.rc, 1);
  EXPECT_EQ(r.err,
            "Η ΕΡΓΑΣΙΑ ΕΡΓΟ ΕΧΕΙ ΗΔΗ ΔΕΔΟΜΕΝΑ: ΓΙΑ ΝΑ ΑΝΤΙΚΑΤΑΣΤΑΘΟΥΝ ΔΩΣΤΕ --replace. ΔΕΝ ΕΓΙΝΕ "
            "ΚΑΜΙΑ ΑΛΛΑΓΗ\n");
  EXPECT_EQ(snapshot(), before);

  // Station data alone is data too.
  ASSERT_OK(jobs::openOrCreateJob(root_, "ΣΤΑΣΗ"));
  // A job holding only a station block and no coordinates still counts as having data, so it is
  // refused too.
  jobs::StationBlock block;
  block.header = {jobs::Field::text("1"), jobs::Field::text("0"), jobs::Field::text("1.5"),
                  jobs::Field::text("0")};
  ASSERT_OK(jobs::WRITESTATIONPOINTS(job("ΣΤΑΣΗ"), 1, 1, block));
  EXPECT_EQ(jobHasData(job("ΣΤΑΣΗ")).value(), true);
  before = snapshot();
  EXPECT_EQ(cli({"import-raw", "ΣΤΑΣΗ", "B.TXT"}).rc, 1);
  EXPECT_EQ(snapshot(), before);

  // With --replace, B.TXT's single point X takes the job's place. The summary lists one point
  // without heights, and the coordinates are stored as " 300" with OXI for the height.
  r = cli({"import-raw", "ΕΡΓΟ", "B.TXT", "--replace"});
  ASSERT_EQ(r.rc, 0) << r.err;
  EXPECT_EQ(r.out, "JOB ΕΡΓΟ\nKIND coords\nPOINTS 1\nHEIGHTS no\nPT 1 X\n");
  auto pts = jobs::READPOINTCOORDS(job());
  ASSERT_TRUE(pts);
  ASSERT_EQ(pts->size(), 1u);
  EXPECT_EQ((*pts)[0][0].raw(), " 300");
  EXPECT_EQ((*pts)[0][2].raw(), "OXI");
  EXPECT_EQ(slurp(ptsPath(job())), "1,X,\r\n");
}

TEST_F(ToJob, APointListNeverWritesOverAJob) {
  // A job named A.PTS occupies the name that job A's point list would be written to, so importing
  // into A is refused instead of writing over it.
  ASSERT_OK(jobs::openOrCreateJob(root_, "A.PTS"));
  spit(txt("B.TXT"), "Point,East,North\nX,300,400\n");
  auto before = snapshot();
  auto r = cli({"import-raw", "A", "B.TXT"});
  EXPECT_EQ(r.rc, 1);
  EXPECT_EQ(r.err,
            "ΥΠΑΡΧΕΙ ΕΡΓΑΣΙΑ ΜΕ ΤΟ ΟΝΟΜΑ A.PTS, ΟΠΟΥ ΘΑ ΓΡΑΦΟΤΑΝ Ο ΚΑΤΑΛΟΓΟΣ ΣΗΜΕΙΩΝ. ΔΕΝ "
            "ΕΓΙΝΕ ΚΑΜΙΑ ΑΛΛΑΓΗ\n");
  EXPECT_EQ(snapshot(), before);
}

TEST_F(ToJob, AnImportedGsiFileSolvesToItsCoordinates) {
  spit(txt("FIELD.GSI"), kGsi);
  // After import and solve, the points command must list point 1 and point A2 at the coordinates
  // written in kGsi, including the negative northing.
  auto r = cli({"import-raw", "ΟΙΚΟΠΕΔΟ", "FIELD.GSI"});
  ASSERT_EQ(r.rc, 0) << r.err;
  EXPECT_EQ(r.out, "JOB ΟΙΚΟΠΕΔΟ\nKIND coords\nPOINTS 2\nHEIGHTS yes\nPT 1 1\nPT 2 A2 FENCE\n");
  auto names = jobs::readCatalogueNames(root_);
  ASSERT_TRUE(names);
  EXPECT_EQ(names->front(), "ΟΙΚΟΠΕΔΟ");
  r = cli({"solve", "ΟΙΚΟΠΕΔΟ"});
  ASSERT_EQ(r.rc, 0) << r.err;
  r = cli({"points", "ΟΙΚΟΠΕΔΟ"});
  ASSERT_EQ(r.rc, 0) << r.err;
  EXPECT_EQ(r.out,
            "n,X,Y,Z,reserved4,STATUS,LABELPOS,reserved7,reserved8\n"
            "1,1000,2000,100,,1,1,,\n"
            "2,1010.5,-2.5,99.5,,1,1,,\n");
}

// One set-up on ST1 (instrument height 1.5) and three shots by slope distance and zenith angle.
const char* kStationGsi =
    "*110001+0000000000000ST1 88..10+0000000000001500 \r\n"
    "*110002+00000000000000A1 21.322+0000000005000000 22.322+0000000010000000 "
    "31..00+0000000000010000 87..10+0000000000001500 \r\n"
    "*110003+00000000000000A2 21.322+0000000015000000 22.322+0000000009000000 "
    "31..00+0000000000020000 87..10+0000000000002000 71....+000000000000WALL \r\n"
    "*110004+00000000000000A3 21.322+0000000010000000 22.322+0000000010500000 "
    "31..00+0000000000030000 87..10+0000000000001300 \r\n";

// Splits one CSV line into numbers, reading empty fields as 0. std::stod throws on text, so only
// data rows are passed in and never the header.
std::vector<double> csvNumbers(const std::string& line) {
  std::vector<double> v;
  std::stringstream ss(line);
  for (std::string f; std::getline(ss, f, ',');) v.push_back(f.empty() ? 0 : std::stod(f));
  return v;
}

TEST_F(ToJob, OneSetUpBecomesASingleStationJobThatSolvesAroundIt) {
  spit(txt("ST.GSI"), kStationGsi);
  // With --use obs the observations are mapped instead of coordinates. The station ST1 becomes
  // point 1 and the targets follow in file order.
  auto r = cli({"import-raw", "ΣΤΑΣΗ", "ST.GSI", "--use", "obs"});
  ASSERT_EQ(r.rc, 0) << r.err;
  EXPECT_EQ(r.out,
            "JOB ΣΤΑΣΗ\nKIND obs\nPOINTS 4\nHEIGHTS yes\nPT 1 ST1\nPT 2 A1\nPT 3 A2 WALL\n"
            "PT 4 A3\n");
  EXPECT_EQ(slurp(ptsPath(job("ΣΤΑΣΗ"))), "1,ST1,\r\n2,A1,\r\n3,A2,WALL\r\n4,A3,\r\n");

  // Stored as the general data screen stores a single station: options 0, 6 and heights,
  // the other groups as a new job has them, field 1 "1"; no field shown.
  auto g = jobs::READGENERAL(job("ΣΤΑΣΗ"));
  ASSERT_TRUE(g);
  for (int i = 0; i < jobs::kOptionCount; ++i)
    EXPECT_EQ(g->options[i], i == 0 || i == 5 || i == 6 || i == 9 || i == 15) << "option " << i;
  for (int i = 0; i < jobs::kGeneralTextCount; ++i)
    EXPECT_EQ(g->texts[i], i == 1 ? "1" : "") << "text " << i;
  auto vis = jobs::READVISIBLE(job("ΣΤΑΣΗ"));
  ASSERT_TRUE(vis);
  // Options 0 to 8 are visible, and no general label or text is.
  for (int i = 0; i < jobs::kOptionCount; ++i) EXPECT_EQ(vis->options[i], i <= 8) << i;
  for (int i = 0; i < jobs::kGeneralTextCount; ++i) EXPECT_FALSE(vis->labels[i] || vis->texts[i]);
  auto block = jobs::READSTATIONPOINTS(job("ΣΤΑΣΗ"), 1);
  ASSERT_TRUE(block && *block);
  const auto& b = **block;
  // Header fields 0 and 1 stay empty, field 2 holds the instrument height 1.5, and field 3 holds
  // 3, as many as the shots stored.
  EXPECT_TRUE(b.header[0].isEmpty() && b.header[1].isEmpty());
  EXPECT_EQ(b.header[2].num(), 1.5);
  EXPECT_EQ(b.header[3].num(), 3);
  ASSERT_EQ(b.points.size(), 3u);
  // The second shot, A2, keeps its reading 150 in column 0 and its target height 2 in column 3.
  EXPECT_EQ(b.points[1][0].num(), 150);
  EXPECT_EQ(b.points[1][3].num(), 2);

  r = cli({"solve", "ΣΤΑΣΗ"});
  ASSERT_EQ(r.rc, 0) << r.err;
  r = cli({"points", "ΣΤΑΣΗ"});
  ASSERT_EQ(r.rc, 0) << r.err;
  std::stringstream out(r.out);
  std::string line;
  std::getline(out, line);
  EXPECT_EQ(line, "n,X,Y,Z,reserved4,STATUS,LABELPOS,reserved7,reserved8");

  // Worked apart from the solve: the station at the origin, the first shot on +X, the others
  // turned clockwise by their reading less the first one's.
  struct Shot {
    double hz, zenith, sd, th;
  };
  const Shot shots[] = {{50, 100, 10, 1.5}, {150, 90, 20, 2.0}, {100, 105, 30, 1.3}};
  const double gon = M_PI / 200, ih = 1.5;
  // Point 1 is the station itself, at the origin.
  std::vector<std::array<double, 3>> expected{{0, 0, 0}};
  for (const Shot& s : shots) {
    // For the second shot, 150 − 50 = 100 grads is a right turn. hd = 20·sin(90·π/200) ≈ 19.7538
    // gives X ≈ 0 and Y ≈ −19.7538. dh ≈ 3.1287 gives Z ≈ 3.1287 + 1.5 − 2.0 = 2.6287.
    double hd = s.sd * std::sin(s.zenith * gon), dh = s.sd * std::cos(s.zenith * gon);
    double turn = (s.hz - shots[0].hz) * gon;
    // Z is the height difference plus the instrument height less the target height. A clockwise
    // turn from +X heads toward −Y, hence the minus sign.
    expected.push_back({hd * std::cos(turn), -hd * std::sin(turn), dh + ih - s.th});
  }
  // By hand for the second shot: due south of the station, 20 sin 90 gon away.
  EXPECT_NEAR(expected[2][0], 0, 1e-12);
  EXPECT_NEAR(expected[2][1], -19.75376681, 1e-8);
  for (size_t k = 0; k < expected.size(); ++k) {
    SCOPED_TRACE(k + 1);
    ASSERT_TRUE(std::getline(out, line));
    auto v = csvNumbers(line);
    ASSERT_GE(v.size(), 4u);
    EXPECT_EQ(v[0], static_cast<double>(k + 1));
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(v[c + 1], expected[k][c], 1e-6) << "column " << c;
  }
  // No rows follow beyond the station and its three shots.
  EXPECT_FALSE(std::getline(out, line)) << line;
}

TEST_F(ToJob, AStationJobLeavesOutTheBacksightAndHeightsItCannotHave) {
  MapChoices obs;
  obs.use = UseData::Obs;
  // Builds an observation from station S with the given reading, horizontal distance and optional
  // height difference.
  auto shot = [](int line, const char* point, double hz, double hd, std::optional<double> dh) {
    Record r;
    r.kind = RecordKind::Observation;
    r.line = line;
    r.station = "S";
    r.point = point;
    r.hz = hz;
    r.hd = hd;
    r.dh = dh;
    return r;
  };
  Record setup;
  setup.kind = RecordKind::Station;
  setup.point = "S";
  setup.ih = 1.6;
  Record bs = shot(2, "B", 0, 50, 1.0);
  bs.backsight = true;
  // A plan-only station: one shot has no height difference.
  auto m = mapToJob({setup, setup, bs, shot(3, "P", 20, 5, 0.5), shot(4, "Q", 40, 6, {})}, obs);
  ASSERT_TRUE(m) << m.message();
  EXPECT_FALSE(m->heights);
  EXPECT_TRUE(m->general.options[4] && !m->general.options[5]);
  ASSERT_EQ(m->station.points.size(), 2u);
  // The backsight B is not stored, so the first shot kept is P with its reading 20.
  EXPECT_EQ(m->station.points[0][0].num(), 20);
  // Without heights, the instrument height 1.6 and P's height difference 0.5 are left empty.
  EXPECT_TRUE(m->station.header[2].isEmpty());
  EXPECT_TRUE(m->station.points[0][2].isEmpty() && m->station.points[0][3].isEmpty());
  // Numbering runs through the station and then the kept shots only, so B gets no number.
  EXPECT_EQ(m->names, (std::vector<PointName>{{1, "S", ""}, {2, "P", ""}, {3, "Q", ""}}));
  // The backsight left out is said, with its line.
  ASSERT_EQ(m->warnings.size(), 1u);
  EXPECT_EQ(m->warnings[0].line, 2);
  EXPECT_NE(m->warnings[0].message.find("ΣΚΟΠΕΥΣΗ ΠΡΟΣΑΝΑΤΟΛΙΣΜΟΥ"), std::string::npos);

  // A replaced job keeps nothing of its old sections 4 to 8.
  spit(txt("A.TXT"), "Point,East,North\nX,300,400\n");
  // J first gets coordinates. The station import must then be refused, and with --replace it must
  // leave section 4 empty and a single station block.
  ASSERT_EQ(cli({"import-raw", "J", "A.TXT"}).rc, 0);
  spit(txt("ST.GSI"), kStationGsi);
  auto before = snapshot();
  EXPECT_EQ(cli({"import-raw", "J", "ST.GSI", "--use", "obs"}).rc, 1);
  EXPECT_EQ(snapshot(), before);
  auto r = cli({"import-raw", "J", "ST.GSI", "--use", "obs", "--replace"});
  ASSERT_EQ(r.rc, 0) << r.err;
  EXPECT_TRUE(jobs::READPOINTCOORDS(job("J")).value().empty());
  EXPECT_EQ(jobs::readStationBlocks(job("J")).value().size(), 1u);
}

TEST_F(ToJob, Usage) {
  spit(txt("B.TXT"), "Point,East,North\nX,300,400\n");
  auto before = snapshot();
  // Each call is malformed: no file, --use without a value, an unknown --use value, or an unknown
  // angle unit. Each exits with 2 and leaves the workspace as it was.
  for (const auto& args :
       std::vector<std::vector<std::string>>{{"import-raw", "J"},
                                             {"import-raw", "J", "B.TXT", "--use"},
                                             {"import-raw", "J", "B.TXT", "--use", "both"},
                                             {"import-raw", "J", "B.TXT", "--angles", "rad"}}) {
    auto r = cli(args);
    EXPECT_EQ(r.rc, 2) << args.back();
    EXPECT_EQ(snapshot(), before);
  }
}

}  // namespace
}  // namespace zenko::instruments
