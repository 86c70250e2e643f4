// Lines and points by hand, the colour options, and the undo button they disable.
#include <gtest/gtest.h>

#include "command_fixture.h"
#include "drawing/command_support.h"

namespace zenko::drawing {
namespace {

using testing::Commands;
using testing::Ln;
using testing::Pt;

// Eight points given only by coordinates, all of them live; the tests below mark a point deleted
// with a third value of 0.
const std::vector<Pt> kEight = {{0, 0},   {10, 0},  {10, 10}, {0, 10},
                                {20, 20}, {30, 10}, {40, 0},  {50, 10}};

TEST_F(Commands, LineOnRevivesTheRecordOfEitherDirectionInTheChosenColour) {
  // The one stored line runs 8 to 3 with colour 192 and is deleted, so entering 3 and 8 must find
  // it in the reverse direction.
  open(kEight, {{8, 3, 192, 0}});
  // Undo is switched on first so the test can see the command switch it off.
  ed().control("UNDO")->enabled = true;
  click("MPLE");
  // The record is reused rather than appended, so M stays 1, START and END keep their stored
  // order, and only the colour changes.
  run("EYUEIANAI", {"3", "8"});
  LinesTable l = lines();
  ASSERT_EQ(l.M, 1);
  EXPECT_EQ(l[1].START.num(), 8);
  EXPECT_EQ(l[1].END.num(), 3);
  EXPECT_EQ(l[1].COLOUR.num(), 12582912);
  EXPECT_TRUE(l[1].live());
  EXPECT_FALSE(undoEnabled());
  EXPECT_EQ(canvas().calls.back().what, "line");
  EXPECT_EQ(canvas().calls.back().colour, 12582912);
  EXPECT_EQ(ed().Text1.text, "");
  EXPECT_EQ(focus(), "Text1");
  EXPECT_EQ(state().BUTTONCLICK, "EYUEIANAI");
}

TEST_F(Commands, TwoRecordsForOnePairTheLaterOneActs) {
  // Record 1 is live with colour 0; record 2 joins the same pair in reverse, deleted.
  open(kEight, {{1, 2, 0}, {2, 1, 192, 0}});
  run("EYUEIANAI", {"1", "2"});  // no colour chosen: empty, drawn black
  LinesTable l = lines();
  ASSERT_EQ(l.M, 2);
  EXPECT_TRUE(l[2].live());
  // Reviving with no colour chosen leaves the field empty, not 0, while record 1 keeps its
  // explicit 0, so the two must stay distinct.
  EXPECT_TRUE(l[2].COLOUR.isEmpty());
  EXPECT_EQ(l[1].COLOUR.num(), 0);
  EXPECT_FALSE(l[1].COLOUR.isEmpty());
  EXPECT_EQ(canvas().calls.back().colour, 0);
  // Deletion also goes to the later record, which leaves record 1 as it was.
  run("EYUEIAOXI", {"2", "1"});
  l = lines();
  EXPECT_TRUE(l[1].live());
  EXPECT_FALSE(l[2].live());
}

TEST_F(Commands, LineOnAppendsANewPairWithTheFirstOptionInTestOrder) {
  auto& e = open(kEight);
  click("GKRI");
  e.KOKINO.value = 1;  // two marked at once: the test order picks red before grey
  // The end typed as "5,0" is stored as the text "5".
  run("EYUEIANAI", {"3", "5,0"});
  LinesTable l = lines();
  ASSERT_EQ(l.M, 1);
  EXPECT_EQ(l[1].START.raw(), "3");
  EXPECT_EQ(l[1].END.raw(), "5");
  EXPECT_EQ(l[1].COLOUR.num(), 192);
  // An appended record also gets its reserved fields filled in.
  EXPECT_EQ(l[1].reserved5.num(), 0);
  EXPECT_TRUE(l[1].reserved6.isNumber());
}

TEST_F(Commands, RefusedInputStoresNothingAndClearsTheFields) {
  open({{0, 0}, {10, 0}, {10, 10, 0}, {0, 10}}, {{1, 2}});
  struct Case {
    const char* button;
    std::vector<std::string> fields;
  } cases[] = {
      {"EYUEIANAI", {"1", "3"}},  // a deleted end
      {"EYUEIANAI", {"2", "2"}}, {"EYUEIANAI", {"1", "5"}}, {"EYUEIANAI", {"0", "1"}},
      {"EYUEIANAI", {"1", "x"}}, {"EYUEIAOXI", {"1", "4"}},  // no such line
      {"EYUEIAOXI", {"1", "1"}}, {"SHMEIOOXI", {"3"}},       // already deleted
      {"SHMEIONAI", {"1"}},                                  // already live
      {"SHMEIOOXI", {"4.6"}},    {"SHMEIOOXI", {""}},
  };
  // One snapshot serves every case, so any write by any refused command fails the comparison.
  const std::string before = file();
  for (const Case& c : cases) {
    // Undo is switched on again before each case, so a refusal that cleared it shows up even after
    // an earlier case.
    ed().control("UNDO")->enabled = true;
    run(c.button, c.fields);
    EXPECT_EQ(file(), before) << c.button << " " << c.fields[0];
    EXPECT_TRUE(undoEnabled()) << c.button;
    EXPECT_EQ(ed().Text1.text, "");
    EXPECT_EQ(ed().Text2.text, "");
    EXPECT_EQ(focus(), "Text1");
  }
}

TEST_F(Commands, PointOffAndBackKeepTheLinesAndChooseANewPlace) {
  open(kEight, {{1, 5}});
  run("SHMEIOOXI", {"5"});
  EXPECT_FALSE(points()[5].live());
  EXPECT_TRUE(lines()[1].live());
  // Erased in the background colour: dot, circle and number.
  const auto& last = canvas().calls.back();
  EXPECT_EQ(last.what, "text");
  EXPECT_EQ(last.text, "5");
  EXPECT_EQ(last.colour, 0xFFFFFF);
  PointsTable p = points();
  // A stored label position of 7 is written back so that the revival below must place the label
  // again rather than keep it.
  p[5].LABELPOS = jobs::Field::number(7);
  ASSERT_TRUE(WRITEDRAWING(job(), p, lines()).ok());
  ed().control("UNDO")->enabled = true;
  run("SHMEIONAI", {"5"});
  p = points();
  EXPECT_TRUE(p[5].live());
  EXPECT_EQ(p[5].LABELPOS.num(), 1);  // the box above is free on screen now
  EXPECT_EQ(canvas().calls.back().colour, kCommandColour);
  EXPECT_FALSE(undoEnabled());
}

TEST_F(Commands, ShowDeletedDrawsThemAndStoresNothing) {
  auto& e = open({{0, 0}, {10, 0, 0}, {10, 10}, {0, 10, 0}});
  const std::string before = file();
  canvas().calls.clear();
  // Points 2 and 4 are deleted, so only their numbers should appear once the command runs.
  click("OLANAI");
  EXPECT_EQ(e.Label1.caption, "ΠΡΟΣΩΡΙΝΗ ΕΠΑΝΑΦΟΡΑ ΟΛΩΝ ΤΩΝ ΔΙΑΓΡΑΜΜΕΝΩΝ ΣΗΜΕΙΩΝ");
  EXPECT_EQ(e.Label7.caption, "OK ή ESC");
  EXPECT_EQ(focus(), "OKBUTTON");
  click("OKBUTTON");
  std::vector<std::string> numbers;
  for (const auto& c : canvas().calls)
    if (c.what == "text") numbers.push_back(c.text);
  EXPECT_EQ(numbers, (std::vector<std::string>{"2", "4"}));
  EXPECT_EQ(file(), before);
  EXPECT_FALSE(e.OKBUTTON.visible);
  EXPECT_EQ(state().BUTTONCLICK, "OLANAI");
}

TEST_F(Commands, AColourClickEmptiesTheFieldsAndKeepsTheCommand) {
  auto& e = open(kEight);
  click("EYUEIANAI");
  type("Text1", "3");
  type("Text2", "8");
  // Choosing green in the middle of entry empties the fields, and the command stays armed.
  click("PRASINO");
  EXPECT_EQ(e.Text1.text, "");
  EXPECT_EQ(e.Text2.text, "");
  EXPECT_EQ(focus(), "Text1");
  EXPECT_EQ(state().BUTTONCLICK, "EYUEIANAI");
  EXPECT_EQ(e.PRASINO.value, 1);
  ok({"3", "8"});
  // 32768 is the colour the green option stores.
  EXPECT_EQ(lines()[1].COLOUR.num(), 32768);
}

TEST_F(Commands, NoLineBeyondTheCapacity) {
  std::vector<Ln> full;
  // Every slot is filled with a deleted 1-2 line, so the table is full but holds no live line.
  for (int k = 0; k < kEditorCapacity; ++k) full.push_back({1, 2, -1, 0});
  open(kEight, full);
  const std::string before = file();
  run("EYUEIANAI", {"3", "4"});
  EXPECT_EQ(file(), before);
  EXPECT_EQ(ed().Label8.caption, "ΤΟ ΣΧΕΔΙΟ ΕΧΕΙ ΗΔΗ 100000 ΓΡΑΜΜΕΣ");
  // The 2-1 pair reuses its last record, as in the two-record test above, so the full table does
  // not block it.
  run("EYUEIANAI", {"2", "1"});  // reviving one makes none
  EXPECT_TRUE(lines()[kEditorCapacity].live());
}

}  // namespace
}  // namespace zenko::drawing
