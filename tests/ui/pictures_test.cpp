// The explanatory pictures of the general data screen: each one compiled in, drawable by Qt SVG,
// carrying the symbols of its traverse kind, and drawn by the adapter into its window.
#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QSvgRenderer>
#include <string>
#include <vector>

#include "platform/desktop.h"
#include "text/embedded.h"
#include "ui/qt_desktop.h"
#include "ui/screen_window.h"

namespace zenko::ui {
namespace {

struct PictureCase {
  const char* file;
  std::vector<const char*> shows;    // labels the picture must carry
  std::vector<const char*> lacks;    // labels of other kinds it must not carry
};

// The symbols are those of the screen's field labels, so a swapped file shows at once.
const std::vector<PictureCase> kPictures = {
    {"traverse_kind_9.svg", {"Κ1", "Κn"}, {"Κα", "Κτ", "Bα", "Bτ", "i", "j"}},
    {"traverse_kind_10.svg", {"Κ1", "Κn"}, {"Κα", "Κτ", "Bα", "Bτ", "i", "j"}},
    {"traverse_kind_11.svg", {"Κ1", "Κn", "Κα", "Κτ", "Bα", "Bτ"}, {"i", "j"}},
    {"traverse_kind_12.svg", {"i", "j"}, {"Κα", "Κτ", "Bα", "Bτ"}},
    {"traverse_kind_13.svg", {"Κ1"}, {"Κα", "Κτ", "Bα", "Bτ", "i", "j"}},
    {"traverse_kind_14.svg", {"Κ1", "Κα", "Bα", "Bτ"}, {"Κτ", "i", "j"}},
    {"traverse_kind_17.svg", {"Κ1", "Κα", "Bα"}, {"Κτ", "Bτ", "i", "j"}},
    {"traverse_branch.svg", {"Κn+1", "Κn+2"}, {"Κα", "Κτ", "Bα", "Bτ", "i", "j"}},
};

bool hasLabel(std::string_view svg, const std::string& label) {
  return svg.find(">" + label + "</text>") != std::string_view::npos;
}

TEST(Pictures, EachIsCompiledInDrawableAndCarriesItsSymbols) {
  for (const auto& pc : kPictures) {
    SCOPED_TRACE(pc.file);
    auto data = embedded(pc.file);
    ASSERT_TRUE(data.has_value());
    for (const char* l : pc.shows) EXPECT_TRUE(hasLabel(*data, l)) << l;
    for (const char* l : pc.lacks) EXPECT_FALSE(hasLabel(*data, l)) << l;

    QSvgRenderer svg(QByteArray(data->data(), static_cast<qsizetype>(data->size())));
    ASSERT_TRUE(svg.isValid());
    EXPECT_EQ(svg.viewBoxF(), QRectF(0, 0, 400, 280));

    QImage img(400, 280, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    svg.render(&p);
    p.end();
    // A line drawing: some ink, far from a blank or a solid block, and a white margin.
    int dark = 0;
    bool borderWhite = true;
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x) {
        bool ink = qGray(img.pixel(x, y)) < 128;
        dark += ink;
        if (ink && (x < 3 || y < 3 || x >= img.width() - 3 || y >= img.height() - 3)) borderWhite = false;
      }
    double share = double(dark) / (img.width() * img.height());
    EXPECT_GT(share, 0.01);
    EXPECT_LT(share, 0.15);
    EXPECT_TRUE(borderWhite);
  }
}

class PictureForm : public platform::Form {
 public:
  explicit PictureForm(platform::Desktop& d) : Form(d, "PICTURES") {
    caption = "PICTURES";
    width = 12000;
    height = 6000;
    Picture1.setGeometry(300, 300, 6000, 4200);
    Picture1.picture = "traverse_kind_11.svg";
    Picture2.setGeometry(9600, 300, 1500, 1500);
  }
  platform::Control Picture1{*this, "Picture1", platform::ControlKind::Picture};
  platform::Control Picture2{*this, "Picture2", platform::ControlKind::Picture};  // no data file
};

TEST(Pictures, TheAdapterDrawsANamedPictureIntoItsBox) {
  QtDesktop adapter;
  auto& d = adapter.desktop();
  d.registerScreen("PICTURES", [](platform::Desktop& desk) { return std::make_unique<PictureForm>(desk); });
  d.show("PICTURES");
  adapter.mirror();
  auto& form = d.screen<PictureForm>("PICTURES");
  ScreenWindow* win = adapter.window("PICTURES");
  ASSERT_NE(win, nullptr);
  QLabel* label = win->pictureFor(&form.Picture1);
  ASSERT_NE(label, nullptr);
  QPixmap shown = label->pixmap();
  ASSERT_FALSE(shown.isNull());
  EXPECT_EQ(label->size(), QSize(400, 280));
  // Fits inside the frame, keeping the 400:280 shape.
  QSize inner = shown.deviceIndependentSize().toSize();
  EXPECT_LE(inner.width(), 400);
  EXPECT_LE(inner.height(), 280);
  EXPECT_GT(inner.width(), 390);
  QImage img = shown.toImage();
  EXPECT_EQ(img.pixelColor(2, 2), QColor(Qt::white));
  // Mirrors that change nothing keep the drawing; a new name draws the new picture.
  adapter.mirror();
  EXPECT_EQ(label->pixmap().cacheKey(), shown.cacheKey());
  form.Picture1.picture = "traverse_kind_17.svg";
  adapter.mirror();
  EXPECT_NE(label->pixmap().toImage(), img);
  EXPECT_EQ(label->frameShape(), QFrame::Box);
  // A wider box: drawn anew, centred, not stretched, so its side strips stay white.
  form.Picture1.width = 9000;
  adapter.mirror();
  QImage wide = label->pixmap().toImage();
  ASSERT_GE(wide.width(), 590);
  auto whiteColumns = [&](int from, int to) {
    for (int x = from; x < to; ++x)
      for (int y = 0; y < wide.height(); ++y)
        if (wide.pixelColor(x, y) != QColor(Qt::white)) return false;
    return true;
  };
  EXPECT_TRUE(whiteColumns(0, 95));
  EXPECT_TRUE(whiteColumns(wide.width() - 95, wide.width()));
  EXPECT_FALSE(whiteColumns(100, wide.width() - 100));
  // A hidden picture stays hidden; a picture without a data file is left blank.
  form.Picture1.visible = false;
  adapter.mirror();
  EXPECT_FALSE(label->isVisibleTo(win));
  QLabel* plain = win->pictureFor(&form.Picture2);
  ASSERT_NE(plain, nullptr);
  EXPECT_TRUE(plain->pixmap().isNull());
  EXPECT_EQ(plain->frameShape(), QFrame::NoFrame);
}

}  // namespace
}  // namespace zenko::ui
