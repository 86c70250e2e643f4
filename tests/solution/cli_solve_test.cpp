// zenko-cli solve, points and lines on jobs written by the test.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <sys/wait.h>

#include "solution_fixture.h"

namespace zenko::solution {
namespace {

using namespace testing;

struct Run {
  int status = -1;
  std::string out, err;
};

Run cli(const std::string& root, const std::string& args) {
  const std::string errPath = root + "stderr.txt";
  std::string cmd = std::string("'") + ZENKO_CLI + "' --root '" + root + "' " + args + " 2>'" +
                    errPath + "'";
  Run r;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  std::array<char, 4096> buf;
  size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
  int st = pclose(p);
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  if (FILE* e = fopen(errPath.c_str(), "r")) {
    while ((n = fread(buf.data(), 1, buf.size(), e)) > 0) r.err.append(buf.data(), n);
    fclose(e);
  }
  return r;
}

// A free open traverse of three stations with a misclosure nowhere to report, and one
// tacheometric point with a reserved text to show how texts are printed.
JobData threeStations() {
  JobData d;
  d.set({0, 5, 7, 9, 15});
  d.general.texts[1] = "3";
  d.traverse = {{num(1.5), Field::text(""), Field::text(""), num(10), num(0.25), num(1.5)},
                {num(1.5), num(20), num(120), num(10), num(-0.5), num(1.0)}};
  return d;
}

TEST(CliSolve, PrintsRoundedErrorsAndCount) {
  TempJob tj;
  writeJob(tj.job(), threeStations());
  auto r = cli(tj.root(), "solve JOB");
  EXPECT_EQ(r.status, 0) << r.err;
  // An open free traverse closes on nothing: no total linear error and no ratio, but its
  // two legs of 10 m.
  EXPECT_EQ(r.out, "FB 0\nFX 0\nFY 0\nFZ 0\nFS -\nL 20\nRATIO -\nN 3\n");
  EXPECT_EQ(r.err, "");
}

TEST(CliSolve, ClosureErrorsAsTheReportRoundsThem) {
  // Kind 11 along +X: known end 0.0124 m short in X and 0.0012 m north (the legs, turned by
  // the angular adjustment, end 0.0002 m north already), 0.00126 grads of angular
  // misclosure and a height error of -0.0126 m.
  TempJob tj;
  JobData d;
  d.set({0, 5, 7, 11, 16});
  d.general.texts[1] = "3";
  // Start oriented from the west: Ka (-100, 0), K1 (0, 0); end Kn, Kt further east.
  for (auto [f, v] : std::initializer_list<std::pair<int, const char*>>{
           {3, "-100"}, {4, "0"}, {5, "0"}, {6, "0"}, {7, "10"}, {8, "19.9876"},
           {9, "0.0012"}, {10, "9.9874"}, {11, "100"}, {12, "0.0012"}, {13, "200"},
           {14, "200.00126"}})
    d.general.texts[static_cast<size_t>(f)] = v;
  d.traverse = {{num(0), Field::text(""), Field::text(""), num(10), num(0), num(0)},
                {num(0), num(0), num(200), num(10), num(0), num(0)}};
  writeJob(tj.job(), d);
  auto r = cli(tj.root(), "solve JOB");
  EXPECT_EQ(r.status, 0) << r.err;
  // fs = hypot(0.0124, 0.0010) = 0.01244 over two legs of 10 m: 1 : 1607.7.
  EXPECT_EQ(r.out,
            "FB -0.0013\nFX -0.012\nFY 0.001\nFZ -0.013\nFS 0.012\nL 20\nRATIO 1607\nN 3\n");
}

// The drawing an earlier solve and the editor left: what a failure must keep.
void writeEditedDrawing(const jobs::JobRef& job) {
  jobs::PointsTable t;
  for (int k = 1; k <= 2; ++k) {
    auto& p = t.append();
    p.X = Field::number(1000.25 * k);
    p.Y = Field::number(2000.5 * k);
    p.Z = Field::text("OXI");
    p.STATUS = p.LABELPOS = Field::number(1);
  }
  jobs::LinesTable l;
  auto& line = l.append();
  line.START = Field::number(1);
  line.END = Field::number(2);
  line.COLOUR = Field::number(192);
  line.STATUS = Field::number(1);
  ASSERT_TRUE(jobs::WRITEDRAWING(job, t, l).ok());
}

TEST(CliSolve, FailuresGoToStderrAndLeaveTheJobAsItWas) {
  struct Case {
    const char* what;
    const char* args;
    void (*prepare)(JobData&);
    int status;
    const char* err;
  } cases[] = {
      // Legs of no length: the errors have nothing to be spread by.
      {"failed traverse routine", "solve JOB",
       [](JobData& d) { for (auto& row : d.traverse) row[3] = num(0); }, 1,
       "ΛΑΘΟΣ ΔΕΔΟΜΕΝΑ ΟΔΕΥΣΗΣ\n"},
      {"distance that is no number", "solve JOB",
       [](JobData& d) { d.traverse[1][3] = Field::text("1e400"); }, 1,
       "Η ΕΝΟΤΗΤΑ \"ΤΑΧΥΜΕΤΡΙΚΑ ΔΕΔΟΜΕΝΑ ΣΤΑΣΕΩΝ\" ΕΧΕΙ ΜΗ ΑΡΙΘΜΗΤΙΚΗ ΤΙΜΗ ΣΤΗΝ ΕΓΓΡΑΦΗ 2 , "
       "ΣΤΗΛΗ 4\n"},
      {"distance left empty", "solve JOB",
       [](JobData& d) { d.traverse[0][3] = Field::text(""); }, 1,
       "Η ΕΝΟΤΗΤΑ \"ΤΑΧΥΜΕΤΡΙΚΑ ΔΕΔΟΜΕΝΑ ΣΤΑΣΕΩΝ\" ΕΧΕΙ ΚΕΝΗ ΤΙΜΗ ΣΤΗΝ ΕΓΓΡΑΦΗ 1 , ΣΤΗΛΗ 4\n"},
      {"no results", "solve JOB", [](JobData& d) { d.general.texts[2] = "1"; }, 1,
       "ΔΕΝ ΠΑΡΗΧΘΗΣΑΝ ΑΠΟΤΕΛΕΣΜΑΤΑ ΛΟΓΩ ΛΑΘΟΥΣ ΣΤΑ ΔΕΔΟΜΕΝΑ\n"},
      {"missing job", "solve OTHER", [](JobData&) {}, 1,
       "ΔΕΝ ΒΡΕΘΗΚΕ ΤΟ ΑΡΧΕΙΟ ΤΗΣ ΕΡΓΑΣΙΑΣ OTHER\n"},
      {"usage", "solve", [](JobData&) {}, 2, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempJob tj;
    JobData d = threeStations();
    c.prepare(d);
    writeJob(tj.job(), d);
    writeEditedDrawing(tj.job());
    const std::string before = fileBytes(tj.job());
    auto r = cli(tj.root(), c.args);
    EXPECT_EQ(r.status, c.status);
    if (c.err) {
      EXPECT_EQ(r.err, c.err);
    }
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(fileBytes(tj.job()), before);
  }
}

// A closed free traverse around a 40 m x 30 m rectangle, clockwise from station 1 at the
// origin along +X; its legs measured too long by the given amounts. The computed traverse runs
// along the true directions, so it misses station 1 by the sum of the excesses along them.
TEST(CliSolve, TotalLinearErrorLengthAndRatioOfAClosedTraverse) {
  const P3 corner[] = {{0, 0, 0}, {40, 0, 0}, {40, -30, 0}, {0, -30, 0}};
  struct Case {
    const char* what;
    double excess[4];
    const char* FS;
    const char* L;
    const char* RATIO;
  } cases[] = {
      {"two legs long", {0.05, 0.12, 0, 0}, "0.13", "140.17", "1078"},
      {"one leg long", {0, 0, 0.0374, 0}, "0.037", "140.037", "3744"},
      {"closes exactly", {0, 0, 0, 0}, "0", "140", "-"},
      {"error shown as 0", {0.0003, 0, 0, 0}, "0", "140", "-"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempJob tj;
    JobData d;
    d.set({0, 4, 7, 13, 15});
    d.general.texts[1] = "4";
    d.field(13, trueAngle(corner[3], corner[0], corner[1]));
    double gx = 0, gy = 0, L = 0;
    for (int k = 0; k < 4; ++k) {
      const P3& from = corner[k];
      const P3& to = corner[(k + 1) % 4];
      const double len = dist(from, to), measured = len + c.excess[k];
      jobs::TraverseRecord row;
      if (k > 0) {
        row[1] = num(0);
        row[2] = num(trueAngle(corner[k - 1], from, to));
      }
      row[3] = num(measured);
      d.traverse.push_back(row);
      gx += measured * (to.x - from.x) / len;
      gy += measured * (to.y - from.y) / len;
      L += measured;
    }
    writeJob(tj.job(), d);
    auto r = cli(tj.root(), "solve JOB");
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string tail = std::string("FS ") + c.FS + "\nL " + c.L + "\nRATIO " + c.RATIO +
                             "\nN 4\n";
    ASSERT_GE(r.out.size(), tail.size());
    EXPECT_EQ(r.out.substr(r.out.size() - tail.size()), tail) << r.out;

    // The hand-worked texts agree with the geometry: known minus computed is -(gx, gy).
    const double fs = std::hypot(gx, gy);
    EXPECT_NEAR(std::stod(c.FS), fs, 0.0005);
    EXPECT_NEAR(std::stod(c.L), L, 0.0005);
    if (std::string(c.RATIO) != "-") {
      EXPECT_EQ(std::stod(c.RATIO), std::floor(L / fs));
    } else {
      EXPECT_LT(fs, 0.0005);
    }
  }
}

TEST(CliSolve, NoTraverseNoLinearClosure) {
  TempJob tj;
  JobData d;
  d.set({1, 4});
  d.general.texts[0] = "1";
  d.pointCoords = {{num(1), num(2), Field::text("")}};
  writeJob(tj.job(), d);
  auto r = cli(tj.root(), "solve JOB");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "FB 0\nFX 0\nFY 0\nFZ 0\nFS -\nL -\nRATIO -\nN 1\n");
}

TEST(CliSolve, JobNamesAreCheckedFirst) {
  TempJob tj;
  for (const char* name : {"'../JOB'", "'A/B'", "CON"}) {
    SCOPED_TRACE(name);
    for (const char* cmd : {"solve ", "points ", "lines "}) {
      auto r = cli(tj.root(), cmd + std::string(name));
      EXPECT_EQ(r.status, 1);
      EXPECT_EQ(r.out, "");
      EXPECT_NE(r.err, "");
    }
  }
}

TEST(CliTables, PointsAndLinesAsStored) {
  TempJob tj;
  writeJob(tj.job(), threeStations());
  jobs::PointsTable t;
  auto& p = t.append();
  p.X = Field::number(0.1 + 0.2);
  p.Y = Field::numberText("-.5");
  p.Z = Field::text("OXI");
  p.reserved4 = Field::text("A,B");
  p.STATUS = Field::number(1);
  p.LABELPOS = Field::number(3);
  p.reserved8 = Field::flag(true);
  jobs::LinesTable l;
  auto& line = l.append();
  line.START = Field::number(1);
  line.END = Field::number(1);
  line.COLOUR = Field::number(12583104);
  line.STATUS = Field::number(0);
  line.reserved5 = Field::number(0);
  line.reserved6 = Field::number(0);
  ASSERT_TRUE(jobs::WRITEDRAWING(tj.job(), t, l).ok());

  auto pts = cli(tj.root(), "points JOB");
  EXPECT_EQ(pts.status, 0) << pts.err;
  EXPECT_EQ(pts.out,
            "n,X,Y,Z,reserved4,STATUS,LABELPOS,reserved7,reserved8\n"
            "1,0.30000000000000004,-.5,OXI,\"A,B\",1,3,,#TRUE#\n");
  auto lines = cli(tj.root(), "lines JOB");
  EXPECT_EQ(lines.status, 0) << lines.err;
  EXPECT_EQ(lines.out,
            "n,START,END,COLOUR,STATUS,reserved5,reserved6\n1,1,1,12583104,0,0,0\n");

  // After a solve: the three stations, no lines.
  ASSERT_EQ(cli(tj.root(), "solve JOB").status, 0);
  pts = cli(tj.root(), "points JOB");
  EXPECT_EQ(pts.out.substr(0, pts.out.find('\n', pts.out.find('\n') + 1) + 1),
            "n,X,Y,Z,reserved4,STATUS,LABELPOS,reserved7,reserved8\n1,0,0,0,,1,1,,\n");
  EXPECT_EQ(cli(tj.root(), "lines JOB").out, "n,START,END,COLOUR,STATUS,reserved5,reserved6\n");

  auto missing = cli(tj.root(), "points NOJOB");
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.out, "");
  EXPECT_NE(missing.err, "");
}

}  // namespace
}  // namespace zenko::solution
