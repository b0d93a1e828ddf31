#pragma once
// The machine's one operator: the questions go to the operator that faces the machinist now.
// Start-up answers on the console (as a headless run does) until the full-screen interface is
// up; from then on the screen answers, and on the way out the console again.
#include "report/operator.h"

namespace moltrane {

class OperatorSwitch final : public Operator {
 public:
  explicit OperatorSwitch(Operator& first) : first_(&first), current_(&first) {}
  void Use(Operator& op) { current_ = &op; }
  // Back to the operator it was built with.
  void UseFirst() { current_ = first_; }
  Operator& Current() { return *current_; }

  int Ask(const QuestionBox& box) override { return current_->Ask(box); }
  bool Enter(const EntryBox& box, std::string& value) override { return current_->Enter(box, value); }
  void ShowNotice(const NoticeWindow& notice) override { current_->ShowNotice(notice); }
  void CloseNotice() override { current_->CloseNotice(); }
  void MessageLine(const std::string& text, std::uint8_t attribute) override { current_->MessageLine(text, attribute); }
  void RefreshStatus() override { current_->RefreshStatus(); }
  bool KeyWaiting() override { return current_->KeyWaiting(); }
  std::optional<KeyCode> ReadKey() override { return current_->ReadKey(); }
  ResultCode Jog(bool update_position) override { return current_->Jog(update_position); }

 private:
  Operator* first_;
  Operator* current_;
};

}  // namespace moltrane
