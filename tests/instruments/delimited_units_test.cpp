// Coordinate lists, the recognition of formats, the unit conversions worked by hand, and the
// CSV the command prints.
#include <gtest/gtest.h>

#include "expect.h"
#include "instruments/reader_support.h"

namespace zenko::instruments::testing {
namespace {

TEST(Delimited, SeparatorsHeadersAndColumns) {
  // With "1,2000,1000,5" read as PNEZ, north is 2000 and east 1000, so x = 1000 and y = 2000.
  ReadOptions pnez;
  pnez.columns = "PNEZ";
  ReadOptions feet;
  feet.distances = DistanceUnit::Foot;
  runCases(
      {{"comma with a header that names its columns",
        "Point,Code,North,East,Height\n1,PEG,4200000.5,450000.25,10\n2,,4200010,450020,\n",
        {},
        {R(2, P, "", "1").xyz(450000.25, 4200000.5, 10).code("PEG"),
         R(3, P, "", "2").xy(450020, 4200010)}},
       {"semicolons and decimal commas, no header",
        "A1;1000,5;2000,25;10,75\nA2;1001;2001;11\n",
        {},
        {R(1, P, "", "A1").xyz(1000.5, 2000.25, 10.75), R(2, P, "", "A2").xyz(1001, 2001, 11)},
        {0}},
       {"tabs, with a code column after the height",
        "1\t450000\t4200000\t12.5\tTREE\n2\t450001\t4200002\t13\tWALL\n",
        {},
        {R(1, P, "", "1").xyz(450000, 4200000, 12.5).code("TREE"),
         R(2, P, "", "2").xyz(450001, 4200002, 13).code("WALL")}},
       {"blanks; northings in the millions come first",
        "  1   4200000.0  450000.0  5.0\r\n  2   4200100.0  450100.0  6.0\r\n",
        {},
        {R(1, P, "", "1").xyz(450000, 4200000, 5), R(2, P, "", "2").xyz(450100, 4200100, 6)}},
       {"the user's order", "1,2000,1000,5\n", pnez, {R(1, P, "", "1").xyz(1000, 2000, 5)}},
       {"feet", "1,100,200\n", feet, {R(1, P, "", "1").xy(30.48, 60.96)}, {0}}},
      Format::Delimited);
}

// Header names fix the order with certainty. Without a header, a value in the millions in the
// second field is taken as a northing, so the guess is PNEZ and certain. Small numbers fall back
// to PENZ with certain false.
TEST(Delimited, SuggestedColumns) {
  EXPECT_EQ(suggestColumns("Name,E,N,H,Code\n1,1,2,3,A\n").columns, "PENZC");
  EXPECT_TRUE(suggestColumns("Name,E,N,H,Code\n1,1,2,3,A\n").certain);
  auto g = suggestColumns("1,4200000,450000,3\n");
  EXPECT_EQ(g.columns, "PNEZ");
  EXPECT_TRUE(g.certain);
  g = suggestColumns("1,100,200,3\n");
  EXPECT_EQ(g.columns, "PENZ");
  EXPECT_FALSE(g.certain);
}

// "10O" ends in a capital letter O, not a zero. The too-few-fields message names the order the
// reader settled on (PEN). PEEZ is refused because E appears twice and N is missing.
TEST(Delimited, BadInput) {
  ReadOptions bad;
  bad.columns = "PEEZ";
  runBadCases({
      {"a coordinate that is no number", "1,100,200\n2,100,200\n3,10O,200\n",
       "ΓΡΑΜΜΗ 3: ΜΗ ΑΡΙΘΜΗΤΙΚΗ ΤΙΜΗ \"10O\""},
      {"too few fields", "1,100,200\n2,100\n",
       "ΓΡΑΜΜΗ 2: ΛΙΓΟΤΕΡΑ ΠΕΔΙΑ ΑΠΟ ΟΣΑ ΖΗΤΑ Η ΣΕΙΡΑ ΣΤΗΛΩΝ PEN"},
      {"a column order without N", "1,100,200\n",
       "ΑΚΥΡΗ ΣΕΙΡΑ ΣΤΗΛΩΝ \"PEEZ\": ΓΡΑΜΜΑΤΑ P, E, N, Z, C ΚΑΙ - , ΤΑ E ΚΑΙ N ΑΠΑΡΑΙΤΗΤΑ, ΚΑΘΕ "
       "ΓΡΑΜΜΑ ΜΙΑ ΦΟΡΑ",
       bad},
  });
}

// Each row gives a file's opening text and the format expected: GSI-16 (leading '*') and GSI-8,
// SDR, Nikon, Topcon, and delimited lists with comma or semicolon. A letter and an empty text
// match no format.
TEST(Formats, RecognisedFromTheFirstLines) {
  struct Row {
    const char* text;
    std::optional<Format> want;
  };
  const Row rows[] = {
      {"*110001+0000000000000001 21.322+0000000010000000\n", Format::Gsi},
      {"110001+00000001 21.322+10000000\n", Format::Gsi},
      {"00NMSDR33 V04-04.02     \n", Format::Sdr},
      {"09F1    1   2   10\n", Format::Sdr},
      {"CO,Nikon RAW data format V2.00\n", Format::Nikon},
      {"CO,Job\nST,1,,2,,1.5,0,0\n", Format::Nikon},
      {"JOB,X\nUNITS,M,G\n", Format::Topcon},
      {"SS,2,1.3\nSD,1,2,3\n", Format::Topcon},
      {"1,100.5,200.25,3\n", Format::Delimited},
      {"Point;E;N\n1;100,5;200\n", Format::Delimited},
      {"Dear surveyor,\nthis is a letter.\n", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.text);
    EXPECT_EQ(detectFormat(row.text), row.want);
  }
  auto r = readInstrumentFile("\n\nDear surveyor,\nthis is a letter.\n");
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.message(),
            "ΓΡΑΜΜΗ 3: Η ΜΟΡΦΗ ΤΟΥ ΑΡΧΕΙΟΥ ΔΕΝ ΑΝΑΓΝΩΡΙΖΕΤΑΙ (ΔΙΑΒΑΖΟΝΤΑΙ GSI, SDR, NIKON RAW, "
            "TOPCON ΚΑΙ ΛΙΣΤΕΣ ΣΥΝΤΕΤΑΓΜΕΝΩΝ)");
}

// Worked by hand: 3240 seconds of arc to the grad, 6400 mils to the circle, the international
// foot of 0.3048 m and the US survey foot of 1200/3937 m.
TEST(Units, HandWorkedConversions) {
  // dmsToGon reads DD.MMSS and returns an empty optional when minutes or seconds reach 60. For
  // example, 45.3015 is 45°30'15" = 163815", and 163815 / 3240 = 50.5601… grads.
  EXPECT_EQ(dmsToGon("90.0000"), 100.0);
  EXPECT_EQ(dmsToGon("90"), 100.0);
  EXPECT_EQ(dmsToGon("180.0000"), 200.0);
  EXPECT_EQ(dmsToGon("-4.3000"), -5.0);      // 4 30 00 = 16200" = 5 grads
  EXPECT_DOUBLE_EQ(*dmsToGon("45.3015"), 50.56018518518518);  // 163815" / 3240
  EXPECT_DOUBLE_EQ(*dmsToGon("0.000324"), 0.001);            // 3.24" = 0.001 grad
  EXPECT_FALSE(dmsToGon("10.6000"));         // sixty minutes
  EXPECT_FALSE(dmsToGon("10.0060"));         // sixty seconds
  // Degrees scale by 400/360 and mils by 400/6400, so 1600 mil is 100 grads. Grads pass through
  // unchanged, and text that is not a number gives an empty optional.
  EXPECT_EQ(angleToGon("90", AngleUnit::Degree), 100.0);
  EXPECT_EQ(angleToGon("1600", AngleUnit::Mil), 100.0);
  EXPECT_EQ(angleToGon("6400", AngleUnit::Mil), 400.0);
  EXPECT_EQ(angleToGon("123.4567", AngleUnit::Gon), 123.4567);
  EXPECT_FALSE(angleToGon("12a", AngleUnit::Gon));
  EXPECT_EQ(lengthToMetre(1, DistanceUnit::Foot), 0.3048);
  EXPECT_EQ(lengthToMetre(3937, DistanceUnit::UsFoot), 1200.0);
  // From the text, the double nearest the true length: 1.3 ft is 0.39624 m, 1.5 ft 0.4572 m.
  EXPECT_EQ(lengthFromText("1.3", DistanceUnit::Foot), 0.39624);
  EXPECT_EQ(lengthFromText("-1.5", DistanceUnit::Foot), -0.4572);
  EXPECT_EQ(lengthFromText("0.1", DistanceUnit::Metre), 0.1);
  EXPECT_EQ(lengthFromText("3937.0", DistanceUnit::UsFoot), 1200.0);
  // A decimal comma is refused here, even though the delimited reader accepts one in semicolon
  // files.
  EXPECT_FALSE(lengthFromText("1,3", DistanceUnit::Metre));
}

TEST(Lines, EveryLineEndCountsOnce) {
  auto lines = splitFileLines("a\r\nb\nc\rd\r\n\ne");
  std::vector<std::pair<int, std::string>> got;
  for (const auto& l : lines) got.emplace_back(l.number, std::string(l.text));
  std::vector<std::pair<int, std::string>> want = {{1, "a"}, {2, "b"}, {3, "c"}, {4, "d"}, {5, ""}, {6, "e"}};
  EXPECT_EQ(got, want);
}

// An absent optional prints as an empty field. Numbers use the shortest form that reads back:
// 500000 rather than an exponent, and 0.1 + 0.2 as 0.30000000000000004. A code containing a comma
// is quoted.
TEST(Csv, HeaderKindsAndShortestNumbers) {
  Record st;
  st.kind = RecordKind::Station;
  st.line = 1;
  st.point = "S1";
  st.ih = 1.5;
  Record ob;
  ob.kind = RecordKind::Observation;
  ob.line = 2;
  ob.station = "S1";
  ob.point = "2";
  ob.hz = 0.1 + 0.2;  // not 0.3: the shortest form that reads back
  ob.zenith = 100;
  ob.code = "A,B";
  Record pt;
  pt.kind = RecordKind::Point;
  pt.line = 3;
  pt.point = "P";
  pt.x = 500000;
  pt.y = -0.25;
  EXPECT_EQ(recordsCsv({st, ob, pt}),
            "line,kind,station,point,hz,zenith,sd,hd,dh,ih,th,x,y,z,code\n"
            "1,STATION,,S1,,,,,,1.5,,,,,\n"
            "2,OBS,S1,2,0.30000000000000004,100,,,,,,,,,\"A,B\"\n"
            "3,POINT,,P,,,,,,,,500000,-0.25,,\n");
}

}  // namespace
}  // namespace zenko::instruments::testing
