// Leica GSI-8 and GSI-16: tables of (file text, records), one unit digit a row, bad input with
// its message and line.
#include <gtest/gtest.h>

#include "expect.h"

namespace zenko::instruments::testing {
namespace {

TEST(Gsi, SetUpsObservationsPointsAndCodes) {
  const std::string file =
      // GSI-16 set-up with coordinates and instrument height.
      "*110001+000000000000A101 84..10+0000000001000000 85..10+0000000002000000 "
      "86..10+0000000000100000 88..10+0000000000001500 \r\n"
      // GSI-8 observation with a remark: reduced from slope distance and zenith.
      "110002+00000002 21.322+10000000 22.322+09500000 31..00+00010000 87..10+00001300 "
      "71....+0000TREE \r\n"
      // A code block, then the point it codes.
      "410003+0000WALL \r\n"
      "110004+00000004 81..00+01500000 82..00+02500000 83..00+00100500 \r\n"
      // A set-up whose coordinates are all zero has none.
      "*110005+0000000000000005 84..10+0000000000000000 85..10+0000000000000000 "
      "86..10+0000000000000000 88..10+0000000000001600 \r\n"
      // DMS angles, horizontal distance and height difference given (no reduction).
      "*110006+0000000000000006 21.324+0000000004530150 22.324+0000000009000000 "
      "32..06+0000000000123456 33..06-0000000000005000 \r\n";
  runCases({{"mixed", file, {},
             {R(1, S, "", "A101").xyz(1000, 2000, 100).ih(1.5),
              R(2, O, "A101", "2").hz(100).zenith(95).sd(10).hd(9.969173337331279)
                  .dh(0.78459095727845).th(1.3).code("TREE"),
              R(4, P, "", "4").xyz(1500, 2500, 100.5).code("WALL"),
              R(5, S, "", "5").ih(1.6),
              R(6, O, "5", "6").hz(50.56018518518518).zenith(100).hd(12.3456).dh(-0.5)}}},
           Format::Gsi);
}

TEST(Gsi, BlocksWithoutLineEnds) {
  runCases(
      {{"gsi16 on one line",
        "*110001+0000000000000001 21.322+0000000010000000 *110002+0000000000000002 "
        "21.322+0000000020000000 ",
        {},
        {R(1, O, "", "1").hz(100), R(1, O, "", "2").hz(200)}},
       {"gsi8 on one line, a point word starts the next block",
        "110001+00000001 21.322+10000000 110002+00000002 21.322+20000000 410003+00000007 "
        "110003+00000003 21.322+30000000",
        {},
        {R(1, O, "", "1").hz(100), R(1, O, "", "2").hz(200), R(1, O, "", "3").hz(300).code("7")}},
       {"CR alone ends lines",
        "110001+00000001 21.322+10000000\r\r110002+00000002 21.322+20000000\r",
        {},
        {R(1, O, "", "1").hz(100), R(3, O, "", "2").hz(200)}},
       {"a block of nothing measured is passed over with a warning",
        "110001+00000001\n110002+00000002 21.322+20000000\n",
        {},
        {R(2, O, "", "2").hz(200)},
        {1}}},
      Format::Gsi);
}

// One unit digit a row: angles into grads, lengths into metres; 1 ft is 0.3048 m exactly,
// the mil is the 6400th of the circle, 90 degrees are 100 grads.
TEST(Gsi, EveryUnitDigit) {
  struct Row {
    const char* word;
    bool angle;
    double want;
  };
  const Row rows[] = {
      {"21.322+10000000", true, 100},             // grads, 5 decimals
      {"21.323+09000000", true, 100},             // decimal degrees
      {"21.324+09000000", true, 100},             // 90 00 00.0
      {"21.324+04530150", true, 50.56018518518518},  // 45 30 15.0 = 163815" / 3240
      {"21.325+16000000", true, 100},             // 1600.0000 mil
      {"21.322+100.0000", true, 100},             // a decimal point in the data
      {"21.324+45.30150", true, 50.56018518518518},
      {"32..00+00001000", false, 1},              // metres, mm
      {"32..01+00001000", false, 0.3048},         // feet, 1/1000 ft
      {"32..06+00010000", false, 1},              // metres, 1/10 mm
      {"32..07+00010000", false, 0.3048},         // feet, 1/10000 ft
      {"32..08+00100000", false, 1},              // metres, 1/100 mm
      {"32..00+0012.345", false, 12.345},
      {"32..08+0000000012345678", false, 123.45678},  // GSI-16 width
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.word);
    auto r = readGsi(std::string("110001+00000001 ") + row.word + " ", {});
    ASSERT_TRUE(r.ok()) << r.message();
    ASSERT_EQ(r->records.size(), 1u);
    const auto& v = row.angle ? r->records[0].hz : r->records[0].hd;
    ASSERT_TRUE(v.has_value());
    EXPECT_DOUBLE_EQ(*v, row.want);
  }
  // Exactly, where the conversion is exact.
  EXPECT_EQ(*readGsi("110001+00000001 21.324+09000000", {})->records[0].hz, 100.0);
  EXPECT_EQ(*readGsi("110001+00000001 32..01+00001000", {})->records[0].hd, 0.3048);
}

TEST(Gsi, BadInputNamesTheLine) {
  runBadCases({
      {"unknown unit digit", "110001+00000001 21.329+10000000",
       "ΓΡΑΜΜΗ 1: ΑΓΝΩΣΤΗ ΜΟΝΑΔΑ '9' ΣΤΗ ΛΕΞΗ GSI 21"},
      {"an angle unit on a distance", "110001+00000001 31..02+00001000",
       "ΓΡΑΜΜΗ 1: ΑΓΝΩΣΤΗ ΜΟΝΑΔΑ '2' ΣΤΗ ΛΕΞΗ GSI 31"},
      {"zenith beyond 400 grads",
       "110001+00000001 22.322+10000000\n110002+00000002 22.322+45000000\n",
       "ΓΡΑΜΜΗ 2: ΖΕΝΙΘΙΑ ΓΩΝΙΑ ΕΚΤΟΣ ΤΩΝ ΟΡΙΩΝ 0 ΕΩΣ 400 ΒΑΘΜΩΝ"},
      {"negative slope distance", "110001+00000001 31..00-00001000",
       "ΓΡΑΜΜΗ 1: ΑΡΝΗΤΙΚΗ ΑΠΟΣΤΑΣΗ"},
      {"a cut word", "110001+00000001 21.32", "ΓΡΑΜΜΗ 1: ΑΛΛΟΙΩΜΕΝΗ ΛΕΞΗ GSI \"21.32\""},
      {"letters in a number", "110001+00000001 22.322+0950A000",
       "ΓΡΑΜΜΗ 1: ΜΗ ΑΡΙΘΜΗΤΙΚΗ ΤΙΜΗ \"0950A000\""},
      {"seventy minutes", "110001+00000001 21.324+04570000",
       "ΓΡΑΜΜΗ 1: ΑΚΥΡΗ ΓΩΝΙΑ \"04570000\""},
      {"CR LF, LF and CR each end one line",
       "110001+00000001\r\n110002+00000002\n110003+00000003\r110004+00000004 31..00-00001000",
       "ΓΡΑΜΜΗ 4: ΑΡΝΗΤΙΚΗ ΑΠΟΣΤΑΣΗ", {Format::Gsi}},
  });
}

}  // namespace
}  // namespace zenko::instruments::testing
