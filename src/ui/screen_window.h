#pragma once
// One top-level window showing one screen model: built once, then mirrored after every event.

#include <QString>
#include <QWidget>
#include <QPointF>
#include <map>
#include <vector>

#include "platform/form.h"

class QLabel;
class QTimer;

namespace zenko::ui {

class QtDesktop;

class ScreenWindow : public QWidget {
  Q_OBJECT
 public:
  ScreenWindow(QtDesktop& adapter, platform::Form& form);

  platform::Form& form() const { return *form_; }
  // Its model was closed: the window hides, takes no more events and is deleted later.
  void detach();
  bool detached() const { return form_ == nullptr; }
  // Copies the model's state into the widgets.
  void mirror(bool shown, bool active);
  QWidget* widgetFor(const platform::Control* c) const;
  const platform::Control* controlFor(const QWidget* w) const;
  // The drawing surface (a Picture control showing an image), when the screen has one.
  QLabel* pictureFor(const platform::Control* c) const;
  // Under a window manager a window stays above the one it names (nullptr: none).
  void stayAbove(ScreenWindow* below);

 protected:
  void closeEvent(QCloseEvent* e) override;
  bool eventFilter(QObject* obj, QEvent* e) override;
  // The screen's own drawing surface, where it has one.
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  void build();
  QWidget* makeWidget(platform::Control& c, QWidget* parent);
  void mirrorControl(platform::Control& c, QWidget* w);
  // Draws the control's picture (a data file) into its label.
  void showPicture(const platform::Control& c, QLabel* l);
  void mirrorSurface();
  void fitCaption(const platform::Control& c, QLabel* l);
  void surfaceMouse(QMouseEvent* e, platform::MouseAction a);

  QtDesktop* adapter_;
  platform::Form* form_;
  std::map<const platform::Control*, QWidget*> widgets_;
  std::map<const platform::Control*, QString> pictures_;  // what each picture label shows
  std::map<const platform::Control*, QString> fitted_;    // the caption and box each label fits
  bool placed_ = false;
  unsigned surfaceVersion_ = 0;
  std::vector<QPointF> flashes_;  // new points blinking over the surface
  int flashPhase_ = 0;
  QTimer* flashTimer_ = nullptr;
};

}  // namespace zenko::ui
