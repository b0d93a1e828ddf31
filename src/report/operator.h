#pragma once
// How the machine core asks and tells the operator. The full-screen interface, the headless
// runner and the scripted test operator implement it; the core never knows which it talks to.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/keys.h"
#include "report/result_code.h"

namespace moltrane {

// A modal box with one to three buttons. Labels keep their "~x~" selection-key marks; a "|" in
// the text starts a new line. `go_on_button` names the answer that lets a run continue: the
// headless runner gives it, and it is never a jog.
struct QuestionBox {
  std::string title;
  std::string text;
  std::vector<std::string> buttons;
  std::vector<KeyCode> extra_keys;  // hidden hot keys that answer like a button (index order)
  bool escape_allowed = true;       // Esc answers kEscaped
  int go_on_button = 0;
};

enum class EntryKind : std::uint8_t { Text, Integer, Real };

// A one-line entry box. Numbers are typed as text and checked against the range.
struct EntryBox {
  std::string title;
  std::string prompt;
  EntryKind kind = EntryKind::Text;
  std::size_t max_length = 20;
  double min = 0;
  double max = 0;
};

// A window that stays open while the core works (a countdown, "waiting for ..." notices).
struct NoticeWindow {
  std::string title;
  std::string text;
};

class Operator {
 public:
  static constexpr int kEscaped = -1;

  virtual ~Operator() = default;

  // Shows the box and waits; returns the index of the button chosen or kEscaped.
  virtual int Ask(const QuestionBox& box) = 0;
  // Returns true with `value` set when the entry was accepted, false when cancelled.
  // `value` holds the initial text on entry.
  virtual bool Enter(const EntryBox& box, std::string& value) = 0;
  virtual void ShowNotice(const NoticeWindow& notice) = 0;
  virtual void CloseNotice() = 0;
  // The message line (row 24 of the desktop) in the given colour attribute.
  virtual void MessageLine(const std::string& text, std::uint8_t attribute) = 0;
  virtual void RefreshStatus() = 0;
  // Keyboard polling for loops that run without a dialog (motion, waits).
  virtual bool KeyWaiting() = 0;
  virtual std::optional<KeyCode> ReadKey() = 0;
  // Jog mode entered from inside the core (a tool change panel, a motion question). Its moves
  // change the machine position only when `update_position` says so (from M06 as
  // M6JogUpdateDistances says; from the abort questions never).
  virtual ResultCode Jog(bool update_position) = 0;
  // A block is about to execute: the port monitor leaves its active mode, so no key typed
  // during a run toggles a pin. Only the full-screen interface has anything to do.
  virtual void BlockStarting() {}
  // A SAY message is about to take the bottom rows, which the port monitor shares: the monitor
  // closes and stays closed.
  virtual void SayStarting() {}
};

}  // namespace moltrane
