// Where the instrument file's screen and its button on the general data stand: every control
// inside its window and its frame, none over another that is shown with it.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/all_screens.h"
#include "platform/desktop.h"

namespace zenko {
namespace {

using platform::Control;

struct Box {
  int l, t, r, b;
};

// In the window's coordinates: a control in a frame is placed from the frame's corner.
Box boxOf(const Control& c) {
  int l = c.left, t = c.top;
  if (c.container) {
    l += c.container->left;
    t += c.container->top;
  }
  return {l, t, l + c.width, t + c.height};
}

bool apart(const Box& a, const Box& b) {
  return a.r <= b.l || b.r <= a.l || a.b <= b.t || b.b <= a.t;
}

class Layout : public ::testing::Test {
 protected:
  Layout() : d(port) { app::registerAllScreens(d); }
  platform::RecordingPort port;
  platform::Desktop d;
};

TEST_F(Layout, TheInstrumentScreensControlsStandApartInsideTheWindow) {
  const platform::Form& f = d.screen("DEDOMENAORGANOY");
  // The question before a replacement takes the place of the buttons; they never show together.
  const std::set<std::string> question = {"Label8", "OXI", "NAI"};
  const std::set<std::string> buttons = {"Command1", "Command2", "Command6"};
  const auto& cs = f.controls();
  for (size_t i = 0; i < cs.size(); ++i) {
    const Control& p = *cs[i];
    SCOPED_TRACE(p.fullName());
    ASSERT_GE(p.left, 0);
    ASSERT_GE(p.top, 0);
    const Box a = boxOf(p);
    EXPECT_LE(a.r, f.width);
    EXPECT_LE(a.b, f.height);
    if (p.container) {
      EXPECT_LE(p.left + p.width, p.container->width);
      EXPECT_LE(p.top + p.height, p.container->height);
    }
    for (size_t j = i + 1; j < cs.size(); ++j) {
      const Control& q = *cs[j];
      if (p.container == &q || q.container == &p) continue;
      if ((question.count(p.name()) && buttons.count(q.name())) ||
          (buttons.count(p.name()) && question.count(q.name())))
        continue;
      EXPECT_TRUE(apart(a, boxOf(q))) << q.fullName();
    }
  }
}

TEST_F(Layout, TheGeneralDataButtonStandsInTheKindsOfDataClearOfEverything) {
  const platform::Form& f = d.screen("GENIKADEDOMENA");
  const Control& button = *f.control("Command3");
  EXPECT_EQ(button.caption, "ΑΠΟ ΑΡΧΕΙΟ ΟΡΓΑΝΟΥ");
  const Control& kinds = *f.control("Frame1(0)");
  ASSERT_EQ(button.container, &kinds);
  EXPECT_LE(button.left + button.width, kinds.width);
  EXPECT_LE(button.top + button.height, kinds.height);
  const Box b = boxOf(button);
  for (const Control* c : f.controls()) {
    if (c == &button || c == &kinds) continue;
    EXPECT_TRUE(apart(b, boxOf(*c))) << c->fullName();
  }
  // The taller frame leaves the groups below it above the OK buttons.
  const int okTop = f.control("Command1")->top;
  for (int k = 0; k < 5; ++k) {
    const Control& frame = *f.control("Frame1(" + std::to_string(k) + ")");
    EXPECT_LE(frame.top + frame.height, okTop) << k;
    if (k > 0) {
      const Control& above = *f.control("Frame1(" + std::to_string(k - 1) + ")");
      EXPECT_LE(above.top + above.height, frame.top) << k;
    }
  }
}

}  // namespace
}  // namespace zenko
