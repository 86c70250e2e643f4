// Sokkia SDR33 and SDR2x: the file built column by column, one table row per layout and unit.
#include <gtest/gtest.h>

#include <initializer_list>

#include "expect.h"

namespace zenko::instruments::testing {
namespace {

// Fills s with spaces to exactly w characters. A longer s is cut to w, so a field never reaches
// into the next one's columns.
std::string pad(std::string s, size_t w) {
  s.resize(w, ' ');
  return s;
}

// Header: version, then angle unit, distance unit and coordinate order at columns 41, 42, 45.
std::string header(const std::string& version, char angle, char dist, char order) {
  // The first 4 + 16 + 4 + 16 characters put the angle unit on column 41 and the distance unit on
  // 42. Then "11" fills 43 and 44, which leaves the coordinate order on 45.
  return "00NM" + pad(version, 16) + "0000" + pad("01-JAN-24 10:00", 16) + angle + dist + "11" +
         order + "1\n";
}

// Instrument record; column 51 holds 1 for zenith angles, 2 for angles from the horizon.
std::string instrument(char zeroVa) {
  // The 5 + 16 + 6 + 16 + 6 characters and the "1" fill columns 1 to 50, which puts zeroVa on
  // column 51.
  return "01KI1" + pad("SET5F", 16) + pad("123456", 6) + pad("SET5F", 16) + pad("123456", 6) +
         "1" + zeroVa + "\n";
}

// A record: type and derivation, then fields of the given widths.
std::string rec(const std::string& head, std::initializer_list<std::pair<std::string, size_t>> f) {
  // Fields follow one another with no separator, so each width fixes where the next field starts.
  std::string s = head;
  for (const auto& [text, width] : f) s += pad(text, width);
  return s + "\n";
}

TEST(Sdr, Sdr33GradsMetres) {
  const size_t W = 16;
  std::string file = header("SDR33 V04-04.02", '2', '1', '1') + instrument('1') +
                     "10NM" + pad("JOB1", 16) + "121111\n" +
                     rec("02TP", {{"00000001", W}, {"2000.000", W}, {"1000.000", W},
                                  {"100.000", W}, {"1.500", W}, {"STN", W}}) +
                     rec("03NM", {{"1.300", W}}) +
                     rec("07KI", {{"00000001", W}, {"00000002", W}, {"50.0000", W}, {"0.0000", W}}) +
                     rec("09F1", {{"00000001", W}, {"00000003", W}, {"10.000", W}, {"95.0000", W},
                                  {"100.0000", W}, {"TREE", W}}) +
                     rec("09F2", {{"00000001", W}, {"00000003", W}, {"10.000", W}, {"305.0000", W},
                                  {"300.0000", W}}) +
                     rec("09MC", {{"00000001", W}, {"00000004", W}, {"5.000", W}, {"100.0000", W},
                                  {"200.0000", W}}) +
                     rec("08KI", {{"00000009", W}, {"4000.5", W}, {"3000.25", W}, {"", W}, {"PEG", W}}) +
                     "13NMA note\n";
  // Names written as 00000001 come back as 1, and the first coordinate of 02TP and 08KI is the
  // northing. The 03NM height of 1.3 applies to every shot after it, and 08KI's empty height
  // leaves only a plan position.
  runCases({{"sdr33", file, {},
             {R(4, S, "", "1").xyz(1000, 2000, 100).ih(1.5).code("STN"),
              R(6, O, "1", "2").hz(0).backsight(50),
              R(7, O, "1", "3").sd(10).zenith(95).hz(100).hd(9.969173337331279)
                  .dh(0.78459095727845).th(1.3).code("TREE").face(1),
              R(8, O, "1", "3").sd(10).zenith(305).hz(300).hd(9.969173337331279)
                  .dh(0.78459095727845).th(1.3).face(2),
              R(9, O, "1", "4").sd(5).zenith(100).hz(200).hd(5).dh(5 * std::cos(M_PI / 2)).th(1.3),
              R(10, P, "", "9").xy(3000.25, 4000.5).code("PEG")}}},
           Format::Sdr);
}

// SDR2x: 4-character names, 10-character values; degrees written DDD.MMSS, feet, east first,
// vertical angles from the horizon.
TEST(Sdr, Sdr2xDegreesFeetEastFirstHorizon) {
  const size_t I = 4, V = 10;
  // 5 ft is an instrument height of 1.524. The values 1000, 2000, 10 ft, east first, become X
  // 304.8, Y 609.6, Z 3.048. A DDD.MMSS reading of 4.3000 is 4°30' above the horizon, a zenith of
  // 95 grads, and 90° is 100 grads.
  std::string file = header("SDR20V03-05", '1', '2', '2') + instrument('2') +
                     rec("02KI", {{"1", I}, {"1000", V}, {"2000", V}, {"10", V}, {"5", V}}) +
                     rec("09F1", {{"1", I}, {"2", I}, {"10", V}, {"4.3000", V}, {"90.0000", V}}) +
                     rec("08KI", {{"3", I}, {"100", V}, {"200", V}, {"", V}});
  runCases({{"sdr2x", file, {},
             {R(3, S, "", "1").xyz(304.8, 609.6, 3.048).ih(1.524),
              R(4, O, "1", "2").sd(3.048).zenith(95).hz(100).hd(3.048 * std::sin(95 * M_PI / 200))
                  .dh(3.048 * std::cos(95 * M_PI / 200)).face(1),
              R(5, P, "", "3").xy(30.48, 60.96)}}},
           Format::Sdr);
}

TEST(Sdr, UnitsTheFileLeavesOpen) {
  const size_t W = 16;
  // No header: grads and metres are taken, and each is said once.
  std::string file = rec("09F1", {{"1", W}, {"2", W}, {"10.000", W}, {"100.0000", W}, {"0", W}});
  // With the user's mils and feet, a zenith of 100 mils is 100·400/6400 = 6.25 grads and 10 ft is
  // 3.048 m. The horizontal reading of 0 stays 0.
  runCases({{"no header", file, {}, {R(1, O, "1", "2").sd(10).zenith(100).hz(0).hd(10).dh(10 * std::cos(M_PI / 2)).face(1)}, {1, 1}},
            {"the user's units", file, {std::nullopt, AngleUnit::Mil, DistanceUnit::Foot},
             {R(1, O, "1", "2").sd(3.048).zenith(6.25).hz(0).hd(3.048 * std::sin(6.25 * M_PI / 200))
                  .dh(3.048 * std::cos(6.25 * M_PI / 200)).face(1)}}},
           Format::Sdr);
}

TEST(Sdr, BadInputNamesTheLine) {
  const size_t W = 16;
  runBadCases({
      {"unknown angle unit", header("SDR33 V04-04.02", '7', '1', '1'),
       "ΓΡΑΜΜΗ 1: ΑΓΝΩΣΤΗ ΜΟΝΑΔΑ ΓΩΝΙΩΝ '7'"},
      {"unknown distance unit", header("SDR33 V04-04.02", '2', '5', '1'),
       "ΓΡΑΜΜΗ 1: ΑΓΝΩΣΤΗ ΜΟΝΑΔΑ ΜΗΚΩΝ '5'"},
      {"letters in a distance",
       header("SDR33 V04-04.02", '2', '1', '1') +
           rec("09F1", {{"1", W}, {"2", W}, {"1O.000", W}, {"100", W}, {"0", W}}),
       "ΓΡΑΜΜΗ 2: ΜΗ ΑΡΙΘΜΗΤΙΚΗ ΤΙΜΗ \"1O.000\""},
      {"zenith beyond 400",
       header("SDR33 V04-04.02", '2', '1', '1') +
           rec("09F1", {{"1", W}, {"2", W}, {"10", W}, {"401", W}, {"0", W}}),
       "ΓΡΑΜΜΗ 2: ΖΕΝΙΘΙΑ ΓΩΝΙΑ ΕΚΤΟΣ ΤΩΝ ΟΡΙΩΝ 0 ΕΩΣ 400 ΒΑΘΜΩΝ"},
      {"a line that is no record", header("SDR33 V04-04.02", '2', '1', '1') + "\nXX garbage\n",
       "ΓΡΑΜΜΗ 3: ΑΛΛΟΙΩΜΕΝΗ ΕΓΓΡΑΦΗ SDR"},
  });
}

}  // namespace
}  // namespace zenko::instruments::testing
