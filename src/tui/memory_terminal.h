#pragma once
// The terminal of tests: the screen is read cell by cell from the TextScreen itself, and input
// comes from a script of keys, mouse events and pauses of virtual time. A wait the script does
// not answer is a failure of the test at once: the terminal reports it and answers Esc, so the
// window that waited closes instead of hanging; too many unanswered waits in a row end the run.
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>

#include "tui/terminal.h"

namespace moltrane {

class MemoryTerminal final : public Terminal {
 public:
  void Flush(TextScreen& screen) override;
  std::optional<Event> Read(int timeout_ms) override;
  std::uint64_t NowMs() const override { return now_ms_; }
  void Bell() override { ++bells; }
  bool ShowsUnicode() const override { return unicode; }
  bool Lost() const override { return lost; }
  // The scripted input before the next pause has arrived; what follows a pause has not.
  void DropWaitingInput() override;

  void PushKey(KeyCode key, std::uint8_t modifiers = 0) { script_.push_back({Step::Kind::Event, Event::Of(KeyEvent{key, modifiers}), 0}); }
  void PushText(const std::string& text);
  void PushMouse(int column, int row, MouseButton button = MouseButton::Left);  // press and release
  void PushEvent(const Event& event) { script_.push_back({Step::Kind::Event, event, 0}); }
  // Virtual time that passes, while the idle handlers run, before the next scripted input.
  void PushPause(std::uint64_t ms) { script_.push_back({Step::Kind::Pause, {}, ms}); }
  bool ScriptDone() const { return script_.empty(); }

  // Told of every wait the script did not answer (a test sets it to fail).
  std::function<void()> on_unanswered;
  bool lost = false;  // the terminal hung up
  bool unicode = false;  // as a terminal in a UTF-8 locale
  int flushes = 0;
  int bells = 0;
  int unanswered = 0;

 private:
  struct Step {
    enum class Kind : std::uint8_t { Event, Pause };
    Kind kind;
    Event event;
    std::uint64_t ms;
  };
  std::deque<Step> script_;
  std::uint64_t now_ms_ = 0;
  int unanswered_in_a_row_ = 0;
};

}  // namespace moltrane
