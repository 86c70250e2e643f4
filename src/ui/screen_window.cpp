#include "ui/screen_window.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSvgRenderer>
#include <QTimer>
#include <QValidator>
#include <QWheelEvent>
#include <QWindow>

#include "platform/canvas.h"
#include "text/embedded.h"
#include "ui/image_canvas.h"
#include "ui/fonts.h"
#include "ui/qt_desktop.h"

namespace zenko::ui {

using platform::Control;
using platform::ControlKind;

namespace {

constexpr int kTwipsPerPixel = 15;
int px(int twips) { return twips / kTwipsPerPixel; }

QColor colour(int rgb) { return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF); }

QString qs(const std::string& s) { return QString::fromStdString(s); }

// Refuses, as it is typed, what the field would not keep: characters a job file cannot hold.
class FieldValidator : public QValidator {
 public:
  FieldValidator(const Control& c, QObject* parent) : QValidator(parent), control_(&c) {}
  State validate(QString& input, int&) const override {
    std::string typed = input.toStdString();
    return platform::acceptTyped(*control_, typed) == typed ? Acceptable : Invalid;
  }

 private:
  const Control* control_;
};

// The named picture of the program's data drawn to fit the box, centred on white; a null
// pixmap when there is no such picture.
QPixmap renderPicture(const std::string& name, QSize box, qreal ratio) {
  auto data = embedded(name);
  if (!data || box.isEmpty()) return {};
  QSvgRenderer svg(QByteArray(data->data(), static_cast<qsizetype>(data->size())));
  if (!svg.isValid()) return {};
  QSize device = box * ratio;
  QPixmap pm(device);
  pm.fill(Qt::white);
  QSizeF fit = svg.viewBoxF().size().scaled(QSizeF(device), Qt::KeepAspectRatio);
  QRectF target(QPointF((device.width() - fit.width()) / 2, (device.height() - fit.height()) / 2), fit);
  QPainter painter(&pm);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  svg.render(&painter, target);
  painter.end();
  pm.setDevicePixelRatio(ratio);
  return pm;
}

}  // namespace

ScreenWindow::ScreenWindow(QtDesktop& adapter, platform::Form& form)
    : QWidget(nullptr), adapter_(&adapter), form_(&form) {
  setObjectName(qs(form.name()));
  build();
}

void ScreenWindow::build() {
  setWindowTitle(qs(form_->caption));
  // Screens of a fixed size are dialogs: a close box, no minimise or maximise; the background
  // has no box at all, since closing it means nothing.
  if (form_->backdrop) {
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowStaysOnBottomHint);
  } else if (!form_->maximised) {
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
  }
  // Modal over the window it stays above (stayAbove): a window manager then keeps it on top
  // when the one behind is clicked, as the screens behind the active one take no input anyway.
  if (!form_->backdrop) setWindowModality(Qt::WindowModal);
  if (form_->backColour >= 0) {
    QPalette pal = palette();
    pal.setColor(QPalette::Window, colour(form_->backColour));
    setPalette(pal);
    setAutoFillBackground(true);
  }
  // Frames first, so the controls inside them have their parent ready.
  for (Control* c : form_->controls())
    if (c->kind() == ControlKind::Frame) widgets_[c] = makeWidget(*c, this);
  for (Control* c : form_->controls()) {
    if (c->kind() == ControlKind::Frame) continue;
    QWidget* parent = this;
    if (c->container) parent = widgets_.at(c->container);
    widgets_[c] = makeWidget(*c, parent);
  }
  installEventFilter(this);
  for (auto& [c, w] : widgets_) w->installEventFilter(this);
  if (form_->canvas()) {
    // The pointer shapes belong to the bare surface; the controls keep their own.
    setMouseTracking(true);
    for (auto& [c, w] : widgets_)
      if (c->kind() != ControlKind::TextBox) w->setCursor(Qt::ArrowCursor);
    flashTimer_ = new QTimer(this);
    flashTimer_->setInterval(120);
    connect(flashTimer_, &QTimer::timeout, this, [this] {
      if (++flashPhase_ >= 4) {
        flashTimer_->stop();
        flashes_.clear();
      }
      update();
    });
  }
}

QWidget* ScreenWindow::makeWidget(Control& c, QWidget* parent) {
  QWidget* w = nullptr;
  std::string screen = form_->name(), name = c.fullName();
  auto& d = adapter_->desktop();
  switch (c.kind()) {
    case ControlKind::Label:
    case ControlKind::Picture: {
      auto* l = new QLabel(parent);
      l->setTextFormat(Qt::PlainText);
      // A label wraps its caption at blanks within its box, as labels on these screens always did.
      l->setWordWrap(c.kind() == ControlKind::Label);
      w = l;
      break;
    }
    case ControlKind::TextBox: {
      auto* e = new QLineEdit(parent);
      e->setValidator(new FieldValidator(c, e));
      connect(e, &QLineEdit::textEdited, this, [this, &d, screen, name](const QString& t) {
        adapter_->userEvent([&] { return d.type(screen, name, t.toStdString()); });
      });
      w = e;
      break;
    }
    case ControlKind::Button: {
      auto* b = new QPushButton(parent);
      b->setAutoDefault(false);
      w = b;
      break;
    }
    case ControlKind::OptionButton: {
      auto* r = new QRadioButton(parent);
      r->setAutoExclusive(false);  // the model keeps the group
      w = r;
      break;
    }
    case ControlKind::CheckBox:
      w = new QCheckBox(parent);
      break;
    case ControlKind::Frame:
      w = new QGroupBox(parent);
      break;
    case ControlKind::ListBox: {
      auto* l = new QListWidget(parent);
      l->setSelectionMode(QAbstractItemView::SingleSelection);
      l->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
      connect(l, &QListWidget::itemClicked, this, [this, &d, l, screen, name](QListWidgetItem* it) {
        int row = l->row(it);
        adapter_->userEvent([&] { return d.select(screen, name, row); });
      });
      w = l;
      break;
    }
  }
  // Buttons, option buttons and check boxes: a click goes to the model, which sets values.
  if (auto* b = qobject_cast<QAbstractButton*>(w)) {
    connect(b, &QAbstractButton::clicked, this, [this, &d, screen, name] {
      adapter_->userEvent([&] { return d.click(screen, name); });
    });
  }
  w->setObjectName(qs(name));
  w->setFont(fontFor(c.font));
  if (c.left >= 0) w->setGeometry(px(c.left), px(c.top), px(c.width), px(c.height));
  if (c.kind() == ControlKind::Picture) showPicture(c, static_cast<QLabel*>(w));
  return w;
}

void ScreenWindow::detach() {
  form_ = nullptr;
  widgets_.clear();
  pictures_.clear();
  fitted_.clear();
  flashes_.clear();
  if (flashTimer_) flashTimer_->stop();
  hide();
}

void ScreenWindow::showPicture(const Control& c, QLabel* l) {
  if (c.picture.empty()) {
    // A picture control without a data file is someone else's surface (the editor's drawing).
    if (pictures_.erase(&c) > 0) {
      l->clear();
      l->setFrameShape(QFrame::NoFrame);
    }
    return;
  }
  // Rendering is the costly part of a mirror: only when the picture or its box changed.
  QString key = qs(c.picture) + QStringLiteral("@%1x%2").arg(l->width()).arg(l->height());
  auto it = pictures_.find(&c);
  if (it != pictures_.end() && it->second == key) return;
  pictures_[&c] = key;
  l->setFrameShape(QFrame::Box);
  l->setLineWidth(1);
  l->setAlignment(Qt::AlignCenter);
  QPalette pal = l->palette();
  pal.setColor(QPalette::Window, Qt::white);
  pal.setColor(QPalette::WindowText, Qt::black);
  l->setPalette(pal);
  l->setAutoFillBackground(true);
  QPixmap pm = renderPicture(c.picture, l->contentsRect().size(), l->devicePixelRatioF());
  if (pm.isNull()) {
    l->clear();
    qWarning("no picture %s", c.picture.c_str());
    return;
  }
  l->setPixmap(pm);
}

QWidget* ScreenWindow::widgetFor(const Control* c) const {
  auto it = widgets_.find(c);
  return it == widgets_.end() ? nullptr : it->second;
}

const Control* ScreenWindow::controlFor(const QWidget* w) const {
  for (const auto& [c, widget] : widgets_)
    if (widget == w) return c;
  return nullptr;
}

QLabel* ScreenWindow::pictureFor(const Control* c) const {
  return qobject_cast<QLabel*>(widgetFor(c));
}

void ScreenWindow::mirrorControl(Control& c, QWidget* w) {
  w->setVisible(c.visible);
  w->setEnabled(c.enabled);
  if (c.left >= 0) {
    QRect r(px(c.left), px(c.top), px(c.width), px(c.height));
    if (w->geometry() != r) w->setGeometry(r);
  }
  if (c.foreColour >= 0 || c.backColour >= 0) {
    QPalette pal = w->palette();
    if (c.foreColour >= 0) {
      pal.setColor(QPalette::WindowText, colour(c.foreColour));
      pal.setColor(QPalette::Text, colour(c.foreColour));
    }
    if (c.backColour >= 0) {
      pal.setColor(QPalette::Window, colour(c.backColour));
      pal.setColor(QPalette::Base, colour(c.backColour));
      // A push button paints its face with the button colour.
      if (c.kind() == ControlKind::Button) pal.setColor(QPalette::Button, colour(c.backColour));
      // An option painted in its colour shows its mark in a colour that stands out from it.
      if (c.kind() == ControlKind::OptionButton && c.foreColour < 0)
        pal.setColor(QPalette::Text, colour(c.backColour).lightness() < 128 ? Qt::white : Qt::black);
      w->setAutoFillBackground(true);
    }
    w->setPalette(pal);
  }
  switch (c.kind()) {
    case ControlKind::Label: {
      auto* l = static_cast<QLabel*>(w);
      if (l->text() != qs(c.caption)) l->setText(qs(c.caption));
      fitCaption(c, l);
      Qt::Alignment h = c.alignment == 2 ? Qt::AlignHCenter : c.alignment == 1 ? Qt::AlignRight : Qt::AlignLeft;
      l->setAlignment(h | Qt::AlignVCenter);
      break;
    }
    case ControlKind::Picture:
      showPicture(c, static_cast<QLabel*>(w));
      break;
    case ControlKind::TextBox: {
      auto* e = static_cast<QLineEdit*>(w);
      e->setMaxLength(c.maxLength > 0 ? c.maxLength : 32767);
      Qt::Alignment h = c.alignment == 2 ? Qt::AlignHCenter : c.alignment == 1 ? Qt::AlignRight : Qt::AlignLeft;
      if (e->alignment() != (h | Qt::AlignVCenter)) e->setAlignment(h | Qt::AlignVCenter);
      if (e->text() != qs(c.text)) e->setText(qs(c.text));
      break;
    }
    case ControlKind::Button:
      static_cast<QPushButton*>(w)->setText(qs(c.caption));
      break;
    case ControlKind::OptionButton: {
      auto* r = static_cast<QRadioButton*>(w);
      r->setText(qs(c.caption));
      r->setChecked(c.value != 0);
      break;
    }
    case ControlKind::CheckBox: {
      auto* b = static_cast<QCheckBox*>(w);
      b->setText(qs(c.caption));
      b->setChecked(c.value != 0);
      break;
    }
    case ControlKind::Frame:
      static_cast<QGroupBox*>(w)->setTitle(qs(c.caption));
      break;
    case ControlKind::ListBox: {
      auto* l = static_cast<QListWidget*>(w);
      bool same = l->count() == static_cast<int>(c.items.size());
      for (int i = 0; same && i < l->count(); ++i)
        same = l->item(i)->text() == qs(c.items[static_cast<size_t>(i)]);
      if (!same) {
        l->clear();
        for (const auto& row : c.items) l->addItem(qs(row));
      }
      if (l->currentRow() != c.listIndex) l->setCurrentRow(c.listIndex);
      break;
    }
  }
}

void ScreenWindow::fitCaption(const Control& c, QLabel* l) {
  // The screens were laid out for narrower faces than the ones installed here: a caption that
  // would spill over its box (or wrap, where it must stand on one line) gets a smaller size.
  QString key = qs(c.caption) + QStringLiteral("@%1x%2 %3 %4 %5 %6")
                                    .arg(l->width()).arg(l->height()).arg(qs(c.font.name))
                                    .arg(c.font.size).arg(c.font.bold).arg(c.wrap);
  auto it = fitted_.find(&c);
  if (it != fitted_.end() && it->second == key) return;
  fitted_[&c] = key;
  l->setWordWrap(c.wrap);
  QFont font = fontFor(c.font);
  QRect box = l->contentsRect();
  auto fits = [&](const QFont& f) {
    QFontMetrics fm(f);
    if (!c.wrap) return fm.horizontalAdvance(qs(c.caption)) <= box.width() && fm.height() <= box.height();
    QRect need = fm.boundingRect(QRect(0, 0, box.width(), 1 << 20), Qt::TextWordWrap, qs(c.caption));
    return need.height() <= box.height() && need.width() <= box.width();
  };
  constexpr double kSmallest = 6;
  while (font.pointSizeF() > kSmallest && !fits(font))
    font.setPointSizeF(std::max(kSmallest, font.pointSizeF() - 0.25));
  if (l->font() != font) l->setFont(font);
}

void ScreenWindow::mirrorSurface() {
  auto* canvas = dynamic_cast<ImageCanvas*>(form_->canvas());
  if (!canvas) return;
  static const std::map<platform::Pointer, Qt::CursorShape> kShapes = {
      {platform::Pointer::Default, Qt::ArrowCursor}, {platform::Pointer::Cross, Qt::CrossCursor},
      {platform::Pointer::Arrow, Qt::ArrowCursor},   {platform::Pointer::NoDrop, Qt::ForbiddenCursor},
      {platform::Pointer::SizeAll, Qt::SizeAllCursor}};
  Qt::CursorShape shape = kShapes.at(form_->pointer);
  if (cursor().shape() != shape) setCursor(shape);
  if (canvas->version() != surfaceVersion_) {
    surfaceVersion_ = canvas->version();
    update();
  }
  auto fresh = canvas->takeFlashes();
  if (!fresh.empty()) {
    // The blink plays after the event, over the surface; the surface itself is not touched.
    flashes_ = std::move(fresh);
    flashPhase_ = 0;
    flashTimer_->start();
    update();
  }
}

void ScreenWindow::paintEvent(QPaintEvent* e) {
  if (detached()) return QWidget::paintEvent(e);
  auto* canvas = dynamic_cast<ImageCanvas*>(form_->canvas());
  if (!canvas) return QWidget::paintEvent(e);
  QPainter p(this);
  p.drawImage(0, 0, canvas->image());
  if (!flashes_.empty() && flashPhase_ % 2 == 0) {
    p.setPen(QColor(192, 0, 0));
    for (const QPointF& at : flashes_) {
      QPoint c(static_cast<int>(std::floor(at.x())), static_cast<int>(std::floor(at.y())));
      p.drawEllipse(c, 1, 1);
      p.drawEllipse(c, 4, 4);
    }
  }
}

void ScreenWindow::surfaceMouse(QMouseEvent* e, platform::MouseAction a) {
  if (detached() || !form_->canvas()) return;
  QPoint at = e->position().toPoint();
  if (childAt(at)) return;  // on a control, not on the surface
  std::string screen = form_->name();
  auto& d = adapter_->desktop();
  int x = at.x() * kTwipsPerPixel, y = at.y() * kTwipsPerPixel;
  adapter_->userEvent([&] { return d.mouse(screen, a, x, y); });
}

void ScreenWindow::wheelEvent(QWheelEvent* e) {
  if (detached() || !form_->canvas()) return QWidget::wheelEvent(e);
  QPoint at = e->position().toPoint();
  if (childAt(at)) return QWidget::wheelEvent(e);  // over a control, not the surface
  int delta = e->angleDelta().y();
  if (delta == 0) return;
  std::string screen = form_->name();
  auto& d = adapter_->desktop();
  int x = at.x() * kTwipsPerPixel, y = at.y() * kTwipsPerPixel;
  adapter_->userEvent([&] { return d.wheel(screen, delta, x, y); });
  e->accept();
}

void ScreenWindow::mousePressEvent(QMouseEvent* e) { surfaceMouse(e, platform::MouseAction::Down); }
void ScreenWindow::mouseMoveEvent(QMouseEvent* e) { surfaceMouse(e, platform::MouseAction::Move); }
void ScreenWindow::mouseReleaseEvent(QMouseEvent* e) { surfaceMouse(e, platform::MouseAction::Up); }

void ScreenWindow::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  if (detached() || !form_->canvas()) return;
  // After the event that showed the window, as the window system would deliver it.
  QTimer::singleShot(0, this, [this] {
    if (detached()) return;
    int w = width() * kTwipsPerPixel, h = height() * kTwipsPerPixel;
    if (w == form_->width && h == form_->height) return;
    std::string screen = form_->name();
    auto& d = adapter_->desktop();
    adapter_->userEvent([&] { return d.resize(screen, w, h); });
  });
}

void ScreenWindow::mirror(bool shown, bool active) {
  if (windowTitle() != qs(form_->caption)) setWindowTitle(qs(form_->caption));
  for (auto& [c, w] : widgets_) mirrorControl(*const_cast<Control*>(c), w);
  mirrorSurface();
  if (!shown) {
    if (isVisible()) hide();
    return;
  }
  if (!placed_) {
    placed_ = true;
    if (form_->maximised) {
      // Without a window manager "maximised" means nothing: take the whole screen ourselves.
      setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
      showMaximized();
    } else {
      setFixedSize(px(form_->width), px(form_->height));
      QRect avail = QGuiApplication::primaryScreen()->availableGeometry();
      move(avail.center() - rect().center());
      show();
    }
  } else if (!isVisible()) {
    form_->maximised ? showMaximized() : show();
  }
  if (active) {
    if (const Control* fc = form_->focus())
      if (QWidget* w = widgetFor(fc); w && w->isVisible() && !w->hasFocus()) w->setFocus();
  }
}

void ScreenWindow::stayAbove(ScreenWindow* below) {
  winId();  // the native window must exist to carry the hint
  QWindow* parent = below ? below->windowHandle() : nullptr;
  if (windowHandle()->transientParent() != parent) windowHandle()->setTransientParent(parent);
}

void ScreenWindow::closeEvent(QCloseEvent* e) {
  e->ignore();  // the model decides whether and how the screen goes
  if (detached() || adapter_->mirroring() || adapter_->desktop().ended()) return;
  std::string screen = form_->name();
  auto& d = adapter_->desktop();
  adapter_->userEvent([&] { return d.close(screen); });
}

bool ScreenWindow::eventFilter(QObject* obj, QEvent* e) {
  if (detached()) return QWidget::eventFilter(obj, e);
  if (e->type() == QEvent::Enter && form_->canvas()) {
    // A screen with a drawing surface sets its pointer by where the mouse goes; after the
    // event, so the widget the mouse entered is not mirrored while it takes the event.
    if (const Control* c = controlFor(qobject_cast<QWidget*>(obj))) {
      std::string screen = form_->name(), name = c->fullName();
      QTimer::singleShot(0, this, [this, screen, name] {
        if (detached()) return;
        auto& d = adapter_->desktop();
        adapter_->userEvent([&] { return d.hover(screen, name); });
      });
    }
  }
  if (e->type() != QEvent::KeyPress) return QWidget::eventFilter(obj, e);
  auto* k = static_cast<QKeyEvent*>(e);
  auto& d = adapter_->desktop();
  std::string screen = form_->name();
  // The editor's history keys, wherever the focus is on its screen (a field's own undo would
  // only take back typing).
  if (form_->canvas() && (k->modifiers() & Qt::ControlModifier) &&
      (k->key() == Qt::Key_Z || k->key() == Qt::Key_Y)) {
    bool redo = k->key() == Qt::Key_Y || (k->modifiers() & Qt::ShiftModifier);
    adapter_->userEvent([&] { return d.key(screen, redo ? platform::Key::CtrlY : platform::Key::CtrlZ); });
    return true;
  }
  if (k->key() == Qt::Key_Escape) {
    adapter_->userEvent([&] { return d.key(screen, platform::Key::Esc); });
    return true;
  }
  if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
    const Control* c = controlFor(qobject_cast<QWidget*>(obj));
    if (c && c->kind() == ControlKind::TextBox) {
      std::string name = c->fullName();
      adapter_->userEvent([&] { return d.enter(screen, name); });
    } else {
      adapter_->userEvent([&] { return d.key(screen, platform::Key::Enter); });
    }
    return true;
  }
  return QWidget::eventFilter(obj, e);
}

}  // namespace zenko::ui
