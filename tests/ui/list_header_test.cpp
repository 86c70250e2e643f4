// The archive list's header stands over the columns of its rows, as rendered: the description
// and owners of a row begin under "ΠΕΡΙΓΡΑΦΗ" and "ΕΡΓΟΔΟΤΕΣ".
#include <QImage>
#include <QListWidget>
#include <vector>

#include "app/all_screens.h"
#include "jobs/catalogue.h"
#include "jobs/lifecycle.h"
#include "jobs/sections.h"
#include "ui_fixture.h"

namespace zenko::ui {
namespace {

// Where the groups of words on a band of the image begin: a group is ink separated from the
// next by a gap wider than `gap` pixels.
std::vector<int> groupStarts(const QImage& img, QRect band, int gap) {
  std::vector<int> starts;
  band &= img.rect();
  int lastInk = -1000000;
  for (int x = band.left(); x <= band.right(); ++x) {
    bool ink = false;
    for (int y = band.top(); y <= band.bottom() && !ink; ++y) ink = qGray(img.pixel(x, y)) < 110;
    if (!ink) continue;
    if (x - lastInk > gap) starts.push_back(x);
    lastInk = x;
  }
  return starts;
}

TEST_F(Smoke, TheListHeaderStandsOverTheColumnsOfItsRows) {
  ASSERT_TRUE(jobs::openOrCreateJob(root_, "ΑΓΡΟΣ").ok());
  ASSERT_TRUE(jobs::WRITESITE({root_, "ΑΓΡΟΣ"}, {"ΠΕΡΙΟΧΗ ΛΑΚΚΑ", "ΕΡΓΟΔΟΤΗΣ Α"}).ok());
  auto& d = adapter.desktop();
  d.state.rootOverride = root_;
  app::registerAllScreens(d);
  d.start("ANOIGMA");
  click("ANOIGMA", "BUTTONARXEIOY");
  auto* header = widget<QLabel>("ANOIGMA", "Label2");
  auto* list = widget<QListWidget>("ANOIGMA", "List1");
  ASSERT_NE(header, nullptr);
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->count(), 1);

  // The offscreen screen is smaller than the screens the program is used on.
  win("ANOIGMA")->resize(1600, 1000);
  QImage img = win("ANOIGMA")->grab().toImage();
  QRect headerBand = header->geometry();
  QRect rowBand = list->visualItemRect(list->item(0));
  rowBand.moveTopLeft(list->viewport()->mapTo(win("ANOIGMA"), rowBand.topLeft()));
  // Blanks between words of a column are one character wide; between columns, a dozen.
  const int gap = 3 * header->fontMetrics().horizontalAdvance('M');
  auto headerStarts = groupStarts(img, headerBand, gap);
  auto rowStarts = groupStarts(img, rowBand, gap);
  auto show = [](const std::vector<int>& v) {
    std::string s;
    for (int x : v) s += std::to_string(x) + " ";
    return s;
  };
  ASSERT_EQ(headerStarts.size(), 3u) << show(headerStarts);
  ASSERT_EQ(rowStarts.size(), 3u) << show(rowStarts);
  // The header's letters are 1.25 times the rows': over the 66 letters between its two words
  // the columns part by 17 pixels, split between the two; the letters' own places in their
  // cells add a pixel or two.
  EXPECT_NEAR(headerStarts[1], rowStarts[1], 10) << "description column " << show(headerStarts)
                                                 << "/ " << show(rowStarts);
  EXPECT_NEAR(headerStarts[2], rowStarts[2], 10) << "owners column";
}

}  // namespace
}  // namespace zenko::ui
