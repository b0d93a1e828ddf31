#pragma once
// The operator as jog mode's boxes (and the core's, while jog mode is open) reach it: around
// every question and entry the held-key source is removed and the terminal input typed while it
// read the keys is dropped, so that the box gets its keys normally and no jog key leaks into it;
// the source is installed again afterwards.
#include "platform/held_keys.h"
#include "report/operator.h"
#include "tui/event_loop.h"

namespace moltrane {

// Removes the source for its lifetime, when it was installed.
class HeldKeysSuspended {
 public:
  HeldKeysSuspended(HeldKeys& keys, EventLoop& loop, const ScanCodeMap& map);
  ~HeldKeysSuspended();
  HeldKeysSuspended(const HeldKeysSuspended&) = delete;
  HeldKeysSuspended& operator=(const HeldKeysSuspended&) = delete;

 private:
  HeldKeys& keys_;
  const ScanCodeMap& map_;
  bool was_installed_;
};

class JogDialogs final : public Operator {
 public:
  JogDialogs(Operator& inner, HeldKeys& keys, EventLoop& loop, const ScanCodeMap& map)
      : inner_(inner), keys_(keys), loop_(loop), map_(map) {}

  int Ask(const QuestionBox& box) override;
  bool Enter(const EntryBox& box, std::string& value) override;
  void ShowNotice(const NoticeWindow& notice) override { inner_.ShowNotice(notice); }
  void CloseNotice() override { inner_.CloseNotice(); }
  void MessageLine(const std::string& text, std::uint8_t attribute) override { inner_.MessageLine(text, attribute); }
  void RefreshStatus() override { inner_.RefreshStatus(); }
  bool KeyWaiting() override { return inner_.KeyWaiting(); }
  std::optional<KeyCode> ReadKey() override { return inner_.ReadKey(); }
  // Jog mode is open already: a question that offers Jog is simply asked again.
  ResultCode Jog(bool) override { return ResultCode::Ok; }
  void BlockStarting() override { inner_.BlockStarting(); }
  void SayStarting() override { inner_.SayStarting(); }

 private:
  Operator& inner_;
  HeldKeys& keys_;
  EventLoop& loop_;
  const ScanCodeMap& map_;
};

}  // namespace moltrane
