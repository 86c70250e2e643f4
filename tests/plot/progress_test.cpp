// The PDF's progress as the desktop program's dialog hears it, on the devices themselves.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "plot/qt/painter.h"
#include "plot/sheet.h"

namespace zenko::plot {
namespace {

void ensureApplication() {
  if (QCoreApplication::instance()) return;
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  static int argc = 1;
  static char name[] = "plot_tests";
  static char* argv[] = {name, nullptr};
  static QGuiApplication app(argc, argv);
}

// `side` x `side` points 10 m apart, each joined to its eastern neighbour.
jobs::DrawingValues mesh(int side) {
  jobs::DrawingValues v;
  const int n = side * side;
  v.points.resize(static_cast<size_t>(n) + 1);
  v.lines.resize(static_cast<size_t>(n - side) + 1);
  for (int i = 1; i <= n; ++i) {
    auto& p = v.points[static_cast<size_t>(i)];
    p.X = 1000 + ((i - 1) % side) * 10.0;
    p.Y = 2000 + ((i - 1) / side) * 10.0;
    p.Z = 100;
    p.STATUS = 1;
    p.LABELPOS = 1;
  }
  int k = 0;
  for (int i = 1; i <= n; ++i) {
    if (i % side == 0) continue;
    auto& l = v.lines[static_cast<size_t>(++k)];
    l.START = i;
    l.END = i + 1;
    l.STATUS = 1;
  }
  return v;
}

TEST(PdfProgress, RisesSheetBySheetToTheWholeAndChangesNothingInThePdf) {
  ensureApplication();
  // 300 m square at 1:500 on A4: several sheets.
  const Request req{.scale = "500", .paper = Paper::A4, .tile = true, .date = "01/01/2025"};
  auto plan = makePlan(mesh(31), jobs::GeneralData{}, jobs::SiteData{}, "PROGRESS", req);
  ASSERT_TRUE(plan.ok()) << plan.message();
  ASSERT_GT(plan->sheetCount(), 2);

  std::vector<double> heard;
  std::string bytes, why;
  ASSERT_TRUE(writePdf(*plan, bytes, why, [&](double part) { heard.push_back(part); })) << why;
  ASSERT_FALSE(heard.empty());
  // Every sheet begun is heard, and the whole at the end.
  EXPECT_GE(heard.size(), static_cast<size_t>(plan->sheetCount()));
  EXPECT_DOUBLE_EQ(heard.back(), 1.0);
  for (size_t i = 0; i < heard.size(); ++i) {
    EXPECT_GE(heard[i], 0.0) << i;
    EXPECT_LE(heard[i], 1.0) << i;
    if (i > 0) EXPECT_GE(heard[i], heard[i - 1]) << "progress went back at report " << i;
  }
  // Halfway through the sheets, the part heard is neither nothing nor the whole.
  EXPECT_GT(heard[heard.size() / 2], 0.05);
  EXPECT_LT(heard[heard.size() / 2], 0.95);

  // Following the progress does not change what is written.
  std::string plain;
  ASSERT_TRUE(writePdf(*plan, plain, why)) << why;
  EXPECT_EQ(plain.substr(0, 5), "%PDF-");
  const auto pages = [](const std::string& s) {
    size_t n = 0;
    for (size_t at = s.find("/Type /Page\n"); at != std::string::npos; at = s.find("/Type /Page\n", at + 1)) ++n;
    return n;
  };
  EXPECT_EQ(pages(plain), static_cast<size_t>(plan->sheetCount()));
  EXPECT_EQ(pages(bytes), pages(plain));
}

}  // namespace
}  // namespace zenko::plot
