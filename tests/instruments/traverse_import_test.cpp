// Observations from several set-ups onto a job: a GSI-16 file written from known true
// coordinates (both faces, a branch set-up, side shots) is imported and solved, and the true
// coordinates come back; the refusals name what the file does not give.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "instruments/records.h"
#include "instruments/synthetic_gsi.h"
#include "instruments/to_job.h"
#include "jobs/lifecycle.h"
#include "jobs/sections.h"
#include "jobs/test_workspace.h"
#include "text/number.h"

namespace zenko::instruments {
namespace {

using zenko::testing::spit;
using namespace zenko::instruments::synthetic;

// The true survey: a closed traverse A B C D, the branch set-up P shot from B, a known point K
// that A sights to orient, side shots from every set-up.
const Pt A{"A", 1000, 2000, 100}, B{"B", 1120.5, 2010.25, 101.3}, C{"C", 1100.75, 2130.4, 99.2},
    D{"D", 985.3, 2110.6, 100.8}, P{"P", 1180.2, 2060.7, 102.5}, K{"K", 900, 1950, 97},
    S1{"S1", 1050, 1980, 100.5}, S2{"S2", 1150, 2150, 98.7}, S3{"S3", 1200, 2100, 103},
    S4{"S4", 960, 2140, 101.1}, S5{"S5", 1130.1, 1990.2, 101};

// A set-up's coordinates are in the file for A and for the names given.
std::vector<Station> survey(const std::set<std::string>& known = {}) {
  auto k = [&](const Pt& p) { return known.count(p.name) > 0; };
  return {
      {A, 1.55, 37.1234, true, {{K, 1.5, false}, {D}, {B}, {S1, 1.3, true, false}}},
      {B, 1.62, 250.5, k(B), {{A}, {C, 1.7}, {P}, {S5, 2.0, true, false}}},
      {C, 1.48, 3.25, k(C), {{B}, {D}, {S2}}},
      {D, 1.51, 399.9, k(D), {{C}, {A, 1.4}, {S4, 1.2, true, false}}},
      {P, 1.58, 123.456, k(P), {{B}, {S3}}},
  };
}

// The true points in the system a free traverse makes: station 1 at the origin and height 0,
// the first leg along +X.
Pt local(const Pt& q) {
  const double d = std::hypot(q.x - A.x, q.y - A.y);
  const double t = (azimuth(A, q) - azimuth(A, B) + 100) * kGon;
  return {q.name, d * std::sin(t), d * std::cos(t), q.z - A.z};
}

class TraverseImport : public zenko::testing::Workspace {
 protected:
  void SetUp() override {
    Workspace::SetUp();
    ASSERT_OK(jobs::initWorkspace(root_));
  }
  std::string txt(const std::string& name) const { return root_ + "ZENKO/QKTXT/" + name; }

  void expectSolved(const std::string& name, const std::vector<Pt>& expected) {
    auto r = cli({"solve", name});
    ASSERT_EQ(r.rc, 0) << r.err;
    r = cli({"points", name});
    ASSERT_EQ(r.rc, 0) << r.err;
    auto got = solvedPoints(r);
    ASSERT_EQ(got.size(), expected.size());
    for (size_t k = 0; k < expected.size(); ++k) {
      SCOPED_TRACE("point " + std::to_string(k + 1) + " " + expected[k].name);
      EXPECT_NEAR(got[k][0], expected[k].x, 0.001);
      EXPECT_NEAR(got[k][1], expected[k].y, 0.001);
      EXPECT_NEAR(got[k][2], expected[k].z, 0.001);
    }
  }
};

TEST_F(TraverseImport, AClosedTraverseWithABranchSolvesToTheTrueCoordinates) {
  spit(txt("TRAV.GSI"), gsiFile(survey(), {K}));
  // Stations, the branch vertex, then the shots station by station; K only orients.
  const std::vector<Pt> order = {A, B, C, D, P, S1, S5, S2, S4, S3};
  std::vector<Pt> inLocal;
  for (const Pt& q : order) inLocal.push_back(local(q));
  // A free traverse has no use for the sight to K, which has no distance: said, not taken.
  const std::string kUnused =
      "ΓΡΑΜΜΗ 3: Η ΣΚΟΠΕΥΣΗ ΧΩΡΙΣ ΑΠΟΣΤΑΣΗ ΑΠΟ ΤΗ ΣΤΑΣΗ A ΠΡΟΣ ΤΟ K ΔΕΝ ΧΡΕΙΑΖΕΤΑΙ ΣΤΗΝ "
      "ΕΡΓΑΣΙΑ ΚΑΙ ΔΕΝ ΕΙΣΑΧΘΗΚΕ\n";
  const struct {
    const char* kind;
    std::vector<Pt> expected;
    std::string warnings;
  } cases[] = {
      {"14", order, ""},         // closed, tied on A and oriented on K
      {"17", order, ""},         // open, tied at the start: the leg D -> A unused
      {"13", inLocal, kUnused},  // closed and free
      {"9", inLocal, kUnused},   // open and free
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("kind ") + c.kind);
    const std::string name = std::string("T") + c.kind;
    auto r = cli({"import-raw", name, "TRAV.GSI", "--use", "obs", "--traverse", c.kind});
    ASSERT_EQ(r.rc, 0) << r.err;
    // Faces within the default tolerance: nothing to say of them.
    EXPECT_EQ(r.err, c.warnings);
    EXPECT_EQ(r.out, "JOB " + name +
                         "\nKIND traverse\nPOINTS 10\nHEIGHTS yes\nSTATIONS 4\nBRANCH 1\nPT 1 "
                         "A\nPT 2 B\nPT 3 C\nPT 4 "
                         "D\nPT 5 P\nPT 6 S1\nPT 7 S5\nPT 8 S2\nPT 9 S4\nPT 10 S3\n");
    auto g = jobs::READGENERAL(job(name));
    ASSERT_TRUE(g);
    EXPECT_TRUE(g->options[0] && g->options[7] && g->options[5] && g->options[std::atoi(c.kind)]);
    EXPECT_EQ(g->texts[1], "4");
    EXPECT_EQ(g->texts[2], "1");
    expectSolved(name, c.expected);
  }

  // The branch set-up between B and C in the file: the traverse goes on from B to C, which
  // is sighted from more than one station, and P is still the branch vertex.
  auto reordered = survey();
  std::rotate(reordered.begin() + 2, reordered.begin() + 4, reordered.end());
  ASSERT_EQ(reordered[2].at.name, "P");
  spit(txt("MID.GSI"), gsiFile(reordered, {K}));
  auto r = cli({"import-raw", "MID", "MID.GSI", "--use", "obs", "--traverse", "13"});
  ASSERT_EQ(r.rc, 0) << r.err;
  EXPECT_NE(r.out.find("STATIONS 4\nBRANCH 1\nPT 1 A\nPT 2 B\nPT 3 C\nPT 4 D\nPT 5 P\n"),
            std::string::npos)
      << r.out;
  // P's side shot now comes before C's in the file, but the numbering follows the vertices.
  expectSolved("MID", inLocal);

  // What the job holds, checked by hand for kind 14: row 1 of the observations is station A
  // (instrument height 1.55), its readings towards D and B face-averaged, and the leg A -> B
  // the mean of both ways.
  auto obs = jobs::READTRAVERSEOBS(job("T14"));
  ASSERT_TRUE(obs);
  ASSERT_EQ(obs->size(), 4u);
  const auto& row = (*obs)[0];
  EXPECT_EQ(row[0].num(), 1.55);
  EXPECT_NEAR(row[1].num(), wrap(azimuth(A, D) + 37.1234), 2e-5);
  EXPECT_NEAR(row[2].num(), wrap(azimuth(A, B) + 37.1234), 2e-5);
  EXPECT_NEAR(row[3].num(), std::hypot(120.5, 10.25), 2e-5);
  // Ground to ground A -> B rises 1.3 m: the height difference less the instrument height
  // plus the target height.
  EXPECT_NEAR(row[4].num() + row[0].num() - row[5].num(), 1.3, 2e-5);
  auto branch = jobs::READBRANCH(job("T14"));
  ASSERT_TRUE(branch);
  ASSERT_EQ(branch->size(), 1u);
  EXPECT_EQ((*branch)[0][0].num(), 2);  // from B
  EXPECT_EQ((*branch)[0][2].num(), 1);  // oriented on A
  auto g = jobs::READGENERAL(job("T14"));
  EXPECT_EQ(g->texts[5], "1000");
  EXPECT_EQ(g->texts[3], "900");
  EXPECT_TRUE(g->options[16]);
  auto p = jobs::READSTATIONPOINTS(job("T14"), 5);
  ASSERT_TRUE(p && *p);
  EXPECT_EQ((*p)->header[0].num(), 2);  // the branch vertex orients on B
  EXPECT_EQ((*p)->points.size(), 1u);
}

TEST_F(TraverseImport, TiedKindsTakeTheirKnownDataFromTheFile) {
  const std::vector<Pt> order = {A, B, C, D, P, S1, S5, S2, S4, S3};
  const struct {
    const char* kind;
    std::set<std::string> known;  // set-ups with coordinates besides A
    std::vector<Pt> points;       // coordinate records
    std::map<int, std::string> fields;
    int picture;                   // of the seven section 3 keeps
    std::map<int, double> placed;  // fields a free station gives, within a millimetre
  } cases[] = {
      {"10",
       {"D"},
       {K},
       {{5, "1000"}, {6, "2000"}, {7, "100"}, {8, "985.3"}, {9, "2110.6"}, {10, "100.8"}},
       1,
       {}},
      // D oriented on S4, a shot whose coordinates the file also gives.
      {"11",
       {"D"},
       {K, S4},
       {{3, "900"},
        {4, "1950"},
        {5, "1000"},
        {6, "2000"},
        {7, "100"},
        {8, "985.3"},
        {9, "2110.6"},
        {10, "100.8"},
        {11, "960"},
        {12, "2140"}},
       2,
       {}},
      // Known at A and C: B and D each sight both with distances, so they are placed by free
      // station, and the traverse is tied at its first and last known, A and D.
      {"12",
       {"C"},
       {K},
       {{15, "1"}, {16, "4"}, {17, "1000"}, {18, "2000"}, {19, "100"}},
       3,
       {{20, D.x}, {21, D.y}, {22, D.z}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("kind ") + c.kind);
    const std::string name = std::string("T") + c.kind;
    spit(txt(name + ".GSI"), gsiFile(survey(c.known), c.points));
    auto r = cli({"import-raw", name, name + ".GSI", "--use", "obs", "--traverse", c.kind});
    ASSERT_EQ(r.rc, 0) << r.err;
    auto g = jobs::READGENERAL(job(name));
    auto vis = jobs::READVISIBLE(job(name));
    ASSERT_TRUE(g && vis);
    EXPECT_TRUE(g->options[16]);  // every known height given
    for (const auto& [f, text] : c.fields) {
      EXPECT_EQ(g->texts[static_cast<size_t>(f)], text) << "field " << f;
      EXPECT_TRUE(vis->texts[static_cast<size_t>(f)] && vis->labels[static_cast<size_t>(f)]);
    }
    for (const auto& [f, v] : c.placed) {
      EXPECT_NEAR(text::numberOr0(g->texts[static_cast<size_t>(f)]), v, 0.001) << "field " << f;
      EXPECT_TRUE(vis->texts[static_cast<size_t>(f)]);
    }
    for (const char* setup : {"B", "D"}) {
      const std::string said =
          std::string("Η ΣΤΑΣΗ ") + setup + " ΥΠΟΛΟΓΙΣΤΗΚΕ ΩΣ ΕΛΕΥΘΕΡΗ ΣΤΑΣΗ ΑΠΟ 2";
      EXPECT_EQ(r.err.find(said) != std::string::npos, !c.placed.empty()) << r.err;
    }
    for (int k = 0; k < jobs::kPictureCount; ++k) EXPECT_EQ(vis->pictures[k], k == c.picture);
    expectSolved(name, order);
  }
}

TEST_F(TraverseImport, SetUpsWithCoordinatesBecomeATraverseByVertexCoordinates) {
  spit(txt("KNOWN.GSI"), gsiFile(survey({"B", "C", "D", "P"}), {K}));
  auto r = cli({"import-raw", "V", "KNOWN.GSI", "--use", "obs"});
  ASSERT_EQ(r.rc, 0) << r.err;
  // The set-ups, then K that A oriented on, then the shots.
  EXPECT_EQ(r.out,
            "JOB V\nKIND vertices\nPOINTS 11\nHEIGHTS yes\nSTATIONS 6\nPT 1 A\nPT 2 B\nPT 3 C\nPT "
            "4 D\nPT 5 "
            "P\nPT 6 K\nPT 7 S1\nPT 8 S5\nPT 9 S2\nPT 10 S4\nPT 11 S3\n");
  auto g = jobs::READGENERAL(job("V"));
  ASSERT_TRUE(g);
  EXPECT_TRUE(g->options[0] && g->options[8] && !g->options[7]);
  EXPECT_EQ(g->texts[1], "6");
  auto vis = jobs::READVISIBLE(job("V"));
  ASSERT_TRUE(vis);
  EXPECT_TRUE(vis->options[8] && vis->texts[1] && !vis->options[9] && !vis->texts[2]);
  expectSolved("V", {A, B, C, D, P, K, S1, S5, S2, S4, S3});

  // One known set-up sighting a known point: oriented on it, as two vertices.
  spit(txt("ONE.GSI"), gsiFile({survey({"B", "C", "D", "P"})[0]}, {K}));
  r = cli({"import-raw", "ONE", "ONE.GSI", "--use", "obs", "--traverse", "13"});
  ASSERT_EQ(r.rc, 0) << r.err;
  EXPECT_EQ(r.err,
            "ΤΟ ΑΡΧΕΙΟ ΕΧΕΙ ΜΙΑ ΜΟΝΟ ΣΤΑΣΗ ΟΡΓΑΝΟΥ: ΤΟ ΕΙΔΟΣ ΟΔΕΥΣΗΣ 13 ΔΕΝ ΧΡΗΣΙΜΟΠΟΙΗΘΗΚΕ\n");
  EXPECT_EQ(r.out,
            "JOB ONE\nKIND vertices\nPOINTS 5\nHEIGHTS yes\nSTATIONS 2\nPT 1 A\nPT 2 K\nPT 3 D\nPT "
            "4 B\nPT "
            "5 S1\n");
  expectSolved("ONE", {A, K, D, B, S1});
}

TEST(TraverseMapping, AnOrientationPointWithoutHeightLeavesTheJobItsHeights) {
  Record a;
  a.kind = RecordKind::Station;
  a.line = 2;
  a.point = "A";
  a.x = 1000, a.y = 2000, a.z = 100, a.ih = 1.5;
  Record k;
  k.kind = RecordKind::Point;
  k.line = 1;
  k.point = "K";
  k.x = 1000, k.y = 2100;
  Record toK;
  toK.kind = RecordKind::Observation;
  toK.line = 3;
  toK.point = "K";
  toK.hz = 50;
  Record shot = toK;
  shot.line = 4;
  shot.point = "Q";
  shot.hz = 150, shot.hd = 10, shot.dh = 0.5, shot.th = 1.5;
  MapChoices choices;
  choices.use = UseData::Obs;
  auto m = mapToJob({k, a, toK, shot}, choices);
  ASSERT_TRUE(m) << m.message();
  EXPECT_EQ(m->obsKind, ObsKind::Vertices);
  EXPECT_TRUE(m->heights);
  ASSERT_EQ(m->vertices.size(), 2u);
  EXPECT_EQ(m->vertices[0][2].raw(), " 100");
  EXPECT_TRUE(m->vertices[1][2].isText("OXI"));
  // Station 1 oriented on K (vertex 2) by its reading 50; K has no block of its own.
  ASSERT_EQ(m->blocks.size(), 2u);
  EXPECT_EQ(m->blocks[0].header[0].num(), 2);
  EXPECT_EQ(m->blocks[0].header[1].num(), 50);
  EXPECT_EQ(m->blocks[0].header[2].num(), 1.5);
  ASSERT_EQ(m->blocks[0].points.size(), 1u);
  EXPECT_TRUE(m->blocks[1].points.empty() && m->blocks[1].header[0].isEmpty());
}

TEST_F(TraverseImport, WhatTheFileCannotGiveIsRefusedByName) {
  auto without = [](std::vector<Station> s, size_t at, const std::string& target) {
    auto& aims = s[at].aims;
    for (size_t i = 0; i < aims.size(); ++i)
      if (aims[i].to.name == target) aims.erase(aims.begin() + static_cast<long>(i));
    return s;
  };
  auto noDistance = [](std::vector<Station> s) {
    for (auto* a : {&s[0].aims[2], &s[1].aims[0]}) a->distance = false;
    return s;
  };
  auto twice = survey();
  twice.push_back(twice[2]);
  std::vector<Station> stray = survey();
  stray.push_back({Pt{"Z", 0, 0, 0}, 1.5, 0, false, {{S1}}});
  const std::string none = ". ΔΕΝ ΕΓΙΝΕ ΚΑΜΙΑ ΑΛΛΑΓΗ";
  const struct {
    const char* name;
    std::vector<Station> setups;
    int kind;
    std::string message;
  } cases[] = {
      {"a kind that does not exist", survey(), 15,
       "ΤΟ ΕΙΔΟΣ ΟΔΕΥΣΗΣ 15 ΔΕΝ ΥΠΑΡΧΕΙ: ΔΩΣΤΕ 9 ΕΩΣ 14 Η 17" + none},
      {"kind 10 without the last station's coordinates", survey(), 10,
       "ΤΟ ΕΙΔΟΣ ΟΔΕΥΣΗΣ 10 ΧΡΕΙΑΖΕΤΑΙ ΤΙΣ ΣΥΝΤΕΤΑΓΜΕΝΕΣ ΤΗΣ ΣΤΑΣΗΣ D, ΠΟΥ ΤΟ ΑΡΧΕΙΟ ΔΕΝ "
       "ΔΙΝΕΙ" +
           none},
      {"kind 11 without an orientation at the end", survey(), 11,
       "ΤΟ ΕΙΔΟΣ ΟΔΕΥΣΗΣ 11 ΧΡΕΙΑΖΕΤΑΙ ΣΚΟΠΕΥΣΗ ΑΠΟ ΤΗΝ ΤΕΛΕΥΤΑΙΑ ΣΤΑΣΗ D ΠΡΟΣ ΣΗΜΕΙΟ "
       "ΓΝΩΣΤΩΝ ΣΥΝΤΕΤΑΓΜΕΝΩΝ (ΠΡΟΣΑΝΑΤΟΛΙΣΜΟ), ΠΟΥ ΤΟ ΑΡΧΕΙΟ ΔΕΝ ΔΙΝΕΙ" +
           none},
      {"kind 12 with one known station", survey(), 12,
       "ΤΟ ΕΙΔΟΣ ΟΔΕΥΣΗΣ 12 ΧΡΕΙΑΖΕΤΑΙ ΣΥΝΤΕΤΑΓΜΕΝΕΣ ΣΕ ΔΥΟ ΣΤΑΣΕΙΣ ΤΗΣ ΟΔΕΥΣΗΣ, ΠΟΥ ΤΟ "
       "ΑΡΧΕΙΟ ΔΕΝ ΔΙΝΕΙ" +
           none},
      {"kind 14 without K", without(survey(), 0, "K"), 14,
       "ΤΟ ΕΙΔΟΣ ΟΔΕΥΣΗΣ 14 ΧΡΕΙΑΖΕΤΑΙ ΣΚΟΠΕΥΣΗ ΑΠΟ ΤΗΝ ΠΡΩΤΗ ΣΤΑΣΗ A ΠΡΟΣ ΣΗΜΕΙΟ "
       "ΓΝΩΣΤΩΝ ΣΥΝΤΕΤΑΓΜΕΝΩΝ (ΠΡΟΣΑΝΑΤΟΛΙΣΜΟ), ΠΟΥ ΤΟ ΑΡΧΕΙΟ ΔΕΝ ΔΙΝΕΙ" +
           none},
      {"a closed kind that does not close", without(without(survey(), 0, "D"), 3, "A"), 13,
       "ΤΟ ΕΙΔΟΣ ΟΔΕΥΣΗΣ 13 ΕΙΝΑΙ ΚΛΕΙΣΤΗ ΟΔΕΥΣΗ, ΑΛΛΑ Η ΤΕΛΕΥΤΑΙΑ ΣΤΑΣΗ D ΚΑΙ Η ΠΡΩΤΗ A "
       "ΔΕΝ ΣΚΟΠΕΥΟΥΝ Η ΜΙΑ ΤΗΝ ΑΛΛΗ" +
           none},
      {"a reading the traverse needs", without(survey(), 2, "D"), 9,
       "Η ΣΤΑΣΗ C (ΓΡΑΜΜΗ 18) ΔΕΝ ΣΚΟΠΕΥΕΙ ΤΗ ΣΤΑΣΗ D" + none},
      {"a leg measured neither way", noDistance(survey()), 9,
       "ΔΕΝ ΜΕΤΡΗΘΗΚΕ Η ΑΠΟΣΤΑΣΗ ΤΩΝ ΣΤΑΣΕΩΝ A ΚΑΙ B" + none},
      {"a set-up linked to nothing", stray, 9,
       "Η ΣΤΑΣΗ Z (ΓΡΑΜΜΗ 36) ΔΕΝ ΣΥΝΔΕΕΤΑΙ ΜΕ ΤΗΝ ΟΔΕΥΣΗ: ΟΥΤΕ ΣΥΝΕΧΙΖΕΙ ΑΠΟ ΤΗΝ "
       "ΠΡΟΗΓΟΥΜΕΝΗ ΣΤΑΣΗ ΟΥΤΕ ΤΗ ΣΚΟΠΕΥΣΕ ΜΕ ΑΠΟΣΤΑΣΗ ΚΑΠΟΙΑ ΚΟΡΥΦΗ" +
           none},
      {"a point occupied twice", twice, 9,
       "Η ΣΤΑΣΗ C (ΓΡΑΜΜΗ 36) ΕΙΝΑΙ ΔΕΥΤΕΡΗ ΣΤΑΣΗ ΣΤΟ ΣΗΜΕΙΟ C: ΚΑΘΕ ΣΗΜΕΙΟ ΔΕΧΕΤΑΙ ΜΙΑ "
       "ΣΤΑΣΗ" +
           none},
  };
  MapChoices choices;
  choices.use = UseData::Obs;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto read = readInstrumentFile(gsiFile(c.setups, {K}));
    ASSERT_TRUE(read) << read.message();
    choices.traverse = c.kind;
    auto m = mapToJob(read->records, choices);
    ASSERT_FALSE(m);
    EXPECT_EQ(m.message(), c.message);
  }

  // Through the program: exit 1, the message, nothing written.
  spit(txt("TRAV.GSI"), gsiFile(survey(), {K}));
  auto before = snapshot();
  for (const auto& [option, value, message] : std::vector<std::array<std::string, 3>>{
           {"--traverse", "10", "ΤΟ ΕΙΔΟΣ ΟΔΕΥΣΗΣ 10 ΧΡΕΙΑΖΕΤΑΙ"},
           {"--traverse", "9.5", "ΤΟ ΕΙΔΟΣ ΟΔΕΥΣΗΣ (--traverse) ΠΡΕΠΕΙ ΝΑ ΕΙΝΑΙ 9 ΕΩΣ 14 Η 17"},
           {"--face-tol", "x", "Η ΑΝΟΧΗ ΤΩΝ ΔΥΟ ΘΕΣΕΩΝ (--face-tol)"},
           {"--face-tol", "-1", "Η ΑΝΟΧΗ ΤΩΝ ΔΥΟ ΘΕΣΕΩΝ ΠΡΕΠΕΙ ΝΑ ΕΙΝΑΙ ΜΗ ΑΡΝΗΤΙΚΟΣ ΑΡΙΘΜΟΣ"}}) {
    SCOPED_TRACE(option + " " + value);
    auto r = cli({"import-raw", "NEW", "TRAV.GSI", "--use", "obs", option, value});
    EXPECT_EQ(r.rc, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find(message), std::string::npos) << r.err;
    EXPECT_EQ(snapshot(), before);
  }
  auto r = cli({"import-raw", "NEW", "TRAV.GSI", "--traverse", "13"});
  EXPECT_EQ(r.rc, 1);
  EXPECT_EQ(r.err, "ΤΑ --traverse ΚΑΙ --face-tol ΑΦΟΡΟΥΝ ΜΕΤΡΗΣΕΙΣ: ΔΩΣΤΕ ΚΑΙ --use obs\n");
  EXPECT_EQ(snapshot(), before);
}

TEST_F(TraverseImport, FacesBeyondTheToleranceAreSaidNotRefused) {
  spit(txt("TRAV.GSI"), gsiFile(survey(), {K}));
  // The faces differ by 0.004 (collimation) and 0.006 grads (index) on every pair.
  auto r = cli(
      {"import-raw", "W", "TRAV.GSI", "--use", "obs", "--traverse", "13", "--face-tol", "0.005"});
  ASSERT_EQ(r.rc, 0) << r.err;
  EXPECT_EQ(r.err.find("ΔΙΑΦΟΡΑ ΘΕΣΕΩΝ ΣΤΗΝ ΟΡΙΖΟΝΤΙΑ ΓΩΝΙΑ"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("ΓΡΑΜΜΗ 3: ΔΙΑΦΟΡΑ ΘΕΣΕΩΝ ΣΤΗ ΖΕΝΙΘΙΑ ΓΩΝΙΑ 0.0060 GRAD ΣΤΗ ΣΚΟΠΕΥΣΗ ΑΠΟ "
                       "ΤΗ ΣΤΑΣΗ A ΠΡΟΣ ΤΟ K (ΓΡΑΜΜΕΣ 3 ΚΑΙ 4), ΠΑΝΩ ΑΠΟ ΤΗΝ ΑΝΟΧΗ 0.0050"),
            std::string::npos)
      << r.err;
}

}  // namespace
}  // namespace zenko::instruments

namespace zenko::instruments {
namespace {

// A closed ring of n set-ups, each sighting both neighbours and `shots` side points.
std::vector<Record> ring(int n, int shots) {
  std::vector<Record> out;
  auto name = [n](int i) { return "T" + std::to_string((i + n) % n); };
  for (int i = 0; i < n; ++i) {
    Record s;
    s.kind = RecordKind::Station;
    s.line = static_cast<int>(out.size()) + 1;
    s.point = name(i);
    s.ih = 1.5;
    out.push_back(s);
    auto sight = [&](const std::string& to, double hz) {
      Record r;
      r.kind = RecordKind::Observation;
      r.line = static_cast<int>(out.size()) + 1;
      r.station = name(i);
      r.point = to;
      r.hz = hz, r.hd = 10, r.dh = 0, r.th = 1.5;
      out.push_back(r);
    };
    sight(name(i - 1), 0);
    sight(name(i + 1), 200 - 400.0 / n);
    for (int p = 0; p < shots; ++p) sight(name(i) + "." + std::to_string(p), 10 + p);
  }
  return out;
}

TEST(TraverseMapping, AsManyStationsAsAJobHoldsAndNotOneMore) {
  MapChoices choices;
  choices.use = UseData::Obs;
  choices.traverse = 13;
  auto m = mapToJob(ring(jobs::kMaxTraverseRecords, 20), choices);
  ASSERT_TRUE(m) << m.message();
  EXPECT_EQ(m->traverse.size(), static_cast<size_t>(jobs::kMaxTraverseRecords));
  EXPECT_TRUE(m->branch.empty());
  EXPECT_EQ(m->names.size(), static_cast<size_t>(jobs::kMaxTraverseRecords) * 21);
  // The closing angle at station 1, from the last station to the second.
  EXPECT_NEAR(text::numberOr0(m->general.texts[13]), 200 - 400.0 / jobs::kMaxTraverseRecords, 1e-9);
  auto over = mapToJob(ring(jobs::kMaxTraverseRecords + 1, 0), choices);
  ASSERT_FALSE(over);
  EXPECT_EQ(over.message(),
            "ΤΟ ΑΡΧΕΙΟ ΕΧΕΙ 1001 ΣΤΑΣΕΙΣ ΟΔΕΥΣΗΣ ΚΑΙ 0 ΣΕ ΔΙΑΚΛΑΔΩΣΗ, ΠΕΡΙΣΣΟΤΕΡΕΣ ΑΠΟ ΟΣΕΣ "
            "ΧΩΡΑΕΙ ΜΙΑ ΕΡΓΑΣΙΑ. ΔΕΝ ΕΓΙΝΕ ΚΑΜΙΑ ΑΛΛΑΓΗ");
}

}  // namespace
}  // namespace zenko::instruments
