// The reduction before mapping: both faces and repeats of one target averaged, the faces'
// differences warned of above the tolerance, set-ups and unnamed targets kept apart.
#include "instruments/reduce.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace zenko::instruments {
namespace {

Record setup(int line, const char* point, double ih) {
  Record r;
  r.kind = RecordKind::Station;
  r.line = line;
  r.point = point;
  r.ih = ih;
  return r;
}

Record obs(int line, const char* point, std::optional<double> hz, std::optional<double> zenith,
           std::optional<double> hd, std::optional<double> dh = {}, std::optional<double> th = {}) {
  Record r;
  r.kind = RecordKind::Observation;
  r.line = line;
  r.point = point;
  r.hz = hz;
  r.zenith = zenith;
  r.hd = hd;
  r.dh = dh;
  r.th = th;
  return r;
}

struct Expected {
  std::string point;
  std::vector<int> lines;
  std::optional<double> hz, hd, dh, th;
};

TEST(Reduce, FacesAndRepeatsOfOneTargetBecomeOneSight) {
  const struct {
    const char* name;
    std::vector<Record> records;
    double tolerance;
    std::vector<Expected> sights;  // of the first set-up
    size_t warnings;
  } cases[] = {
      // Collimation 0.002 and index 0.003 grads: face I reads 100.002 / 95.003, face II
      // 299.998 / 305.003; the mean is the true 100 and 95.
      {"a face pair within the tolerance",
       {setup(1, "S", 1.5), obs(2, "P", 100.002, 95.003, 10), obs(3, "P", 299.998, 305.003, 10)},
       0.01,
       {{"P", {2, 3}, 100.0, 10.0, std::nullopt, std::nullopt}},
       0},
      {"the same pair above a tight tolerance: both differences said",
       {setup(1, "S", 1.5), obs(2, "P", 100.002, 95.003, 10), obs(3, "P", 299.998, 305.003, 10)},
       0.001,
       {{"P", {2, 3}, 100.0, 10.0, std::nullopt, std::nullopt}},
       2},
      {"readings on both sides of zero",
       {setup(1, "S", 1.5), obs(2, "P", 399.999, 100, 5), obs(3, "P", 200.001, 300, 5)},
       0.01,
       {{"P", {2, 3}, 0.0, 5.0, std::nullopt, std::nullopt}},
       0},
      // Three face I readings and one face II: each face averaged first, then the faces.
      {"repeats on one face do not outweigh the other",
       {setup(1, "S", 1.5), obs(2, "P", 50.003, 100, 20.004), obs(3, "P", 50.003, 100, 19.996),
        obs(4, "P", 50.003, 100, 20.0), obs(5, "P", 249.997, 300, 20.0)},
       0.01,
       {{"P", {2, 3, 4, 5}, 50.0, 20.0, std::nullopt, std::nullopt}},
       0},
      // Ground to ground the two agree (-0.5): the height difference kept with the first
      // target height.
      {"height differences over different target heights",
       {setup(1, "S", 1.5), obs(2, "P", 10, 100, 8, 1.0, 1.5), obs(3, "P", 10, 100, 8, 1.3, 1.8)},
       0.01,
       {{"P", {2, 3}, 10.0, 8.0, 1.0, 1.5}},
       0},
      {"a reading without zenith half a circle away is the other face",
       {setup(1, "S", 1.5), obs(2, "P", 350.001, std::nullopt, 8),
        obs(3, "P", 149.999, std::nullopt, 8)},
       0.01,
       {{"P", {2, 3}, 350.0, 8.0, std::nullopt, std::nullopt}},
       0},
      {"unnamed targets are never merged",
       {setup(1, "S", 1.5), obs(2, "", 10, 100, 8), obs(3, "", 210, 300, 9)},
       0.01,
       {{"", {2}, 10.0, 8.0, std::nullopt, std::nullopt},
        {"", {3}, 10.0, 9.0, std::nullopt, std::nullopt}},
       0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Reduction red = reduceObservations(c.records, c.tolerance);
    ASSERT_EQ(red.setups.size(), 1u);
    ASSERT_EQ(red.setups[0].sights.size(), c.sights.size());
    for (size_t k = 0; k < c.sights.size(); ++k) {
      const Sight& t = red.setups[0].sights[k];
      const Expected& e = c.sights[k];
      EXPECT_EQ(t.point, e.point);
      EXPECT_EQ(t.lines, e.lines);
      ASSERT_TRUE(t.hz && t.hd);
      EXPECT_NEAR(*t.hz, *e.hz, 1e-9);
      EXPECT_NEAR(*t.hd, *e.hd, 1e-9);
      EXPECT_EQ(t.dh.has_value(), e.dh.has_value());
      if (e.dh) EXPECT_NEAR(*t.dh, *e.dh, 1e-9);
      EXPECT_EQ(t.th, e.th);
    }
    EXPECT_EQ(red.warnings.size(), c.warnings);
  }
}

TEST(Reduce, WarningsNameTheDifferenceAndBothLines) {
  Reduction red = reduceObservations(
      {setup(1, "S", 1.5), obs(2, "P", 100.02, 100, 10), obs(7, "P", 300, 300, 10)});
  ASSERT_EQ(red.warnings.size(), 1u);
  EXPECT_EQ(red.warnings[0].line, 2);
  EXPECT_EQ(red.warnings[0].message,
            "ΔΙΑΦΟΡΑ ΘΕΣΕΩΝ ΣΤΗΝ ΟΡΙΖΟΝΤΙΑ ΓΩΝΙΑ 0.0200 GRAD ΣΤΗ ΣΚΟΠΕΥΣΗ ΑΠΟ ΤΗ ΣΤΑΣΗ S ΠΡΟΣ "
            "ΤΟ P (ΓΡΑΜΜΕΣ 2 ΚΑΙ 7), ΠΑΝΩ ΑΠΟ ΤΗΝ ΑΝΟΧΗ 0.0100");
  ASSERT_TRUE(red.setups[0].sights[0].hz);
  EXPECT_NEAR(*red.setups[0].sights[0].hz, 100.01, 1e-9);
}

TEST(Reduce, EachSetUpKeepsItsOwnSights) {
  // A set-up written twice is one; the same target from the next set-up is its own sight,
  // and shots before any set-up belong to a station the file does not name.
  Reduction red =
      reduceObservations({obs(1, "Q", 5, 100, 3), setup(2, "S", 1.5), setup(2, "S", 1.5),
                          obs(3, "P", 10, 100, 8), setup(4, "T", 1.4), obs(5, "P", 20, 100, 9)});
  ASSERT_EQ(red.setups.size(), 3u);
  EXPECT_EQ(red.setups[0].point, "");
  EXPECT_EQ(red.setups[0].line, 0);
  EXPECT_EQ(red.setups[1].point, "S");
  EXPECT_EQ(red.setups[2].point, "T");
  ASSERT_EQ(red.setups[1].sights.size(), 1u);
  ASSERT_EQ(red.setups[2].sights.size(), 1u);
  EXPECT_EQ(red.setups[1].sights[0].hd, 8.0);
  EXPECT_EQ(red.setups[2].sights[0].hd, 9.0);
}

}  // namespace
}  // namespace zenko::instruments
