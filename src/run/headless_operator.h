#pragma once
// The operator of the headless runs. It never waits: every question gets the answer that lets
// the run go on (the box's go-on button, never a jog), an entry keeps the text it was given (so
// ASK keeps the variable's current text), no key is ever pressed, and jog mode is refused. Each
// answer is written to the log stream (standard error).
//
// A wait that only a key can end (a PLC handshake the machine never gives) would hold a headless
// run for ever. Once a notice has stood unchanged for kUnansweredWaitSeconds of machine time,
// the operator presses Esc, as a person at the machine would, and says so: the run stops with
// the wait's own message instead of hanging. A timed wait that counts down in its notice (a
// dwell) rewrites it as it goes and so runs its full time, however long.
#include <cstdio>
#include <string>

#include "platform/tick_source.h"
#include "report/operator.h"

namespace moltrane {

class HeadlessOperator final : public Operator {
 public:
  static constexpr double kUnansweredWaitSeconds = 300;

  explicit HeadlessOperator(std::FILE* log) : log_(log) {}
  // The machine's clock, which the unanswered-wait rule measures; without it no key is pressed.
  void SetClock(const TickSource* clock) { clock_ = clock; }

  int Ask(const QuestionBox& box) override;
  bool Enter(const EntryBox& box, std::string& value) override;
  void ShowNotice(const NoticeWindow& notice) override;
  void CloseNotice() override {
    notice_title_.clear();
    notice_text_.clear();
    notice_open_ = false;
  }
  void MessageLine(const std::string& text, std::uint8_t attribute) override;
  void RefreshStatus() override {}
  bool KeyWaiting() override;
  std::optional<KeyCode> ReadKey() override;
  ResultCode Jog(bool update_position) override;

 private:
  // KeyWaiting past its quick answers: a notice open, which an Esc closes once it waited long
  // enough. Apart, so that the question asked before every block costs no more than its tests.
  bool NoticeUnanswered();
  void Log(const std::string& line);
  std::FILE* log_;
  std::string notice_title_;  // a notice rewritten in place (a countdown) is logged once
  std::string notice_text_;
  const TickSource* clock_ = nullptr;
  bool notice_open_ = false;
  std::uint64_t notice_since_ = 0;  // when the notice last changed
  bool escape_pressed_ = false;
};

// A box's text as one line: "|" as a blank, "~" marks dropped, blanks at the ends trimmed.
std::string PlainText(const std::string& text);

}  // namespace moltrane
