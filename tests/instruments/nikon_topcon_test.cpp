// Nikon RAW v2.00 and Topcon GTS-7 style comma files: tables of (file text, records).
#include <gtest/gtest.h>

#include "expect.h"

namespace zenko::instruments::testing {
namespace {

// Ten metres at a zenith of 95 grads gives hd = 10·sin(95·π/200) ≈ 9.9692 and dh =
// 10·cos(95·π/200) ≈ 0.7846. A face II zenith of 305 is 400 − 95, so it gives the same pair.
const double kHd95 = 9.969173337331279, kDh95 = 0.78459095727845;  // 10 m at 95 grads

TEST(Nikon, UnitsFromTheCommentLines) {
  const std::string gons =
      "CO,Nikon RAW data format V2.00\n"
      "CO,Dist Units: Metres\n"
      "CO,Angle Units: Gons\n"
      "CO,Zero VA: Zenith\n"
      "CO,Coord Order: NEZ\n"
      "MP,1,,2000.000,1000.000,100.000,ST\n"
      "ST,1,,2,,1.430,50.0000,0.0000\n"
      "F1,,1.500,,0.0000,110.5344,13:47:08\n"
      "SS,3,1.300,10.000,100.0000,95.0000,14:00:04,TREE\n"
      "F2,3,1.300,10.000,300.0000,305.0000,14:00:30\n";
  // In feet and DMS, 10 ft becomes 3.048 m and 90° becomes 100 grads. A reading of 4°30' above the
  // horizon is a zenith of 85.5°, which is 95 grads. In ENZ order 100 is the east, so X = 30.48.
  const std::string degrees =
      "CO,Dist Units: Feet\r\n"
      "CO,Angle Units: Degrees\r\n"
      "CO,Zero VA: Horizon\r\n"
      "CO,Coord Order: ENZ\r\n"
      "UP,7,,100,200,10,PEG\r\n"
      "SS,8,0,10,90.0000,4.3000,10:00:00,\r\n";
  runCases({{"gons and metres", gons, {},
             {R(6, P, "", "1").xyz(1000, 2000, 100).code("ST"),
              R(7, S, "", "1").ih(1.43),
              R(7, O, "1", "2").hz(0).backsight(50),
              R(8, O, "1", "2").th(1.5).hz(0).zenith(110.5344).face(1).backsight(),
              R(9, O, "1", "3").th(1.3).sd(10).hz(100).zenith(95).hd(kHd95).dh(kDh95).code("TREE"),
              R(10, O, "1", "3").th(1.3).sd(10).hz(300).zenith(305).hd(kHd95).dh(kDh95).face(2)}},
            {"degrees DMS, feet, east first, from the horizon", degrees, {},
             {R(5, P, "", "7").xyz(30.48, 60.96, 3.048).code("PEG"),
              R(6, O, "", "8").th(0).sd(3.048).hz(100).zenith(95)
                  .hd(3.048 * std::sin(95 * M_PI / 200)).dh(3.048 * std::cos(95 * M_PI / 200))}}},
           Format::Nikon);
}

TEST(Nikon, BadInput) {
  runBadCases({
      {"unknown angle unit", "CO,Nikon RAW data format V2.00\nCO,Angle Units: Radians\n",
       "ΓΡΑΜΜΗ 2: ΑΓΝΩΣΤΗ ΜΟΝΑΔΑ ΓΩΝΙΩΝ \"Radians\""},
      {"negative distance", "CO,Nikon RAW data format V2.00\nSS,3,1.3,-10,100,95,14:00:04\n",
       "ΓΡΑΜΜΗ 2: ΑΡΝΗΤΙΚΗ ΑΠΟΣΤΑΣΗ"},
      {"a damaged record", "CO,Nikon RAW data format V2.00\nSS,3,1.3,1x,100,95\n",
       "ΓΡΑΜΜΗ 2: ΜΗ ΑΡΙΘΜΗΤΙΚΗ ΤΙΜΗ \"1x\""},
  });
}

TEST(Topcon, SetUpTargetsAndObservations) {
  const std::string file =
      "JOB,TEST\n"
      "UNITS,M,G\n"
      "STN,S1,1.500,BASE\n"
      "XYZ,1000.000,2000.000,100.000\n"
      "BKB,S2,50.0000,0.0000\n"
      "SS,3,1.300,TREE\n"
      "SD,100.0000,95.0000,10.000\n"
      "FS,4,1.200\n"
      "HD,200.0000,15.000,-0.500\n"
      "SS,5,1.300\n"
      "HV,300.0000,100.0000\n"
      "SS,6,0\n"
      "NEZ,2500,1500,90\n";
  // STN,1,5 gives an instrument height of 5 ft, which is 1.524 m. Here 85°30' is already a zenith
  // angle, so it converts to 95 grads.
  const std::string feetDms = "UNITS,F,D\nSTN,1,5\nSS,2,0\nSD,90.0000,85.3000,10\n";
  // Zenith 100 grads is level, so hd is the whole 10 and dh is 10·cos(π/2), a rounding residue
  // next to zero.
  runCases({{"grads and metres", file, {},
             {R(3, S, "", "S1").ih(1.5).xyz(1000, 2000, 100).code("BASE"),
              R(5, O, "S1", "S2").hz(0).backsight(50),
              R(6, O, "S1", "3").th(1.3).hz(100).zenith(95).sd(10).hd(kHd95).dh(kDh95).code("TREE"),
              R(8, O, "S1", "4").th(1.2).hz(200).hd(15).dh(-0.5),
              R(10, O, "S1", "5").th(1.3).hz(300).zenith(100),
              R(12, P, "", "6").xyz(1500, 2500, 90)}},
            {"feet and degrees", feetDms, {},
             {R(2, S, "", "1").ih(1.524),
              R(3, O, "1", "2").th(0).hz(100).zenith(95).sd(3.048)
                  .hd(3.048 * std::sin(95 * M_PI / 200)).dh(3.048 * std::cos(95 * M_PI / 200))}},
            {"no units line: grads and metres taken, each said once",
             "STN,1,1.5\nSS,2,1.3\nSD,100,100,10\n", {},
             {R(1, S, "", "1").ih(1.5),
              R(2, O, "1", "2").th(1.3).hz(100).zenith(100).sd(10).hd(10).dh(10 * std::cos(M_PI / 2))},
             {3, 1}}},
           Format::Topcon);
}

TEST(Topcon, BadInput) {
  runBadCases({
      {"an observation before any target", "UNITS,M,G\nSTN,1,1.5\nSD,100,100,10\n",
       "ΓΡΑΜΜΗ 3: ΜΕΤΡΗΣΗ ΧΩΡΙΣ ΣΗΜΕΙΟ ΣΤΟΧΕΥΣΗΣ"},
      {"unknown unit", "UNITS,Q,G\n", "ΓΡΑΜΜΗ 1: ΑΓΝΩΣΤΗ ΜΟΝΑΔΑ ΜΗΚΩΝ \"Q\""},
      {"zenith beyond 400", "UNITS,M,G\nSTN,1\nSS,2\nHV,0,420\n",
       "ΓΡΑΜΜΗ 4: ΖΕΝΙΘΙΑ ΓΩΝΙΑ ΕΚΤΟΣ ΤΩΝ ΟΡΙΩΝ 0 ΕΩΣ 400 ΒΑΘΜΩΝ"},
      {"a line without fields", "UNITS,M,G\nSTN,1\ngarbage\n",
       "ΓΡΑΜΜΗ 3: ΑΛΛΟΙΩΜΕΝΗ ΕΓΓΡΑΦΗ TOPCON"},
  });
}

}  // namespace
}  // namespace zenko::instruments::testing
