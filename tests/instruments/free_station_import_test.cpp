// A set-up without coordinates that sights points the file gives is placed by free station
// before the mapping: a GSI-16 file written from true coordinates is imported and solved and
// the station and its shots come back; a set-up the free station cannot place stays without
// coordinates and is said.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "adjust/free_station.h"
#include "instruments/expect.h"
#include "instruments/records.h"
#include "instruments/synthetic_gsi.h"
#include "instruments/to_job.h"
#include "jobs/lifecycle.h"
#include "jobs/sections.h"
#include "jobs/test_workspace.h"

namespace zenko::instruments {
namespace {

using namespace zenko::instruments::synthetic;
using zenko::instruments::testing::R;
using zenko::testing::spit;

const std::string kNone = ". ΔΕΝ ΕΓΙΝΕ ΚΑΜΙΑ ΑΛΛΑΓΗ";
const std::string kDanger = adjust::kMsgDangerCircle;

// Three known points and a set-up F inside their triangle, well away from their circle.
const Pt K1{"K1", 1000, 2000, 100}, K2{"K2", 1200, 2050, 102}, K3{"K3", 1080, 2220, 98.5},
    F{"F", 1090, 2080, 100.7}, S1{"S1", 1050, 2100, 101.2}, S2{"S2", 1130, 2030, 99.9};

std::string placed(int known, const std::string& rest) {
  return "ΓΡΑΜΜΗ 4: Η ΣΤΑΣΗ F ΥΠΟΛΟΓΙΣΤΗΚΕ ΩΣ ΕΛΕΥΘΕΡΗ ΣΤΑΣΗ ΑΠΟ " + std::to_string(known) +
         " ΓΝΩΣΤΑ ΣΗΜΕΙΑ, " + rest;
}

std::string unused(int line, const std::string& point) {
  return "ΓΡΑΜΜΗ " + std::to_string(line) + ": Η ΣΚΟΠΕΥΣΗ ΧΩΡΙΣ ΑΠΟΣΤΑΣΗ ΑΠΟ ΤΗ ΣΤΑΣΗ F ΠΡΟΣ ΤΟ " +
         point + " ΔΕΝ ΧΡΕΙΑΖΕΤΑΙ ΣΤΗΝ ΕΡΓΑΣΙΑ ΚΑΙ ΔΕΝ ΕΙΣΑΧΘΗΚΕ\n";
}

class FreeStationImport : public zenko::testing::Workspace {
 protected:
  void SetUp() override {
    Workspace::SetUp();
    ASSERT_OK(jobs::initWorkspace(root_));
  }
  std::string txt(const std::string& name) const { return root_ + "ZENKO/QKTXT/" + name; }
};

TEST_F(FreeStationImport, ASetUpPlacedByFreeStationSolvesToTheTrueCoordinates) {
  const Aim noDistance[] = {{K1, 1.5, false}, {K2, 1.5, false}, {K3, 1.5, false}};
  const struct {
    const char* name;
    std::vector<Aim> aims;
    std::string out;  // after JOB
    std::vector<Pt> expected;
    bool heights;
    std::string warnings;  // all of them, or the first line's start where σ0 is not zero
    bool whole;
  } cases[] = {
      // Readings and distances to three: redundant; the other known points are shots.
      {"readings and distances",
       {{K1}, {K2}, {K3}, {S1}, {S2, 1.3}},
       "KIND vertices\nPOINTS 6\nHEIGHTS yes\nSTATIONS 2\nPT 1 F\nPT 2 K1\nPT 3 K2\nPT 4 K3\nPT "
       "5 S1\nPT 6 S2\n",
       {F, K1, K2, K3, S1, S2},
       true,
       placed(3, "Σ0 = "),
       false},
      // Readings only to three: the resection, no redundancy, no height for the station.
      {"readings only",
       {noDistance[0], noDistance[1], noDistance[2], {S1}, {S2, 1.3}},
       "KIND vertices\nPOINTS 4\nHEIGHTS no\nSTATIONS 2\nPT 1 F\nPT 2 K1\nPT 3 S1\nPT 4 S2\n",
       {F, K1, S1, S2},
       false,
       placed(3, "ΧΩΡΙΣ ΠΛΕΟΝΑΖΟΥΣΕΣ ΜΕΤΡΗΣΕΙΣ, ΜΕΓΙΣΤΟ ΥΠΟΛΟΙΠΟ 0.0 MM ΣΤΟ K1\n") +
           unused(7, "K2") + unused(9, "K3"),
       true},
      // Two with their distances: one redundant observation.
      {"two with distances",
       {{K2}, {K1}, {S1}, {S2, 1.3}},
       "KIND vertices\nPOINTS 5\nHEIGHTS yes\nSTATIONS 2\nPT 1 F\nPT 2 K2\nPT 3 K1\nPT 4 S1\nPT "
       "5 S2\n",
       {F, K2, K1, S1, S2},
       true,
       placed(2, "Σ0 = "),
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string job = "FS" + std::to_string(&c - cases);
    spit(txt(job + ".GSI"), gsiFile({{F, 1.6, 123.4567, false, c.aims}}, {K1, K2, K3}));
    auto r = cli({"import-raw", job, job + ".GSI", "--use", "obs"});
    ASSERT_EQ(r.rc, 0) << r.err;
    EXPECT_EQ(r.out, "JOB " + job + "\n" + c.out);
    if (c.whole) {
      EXPECT_EQ(r.err, c.warnings);
    } else {
      // One line; from data this exact σ0 stays well below 1 and no residual reaches 0.1 mm.
      EXPECT_EQ(r.err.rfind(c.warnings, 0), 0u) << r.err;
      EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
      const double s0 = std::atof(r.err.c_str() + c.warnings.size());
      EXPECT_LT(s0, 0.1) << r.err;
      EXPECT_NE(r.err.find(", ΜΕΓΙΣΤΟ ΥΠΟΛΟΙΠΟ 0.0 MM ΣΤΟ "), std::string::npos) << r.err;
    }
    r = cli({"solve", job});
    ASSERT_EQ(r.rc, 0) << r.err;
    r = cli({"points", job});
    ASSERT_EQ(r.rc, 0) << r.err;
    auto got = solvedPoints(r);
    ASSERT_EQ(got.size(), c.expected.size());
    for (size_t k = 0; k < got.size(); ++k) {
      SCOPED_TRACE("point " + c.expected[k].name);
      EXPECT_NEAR(got[k][0], c.expected[k].x, 0.001);
      EXPECT_NEAR(got[k][1], c.expected[k].y, 0.001);
      if (c.heights) {
        EXPECT_NEAR(got[k][2], c.expected[k].z, 0.001);
      }
    }
  }
}

TEST_F(FreeStationImport, ASetUpOnTheDangerCircleIsSaidAndNothingIsStored) {
  // F on the circle through the three known points: the readings fix no station.
  const Pt k1{"K1", 1100, 2200, 100}, k2{"K2", 1200, 2100, 101}, k3{"K3", 1000, 2100, 99},
      f{"F", 1100, 2000, 100.5};
  spit(txt("DC.GSI"),
       gsiFile({{f, 1.6, 10, false, {{k1, 1.5, false}, {k2, 1.5, false}, {k3, 1.5, false}, {S1}}}},
               {k1, k2, k3}));
  const auto before = snapshot();
  auto r = cli({"import-raw", "DC", "DC.GSI", "--use", "obs"});
  EXPECT_EQ(r.rc, 1);
  EXPECT_EQ(r.out, "");
  // The set-up stays without coordinates, a single station, whose shots need distances.
  EXPECT_EQ(r.err, "ΓΡΑΜΜΗ 4: Η ΣΤΑΣΗ F ΜΕΝΕΙ ΧΩΡΙΣ ΣΥΝΤΕΤΑΓΜΕΝΕΣ: " + kDanger +
                       "\nΗ ΓΡΑΜΜΗ 5 ΤΟΥ ΑΡΧΕΙΟΥ ΕΧΕΙ ΜΕΤΡΗΣΗ ΧΩΡΙΣ ΟΡΙΖΟΝΤΙΑ ΓΩΝΙΑ Η ΑΠΟΣΤΑΣΗ" +
                       kNone + "\n");
  EXPECT_EQ(snapshot(), before);
}

// Records by hand, angles exact: four known points (lines 1 to 4), the set-up F (line 5) and
// its sights, each a name and a reading; K1 with a distance where given, S a shot.
struct Known {
  const char* name;
  double x, y;
};
const std::vector<Known> kSquare = {
    {"K1", 500, 600}, {"K2", 600, 500}, {"K3", 500, 400}, {"K4", 400, 500}};

std::vector<Record> freeSetUp(const std::vector<Known>& known,
                              std::vector<std::pair<std::string, double>> sights,
                              std::optional<double> distanceToK1 = std::nullopt) {
  std::vector<Record> out;
  for (const auto& k : known)
    out.push_back(
        R(static_cast<int>(out.size()) + 1, RecordKind::Point, "", k.name).xy(k.x, k.y).r);
  out.push_back(R(5, RecordKind::Station, "", "F").ih(1.5).r);
  for (const auto& [name, hz] : sights) {
    R o(static_cast<int>(out.size()) + 1, RecordKind::Observation, "F", name);
    o.hz(hz);
    if (name == "K1" && distanceToK1) o.hd(*distanceToK1);
    if (name == "S" || name == "A") o.hd(10);
    out.push_back(o.r);
  }
  return out;
}

TEST(FreeStationMapping, WhatEachSetUpBecameIsSaid) {
  const std::string s0 = "Η ΣΤΑΣΗ F ΥΠΟΛΟΓΙΣΤΗΚΕ ΩΣ ΕΛΕΥΘΕΡΗ ΣΤΑΣΗ ΑΠΟ ";
  const std::string left = "Η ΣΤΑΣΗ F ΜΕΝΕΙ ΧΩΡΙΣ ΣΥΝΤΕΤΑΓΜΕΝΕΣ: ";
  const std::string noDistance =
      "Η ΓΡΑΜΜΗ 6 ΤΟΥ ΑΡΧΕΙΟΥ ΕΧΕΙ ΜΕΤΡΗΣΗ ΧΩΡΙΣ ΟΡΙΖΟΝΤΙΑ ΓΩΝΙΑ Η ΑΠΟΣΤΑΣΗ" + kNone;
  // F at (500, 500) on the circle of centre (500, 600) through K1, K2 and K3.
  const std::vector<Known> circle = {
      {"K1", 500, 700}, {"K2", 600, 600}, {"K3", 400, 600}, {"K4", 900, 900}};
  const auto danger = freeSetUp(circle, {{"K1", 0}, {"K2", 50}, {"K3", 350}, {"S", 20}});
  auto traverse = freeSetUp(circle, {{"K1", 0}, {"K2", 50}, {"K3", 350}, {"A", 100}});
  traverse.push_back(R(10, RecordKind::Station, "", "A").ih(1.5).r);
  traverse.push_back(R(11, RecordKind::Observation, "A", "F").hz(0).hd(10).r);
  traverse.push_back(R(12, RecordKind::Observation, "A", "S").hz(50).hd(10).r);
  // F on the line of K1, K2 and K3.
  const std::vector<Known> line = {
      {"K1", 500, 600}, {"K2", 500, 700}, {"K3", 500, 400}, {"K4", 900, 900}};
  const struct {
    const char* name;
    std::vector<Record> records;
    int traverse;
    std::string said;     // the first warning, or the refusal's first line
    std::string refusal;  // empty: accepted
    std::optional<ObsKind> kind;
  } cases[] = {
      // 20 cc on the reading to K1 of four symmetric ones: every residual is a quarter of
      // it, 5 cc, 0.785 mm across the line at 100 m; sigma0 = 20 / (2 * 10) = 1.
      {"redundant readings",
       freeSetUp(kSquare, {{"K1", 0.002}, {"K2", 100}, {"K3", 200}, {"K4", 300}, {"S", 20}}), 0,
       s0 + "4 ΓΝΩΣΤΑ ΣΗΜΕΙΑ, Σ0 = 1.00, ΜΕΓΙΣΤΟ ΥΠΟΛΟΙΠΟ 0.8 MM ΣΤΟ K1", "", ObsKind::Vertices},
      {"three readings", freeSetUp(kSquare, {{"K1", 0}, {"K2", 100}, {"K3", 200}, {"S", 20}}), 0,
       s0 + "3 ΓΝΩΣΤΑ ΣΗΜΕΙΑ, ΧΩΡΙΣ ΠΛΕΟΝΑΖΟΥΣΕΣ ΜΕΤΡΗΣΕΙΣ, ΜΕΓΙΣΤΟ ΥΠΟΛΟΙΠΟ 0.0 MM ΣΤΟ K1", "",
       ObsKind::Vertices},
      // Too little for a free station: nothing is tried and nothing said.
      {"one known point with its distance", freeSetUp(kSquare, {{"K1", 0}, {"S", 20}}, 100.0), 0,
       "", "", ObsKind::Station},
      {"danger circle, one set-up", danger, 0, left + kDanger, noDistance, {}},
      // A free traverse needs no coordinates: the set-up left without them is no refusal.
      {"danger circle in a free traverse", traverse, 9, left + kDanger, "", ObsKind::Traverse},
      {"one line",
       freeSetUp(line, {{"K1", 0}, {"K2", 0}, {"K3", 200}, {"S", 20}}),
       0,
       left + adjust::kMsgOneLine,
       noDistance,
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MapChoices choices;
    choices.use = UseData::Obs;
    choices.traverse = c.traverse;
    auto m = mapToJob(c.records, choices);
    if (!c.refusal.empty()) {
      ASSERT_FALSE(m);
      EXPECT_EQ(m.message(), "ΓΡΑΜΜΗ 5: " + c.said + "\n" + c.refusal);
      continue;
    }
    ASSERT_TRUE(m) << m.message();
    EXPECT_EQ(m->obsKind, *c.kind);
    if (c.said.empty()) {
      EXPECT_TRUE(m->warnings.empty());
    } else {
      ASSERT_FALSE(m->warnings.empty());
      EXPECT_EQ(m->warnings.front().line, 5);
      EXPECT_EQ(m->warnings.front().message, c.said);
    }
    if (m->obsKind == ObsKind::Vertices) {
      // Station 1 where the readings put it (the redundant case within the error spread).
      ASSERT_FALSE(m->vertices.empty());
      EXPECT_NEAR(m->vertices[0][0].num(), 500, 0.002);
      EXPECT_NEAR(m->vertices[0][1].num(), 500, 0.002);
      EXPECT_TRUE(m->vertices[0][2].isText("OXI"));
    }
    if (m->obsKind == ObsKind::Traverse) {
      EXPECT_TRUE(m->general.texts[5].empty());
    }
  }

  // A height the file gives the set-up without its X and Y stays; readings give none.
  auto withHeight = freeSetUp(kSquare, {{"K1", 0}, {"K2", 100}, {"K3", 200}, {"S", 20}});
  withHeight[4].z = 50;
  withHeight.back().dh = 1, withHeight.back().th = 1.5;
  MapChoices choices;
  choices.use = UseData::Obs;
  auto m = mapToJob(withHeight, choices);
  ASSERT_TRUE(m) << m.message();
  ASSERT_FALSE(m->vertices.empty());
  EXPECT_EQ(m->vertices[0][2].num(), 50);
  EXPECT_NEAR(m->vertices[0][0].num(), 500, 1e-6);
}

}  // namespace
}  // namespace zenko::instruments
