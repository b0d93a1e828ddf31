/*
 * Questions, entries and jogs each draw on a queue of their own, so a test may script one kind
 * without regard to how the others fall between. Each call adds its record before it looks at the
 * script, so a cancelled or unscripted box is recorded too.
 */
#include "support/scripted_operator.h"

namespace moltrane {

std::vector<ScriptedOperator::Record> ScriptedOperator::RecordsOf(Kind kind) const {
  std::vector<Record> out;
  for (const Record& r : records_) {
    if (r.kind == kind) out.push_back(r);
  }
  return out;
}

int ScriptedOperator::Ask(const QuestionBox& box) {
  records_.push_back(Record{Kind::Question, box.title, box.text, box.buttons});
  if (buttons_.empty()) return box.go_on_button;
  int answer = buttons_.front();
  buttons_.pop_front();
  return answer;
}

bool ScriptedOperator::Enter(const EntryBox& box, std::string& value) {
  records_.push_back(Record{Kind::Entry, box.title, box.prompt, {}});
  // With nothing scripted the text already in `value` stands; an empty one returns false, the same
  // as a cancelled entry.
  if (entries_.empty()) return !value.empty();
  std::optional<std::string> answer = entries_.front();
  entries_.pop_front();
  // A scripted nullopt is used up like other answers but leaves `value` as it was.
  if (!answer) return false;
  value = *answer;
  return true;
}

void ScriptedOperator::ShowNotice(const NoticeWindow& notice) {
  records_.push_back(Record{Kind::Notice, notice.title, notice.text, {}});
}

void ScriptedOperator::CloseNotice() { records_.push_back(Record{Kind::CloseNotice, {}, {}, {}}); }

void ScriptedOperator::MessageLine(const std::string& text, std::uint8_t attribute) {
  records_.push_back(Record{Kind::Message, {}, text, {}, attribute});
}

ResultCode ScriptedOperator::Jog(bool update_position) {
  jog_updates_.push_back(update_position);
  records_.push_back(Record{Kind::Jog, {}, {}, {}});
  if (jogs_.empty()) return ResultCode::Ok;
  ResultCode answer = jogs_.front();
  jogs_.pop_front();
  return answer;
}

}  // namespace moltrane
