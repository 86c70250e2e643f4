#pragma once
// The Qt adapter: a window per screen model, user events forwarded to the Desktop,
// message boxes shown modally. It decides nothing itself.

#include <QObject>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/desktop.h"


class QFileDialog;
class QMessageBox;

namespace zenko::ui {

class ScreenWindow;

class QtDesktop : public QObject, public platform::MessagePort, public platform::FileDialogPort {
  Q_OBJECT
 public:
  QtDesktop();
  ~QtDesktop() override;

  platform::Desktop& desktop() { return desktop_; }
  void showMessage(const std::string& text) override;
  // Each message box, just before it opens (the script driver answers it).
  std::function<void(QMessageBox&, const std::string& text)> boxOpening;
  std::optional<std::string> openFile(const platform::FileRequest& request) override;
  // Each file dialog, just before it opens (the script driver answers it); with it set the
  // dialog is Qt's own, not the platform's, so it can be answered.
  std::function<void(QFileDialog&, const platform::FileRequest&)> fileDialogOpening;

  // Copies every model into its window; quits the application when the program has ended.
  void mirror();
  ScreenWindow* window(const std::string& screen) const;

  // Forwarders used by the windows; each runs one user event and then mirrors.
  void userEvent(const std::function<Status()>& event);
  bool mirroring() const { return mirroring_; }

 protected:
  bool eventFilter(QObject* obj, QEvent* e) override;

 private:
  void focusChanged(QWidget* old, QWidget* now);
  // The screen was closed with its close box: its window goes with its model.
  void letGo(platform::Form& form);

  platform::Desktop desktop_;
  std::map<std::string, std::unique_ptr<ScreenWindow>> windows_;
  bool mirroring_ = false;
  bool inEvent_ = false;
};

}  // namespace zenko::ui
