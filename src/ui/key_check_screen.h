#pragma once
// The operator's terminal check (-KEYS): a full screen that names every key pressed and every
// mouse button pressed or released, and shows the 256 characters and the 16 colours, so that a
// terminal can be seen to show and send all the program needs. Alt+X leaves.
#include <string>

#include "platform/shutdown_request.h"
#include "tui/event_loop.h"

namespace moltrane {

class KeyCheckScreen {
 public:
  // `terminal`: what the terminal is (its type, colours, character set), shown on the screen.
  KeyCheckScreen(TextScreen& screen, std::string terminal);

  void Draw();
  // Shows what the event was; false for Alt+X, which leaves.
  bool Show(const Event& event);

 private:
  void ShowKey(const KeyEvent& key);
  void ShowMouse(const MouseEvent& mouse);
  void Line(int row, const std::string& text);

  TextScreen& screen_;
  std::string terminal_;
};

// Runs the screen on the loop until Alt+X or a shut-down request.
void RunKeyCheck(EventLoop& loop, const ShutdownRequest& shutdown, const std::string& terminal);

}  // namespace moltrane
