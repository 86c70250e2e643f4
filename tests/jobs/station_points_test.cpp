// Section 8: one block of tacheometric points per station.
#include <gtest/gtest.h>

#include "jobs/sections.h"
#include "jobs/test_workspace.h"

namespace zenko::jobs {
namespace {

using zenko::testing::crlfFile;
using zenko::testing::newJobLines;
using zenko::testing::slurp;
using zenko::testing::withBody;

constexpr const char* kSection = "ΔΕΔΟΜΕΝΑ ΤΑΧΥΜΕΤΡΙΚΩΝ ΣΗΜΕΙΩΝ";

StationBlock block(const std::string& tag, int points) {
  StationBlock b;
  b.header = {Field::text(tag + "o"), Field::text(tag + "a"), Field::text(tag + "h"),
              Field::text(std::to_string(points))};
  for (int j = 1; j <= points; ++j) {
    std::string p = tag + std::to_string(j);
    b.points.push_back(
        {Field::text(p + "A"), Field::text(p + "D"), Field::text(p + "H"), Field::text(p + "T")});
  }
  return b;
}

// The lines a block is written as, "ΣΤΑΣΗΣ" and the station number first.
std::vector<std::string> blockLines(int station, const std::string& tag, int points) {
  std::vector<std::string> l = {"\"ΣΤΑΣΗΣ\"",       std::to_string(station),
                                "\"" + tag + "o\"", "\"" + tag + "a\"",
                                "\"" + tag + "h\"", "\"" + std::to_string(points) + "\""};
  for (int j = 1; j <= points; ++j)
    for (const char* k : {"A", "D", "H", "T"})
      l.push_back("\"" + tag + std::to_string(j) + k + "\"");
  return l;
}

std::vector<std::string> emptyBlock(int station) {
  return {"\"ΣΤΑΣΗΣ\"", std::to_string(station), "", "", "", ""};
}

std::vector<std::string> concat(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

void expectBlock(const Result<std::optional<StationBlock>>& got, const StationBlock& want) {
  ASSERT_TRUE(got.ok()) << got.message();
  ASSERT_TRUE(got->has_value());
  const StationBlock& b = **got;
  EXPECT_EQ(b.header, want.header);
  EXPECT_EQ(b.points, want.points);
}

// Stations full up to the most shots all of them hold together, and one station with one more.
std::vector<std::string> allStationsFullAndOneMore() {
  static_assert(kMaxAllStationPoints % kMaxStationPoints == 0);
  const int full = kMaxAllStationPoints / kMaxStationPoints;
  std::vector<std::string> body;
  for (int s = 1; s <= full; ++s) {
    auto b = concat({{"\"ΣΤΑΣΗΣ\"", std::to_string(s), "", "", "",
                      std::to_string(kMaxStationPoints)},
                     std::vector<std::string>(4 * kMaxStationPoints, "\"1\"")});
    body.insert(body.end(), b.begin(), b.end());
  }
  auto b = concat({{"\"ΣΤΑΣΗΣ\"", std::to_string(full + 1), "", "", "", "1"},
                   std::vector<std::string>(4, "\"1\"")});
  body.insert(body.end(), b.begin(), b.end());
  return body;
}

class StationPoints : public zenko::testing::Workspace {};

TEST_F(StationPoints, MissingStationsAreWrittenEmpty) {
  ASSERT_TRUE(NEWJOBFILE(job()));
  ASSERT_TRUE(WRITESTATIONPOINTS(job(), 3, 2, block("b", 2)));
  auto body = concat({emptyBlock(1), blockLines(2, "b", 2), emptyBlock(3)});
  EXPECT_EQ(slurp(jobPath()), crlfFile(withBody(newJobLines("ΕΡΓΟ"), kSection, body)));

  expectBlock(READSTATIONPOINTS(job(), 2), block("b", 2));
  // A station written without a block reads as empty header fields and no points.
  auto one = READSTATIONPOINTS(job(), 1);
  ASSERT_TRUE(one.ok() && one->has_value());
  for (const auto& f : (*one)->header) EXPECT_TRUE(f.isEmpty());
  EXPECT_TRUE((*one)->points.empty());
  // A station with no block at all leaves the caller's values alone: nothing is returned.
  for (int s : {0, 4, 100}) {
    auto none = READSTATIONPOINTS(job(), s);
    ASSERT_TRUE(none.ok());
    EXPECT_FALSE(none->has_value()) << s;
  }
}

TEST_F(StationPoints, SLargerKeepsEveryBlockAndSSmallerDropsTheHigherOnes) {
  ASSERT_TRUE(NEWJOBFILE(job()));
  ASSERT_TRUE(WRITESTATIONPOINTS(job(), 3, 1, block("a", 1)));
  ASSERT_TRUE(WRITESTATIONPOINTS(job(), 3, 3, block("c", 3)));
  ASSERT_TRUE(WRITESTATIONPOINTS(job(), 3, 2, block("b", 0)));

  // S larger than the blocks stored: stations 4 and 5 appear empty.
  ASSERT_TRUE(WRITESTATIONPOINTS(job(), 5, 2, block("B", 2)));
  auto body = concat({blockLines(1, "a", 1), blockLines(2, "B", 2), blockLines(3, "c", 3),
                      emptyBlock(4), emptyBlock(5)});
  EXPECT_EQ(slurp(jobPath()), crlfFile(withBody(newJobLines("ΕΡΓΟ"), kSection, body)));

  // S smaller: the blocks above S disappear, the one written replaces its old block.
  ASSERT_TRUE(WRITESTATIONPOINTS(job(), 2, 1, block("A", 4)));
  body = concat({blockLines(1, "A", 4), blockLines(2, "B", 2)});
  EXPECT_EQ(slurp(jobPath()), crlfFile(withBody(newJobLines("ΕΡΓΟ"), kSection, body)));
  auto gone = READSTATIONPOINTS(job(), 3);
  ASSERT_TRUE(gone.ok());
  EXPECT_FALSE(gone->has_value());
  expectBlock(READSTATIONPOINTS(job(), 1), block("A", 4));
}

TEST_F(StationPoints, AStationAboveSIsWrittenNotDropped) {
  ASSERT_TRUE(NEWJOBFILE(job()));
  ASSERT_TRUE(WRITESTATIONPOINTS(job(), 2, 4, block("d", 1)));
  auto body = concat({emptyBlock(1), emptyBlock(2), emptyBlock(3), blockLines(4, "d", 1)});
  EXPECT_EQ(slurp(jobPath()), crlfFile(withBody(newJobLines("ΕΡΓΟ"), kSection, body)));
  expectBlock(READSTATIONPOINTS(job(), 4), block("d", 1));

  // Station numbers below 1 are never written: refused, nothing changed.
  std::string before = slurp(jobPath());
  for (int s : {0, -1}) {
    auto st = WRITESTATIONPOINTS(job(), 4, s, block("x", 1));
    EXPECT_FALSE(st.ok()) << s;
    EXPECT_FALSE(st.message().empty());
  }
  EXPECT_EQ(slurp(jobPath()), before);
}

TEST_F(StationPoints, ReadsBlocksByPositionInAnyOrder) {
  // Blocks stand where "ΣΤΑΣΗΣ" stands: point j of a block is at 6 + 4(j - 1) to 9 + 4(j - 1)
  // after it, whatever the form of its fields; other fields between blocks are passed over.
  auto body = concat({{"\"ΑΛΛΟ\"", "7"},
                      blockLines(3, "c", 1),
                      {"\"ΣΤΑΣΗΣ\"", "\"1\"", "2", "\" 100.5\"", "", "2", "1", "2", "3", "4",
                       "\"x\"", "#TRUE#", "", "\"y\""}});
  writeJob(withBody(newJobLines("ΕΡΓΟ"), kSection, body));
  expectBlock(READSTATIONPOINTS(job(), 3), block("c", 1));
  auto one = READSTATIONPOINTS(job(), 1);
  ASSERT_TRUE(one.ok() && one->has_value());
  EXPECT_TRUE((*one)->header[1].isText(" 100.5"));
  EXPECT_TRUE((*one)->header[2].isEmpty());
  ASSERT_EQ((*one)->points.size(), 2u);
  EXPECT_EQ((*one)->points[0][3].raw(), "4");
  EXPECT_TRUE((*one)->points[1][1].isFlag());
  EXPECT_TRUE((*one)->points[1][3].isText("y"));
  auto all = readStationBlocks(job());
  ASSERT_TRUE(all.ok());
  EXPECT_EQ(all->size(), 2u);
}

TEST_F(StationPoints, TheCountWrittenMatchesThePointsWritten) {
  ASSERT_TRUE(NEWJOBFILE(job()));
  StationBlock b = block("a", 2);
  b.header[3] = Field::text("7");  // a count the points do not bear out
  ASSERT_TRUE(WRITESTATIONPOINTS(job(), 1, 1, b));
  auto back = READSTATIONPOINTS(job(), 1);
  ASSERT_TRUE(back.ok() && back->has_value());
  EXPECT_EQ((*back)->header[3].num(), 2);
  EXPECT_EQ((*back)->points, b.points);
}

TEST_F(StationPoints, DamagedOrOversizedBlocksAreRefusedUnchanged) {
  const std::pair<const char*, std::vector<std::string>> cases[] = {
      {"header cut short", {"\"ΣΤΑΣΗΣ\"", "1", "\"2\"", "\"0\""}},
      {"points cut short",
       concat({{"\"ΣΤΑΣΗΣ\"", "1", "", "", "", "\"2\""}, {"1", "2", "3", "4", "5"}})},
      {"station past the last", emptyBlock(kMaxStation + 1)},
      {"negative station", emptyBlock(-1)},
      {"one point more than a station holds",
       concat({{"\"ΣΤΑΣΗΣ\"", "1", "", "", "", std::to_string(kMaxStationPoints + 1)},
               std::vector<std::string>(4 * (kMaxStationPoints + 1), "\"1\"")})},
      {"one point more than all stations hold", allStationsFullAndOneMore()},
  };
  for (const auto& [what, body] : cases) {
    SCOPED_TRACE(what);
    writeJob(withBody(newJobLines("ΕΡΓΟ"), kSection, body));
    auto before = snapshot();
    EXPECT_FALSE(READSTATIONPOINTS(job(), 1).ok());
    auto st = WRITESTATIONPOINTS(job(), 1, 1, block("a", 1));
    EXPECT_FALSE(st.ok());
    EXPECT_FALSE(st.message().empty());
    EXPECT_EQ(snapshot(), before);
  }
  // The limits themselves: the last station number with the most points a station holds.
  ASSERT_TRUE(NEWJOBFILE(job()));
  const StationBlock most = block("z", kMaxStationPoints);
  EXPECT_TRUE(WRITESTATIONPOINTS(job(), kMaxStation, kMaxStation, most));
  expectBlock(READSTATIONPOINTS(job(), kMaxStation), most);
  std::string full = slurp(jobPath());
  EXPECT_FALSE(WRITESTATIONPOINTS(job(), kMaxStation + 1, 1, block("a", 1)).ok());
  EXPECT_FALSE(WRITESTATIONPOINTS(job(), 1, 1, block("a", kMaxStationPoints + 1)).ok());
  EXPECT_EQ(slurp(jobPath()), full);
}

}  // namespace
}  // namespace zenko::jobs
