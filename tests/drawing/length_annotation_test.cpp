// The lengths written into the lines on the screen.
#include <gtest/gtest.h>

#include "command_fixture.h"

namespace zenko::drawing {
namespace {

using testing::Commands;

TEST_F(Commands, LengthsAreCutIntoTheLinesAtTheirMiddles) {
  auto& e = open({{0, 0}, {30, 40}, {0.125, 0}, {7, 0}, {1, 1}},
                 {{1, 2}, {1, 3}, {1, 4, 192, 0}, {5, 4}});
  // A window that puts the middle (15, 20) of line 1-2 at (9500, 5600): scale 100.
  storeWindow(state(), {-45, 83.75, -41.225, 58.775});
  click("MHKOS");
  type("Text1", "1");
  type("Text2", "2");
  ed().control("UNDO")->enabled = true;
  const std::string before = file();
  canvas().calls.clear();
  click("ANAGRAFHMHKVN");
  const auto& calls = canvas().calls;
  std::vector<std::string> texts;
  for (const auto& c : calls)
    if (c.what == "text") texts.push_back(c.text);
  EXPECT_EQ(texts, (std::vector<std::string>{"50", ".13", "6.08"}));  // the deleted line has none
  // Line 1-2: ten strokes in the background, then the text with its top left at (9424, 5497).
  ASSERT_GE(calls.size(), 11u);
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(calls[i].what, "line");
    EXPECT_EQ(calls[i].colour, 0xFFFFFF);
  }
  // G = 152 + 113 = 265 along a line of screen direction (3000, -4000): 159 by 212.
  const double first[4] = {9500 - 79.5, 5600 - 106, 9500 + 79.5, 5600 + 106};
  for (int k = 0; k < 4; ++k) EXPECT_NEAR(calls[0].at[k], first[k], 1e-6);
  EXPECT_NEAR(calls[1].at[1], 5600 - 106 + 8, 1e-6);   // moved down
  EXPECT_NEAR(calls[3].at[0], 9500 - 79.5 + 8, 1e-6);  // moved right
  EXPECT_NEAR(calls[5].at[0], 9500 + 79.5, 1e-6);      // the mirrored diagonal
  EXPECT_NEAR(calls[5].at[1], 5600 - 106, 1e-6);
  EXPECT_EQ(calls[10].what, "text");
  EXPECT_NEAR(calls[10].at[0], 9424, 1e-6);
  EXPECT_NEAR(calls[10].at[1], 5497, 1e-6);
  EXPECT_EQ(calls[10].colour, 16711935);
  // Nothing stored, nothing armed, nothing undone: the length command is still there.
  EXPECT_EQ(file(), before);
  EXPECT_EQ(state().BUTTONCLICK, "MHKOS");
  EXPECT_EQ(e.Text1.text, "1");
  EXPECT_TRUE(undoEnabled());
  click("OKBUTTON");
  EXPECT_EQ(e.Label8.caption, "ΜΗΚΟΣ ΕΥΘΥΓΡΑΜΜΟΥ ΤΜΗΜΑΤΟΣ   :  1  -  2  =  50");
}

TEST_F(Commands, ALineWhoseEndsMeetOnScreenGetsItsTextWithoutAGap) {
  open({{0, 0}, {100, 50}, {100, 50}}, {{2, 3}});
  canvas().calls.clear();
  click("ANAGRAFHMHKVN");
  ASSERT_EQ(canvas().calls.size(), 1u);
  EXPECT_EQ(canvas().calls[0].text, "0");
}

}  // namespace
}  // namespace zenko::drawing
