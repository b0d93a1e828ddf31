/*
 * Stands in for the person at the run window: a panel is answered with its own go-on button, a
 * count keeps the value it came with, and each exchange is logged. Block results go to the output
 * stream instead, apart from the answers.
 */
#include "run/headless_run_control.h"

#include <cinttypes>

#include "run/headless_operator.h"
#include "run/run_window_control.h"

namespace moltrane {

void HeadlessRunControl::Answered(const std::string& title, const std::string& text, const std::string& answer) {
  const std::string said = PlainText(text);
  const std::string line =
      "Question: " + PlainText(title) + (said.empty() ? "" : " " + said) + " -> answered " + answer;
  std::fprintf(log_, "%s\n", line.c_str());
}

// go_on counts from 0 but the returned answer from 1: go_on 1 logs the second button's text and
// returns 2. An index outside the list, as with no buttons at all, is logged as Esc and returns 0.
int HeadlessRunControl::Panel(const RunPanel& panel) {
  int answer = panel.go_on;
  if (answer < 0 || answer >= static_cast<int>(panel.buttons.size())) {
    Answered(panel.title, panel.message, "Esc");
    return 0;
  }
  Answered(panel.title, panel.message, PlainText(panel.buttons[static_cast<std::size_t>(answer)]));
  return answer + 1;
}

// The preset is never changed; one below 1 is logged as kept too, but returns false.
bool HeadlessRunControl::EnterCount(const std::string& title, const std::string& prompt, long& count) {
  std::fprintf(log_, "Entry: %s %s -> kept \"%ld\"\n", PlainText(title).c_str(), PlainText(prompt).c_str(), count);
  return count >= 1;
}

void HeadlessRunControl::ShowAverage(const std::string& text) { std::fprintf(log_, "Message: %s\n", text.c_str()); }

void HeadlessRunControl::BlockResult(std::int32_t line, ResultCode code, const std::string& text) {
  std::string shown = text;  // each "|" one blank, nothing else changed
  for (char& c : shown)
    if (c == '|') c = ' ';
  std::fprintf(out_, "%" PRId32 ": %d %s\n", line, ToInt(code), shown.c_str());
  // Flushed line by line, so results already printed survive a run that ends abnormally.
  std::fflush(out_);
}

}  // namespace moltrane
