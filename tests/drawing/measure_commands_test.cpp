// Length, angle, identity and area: the whole Label8 line, against hand-computed numbers.
#include <gtest/gtest.h>

#include "command_fixture.h"

namespace zenko::drawing {
namespace {

using testing::Commands;
using testing::Pt;

TEST_F(Commands, LengthOfASegment) {
  open({{0, 0}, {1, 1}, {0, 0}, {7, 7, 0}, {0.25, 0}, {0, 0}, {0, 0}, {3, 4}});
  struct Case {
    const char* a;
    const char* b;
    const char* message;
  } cases[] = {
      {"3", "8", "ΜΗΚΟΣ ΕΥΘΥΓΡΑΜΜΟΥ ΤΜΗΜΑΤΟΣ   :  3  -  8  =  5"},
      {"1", "2", "ΜΗΚΟΣ ΕΥΘΥΓΡΑΜΜΟΥ ΤΜΗΜΑΤΟΣ   :  1  -  2  =  1.414"},
      {"1", "5", "ΜΗΚΟΣ ΕΥΘΥΓΡΑΜΜΟΥ ΤΜΗΜΑΤΟΣ   :  1  -  5  =  .25"},
      {"1", "6", "ΜΗΚΟΣ ΕΥΘΥΓΡΑΜΜΟΥ ΤΜΗΜΑΤΟΣ   :  1  -  6  =  0"},
      {"1", "4", ""},  // a deleted end
      {"2", "2", ""},
      {"2", "9", ""},
  };
  const std::string before = file();
  for (const Case& c : cases) {
    click("MHKOS");
    ok({c.a, c.b});
    EXPECT_EQ(ed().Label8.caption, c.message) << c.a << "-" << c.b;
    EXPECT_EQ(ed().Text1.text, "");
    EXPECT_EQ(focus(), "Text1");
  }
  EXPECT_EQ(file(), before);
}

TEST_F(Commands, AngleBetweenTwoLinesClockwiseInGrads) {
  // 1-2 north, 3-4 east, 5-6 along (3, 4), 7 deleted.
  open({{0, 0}, {0, 10}, {0, 0}, {10, 0}, {0, 0}, {3, 4}, {0, 20, 0}});
  struct Case {
    std::vector<std::string> f;
    const char* g;
  } cases[] = {
      {{"1", "2", "3", "4"}, " 100"},     {{"3", "4", "1", "2"}, " 300"},
      {{"1", "2", "1", "2"}, " 400"},     {{"1", "7", "3", "4"}, " 100"},
      {{"5", "6", "1", "2"}, " 359.033"}, {{"1", "2", "5", "6"}, " 40.967"},
      {{"2", "1", "3", "4"}, " 300"},
  };
  for (const Case& c : cases) {
    run("GVNIA", c.f);
    EXPECT_EQ(ed().Label8.caption, " ΓΩΝΙΑ ΜΕΤΑΞΥ ΤΩΝ ΕΥΘΕΙΩΝ :  " + c.f[0] + "  -  " + c.f[1] +
                                       "  KAI  " + c.f[2] + "  -  " + c.f[3] + "  = " + c.g +
                                       "  grand");
  }
  for (auto f : {std::vector<std::string>{"1", "1", "3", "4"}, {"1", "2", "3", "8"}}) {
    run("GVNIA", f);
    EXPECT_EQ(ed().Label8.caption, "");
    EXPECT_EQ(ed().Text4.text, "");
  }
}

TEST_F(Commands, IdentityShowsCoordinatesHeightStateAndMarksThePoint) {
  // The deleted point lies inside the fit of the live ones, so its number is drawn.
  open({{10.1234, -5.5}, {0.5, 2}, {3, 1, 0}});
  setHeights({"OXI", "98.4567", ""});
  struct Case {
    const char* p;
    const char* message;
  } cases[] = {
      {"1", "ΤΑΥΤΟΤΗΤΑ ΣΗΜΕΙΟΥ   1  :   X =  10.123    Y = -5.5    Z = OXI         ΕΝΕΡΓΟ ΣΗΜΕΙΟ"},
      {"2", "ΤΑΥΤΟΤΗΤΑ ΣΗΜΕΙΟΥ   2  :   X =  .5    Y =  2    Z =  98.457         ΕΝΕΡΓΟ ΣΗΜΕΙΟ"},
      {"3",
       "ΤΑΥΤΟΤΗΤΑ ΣΗΜΕΙΟΥ   3  :   X =  3    Y =  1    Z =          ANEΝΕΡΓΟ (ΔΙΑΓΡΑΜΜΕΝΟ) "
       "ΣΗΜΕΙΟ"},
  };
  for (const Case& c : cases) {
    canvas().calls.clear();
    run("TAYTOTHTA", {c.p});
    EXPECT_EQ(ed().Label8.caption, c.message);
    ASSERT_FALSE(canvas().calls.empty());
    EXPECT_EQ(canvas().calls.back().text, c.p);
    EXPECT_EQ(canvas().calls.back().colour, kCommandColour);
  }
  EXPECT_EQ(ed().Label5.left, 8000);
  EXPECT_FALSE(ed().Label6.visible);
}

TEST_F(Commands, AreaVertexByVertex) {
  // The unit square, and a triangle of 0.125 m2 where the rounding before the absolute value
  // shows: entered counterclockwise it gives .12, clockwise .13.
  open({{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}, {0.5, 0}, {0, 0.5}, {5, 5, 0}});
  struct Case {
    std::vector<const char*> vertices;
    const char* message;
  } cases[] = {
      {{"1", "2", "3", "4", "1"}, "ΕΜΒΑΔΟ : 1-2-3-4-1  =  1  M2"},
      {{"1", "4", "3", "2", "1"}, "ΕΜΒΑΔΟ : 1-4-3-2-1  =  1  M2"},
      {{"1", "2", "1"}, "ΕΜΒΑΔΟ : 1-2-1  =  0  M2"},
      {{"5", "6", "7", "5"}, "ΕΜΒΑΔΟ : 5-6-7-5  =  .12  M2"},
      {{"5", "7", "6", "5"}, "ΕΜΒΑΔΟ : 5-7-6-5  =  .13  M2"},
      {{"1", "2", "2"}, "ΔΩΣΤΕ"},  // the same vertex twice ends it without a result
      {{"1", "2", "8"}, "ΔΩΣΤΕ"},  // a deleted vertex too
  };
  for (const Case& c : cases) {
    click("EMBADO");
    EXPECT_EQ(state().KORYFES, "");
    for (const char* v : c.vertices) {
      EXPECT_TRUE(ed().Text1.visible) << v;
      ok({v});
    }
    EXPECT_EQ(ed().Label8.caption.substr(0, std::string(c.message).size()), c.message);
    EXPECT_EQ(state().BUTTONCLICK, "");
    EXPECT_FALSE(ed().Text1.visible);
    EXPECT_FALSE(ed().OKBUTTON.visible);
    EXPECT_EQ(ed().Label1.caption, "");
  }
  // While collecting: the last vertex in Label3, yellow edges, the list in KORYFES.
  click("EMBADO");
  ok({"1"});
  canvas().calls.clear();
  ok({"2"});
  EXPECT_EQ(ed().Label3.caption, "2");
  EXPECT_EQ(state().KORYFES, "1-2");
  ASSERT_EQ(canvas().calls.size(), 1u);
  EXPECT_EQ(canvas().calls[0].colour, kAidColour);
}

}  // namespace
}  // namespace zenko::drawing
