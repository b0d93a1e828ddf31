#pragma once
// A screen, the memory terminal and the event loop for widget tests. A test scripts its keys and
// clicks, asks for looks at the screen at points of the script (the widget is still open then:
// after it closes the screen behind is back) and runs the widget.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tui/event_loop.h"
#include "tui/memory_terminal.h"
#include "tui/palette.h"
#include "tui/text_screen.h"

namespace moltrane::testing {

class WidgetRig {
 public:
  // A key no widget knows: the loop's handler takes a copy of the screen when it comes.
  static constexpr KeyCode kLookKey = 0xFFFF;

  WidgetRig() {
    terminal.on_unanswered = [] { ADD_FAILURE() << "the widget waited for input the script does not give"; };
    loop.AddKeyHandler([this](const Event& event) {
      if (!event.IsKey(kLookKey)) return HandlerResult::Ignored;
      looks.push_back(screen);
      return HandlerResult::Handled;
    });
  }

  void Keys(std::initializer_list<KeyCode> codes) {
    for (KeyCode code : codes) terminal.PushKey(code);
  }
  void Keys(const std::vector<KeyCode>& codes) {
    for (KeyCode code : codes) terminal.PushKey(code);
  }
  void Type(const std::string& text) { terminal.PushText(text); }
  void Alt(char letter) { terminal.PushKey(static_cast<KeyCode>(letter), modifier::kAlt); }
  void Click(int column, int row) { terminal.PushMouse(column, row); }
  void Look() { terminal.PushKey(kLookKey); }
  const TextScreen& LastLook() const {
    if (looks.empty()) {
      ADD_FAILURE() << "the script took no look at the screen";
      return screen;
    }
    return looks.back();
  }

  TextScreen screen;
  MemoryTerminal terminal;
  EventLoop loop{screen, terminal};
  Palette palette;
  std::vector<TextScreen> looks;
};

// A script of keys from texts (each character a key) and key codes, in order.
inline void AppendKeys(std::vector<KeyCode>& out, const char* text) {
  for (; *text != 0; ++text) out.push_back(static_cast<KeyCode>(static_cast<unsigned char>(*text)));
}
inline void AppendKeys(std::vector<KeyCode>& out, KeyCode key) { out.push_back(key); }
inline void AppendKeys(std::vector<KeyCode>& out, const std::vector<KeyCode>& keys) {
  for (KeyCode key : keys) out.push_back(key);
}
template <class... Parts>
std::vector<KeyCode> Script(const Parts&... parts) {
  std::vector<KeyCode> out;
  (AppendKeys(out, parts), ...);
  return out;
}
inline std::vector<KeyCode> Repeat(KeyCode key, int times) {
  return std::vector<KeyCode>(static_cast<std::size_t>(times), key);
}

}  // namespace moltrane::testing
