// The entity writer: handles, layouts, MODUL, MXMN and the fast Str conversion.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>

#include "dxf/entities.h"
#include "dxf_fixture.h"

namespace zenko::dxf {
namespace {

using testing::entities;
using testing::L;
using testing::P;

// DXFHANDLE gives n + 1000 in upper-case hex, padded to at least four digits: n = 1 gives 1001 =
// 0x3E9, so "03E9", and 3096 gives 4096 = 0x1000.
TEST(DxfHandle, UpperCaseHexOfNPlus1000AtLeastFourDigits) {
  struct Case {
    int n;
    const char* handle;
  } cases[] = {
      {1, "03E9"}, {10, "03F2"}, {3096, "1000"}, {6, "03EE"},
      {64535, "FFFF"},  // the last of four digits
      {64536, "10000"},  // beyond it as many digits as the handle needs
      {1047575, "FFFFF"}, {1047576, "100000"},
  };
  for (const auto& c : cases) EXPECT_EQ(DXFHANDLE(c.n), c.handle) << c.n;
}

// Splits the written bytes into lines with the fixture's helper, so a layout can be compared one
// line at a time.
std::vector<std::string> linesOf(const std::string& bytes) { return testing::dxfLines(bytes); }

TEST(EntityLayouts, PointCircleLineExactly) {
  DxfOut out;
  // The handle comes from the last argument, so 1 gives "03E9", and the layer is ΣΗΜΕΙΑ whatever
  // the third argument says. Str puts a blank before a positive number and drops the zero before
  // the point, so -0.25 becomes "-.25". Z is always written as "0.0".
  PPOINT(out, Str(103.5), Str(-0.25), "OXI", 1);
  EXPECT_EQ(linesOf(out.bytes),
            (std::vector<std::string>{"0", "POINT", "5", "03E9", "330", "5E", "100", "AcDbEntity", "8",
                                      "ΣΗΜΕΙΑ", "100", "AcDbPoint", "10", " 103.5", "20", "-.25", "30",
                                      "0.0"}));
  out.bytes.clear();
  // 0.4 / 3 comes out of Str with fifteen significant digits and no zero before the point.
  CCIRCLE(out, Str(1), Str(2), Str(0.4 / 3), 2);
  EXPECT_EQ(linesOf(out.bytes),
            (std::vector<std::string>{"0", "CIRCLE", "5", "03EA", "330", "5E", "100", "AcDbEntity", "8",
                                      "ΚΥΚΛΟΙ", "100", "AcDbCircle", "10", " 1", "20", " 2", "30", "0.0",
                                      "40", " .133333333333333"}));
  out.bytes.clear();
  // The number 16 makes the handle 1016 = 0x3F8, and this writer takes its layer from its last
  // argument.
  LINEDXF(out, Str(0), Str(-1), Str(2.5), Str(3), 16, "ΓΡΑΜΜΕΣ ΜΠΛΕ");
  EXPECT_EQ(linesOf(out.bytes),
            (std::vector<std::string>{"0", "LINE", "5", "03F8", "330", "5E", "100", "AcDbEntity", "8",
                                      "ΓΡΑΜΜΕΣ ΜΠΛΕ", "100", "AcDbLine", "10", " 0", "20", "-1", "30",
                                      "0.0", "11", " 2.5", "21", " 3", "31", "0.0"}));
}

TEST(EntityLayouts, BytesAreWindows1253WithCrLf) {
  DxfOut out;
  PPOINT(out, " 1", " 2", "", 1);
  // "ΣΗΜΕΙΑ" in Windows-1253, on its own line.
  EXPECT_NE(out.bytes.find("8\r\n\xD3\xC7\xCC\xC5\xC9\xC1\r\n"), std::string::npos);
  // The first LF in the output comes straight after the first CR.
  EXPECT_EQ(out.bytes.find('\n'), out.bytes.find("\r\n") + 1);
  // Every LF in the output must have a CR just before it.
  for (size_t i = 0; i < out.bytes.size(); ++i)
    ASSERT_TRUE(out.bytes[i] != '\n' || out.bytes[i - 1] == '\r') << i;
  EXPECT_FALSE(out.unencodable);
  // Names written again and again, and a text reusing the storage of an earlier one.
  out.bytes.clear();
  // Each name sits in a fresh string that is destroyed after its line is written, and the repeated
  // name must encode to the same bytes again.
  for (const char* s : {"ΑΒ", "ΓΔ", "ΑΒ"}) {
    std::string t(s);
    out.line(t);
  }
  EXPECT_EQ(out.bytes, "\xC1\xC2\r\n\xC3\xC4\r\n\xC1\xC2\r\n");
  out.line("ZENKO \xE2\x82\xBD");  // a rouble sign has no place in Windows-1253
  EXPECT_TRUE(out.unencodable);
  // The flag is set again on the second write, so a refused text is refused each time it is
  // written.
  out.unencodable = false;  // and it is refused again when it comes back
  out.line("ZENKO \xE2\x82\xBD");
  EXPECT_TRUE(out.unencodable);
}

// The width (code 41) is the height times the number of characters: "(+5.50)" has 7 characters,
// and 7 × .297 = 2.079. The direction (codes 11 and 21) is the cosine and sine of the angle. The
// list of codes has no 30, so no Z is written for the insertion point.
TEST(EntityLayouts, MtextWidthDirectionAndNoZ) {
  struct Case {
    std::string text, height, angle;
    const char *width, *cx, *cy;
  } cases[] = {
      {"12", " .54", "0", " 1.08", " 1", " 0"},
      {"(+5.50)", " .297", "0", " 2.079", " 1", " 0"},
      // The program's own factor 3.14159 / 180, not pi.
      {"40.00", " .44", " 90", " 2.2", " 1.32679489667753E-06", " .99999999999912"},
      {"ΑΒ", " 1", "0", " 2", " 1", " 0"},  // characters, not bytes
  };
  for (const auto& c : cases) {
    DxfOut out;
    // The 3 gives the handle 03EB, and "4" is written as the attachment code 71.
    TEXTDXF(out, c.text, " 10", "-20", c.height, "ΑΡΙΘΜΟΙ", 3, "ΑΡΙΘΜΟΙ", c.angle, "4");
    // The entity is wrapped in an ENTITIES section so that the fixture's parser will read it.
    auto e = entities("0\r\nSECTION\r\n2\r\nENTITIES\r\n" + out.bytes + "0\r\nENDSEC\r\n");
    ASSERT_EQ(e.size(), 1u);
    EXPECT_EQ(e[0].type, "MTEXT");
    EXPECT_EQ(e[0].codes(), (std::vector<std::string>{"5", "330", "100", "8", "100", "10", "20", "40",
                                                      "41", "71", "1", "7", "11", "21", "31"}));
    EXPECT_EQ(e[0].value("5"), "03EB");
    EXPECT_EQ(e[0].value("41"), c.width) << c.text;
    EXPECT_EQ(e[0].value("11"), c.cx) << c.angle;
    EXPECT_EQ(e[0].value("21"), c.cy) << c.angle;
    EXPECT_EQ(e[0].value("1"), c.text);
    EXPECT_EQ(e[0].value("40"), c.height);
    EXPECT_EQ(e[0].value("10"), " 10");
    EXPECT_EQ(e[0].value("20"), "-20");
    EXPECT_EQ(e[0].value("71"), "4");
    EXPECT_EQ(e[0].value("31"), "0.0");
  }
}

// Mode 1 writes an integer and mode 2 a decimal. Sign flag 2 keeps a sign place, a blank for a
// value that is not negative. Blanks before the integer part make it up to the width: in -3.25 the
// part "-3" is 2 wide, so 5 blanks reach width 7.
TEST(Modul, ExamplesAndEdges) {
  struct Case {
    double value;
    int mode, sign, width, decimals;
    const char* text;
  } cases[] = {
      {12, 1, 1, 0, 0, "12"},
      {7, 1, 1, 3, 0, "  7"},
      {5.678, 2, 2, 2, 2, " 5.68"},
      {0.5, 2, 1, 0, 2, "0.50"},
      {-3.25, 2, 2, 7, 3, "     -3.250"},
      {9.999, 2, 1, 0, 2, "10.00"},     // the rounding carries into a new digit
      {9.999, 2, 2, 2, 2, " 10.00"},    // a part wider than asked stays whole
      {0, 2, 2, 2, 2, " 0.00"},
      {-1.2, 2, 2, 2, 2, "-1.20"},
      {-0.004, 2, 2, 2, 2, " 0.00"},    // rounds to zero: no minus sign
      {-0.006, 2, 2, 2, 2, "-0.01"},
      {2.345, 2, 1, 0, 2, "2.35"},      // halves upwards
      {-2.3451, 2, 2, 0, 2, "-2.35"},
      {1234567.8904, 2, 2, 7, 3, " 1234567.890"},
      {110, 2, 2, 7, 3, "    110.000"},
      {1000, 1, 1, 3, 0, "1000"},
      {55, 2, 1, 0, 2, "55.00"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(MODUL(c.value, c.mode, c.sign, c.width, c.decimals), c.text)
        << c.value << " mode " << c.mode << " width " << c.width;
}

// MODUL told as plainly as it reads: round, Str, cut the decimals, drop the sign place, then
// (decimal form) the point, a zero before it, the sign and the decimals in full; blanks before.
std::string referenceModul(double value, int mode, int signFlag, int width, int decimals) {
  double p = std::pow(10.0, decimals);
  // Adds half of the last kept place and then floors. For -0.006 with 2 decimals, floor(100 ×
  // -0.001) = -1, which gives -0.01. For -0.004, floor(0.1) = 0, which gives no minus sign.
  double rounded = std::floor(p * (value + 5 / std::pow(10.0, decimals + 1))) / p;
  std::string s = text::formatSigned(rounded);
  auto dot = s.find('.');
  // Cuts any digits past the wanted decimals that Str left in the text.
  if (dot != std::string::npos && s.size() > dot + 1 + static_cast<size_t>(decimals))
    s.resize(dot + 1 + static_cast<size_t>(decimals));
  // The first character Str writes is the sign place. In mode 1 it is dropped whatever the flag
  // is.
  char sign = s[0];
  s.erase(0, 1);
  if (mode == 2) {
    if (s.find('.') == std::string::npos) s += '.';
    // A value below one would otherwise begin with the point, as in ".5", so a zero goes in front.
    if (s[0] == '.') s.insert(0, 1, '0');
    if (signFlag == 2) s.insert(0, 1, sign);
    size_t after = s.size() - s.find('.') - 1;
    if (after < static_cast<size_t>(decimals)) s.append(static_cast<size_t>(decimals) - after, '0');
  }
  // In mode 1 there may be no point, and then the whole text counts as the part before it.
  size_t before = std::min(s.find('.'), s.size());
  // Blanks are only ever added, so a part wider than the width stays whole.
  if (before < static_cast<size_t>(width)) s.insert(0, static_cast<size_t>(width) - before, ' ');
  return s;
}

TEST(Modul, SameTextAsThePlainRuleOnManyValues) {
  // The fixed seed makes a failure repeat on the next run. Exponents up to 17 reach past the
  // fifteen digits Str keeps, and every third value is rounded to three decimals so that exact
  // halves come up.
  std::mt19937_64 rng(99);
  std::uniform_real_distribution<double> mant(-10, 10);
  std::uniform_int_distribution<int> exp10(-6, 17), decimals(0, 4), width(0, 8), flag(1, 2);
  for (int i = 0; i < 100000; ++i) {
    double v = mant(rng) * std::pow(10.0, exp10(rng));
    if (i % 3 == 0) v = std::round(v * 1000) / 1000;
    int mode = flag(rng), sign = flag(rng), w = width(rng), d = decimals(rng);
    ASSERT_EQ(MODUL(v, mode, sign, w, d), referenceModul(v, mode, sign, w, d))
        << v << " mode " << mode << " sign " << sign << " width " << w << " decimals " << d;
  }
}

// The extents cover live points and both ends of live lines, even when a line ends on a deleted
// point. Point 4 lies only on a deleted line, so it stays out. The count `live` holds only the two
// live points.
TEST(Mxmn, LivePointsAndBothEndsOfLiveLines) {
  auto pts = testing::pointsTable({
      {103, 205, "1"},
      {158, 210, "OXI"},
      {500, -40, "2", 0},  // deleted, but a live line ends on it
      {-900, 900, "", 0},  // deleted and only on a deleted line
  });
  auto lines = testing::linesTable({{1, 3, "192"}, {2, 4, "0", 0}});
  Extents e = MXMN(jobs::DrawingValues::of(pts, lines));
  EXPECT_EQ(e.xmin, 103);
  EXPECT_EQ(e.xmax, 500);
  EXPECT_EQ(e.ymin, -40);
  EXPECT_EQ(e.ymax, 210);
  EXPECT_EQ(e.live, 2);
}

// With nothing live, or with empty tables, the start values of ±9000000 come back unchanged.
TEST(Mxmn, NothingLiveKeepsTheStartValues) {
  auto pts = testing::pointsTable({{1, 2, "", 0}});
  auto lines = testing::linesTable({{1, 1, "", 0}});
  for (const auto& [p, l] : {std::pair{pts, lines}, std::pair{jobs::PointsTable(), jobs::LinesTable()}}) {
    Extents e = MXMN(jobs::DrawingValues::of(p, l));
    EXPECT_EQ(e.xmin, 9000000);
    EXPECT_EQ(e.ymin, 9000000);
    EXPECT_EQ(e.xmax, -9000000);
    EXPECT_EQ(e.ymax, -9000000);
    EXPECT_EQ(e.live, 0);
  }
}

TEST(Mxmn, LineEndsThatNameNoPointAreSkipped) {
  auto pts = testing::pointsTable({{1, 2, ""}});
  auto lines = testing::linesTable({{1, 7, "0"}, {0, 1, "0"}});
  Extents e = MXMN(jobs::DrawingValues::of(pts, lines));
  EXPECT_EQ(e.xmin, 1);
  EXPECT_EQ(e.xmax, 1);
  // lineEnd gives its value only when that value is a whole number from 1 to the count of points,
  // and 0 otherwise. Ends of 7 and 0 are therefore skipped above.
  EXPECT_EQ(lineEnd(1.5, 3), 0);
  EXPECT_EQ(lineEnd(3, 3), 3);
  EXPECT_EQ(lineEnd(4, 3), 0);
}

}  // namespace
}  // namespace zenko::dxf
