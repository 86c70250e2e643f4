// The export procedure: the exact entities of a small drawing, the grid, the header, the
// refusals, and the atomic write.
#include <algorithm>
#include <cmath>
#include <set>

#include "dxf/entities.h"
#include "dxf/export.h"
#include "dxf_fixture.h"
#include "text/embedded.h"

namespace zenko::dxf {
namespace {

using testing::Entity;
using testing::entities;
using testing::L;
using testing::P;

std::string deliveredTemplate() {
  auto t = embedded("ABMHTRA.DXF");
  EXPECT_TRUE(t.has_value());
  return t ? std::string(*t) : std::string();
}

// Point 3 is deleted and only reached by line 2; line 3 has length 0; line 4 is deleted;
// line 5 has a colour outside the six.
const std::vector<P> kPoints = {
    {110, 210, "12.3456", 1, 3},
    {150, 210, "OXI", 1, 1},
    {130, 240, "-1.2", 0, 2},
    {130, 220, "0", 1, 8},
};
const std::vector<L> kLines = {
    {1, 2, "192"}, {2, 3, "32768"}, {4, 4, "12582912"}, {1, 4, "0", 0}, {4, 1, "555"},
};

struct Expect {
  const char* type;
  const char* layer;
  std::vector<std::pair<const char*, double>> numbers;
  std::vector<std::pair<const char*, const char*>> texts = {};
};

TEST(Export, WritesExactlyTheseEntitiesInThisOrder) {
  ExportRequest req{"", true, true, "100"};
  auto out = buildDxf(testing::pointsTable(kPoints), testing::linesTable(kLines), testing::general(true),
                      deliveredTemplate(), req);
  ASSERT_TRUE(out.ok()) << out.message();
  // Scale 200: H = 0.4, R = 0.133.., R + a = 0.333.., k = 0.23569, G = 0.6, q = 5, g = 0.5.
  // Extents 110..150 x 210..240 (point 3 through line 2); the grid of 100 snaps them to
  // 100..200 x 200..300, two crosses each way.
  const char* grid = "ΚΑΝΑΒΟΣ";
  const std::vector<Expect> want = {
      {"LINE", grid, {{"10", 100}, {"20", 200}, {"11", 100.5}, {"21", 200}}},
      {"LINE", grid, {{"10", 100}, {"20", 200}, {"11", 100}, {"21", 200.5}}},
      {"LINE", grid, {{"10", 100}, {"20", 300}, {"11", 100.5}, {"21", 300}}},
      {"LINE", grid, {{"10", 100}, {"20", 299.5}, {"11", 100}, {"21", 300}}},
      {"LINE", grid, {{"10", 199.5}, {"20", 200}, {"11", 200}, {"21", 200}}},
      {"LINE", grid, {{"10", 200}, {"20", 200}, {"11", 200}, {"21", 200.5}}},
      {"LINE", grid, {{"10", 199.5}, {"20", 300}, {"11", 200}, {"21", 300}}},
      {"LINE", grid, {{"10", 200}, {"20", 299.5}, {"11", 200}, {"21", 300}}},
      {"LINE", grid, {{"10", 100}, {"20", 200}, {"11", 200}, {"21", 200}}},
      {"LINE", grid, {{"10", 100}, {"20", 300}, {"11", 200}, {"21", 300}}},
      {"LINE", grid, {{"10", 100}, {"20", 200}, {"11", 100}, {"21", 300}}},
      {"LINE", grid, {{"10", 200}, {"20", 200}, {"11", 200}, {"21", 300}}},
      // Point 1, label place 3, height 12.3456.
      {"POINT", "ΣΗΜΕΙΑ", {{"10", 110}, {"20", 210}}},
      {"CIRCLE", "ΚΥΚΛΟΙ", {{"10", 110}, {"20", 210}, {"40", 0.133333333333333}}},
      {"MTEXT", "ΑΡΙΘΜΟΙ", {{"10", 110.333333333333}, {"20", 210}, {"40", 0.54}, {"41", 0.54}},
       {{"1", "1"}, {"7", "ΑΡΙΘΜΟΙ"}, {"71", "4"}}},
      {"MTEXT", "ΥΨΟΜΕΤΡΑ", {{"10", 110.891333333333}, {"20", 209.7}, {"40", 0.297}, {"41", 2.376}},
       {{"1", "(+12.35)"}, {"7", "ΥΨΟΜΕΤΡΑ"}, {"71", "7"}}},
      // Point 2, label place 1, no height.
      {"POINT", "ΣΗΜΕΙΑ", {{"10", 150}, {"20", 210}}},
      {"CIRCLE", "ΚΥΚΛΟΙ", {{"10", 150}, {"20", 210}}},
      {"MTEXT", "ΑΡΙΘΜΟΙ", {{"10", 150}, {"20", 210.333333333333}}, {{"1", "2"}, {"71", "8"}}},
      // Point 4, label place 8, height 0.
      {"POINT", "ΣΗΜΕΙΑ", {{"10", 130}, {"20", 220}}},
      {"CIRCLE", "ΚΥΚΛΟΙ", {{"10", 130}, {"20", 220}}},
      {"MTEXT", "ΑΡΙΘΜΟΙ", {{"10", 129.76431}, {"20", 219.76431}}, {{"1", "4"}, {"71", "3"}}},
      {"MTEXT", "ΥΨΟΜΕΤΡΑ", {{"10", 129.20631}, {"20", 219.16431}, {"41", 2.079}},
       {{"1", "( 0.00)"}, {"71", "9"}}},
      // Line 1: west to east, 40 m, trimmed at both live ends.
      {"LINE", "ΓΡΑΜΜΕΣ ΚΟΚΚΙΝΕΣ", {{"10", 110.133333333333}, {"20", 210}, {"11", 149.866666666667}, {"21", 210}}},
      {"MTEXT", "ΜΗΚΗ", {{"10", 129.05}, {"20", 210.2}, {"40", 0.44}, {"41", 2.2}, {"11", 1}, {"21", 0}},
       {{"1", "40.00"}, {"7", "ΜΗΚΗ"}, {"71", "7"}}},
      // Line 2: to the deleted point 3, trimmed at point 2 only, no length.
      {"LINE", "ΓΡΑΜΜΕΣ ΠΡΑΣΙΝΕΣ", {{"10", 149.926039973837}, {"20", 210.110940039245}, {"11", 130}, {"21", 240}}},
      // Line 3 (length 0) and line 4 (deleted) write nothing; line 5 goes on the black layer.
      {"LINE", "ΓΡΑΜΜΕΣ ΜΑΥΡΕΣ", {{"10", 129.8807430412}, {"20", 219.9403715206}, {"11", 110.1192569588}, {"21", 210.0596284794}}},
      {"MTEXT", "ΜΗΚΗ", {{"10", 120.93914855055}, {"20", 215.245967477525}, {"11", -0.894428552884917}, {"21", -0.447210871719587}},
       {{"1", "22.36"}}},
      {"MTEXT", "ΤΙΤΛΟΣ", {{"10", 146.04}, {"20", 194.2}, {"40", 0.68}, {"41", 7.48}},
       {{"1", "SCL  1: 200"}, {"7", "ΤΙΤΛΟΣ"}, {"71", "5"}}},
      {"MTEXT", "ΛΙΣΤΑ", {{"10", 205}, {"20", 299.6}, {"40", 0.4}, {"41", 20.8}},
       {{"1", "A/A           X              Y              Z       "}, {"7", "ΛΙΣΤΑ"}, {"71", "4"}}},
      {"MTEXT", "ΛΙΣΤΑ", {{"10", 205}, {"20", 298.72}},
       {{"1", "  1        110.000        210.000         12.346    "}}},
      {"MTEXT", "ΛΙΣΤΑ", {{"10", 205}, {"20", 298.04}},
       {{"1", "  2        150.000        210.000                   "}}},
      {"MTEXT", "ΛΙΣΤΑ", {{"10", 205}, {"20", 297.36}},
       {{"1", "  4        130.000        220.000          0.000    "}}},
  };
  auto got = entities(*out);
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    const Entity& e = got[i];
    SCOPED_TRACE("entity " + std::to_string(i + 1));
    EXPECT_EQ(e.type, want[i].type);
    EXPECT_EQ(e.value("5"), DXFHANDLE(static_cast<int>(i) + 1));
    EXPECT_EQ(e.value("330"), "5E");
    EXPECT_EQ(e.value("8"), want[i].layer);
    for (const auto& [code, v] : want[i].numbers) {
      EXPECT_NEAR(e.num(code), v, 1e-9) << code;
      // Every number keeps its first character for the sign.
      char first = e.value(code)[0];
      EXPECT_TRUE(v < 0 ? first == '-' : first == ' ') << code << " '" << e.value(code) << "'";
    }
    for (const auto& [code, v] : want[i].texts) EXPECT_EQ(e.value(code), v) << code;
  }
  EXPECT_EQ(got.front().value("5"), "03E9");
}

// Every byte of a tiny export, worked out by hand at scale 500 (H 0.85, R 0.28333.., a 0.425,
// G 1.275, k 0.50084125, q 12.5): negative coordinates, label places 6 and 4, heights of both
// signs, a line from east to west (angle 180, direction by 3.14159) and one to a deleted point.
TEST(Export, ExactBytesOfATinyExport) {
  const std::string tpl =
      "0\r\nSECTION\r\n2\r\nHEADER\r\n9\r\n$EXTMIN\r\n10\r\nXMIN\r\n20\r\nYMIN\r\n9\r\n$EXTMAX\r\n10\r\nXMAX\r\n"
      "20\r\nYMAX\r\n0\r\nENDSEC\r\n0\r\nSECTION\r\n2\r\nENTITIES\r\n0\r\nENDSEC\r\n0\r\nEOF\r\n";
  auto out = buildDxf(testing::pointsTable({{-12.5, 40.25, "-3.456", 1, 6},
                                            {-52.5, 40.25, "105.5", 1, 4},
                                            {-30, 10, "OXI", 0, 1}}),
                      testing::linesTable({{1, 2, "12583104"}, {2, 3, "12632256"}}), testing::general(true), tpl,
                      {"500", true, false, ""});
  ASSERT_TRUE(out.ok()) << out.message();
  // One entity a row, its lines separated by "|". The limits would be xmin -52.5 - 5.25, ymin
  // 10 - 2 (the deleted point through line 2), xmax -12.5 + 3.75, ymax 40.25 + 4.025; the
  // extents cover what is written beyond them, a text of n characters of height h taken as
  // 1.25 n h wide with h beside it and 2 h above and below:
  //   xmin: "(+105.50)" (h .631125) ending at -54.3940833: less 7.10015625 and .631125
  //   ymin: the title at -4.2, h 1.445: less 2.89
  //   xmax: the list rows from 0, 52 characters of .85: 55.25 + .85
  //   ymax: "40.00" (h .935) turned 180 degrees at (-30.48125, 39.825): 5.84375 + 1.87 around it.
  const char* rows[] = {
      "0|SECTION|2|HEADER|9|$EXTMIN|10|-62.1253645833333|20|-7.09|9|$EXTMAX|10| 56.1|20| 47.53875|0|ENDSEC|0|"
      "SECTION|2|ENTITIES",
      "0|POINT|5|03E9|330|5E|100|AcDbEntity|8|ΣΗΜΕΙΑ|100|AcDbPoint|10|-12.5|20| 40.25|30|0.0",
      "0|CIRCLE|5|03EA|330|5E|100|AcDbEntity|8|ΚΥΚΛΟΙ|100|AcDbCircle|10|-12.5|20| 40.25|30|0.0|40| .283333333333333",
      "0|MTEXT|5|03EB|330|5E|100|AcDbEntity|8|ΑΡΙΘΜΟΙ|100|AcDbMText|10|-11.99915875|20| 39.74915875|40| 1.1475|41| "
      "1.1475|71|1|1|1|7|ΑΡΙΘΜΟΙ|11| 1|21| 0|31|0.0",
      // Place 6: (X + k + w, Y + k - G) with w = 1.275 * 0.93.
      "0|MTEXT|5|03EC|330|5E|100|AcDbEntity|8|ΥΨΟΜΕΤΡΑ|100|AcDbMText|10|-10.81340875|20| 39.47584125|40| .631125|41| "
      "4.417875|71|7|1|(-3.46)|7|ΥΨΟΜΕΤΡΑ|11| 1|21| 0|31|0.0",
      "0|POINT|5|03ED|330|5E|100|AcDbEntity|8|ΣΗΜΕΙΑ|100|AcDbPoint|10|-52.5|20| 40.25|30|0.0",
      "0|CIRCLE|5|03EE|330|5E|100|AcDbEntity|8|ΚΥΚΛΟΙ|100|AcDbCircle|10|-52.5|20| 40.25|30|0.0|40| .283333333333333",
      "0|MTEXT|5|03EF|330|5E|100|AcDbEntity|8|ΑΡΙΘΜΟΙ|100|AcDbMText|10|-53.2083333333333|20| 40.25|40| 1.1475|41| "
      "1.1475|71|6|1|2|7|ΑΡΙΘΜΟΙ|11| 1|21| 0|31|0.0",
      "0|MTEXT|5|03F0|330|5E|100|AcDbEntity|8|ΥΨΟΜΕΤΡΑ|100|AcDbMText|10|-54.3940833333333|20| 39.6125|40| "
      ".631125|41| 5.680125|71|9|1|(+105.50)|7|ΥΨΟΜΕΤΡΑ|11| 1|21| 0|31|0.0",
      "0|LINE|5|03F1|330|5E|100|AcDbEntity|8|ΓΡΑΜΜΕΣ MARGENTA|100|AcDbLine|10|-12.7833333333333|20| 40.25|30|0.0|11|"
      "-52.2166666666667|21| 40.25|31|0.0",
      // "40.00" is 5 * 0.95 * 0.85 wide: at ((40 - 4.0375) / 2, 0.425) along a line running west.
      "0|MTEXT|5|03F2|330|5E|100|AcDbEntity|8|ΜΗΚΗ|100|AcDbMText|10|-30.48125|20| 39.825|40| .935|41| 4.675|71|7|1|"
      "40.00|7|ΜΗΚΗ|11|-.999999999996479|21| 2.65358979335273E-06|31|0.0",
      "0|LINE|5|03F3|330|5E|100|AcDbEntity|8|ΓΡΑΜΜΕΣ ΓΚΡΙ|100|AcDbLine|10|-52.3309031952181|20| "
      "40.0226587402377|30|0.0|11|-30|21| 10|31|0.0",
      "0|MTEXT|5|03F4|330|5E|100|AcDbEntity|8|ΤΙΤΛΟΣ|100|AcDbMText|10|-40.915|20|-4.2|40| 1.445|41| 15.895|71|5|1|"
      "SCL  1: 500|7|ΤΙΤΛΟΣ|11| 1|21| 0|31|0.0",
      "0|MTEXT|5|03F5|330|5E|100|AcDbEntity|8|ΛΙΣΤΑ|100|AcDbMText|10| 0|20| 39.4|40| .85|41| 44.2|71|4|1|"
      "A/A           X              Y              Z       |7|ΛΙΣΤΑ|11| 1|21| 0|31|0.0",
      "0|MTEXT|5|03F6|330|5E|100|AcDbEntity|8|ΛΙΣΤΑ|100|AcDbMText|10| 0|20| 37.53|40| .85|41| 44.2|71|4|1|"
      "  1        -12.500         40.250         -3.456    |7|ΛΙΣΤΑ|11| 1|21| 0|31|0.0",
      "0|MTEXT|5|03F7|330|5E|100|AcDbEntity|8|ΛΙΣΤΑ|100|AcDbMText|10| 0|20| 36.085|40| .85|41| 44.2|71|4|1|"
      "  2        -52.500         40.250        105.500    |7|ΛΙΣΤΑ|11| 1|21| 0|31|0.0",
      "0|ENDSEC|0|EOF",
  };
  std::string want;
  for (const char* row : rows) {
    std::string_view r = row;
    for (size_t bar; (bar = r.find('|')) != std::string_view::npos; r.remove_prefix(bar + 1))
      want.append(r.substr(0, bar)).append("\r\n");
    want.append(r).append("\r\n");
  }
  auto bytes = text::encodeCp1253(want);
  ASSERT_TRUE(bytes.has_value());
  EXPECT_EQ(*out, *bytes);
}

TEST(Export, HeaderExtentsReplacedAndTemplateAroundTheEntities) {
  auto tpl = deliveredTemplate();
  auto out = buildDxf(testing::pointsTable({{100, 50, "1"}, {-200, -400, "1"}}), {}, testing::general(false),
                      tpl, {});
  ASSERT_TRUE(out.ok()) << out.message();
  auto lines = testing::dxfLines(*out);
  auto find = [&](const std::string& var) {
    auto it = std::find(lines.begin(), lines.end(), var);
    EXPECT_NE(it, lines.end()) << var;
    return it == lines.end() ? std::vector<std::string>() : std::vector<std::string>(it + 1, it + 5);
  };
  // Limits: xmin -200 - 20, ymin -400 - 80, xmax 100 + 30, ymax 50 + 5. The extents reach
  // further right, to the end of the list: rows of 52 characters of .4 from 100 + 5, taken as
  // 1.25 * 52 * .4 wide and .4 beside.
  EXPECT_EQ(find("$EXTMIN"), (std::vector<std::string>{"10", "-220", "20", "-480"}));
  EXPECT_EQ(find("$EXTMAX"), (std::vector<std::string>{"10", " 131.4", "20", " 55"}));
  EXPECT_EQ(find("$LIMMIN"), (std::vector<std::string>{"10", "-220", "20", "-480"}));
  EXPECT_EQ(find("$LIMMAX"), (std::vector<std::string>{"10", " 130", "20", " 55"}));
  for (const char* placeholder : {"XMIN", "YMIN", "XMAX", "YMAX"})
    EXPECT_EQ(std::count(lines.begin(), lines.end(), placeholder), 0) << placeholder;
  // Everything before the entities and after them is the template's, line for line.
  auto tplLines = testing::dxfLines(tpl);
  auto tplEnt = std::find(tplLines.begin(), tplLines.end(), "ENTITIES");
  auto outEnt = std::find(lines.begin(), lines.end(), "ENTITIES");
  ASSERT_NE(tplEnt, tplLines.end());
  EXPECT_EQ(outEnt - lines.begin(), tplEnt - tplLines.begin());
  auto tail = std::vector<std::string>(tplEnt + 1, tplLines.end());
  ASSERT_LE(tail.size(), lines.size());
  EXPECT_EQ(std::vector<std::string>(lines.end() - static_cast<long>(tail.size()), lines.end()), tail);
  EXPECT_EQ(lines.back(), "EOF");
}

TEST(Export, HeaderXminOf100Becomes90AndTemplateLinesAreTrimmed) {
  std::string tpl =
      "  0\r\nSECTION\n 2 \r\nHEADER\r\n10\r\n   XMIN  \r\n20\r\nYMIN\r\n11\r\nXMAX\r\n21\r\nYMAX\r\n"
      "0\r\nENDSEC\r\n0\r\nSECTION\r\n2\r\nENTITIES\r\n0\r\nENDSEC\r\n0\r\nEOF\r\nafter the end\r\n";
  auto out = buildDxf(testing::pointsTable({{100, 10, ""}, {200, 20, ""}}), {}, testing::general(false), tpl, {});
  ASSERT_TRUE(out.ok()) << out.message();
  std::string head = "0\r\nSECTION\r\n2\r\nHEADER\r\n10\r\n 90\r\n20\r\n 8\r\n11\r\n 260\r\n21\r\n 22\r\n"
                     "0\r\nENDSEC\r\n0\r\nSECTION\r\n2\r\nENTITIES\r\n";
  EXPECT_EQ(out->substr(0, head.size()), head);
  std::string tail = "0\r\nENDSEC\r\n0\r\nEOF\r\n";
  EXPECT_EQ(out->substr(out->size() - tail.size()), tail);
}

// The grid of spacing 10 over X from 103 to 158: crosses from 100 to 160; those at 100 have
// no left arm and those at 160 no right arm.
TEST(Export, GridEdges) {
  auto pts = testing::pointsTable({{103, 11, ""}, {158, 29, ""}});
  auto out = buildDxf(pts, {}, testing::general(false), deliveredTemplate(), {"", false, true, "10"});
  ASSERT_TRUE(out.ok()) << out.message();
  auto all = entities(*out);
  std::vector<Entity> grid;
  for (const auto& e : all)
    if (e.value("8") == "ΚΑΝΑΒΟΣ") grid.push_back(e);
  // X 100..160 (7 nodes), Y 10..30 (3 nodes): 21 crosses, 42 arms, then the frame.
  ASSERT_EQ(grid.size(), 42u + 4u);
  const double g = 0.5;
  struct Arm {
    int index;  // in writing order
    double x1, y1, x2, y2;
  } arms[] = {
      {0, 100, 10, 100 + g, 10},       // first cross (100, 10): no left arm
      {1, 100, 10, 100, 10 + g},       // and no lower arm
      {2, 100, 20, 100 + g, 20},       // (100, 20)
      {3, 100, 20 - g, 100, 20 + g},   // a full vertical arm
      {5, 100, 30 - g, 100, 30},       // (100, 30): no upper arm
      {8, 110 - g, 20, 110 + g, 20},   // (110, 20): a full cross
      {9, 110, 20 - g, 110, 20 + g},
      {38, 160 - g, 20, 160, 20},      // (160, 20): no right arm
      {40, 160 - g, 30, 160, 30},      // the last cross (160, 30)
      {41, 160, 30 - g, 160, 30},
      {42, 100, 10, 160, 10},          // frame: bottom, top, left, right
      {43, 100, 30, 160, 30},
      {44, 100, 10, 100, 30},
      {45, 160, 10, 160, 30},
  };
  for (const auto& a : arms) {
    const Entity& e = grid[static_cast<size_t>(a.index)];
    EXPECT_EQ(e.type, "LINE");
    EXPECT_NEAR(e.num("10"), a.x1, 1e-9) << a.index;
    EXPECT_NEAR(e.num("20"), a.y1, 1e-9) << a.index;
    EXPECT_NEAR(e.num("11"), a.x2, 1e-9) << a.index;
    EXPECT_NEAR(e.num("21"), a.y2, 1e-9) << a.index;
  }
  // The grid comes first, and the list stands beside the snapped extents.
  EXPECT_EQ(all.front().value("5"), "03E9");
  const Entity& heading = all[all.size() - 3];
  EXPECT_NEAR(heading.num("10"), 160 + 5, 1e-9);
  EXPECT_NEAR(heading.num("20"), 30 - 0.4, 1e-9);
}

// A spacing with tenths must not lose its last column to rounding.
TEST(Export, GridOfTenthsEndsOnTheFrame) {
  auto pts = testing::pointsTable({{0.05, 0.05, ""}, {0.95, 0.25, ""}});
  auto out = buildDxf(pts, {}, testing::general(false), deliveredTemplate(), {"1", false, true, "0.1"});
  ASSERT_TRUE(out.ok()) << out.message();
  std::vector<Entity> grid;
  for (const auto& e : entities(*out))
    if (e.value("8") == "ΚΑΝΑΒΟΣ") grid.push_back(e);
  // X 0..1 (11 nodes), Y 0..0.3 (4 nodes).
  ASSERT_EQ(grid.size(), 2u * 11 * 4 + 4);
  const Entity& lastVertical = grid[2 * 11 * 4 - 1];
  const Entity& rightFrame = grid.back();
  EXPECT_EQ(lastVertical.value("10"), rightFrame.value("10"));
  EXPECT_EQ(lastVertical.value("21"), rightFrame.value("21"));
}

TEST(Export, ListWithoutHeightsAndColumns) {
  // Heights off (option 5 cleared): heading without Z, a numeric height shows 0.000, "OXI" blanks.
  std::vector<P> pts;
  for (int i = 0; i < 25; ++i) pts.push_back({100.0 + i, i % 2 ? 10.0 : 0.0, i == 3 ? "OXI" : "7.5"});
  auto out = buildDxf(testing::pointsTable(pts), {}, testing::general(false), deliveredTemplate(), {"", true, false, ""});
  ASSERT_TRUE(out.ok()) << out.message();
  auto all = entities(*out);
  std::vector<Entity> list;
  for (const auto& e : all) {
    if (e.value("8") == "ΛΙΣΤΑ") list.push_back(e);
    EXPECT_NE(e.value("8"), "ΥΨΟΜΕΤΡΑ");  // no height labels without option 5
  }
  ASSERT_EQ(list.size(), 26u);
  EXPECT_EQ(list[0].value("1"), "A/A           X              Y                      ");
  EXPECT_EQ(list[1].value("1"), "  1        100.000          0.000          0.000    ");
  EXPECT_EQ(list[4].value("1"), "  4        103.000         10.000                   ");
  // Height 10: rows per column (10 - 0.08 + 5) / 0.68 = 21; row 22 opens the second column.
  const double H = 0.4;
  struct Row {
    int k;
    double x, y;
  } rows[] = {{1, 124 + 5, 10 - 3.2 * H}, {21, 124 + 5, 10 - 3.2 * H - 20 * 1.7 * H},
              {22, 124 + 5 + 63 * H, 10 - 3.2 * H}, {25, 124 + 5 + 63 * H, 10 - 3.2 * H - 3 * 1.7 * H}};
  for (const auto& r : rows) {
    EXPECT_NEAR(list[static_cast<size_t>(r.k)].num("10"), r.x, 1e-9) << r.k;
    EXPECT_NEAR(list[static_cast<size_t>(r.k)].num("20"), r.y, 1e-9) << r.k;
    EXPECT_EQ(text::codePointCount(list[static_cast<size_t>(r.k)].value("1")), 52u);
  }
}

TEST(Export, ScaleFromText1) {
  struct Case {
    std::string text;
    double H;
    const char* title;
  } cases[] = {
      {"", 0.4, "SCL  1: 200"}, {"500", 0.85, "SCL  1: 500"}, {"1000,5", 1.60075, "SCL  1: 1000.5"},
  };
  for (const auto& c : cases) {
    auto out = buildDxf(testing::pointsTable({{0, 0, ""}}), {}, testing::general(false), deliveredTemplate(),
                        {c.text, false, false, ""});
    ASSERT_TRUE(out.ok()) << out.message();
    auto all = entities(*out);
    EXPECT_NEAR(all[1].num("40"), c.H / 3, 1e-9) << c.text;  // the circle
    EXPECT_EQ(all[3].value("1"), c.title);
  }
}

TEST(Export, NoLivePointButLiveLinesStillExports) {
  auto out = buildDxf(testing::pointsTable({{0, 0, "", 0}, {10, 0, "", 0}}), testing::linesTable({{1, 2, "192"}}),
                      testing::general(false), deliveredTemplate(), {});
  ASSERT_TRUE(out.ok()) << out.message();
  auto all = entities(*out);
  ASSERT_EQ(all.size(), 3u);  // the whole line (no length text), the title, the heading
  EXPECT_EQ(all[0].type, "LINE");
  EXPECT_EQ(all[0].num("10"), 0);
  EXPECT_EQ(all[0].num("11"), 10);
}

TEST(Export, RefusalsWriteNothing) {
  auto pts = testing::pointsTable({{0, 0, ""}, {1000, 1000, ""}});
  auto tpl = deliveredTemplate();
  struct Case {
    const char* what;
    jobs::PointsTable points;
    jobs::LinesTable lines;
    ExportRequest req;
    std::string tpl;
    std::string message;
  } cases[] = {
      {"scale 0", pts, {}, {"0", false, false, ""}, tpl, kMsgScale},
      {"scale negative", pts, {}, {"-200", false, false, ""}, tpl, kMsgScale},
      {"scale not a number", pts, {}, {"ΕΝΑ", false, false, ""}, tpl, kMsgScale},
      {"scale too large", pts, {}, {"1E999", false, false, ""}, tpl, kMsgScale},
      {"grid spacing empty", pts, {}, {"", false, true, ""}, tpl, kMsgGridSpacing},
      {"grid spacing 0", pts, {}, {"", false, true, "0"}, tpl, kMsgGridSpacing},
      {"grid spacing negative", pts, {}, {"", false, true, "-10"}, tpl, kMsgGridSpacing},
      // 1000 m at 5 m: 202 x 202 = 40 804 crosses.
      {"grid too dense", pts, {}, {"", false, true, "5"}, tpl, kMsgGridTooDense},
      {"grid absurdly dense", pts, {}, {"", false, true, "1E-300"}, tpl, kMsgGridTooDense},
      {"nothing live", testing::pointsTable({{0, 0, "", 0}}), testing::linesTable({{1, 1, "", 0}}), {}, tpl,
       kMsgEmpty},
      {"empty drawing", {}, {}, {}, tpl, kMsgEmpty},
      {"line to a missing point", pts, testing::linesTable({{1, 2, ""}, {2, 3, ""}}), {}, tpl, msgBadLine(2)},
      {"template without ENTITIES", pts, {}, {}, "0\r\nEOF\r\n", msgBadTemplate("ABMHTRA.DXF")},
      {"template without EOF", pts, {}, {}, "0\r\nSECTION\r\n2\r\nENTITIES\r\n", msgBadTemplate("ABMHTRA.DXF")},
      {"coordinates beyond range", testing::pointsTable({{1e308, 0, ""}, {-1e308, 0, ""}}), {}, {}, tpl,
       kMsgOutOfRange},
      {"a coordinate millimetres cannot be written for", testing::pointsTable({{0, 1e12, ""}}), {}, {}, tpl,
       kMsgOutOfRange},
      {"a scale whose sizes cannot be written", pts, {}, {"1E17", false, false, ""}, tpl, kMsgOutOfRange},
      {"a grid spacing whose frame cannot be written", pts, {}, {"", false, true, "1E300"}, tpl, kMsgOutOfRange},
      {"a height millimetres cannot be written for", testing::pointsTable({{0, 0, "-1E13"}}), {}, {}, tpl,
       kMsgOutOfRange},
  };
  for (const auto& c : cases) {
    auto out = buildDxf(c.points, c.lines, testing::general(true), c.tpl, c.req);
    ASSERT_FALSE(out.ok()) << c.what;
    EXPECT_EQ(out.message(), c.message) << c.what;
  }
  // Just below the limit: exported, header margins and all.
  auto large = buildDxf(testing::pointsTable({{999999999999.5, -999999999999.5, "1"}}), {}, testing::general(true), tpl,
                        {"", true, false, ""});
  ASSERT_TRUE(large.ok()) << large.message();
  EXPECT_NE(large->find(" 1299999999999.35"), std::string::npos);
  // 100 x 200 crosses is the most a grid may have; one column more is refused.
  auto atLimit = buildDxf(testing::pointsTable({{0, 0, ""}, {985, 1985, ""}}), {}, testing::general(false), tpl,
                          {"", false, true, "10"});
  ASSERT_TRUE(atLimit.ok()) << atLimit.message();
  // Grid and frame, two points of three entities, title, heading, two rows.
  EXPECT_EQ(entities(*atLimit).size(), 40000u + 4 + 2 * 3 + 2 + 2);
  auto over = buildDxf(testing::pointsTable({{0, 0, ""}, {995, 1985, ""}}), {}, testing::general(false), tpl,
                       {"", false, true, "10"});
  ASSERT_FALSE(over.ok());
  EXPECT_EQ(over.message(), kMsgGridTooDense);
}

// The largest drawing with a grid: handles past FFFF take more digits, stay unique, and the
// header's seed stays above the last one.
TEST(Export, LargestDrawingKeepsHandlesUniqueAndTheSeedAbove) {
  std::vector<P> pts;
  std::vector<L> lines;
  for (int i = 0; i < jobs::kMaxPoints; ++i)
    pts.push_back({(i % 250) * 20.0, (i / 250) * 20.0, "1.5", 1, 5});
  for (int i = 1; i <= jobs::kMaxLines; ++i) lines.push_back({i, i % jobs::kMaxPoints + 1, "192"});
  auto out = buildDxf(testing::pointsTable(pts), testing::linesTable(lines), testing::general(true),
                      deliveredTemplate(), {"", true, true, "100"});
  ASSERT_TRUE(out.ok()) << out.message();
  // The entities' handles: group 5 of each entity between ENTITIES and its ENDSEC. The file is
  // ASCII here, so its lines are read as they are, one after the other.
  const std::string_view file = *out;
  size_t at = 0;
  auto nextLine = [&]() -> std::string_view {
    size_t end = file.find("\r\n", at);
    if (end == std::string_view::npos) end = file.size();
    auto line = file.substr(at, end - at);
    at = std::min(end + 2, file.size());
    return line;
  };
  unsigned long seed = 0;
  while (at < file.size()) {
    auto line = nextLine();
    if (line == "$HANDSEED") {
      ASSERT_EQ(nextLine(), "5");
      seed = std::stoul(std::string(nextLine()), nullptr, 16);
    }
    if (line == "ENTITIES") break;
  }
  ASSERT_LT(at, file.size());
  // Each handle seen once: a table by value rather than a set of texts, as they are many.
  std::vector<bool> seen;
  size_t count = 0;
  unsigned long last = 0;
  for (;;) {
    auto code = nextLine();
    auto value = nextLine();
    ASSERT_LT(at, file.size());
    if (code != "0") continue;
    if (value == "ENDSEC") break;
    ++count;
    ASSERT_EQ(nextLine(), "5") << value;
    const std::string h(nextLine());
    EXPECT_GE(h.size(), 4u);
    const unsigned long v = std::stoul(h, nullptr, 16);
    if (v >= seen.size()) seen.resize(std::max<size_t>(v + 1, 2 * seen.size()));
    EXPECT_FALSE(seen[v]) << "handle " << h << " twice";
    seen[v] = true;
    last = std::max(last, v);
  }
  EXPECT_GT(count, 6u * jobs::kMaxPoints);
  EXPECT_LE(count, static_cast<size_t>(kMaxEntities));
  EXPECT_EQ(last, count + 1000);
  EXPECT_EQ(seed, last + 1);
}

// Within four-digit handles the template's seed is written as it stands.
TEST(Export, ASmallDrawingKeepsTheTemplatesSeed) {
  auto out = buildDxf(testing::pointsTable({{0, 0, ""}, {10, 0, ""}}), {}, testing::general(false),
                      deliveredTemplate(), {"", false, false, ""});
  ASSERT_TRUE(out.ok()) << out.message();
  const auto text = testing::dxfLines(*out);
  auto at = std::find(text.begin(), text.end(), "$HANDSEED");
  ASSERT_NE(at, text.end());
  EXPECT_EQ(*(at + 2), "10000");
}

}  // namespace
}  // namespace zenko::dxf
