/*
 * Answers the run's questions without a person and logs what it answered. Ask picks a button, and
 * Enter leaves the value as it came. ShowNotice records when a notice last changed; KeyWaiting
 * measures from there and, after too long a wait, leaves an Esc pending that ReadKey hands over
 * once.
 */
#include "run/headless_operator.h"

#include "platform/keys.h"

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
  // A go-on button outside the list falls back to the first button, or to Esc when the box has
  // none.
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
  const bool rewritten = notice.title == notice_title_ && !notice_title_.empty();
  // Returning here leaves notice_since_ alone, so showing the same text again does not prolong the
  // wait; a changed text under the same title restarts it without a new log line.
  if (rewritten && notice.text == notice_text_) return;
  notice_text_ = notice.text;
  notice_open_ = true;
  notice_since_ = clock_ != nullptr ? clock_->Peek() : 0;
  if (rewritten) return;
  notice_title_ = notice.title;
  Log("Notice: " + PlainText(notice.title) + " " + PlainText(notice.text));
}

void HeadlessOperator::MessageLine(const std::string& text, std::uint8_t) { Log("Message: " + PlainText(text)); }

bool HeadlessOperator::KeyWaiting() {
  if (escape_pressed_) return true;
  if (!notice_open_ || clock_ == nullptr) return false;
  return NoticeUnanswered();
}

[[gnu::noinline]] bool HeadlessOperator::NoticeUnanswered() {
  const double open_s = static_cast<double>(clock_->Peek() - notice_since_) / kTicksPerSecond;
  if (open_s < kUnansweredWaitSeconds) return false;
  Log("Key: Esc, the wait of " + PlainText(notice_title_) + " was not answered in " +
      std::to_string(static_cast<int>(kUnansweredWaitSeconds)) + " seconds");
  // Stays set until ReadKey takes it, so repeated calls to KeyWaiting log the key press once.
  escape_pressed_ = true;
  notice_open_ = false;
  return true;
}

std::optional<KeyCode> HeadlessOperator::ReadKey() {
  if (!KeyWaiting()) return std::nullopt;
  escape_pressed_ = false;
  return keys::kEsc;
}

ResultCode HeadlessOperator::Jog(bool) {
  Log("Jog: not available in a headless run");
  return ResultCode::Ok;
}

}  // namespace moltrane
