#pragma once
// The operator of the headless runs. It never waits: every question gets the answer that lets
// the run go on (the box's go-on button, never a jog), an entry keeps the text it was given (so
// ASK keeps the variable's current text), no key is ever pressed, and jog mode is refused. Each
// answer is written to the log stream (standard error).
#include <cstdio>
#include <string>

#include "report/operator.h"

namespace moltrane {

class HeadlessOperator final : public Operator {
 public:
  explicit HeadlessOperator(std::FILE* log) : log_(log) {}

  int Ask(const QuestionBox& box) override;
  bool Enter(const EntryBox& box, std::string& value) override;
  void ShowNotice(const NoticeWindow& notice) override;
  void CloseNotice() override { notice_title_.clear(); }
  void MessageLine(const std::string& text, std::uint8_t attribute) override;
  void RefreshStatus() override {}
  bool KeyWaiting() override { return false; }
  std::optional<KeyCode> ReadKey() override { return std::nullopt; }
  ResultCode Jog() override;

 private:
  void Log(const std::string& line);
  std::FILE* log_;
  std::string notice_title_;  // a notice rewritten in place (a countdown) is logged once
};

// A box's text as one line: "|" as a blank, "~" marks dropped, blanks at the ends trimmed.
std::string PlainText(const std::string& text);

}  // namespace moltrane
