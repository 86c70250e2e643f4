#pragma once
// The editor's commands: each one is its key, its arming and its operation. The tool panel
// arms them, the OK button dispatches on the key through this table.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zenko::drawing {

class SXEDIOOUONHS;
using Action = void (*)(SXEDIOOUONHS&);

struct Arming {
  std::string title;                    // Label1
  std::array<std::string, 6> captions;  // Label2 to Label7
  int fields = 0;                       // Text1 to Text<fields> are shown
  bool ok = true;                       // the OK button; the drag modes have none
  std::string help;                     // Label8
  Action extra = nullptr;               // moves or widens controls beyond their places
};

struct Command {
  std::string button;            // its button on the tool panel
  std::string key;               // what the button puts into BUTTONCLICK
  std::optional<Arming> arming;  // none: the click runs atOnce alone (the undo)
  Action operation = nullptr;    // what OK runs with this key
  Action atOnce = nullptr;       // runs right after the arming, or instead of it
};

const std::vector<Command>& commandTable();
const Command* commandForButton(std::string_view button);
const Command* commandForKey(std::string_view key);
// The keys the OK button compares, in its order.
const std::vector<std::string>& dispatchOrder();

// Families of commands, each in its own file.
std::vector<Command> zoomCommands();
std::vector<Command> linePointCommands();
std::vector<Command> measureCommands();
std::vector<Command> undoCommands();
std::vector<Command> axisCommands();
std::vector<Command> lengthCommands();

// A colour option was clicked: the typed points go, the armed command stays.
void colourChosen(SXEDIOOUONHS& s);

}  // namespace zenko::drawing
