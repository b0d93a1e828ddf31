#pragma once
// The operator of the full-screen interface: every box the core asks for drawn with the toolkit
// and answered at the terminal, the notice window, the message line and key polling. The status
// display and jog mode are reached through two seams that their own parts of the interface fill.
#include <optional>

#include "report/operator.h"
#include "tui/event_loop.h"
#include "tui/notice_view.h"
#include "tui/palette.h"

namespace moltrane {

// The status display the core asks to bring up to date, and tells when a block starts and when
// a SAY message takes the bottom rows (the port monitor's concern).
class StatusRefresh {
 public:
  virtual ~StatusRefresh() = default;
  virtual void Refresh() = 0;
  virtual void BlockStarting() {}
  virtual void SayStarting() {}
};

// Jog mode entered from inside the core (a tool change, a motion question).
class JogEntry {
 public:
  virtual ~JogEntry() = default;
  virtual ResultCode Jog(bool update_position) = 0;
};

class ScreenOperator final : public Operator {
 public:
  ScreenOperator(EventLoop& loop, const Palette& palette, StatusRefresh& status, JogEntry& jog)
      : loop_(loop), palette_(palette), status_(status), jog_(jog) {}

  int Ask(const QuestionBox& box) override;
  bool Enter(const EntryBox& box, std::string& value) override;
  void ShowNotice(const NoticeWindow& notice) override;
  void CloseNotice() override;
  void MessageLine(const std::string& text, std::uint8_t attribute) override;
  void RefreshStatus() override { status_.Refresh(); }
  // A key typed and not yet read is kept until ReadKey takes it; mouse events are no keys.
  bool KeyWaiting() override;
  std::optional<KeyCode> ReadKey() override;
  ResultCode Jog(bool update_position) override { return jog_.Jog(update_position); }
  void BlockStarting() override { status_.BlockStarting(); }
  void SayStarting() override { status_.SayStarting(); }

  // The last key ReadKey gave.
  std::optional<KeyCode> LastKey() const { return last_key_; }

 private:
  EventLoop& loop_;
  const Palette& palette_;
  StatusRefresh& status_;
  JogEntry& jog_;
  NoticeView notice_;
  std::optional<KeyCode> waiting_;
  std::optional<KeyCode> last_key_;
};

}  // namespace moltrane
