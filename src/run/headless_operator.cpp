#include "run/headless_operator.h"

namespace moltrane {

std::string PlainText(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '~') continue;
    out.push_back(c == '|' ? ' ' : c);
  }
  const std::size_t from = out.find_first_not_of(' ');
  if (from == std::string::npos) return "";
  return out.substr(from, out.find_last_not_of(' ') - from + 1);
}

void HeadlessOperator::Log(const std::string& line) {
  std::fputs(line.c_str(), log_);
  std::fputc('\n', log_);
}

int HeadlessOperator::Ask(const QuestionBox& box) {
  int answer = box.go_on_button;
  if (answer < 0 || answer >= static_cast<int>(box.buttons.size())) answer = box.buttons.empty() ? Operator::kEscaped : 0;
  const std::string label = answer == Operator::kEscaped ? "Esc" : PlainText(box.buttons[answer]);
  Log("Question: " + PlainText(box.title) + " " + PlainText(box.text) + " -> answered " + label);
  return answer;
}

bool HeadlessOperator::Enter(const EntryBox& box, std::string& value) {
  Log("Entry: " + PlainText(box.title) + " " + PlainText(box.prompt) + " -> kept \"" + value + "\"");
  return true;
}

void HeadlessOperator::ShowNotice(const NoticeWindow& notice) {
  if (notice.title == notice_title_ && !notice_title_.empty()) return;
  notice_title_ = notice.title;
  Log("Notice: " + PlainText(notice.title) + " " + PlainText(notice.text));
}

void HeadlessOperator::MessageLine(const std::string& text, std::uint8_t) { Log("Message: " + PlainText(text)); }

ResultCode HeadlessOperator::Jog() {
  Log("Jog: not available in a headless run");
  return ResultCode::Ok;
}

}  // namespace moltrane
