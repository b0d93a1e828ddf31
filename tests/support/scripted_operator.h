#pragma once
// The operator of tests: records every box it is shown (kind, title, text, buttons) and answers
// from a script. With the script empty it gives the box's go-on answer, so a test that forgets an
// answer still ends; the record shows what was asked.
#include <deque>
#include <string>
#include <vector>

#include "platform/key_queue.h"
#include "report/operator.h"

namespace moltrane {

class ScriptedOperator final : public Operator {
 public:
  enum class Kind { Question, Entry, Notice, CloseNotice, Message, Jog };
  struct Record {
    Kind kind;
    std::string title;
    std::string text;
    std::vector<std::string> buttons;
    std::uint8_t attribute = 0;
  };

  // Answers, taken in order: a button index (or kEscaped) for questions, a text (or nullopt to
  // cancel) for entries, a ResultCode for jogs.
  void AnswerButton(int index) { buttons_.push_back(index); }
  void AnswerEntry(std::optional<std::string> text) { entries_.push_back(std::move(text)); }
  void AnswerJog(ResultCode result) { jogs_.push_back(result); }
  // The position-update flag of every jog asked for, in order.
  const std::vector<bool>& JogUpdates() const { return jog_updates_; }
  KeyQueue& Keys() { return keys_; }

  const std::vector<Record>& Records() const { return records_; }
  // Records of one kind only, for tests that look at questions alone.
  std::vector<Record> RecordsOf(Kind kind) const;
  int StatusRefreshes() const { return refreshes_; }
  void ClearRecords() { records_.clear(); }

  int Ask(const QuestionBox& box) override;
  bool Enter(const EntryBox& box, std::string& value) override;
  void ShowNotice(const NoticeWindow& notice) override;
  void CloseNotice() override;
  void MessageLine(const std::string& text, std::uint8_t attribute) override;
  void RefreshStatus() override { ++refreshes_; }
  bool KeyWaiting() override { return keys_.KeyWaiting(); }
  std::optional<KeyCode> ReadKey() override { return keys_.Pop(); }
  ResultCode Jog(bool update_position) override;

 private:
  std::vector<Record> records_;
  std::deque<int> buttons_;
  std::deque<std::optional<std::string>> entries_;
  std::deque<ResultCode> jogs_;
  std::vector<bool> jog_updates_;
  KeyQueue keys_;
  int refreshes_ = 0;
};

}  // namespace moltrane
