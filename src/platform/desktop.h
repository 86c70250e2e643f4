#pragma once
// What the window system does for the screens: show and hide, enable, activation, focus,
// message boxes, ending the program. Screens talk to each other only through it.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/canvas.h"
#include "platform/editor_state.h"
#include "platform/form.h"
#include "text/result.h"

namespace zenko::platform {

// Message boxes with one OK button: the Qt adapter shows a modal box, tests record the text.
class MessagePort {
 public:
  virtual ~MessagePort() = default;
  virtual void showMessage(const std::string& text) = 0;
};

class RecordingPort : public MessagePort {
 public:
  void showMessage(const std::string& text) override { messages.push_back(text); }
  std::vector<std::string> messages;
};

// The file-open dialog: the Qt adapter shows the system's, tests and the script driver answer
// with paths given in advance.
struct FileRequest {
  std::string title;
  std::string folder;   // where the dialog opens
  std::string filter;   // name (patterns), e.g. "DXF (*.dxf *.DXF)"
};

class FileDialogPort {
 public:
  virtual ~FileDialogPort() = default;
  // The full path chosen, or nothing when the user cancelled.
  virtual std::optional<std::string> openFile(const FileRequest& request) = 0;
};

// Answers in the order given; with none left the dialog is cancelled.
class AnsweringFileDialog : public FileDialogPort {
 public:
  std::optional<std::string> openFile(const FileRequest& request) override {
    asked.push_back(request);
    if (answers.empty()) return std::nullopt;
    auto a = answers.front();
    answers.erase(answers.begin());
    return a;
  }
  std::vector<std::optional<std::string>> answers;
  std::vector<FileRequest> asked;
};

// State that lives while the program runs and is never saved.
struct GlobalState {
  std::string root;           // root folder, ends with a separator
  std::string rootOverride;   // zenko-cli --root: used instead of the working directory
  std::string jobName;        // current job
  std::string returnFlag;     // "ARXEIO" or empty
  std::string jobKindNotice;  // shown on the options screen
  // The open job's lock, held until the job is left (the program's own type, kept opaque
  // here); none while the job is open to read only.
  std::shared_ptr<void> jobLock;
  bool readOnly = false;  // another program holds the open job: nothing may be stored
  EditorState EISAGVGH;
  UndoRecord UNDO;
};

class Desktop {
 public:
  using Factory = std::function<std::unique_ptr<Form>(Desktop&)>;

  explicit Desktop(MessagePort& port) : port_(&port) {}
  ~Desktop();

  void registerScreen(const std::string& name, Factory factory);
  bool hasScreen(const std::string& name) const { return factories_.count(name) > 0; }
  // The screen's model, made on first use (and afresh after its close box).
  Form& screen(const std::string& name);
  template <class T>
  T& screen(const std::string& name) {
    return dynamic_cast<T&>(screen(name));
  }
  std::vector<std::string> screenNames() const;
  // The screen's model when it has one now; never makes one.
  Form* find(const std::string& name) const;

  // Make visible and active; the activation handler runs when it becomes the active screen.
  void show(const std::string& name);
  void hide(const std::string& name);
  void setEnabled(const std::string& name, bool enabled);
  bool isShown(const std::string& name) const;
  bool isEnabled(const std::string& name) const;
  Form* active() const;
  std::vector<Form*> shownScreens() const;  // back to front

  // Moves the focus; the control that had it gets its loss-of-focus event. A text field whose
  // text the field rule refuses keeps the focus instead of handing it to another field (false).
  bool setFocus(Control& c);
  Control* focus() const;

  void message(const std::string& text) { port_->showMessage(text); }
  // Without a port of its own the desktop answers from `fileAnswers` (cancelled when empty).
  std::optional<std::string> openFile(const FileRequest& request) {
    return (filePort_ ? *filePort_ : fileAnswers).openFile(request);
  }
  void setFileDialog(FileDialogPort* port) { filePort_ = port; }
  FileDialogPort* fileDialog() const { return filePort_; }
  AnsweringFileDialog fileAnswers;
  void end() { ended_ = true; }
  bool ended() const { return ended_; }

  GlobalState state;
  // Makes the drawing surface of a screen that has one: the Qt adapter paints into an image,
  // without a window system the surface only keeps its pixels.
  std::function<std::unique_ptr<Canvas>(int widthTwips, int heightTwips)> makeCanvas =
      [](int w, int h) { return std::make_unique<RecordingCanvas>(w, h); };

  // User input, as the window system delivers it. Refused (with a reason) when the screen is
  // not the active one, or the control is unknown, hidden or disabled.
  Status click(const std::string& screen, const std::string& control);
  Status type(const std::string& screen, const std::string& control, const std::string& text);
  Status enter(const std::string& screen, const std::string& control);
  Status leave(const std::string& screen, const std::string& control);
  Status key(const std::string& screen, Key k);
  Status select(const std::string& screen, const std::string& control, int row);  // 0-based
  Status close(const std::string& screen);
  // The user puts the focus into a control (a click or Tab in a window).
  Status focusControl(const std::string& screen, const std::string& control);
  Status mouse(const std::string& screen, MouseAction a, int x, int y);
  Status wheel(const std::string& screen, int delta, int x, int y);
  Status hover(const std::string& screen, const std::string& control);
  // The window got a new size (twips); any shown screen, active or not.
  Status resize(const std::string& screen, int width, int height);

  // Program start: show the first screen and settle as after any event.
  void start(const std::string& name);

  // Runs after every user event (the Qt adapter mirrors the models here).
  std::function<void()> afterEvent;
  // A screen was closed with its close box: its model goes away at the end of the event, and
  // whatever shows it must let go of it now (the next show makes a new model).
  std::function<void(Form&)> screenClosed;

  // Whether the screen, or a control of it, would take input now: the same refusals as the
  // events above, for drivers that deliver the input another way (real windows).
  Status takesInput(const std::string& screen) {
    auto f = inputScreen(screen);
    return f ? Status{} : Status{f.error()};
  }
  Status takesInput(const std::string& screen, const std::string& control) {
    auto c = inputControl(screen, control);
    return c ? Status{} : Status{c.error()};
  }

  // Every text field, when the focus goes from it to another field, when it loses the focus
  // or Enter is pressed in it: a message refuses the text; the field keeps it and the focus,
  // and the event is not done. Buttons are still pressed: whatever stores the text refuses it.
  std::function<std::optional<std::string>(const std::string& text)> fieldRule;

 private:
  Result<Form*> inputScreen(const std::string& screen);
  Result<Control*> inputControl(const std::string& screen, const std::string& control);
  void settle();
  void focusFirstIfLost(Form& f);
  void pressEnter(Control& c);
  bool fieldAccepted(Control& c);  // after an event: activate the new top screen, drop closed screens

  MessagePort* port_;
  FileDialogPort* filePort_ = nullptr;
  std::map<std::string, Factory> factories_;
  std::map<std::string, std::unique_ptr<Form>> forms_;
  std::vector<Form*> stack_;  // shown screens, the active one last
  std::map<const Form*, bool> disabled_;
  Form* activated_ = nullptr;  // the screen whose activation ran last
  std::vector<std::unique_ptr<Form>> closed_;
  bool ended_ = false;
};

}  // namespace zenko::platform
