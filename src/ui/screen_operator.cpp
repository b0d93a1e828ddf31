/*
 * Carries out the core's requests to the operator with the toolkit's boxes, notice window and
 * message line. Ask and Enter run a dialog to its end and return its answer, while notices and
 * message lines are drawn and presented at once. Key polling shares a one-key buffer: KeyWaiting
 * fills it and ReadKey empties it.
 */
#include "ui/screen_operator.h"

#include "tui/entry_box.h"
#include "tui/message_box.h"
#include "tui/message_line.h"

namespace moltrane {

namespace {

// The colour the core gives its variable messages, yellow on red, is the palette's message role.
constexpr std::uint8_t kSayAttribute = 0x4E;

EntryValue ValueKind(EntryKind kind) {
  switch (kind) {
    case EntryKind::Integer: return EntryValue::LongInteger;
    case EntryKind::Real: return EntryValue::Real;
    case EntryKind::Text: break;
  }
  return EntryValue::Text;
}

// Empty text counts as blank too.
bool Blank(const std::string& text) { return text.find_first_not_of(' ') == std::string::npos; }

}  // namespace

int ScreenOperator::Ask(const QuestionBox& box) {
  MessageBox shown(loop_, palette_,
                   MessageBoxText{box.title, box.text, box.buttons, box.extra_keys, box.escape_allowed, 0});
  const int answer = shown.Run();
  // The toolkit and the core each have their own value for Esc, so it is translated here.
  return answer == MessageBox::kEscaped ? Operator::kEscaped : answer;
}

bool ScreenOperator::Enter(const EntryBox& box, std::string& value) {
  // The value is passed in as the starting entry and again to Run for the result.
  EntryDialog dialog(loop_, palette_, EntryBoxText{box.title, box.prompt, ValueKind(box.kind), box.max_length, box.min, box.max},
                     value);
  return dialog.Run(value);
}

void ScreenOperator::ShowNotice(const NoticeWindow& notice) {
  notice_.Show(loop_.Screen(), palette_, notice.title, notice.text);
  loop_.Show();
}

void ScreenOperator::CloseNotice() {
  notice_.Close(loop_.Screen());
  loop_.Show();
}

void ScreenOperator::MessageLine(const std::string& text, std::uint8_t attribute) {
  // Blank text removes the line instead of drawing an empty one.
  if (Blank(text)) {
    ClearMessageLine(loop_.Screen(), palette_);
  } else {
    // Only this exact attribute follows the palette; others are used as given.
    ShowMessageLine(loop_.Screen(), palette_, text, attribute == kSayAttribute ? palette_[Role::MessageText] : attribute);
  }
  loop_.Show();
}

bool ScreenOperator::KeyWaiting() {
  // Events other than keys are taken from the loop and dropped. A key already held ends the loop
  // at once, so asking repeatedly loses none.
  while (!waiting_) {
    const std::optional<Event> event = loop_.Poll();
    if (!event) return false;
    if (event->kind == Event::Kind::Key) waiting_ = event->key.key;
  }
  return true;
}

std::optional<KeyCode> ScreenOperator::ReadKey() {
  // Returns without waiting when no key is there, leaving the last key as it was.
  if (!KeyWaiting()) return std::nullopt;
  last_key_ = waiting_;
  waiting_.reset();
  return last_key_;
}

}  // namespace moltrane
