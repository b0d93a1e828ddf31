/*
 * Draws a table of keys along one row and turns events into its commands. Handle looks a key up
 * directly, but answers a click by pushing the label's key into the loop, so the command comes
 * only once that key event is handled. Draw and LabelAt must step through the columns alike, or
 * clicks would miss the labels shown.
 */
#include "tui/key_line.h"

#include <algorithm>

#include "tui/hot_keys.h"
#include "tui/label_fit.h"

namespace moltrane {

namespace {
constexpr int kFirstColumn = 2;
constexpr int kGap = 2;
}  // namespace

KeyLine::KeyLine(EventLoop& loop, const Palette& palette, std::vector<KeyLineItem> items)
    : loop_(loop), palette_(palette), items_(std::move(items)) {}

void KeyLine::Remove(KeyCode key) {
  items_.erase(std::remove_if(items_.begin(), items_.end(), [key](const KeyLineItem& i) { return i.key == key; }),
               items_.end());
}

void KeyLine::Draw() const {
  TextScreen& screen = loop_.Screen();
  screen.Fill(1, kRow, kScreenColumns, kRow, ' ', palette_[Role::KeyLine]);
  int column = kFirstColumn;
  for (const KeyLineItem& item : items_) {
    if (item.label.empty()) continue;
    // Columns count from 1, so the + 1 includes the current one: at column 75 of 80, 6 cells
    // remain.
    column += screen.WriteLabel(column, kRow, FitLabel(item.label, kScreenColumns - column + 1),
                                palette_[Role::KeyLine], palette_[Role::KeyLineKey]) + kGap;
    if (column > kScreenColumns) break;
  }
}

void KeyLine::ShowHelp(std::string_view help) const {
  if (help.empty()) {
    Draw();
    return;
  }
  TextScreen& screen = loop_.Screen();
  const std::uint8_t attribute = palette_[Role::KeyLineHelp];
  screen.Fill(1, kRow, kScreenColumns, kRow, ' ', attribute);
  screen.Write(kFirstColumn, kRow, help.substr(0, kScreenColumns - kFirstColumn + 1), attribute);
}

const KeyLineItem* KeyLine::LabelAt(int column) const {
  int from = kFirstColumn;
  for (const KeyLineItem& item : items_) {
    if (item.label.empty()) continue;
    const int width = LabelWidth(item.label);
    // A 7-cell label at column 2 takes 1 to 9; the next starts at 11 and takes from 10, so
    // neighbours meet without overlapping.
    if (column >= from - 1 && column <= from + width) return &item;
    from += width + kGap;
    if (from > kScreenColumns) break;
  }
  return nullptr;
}

std::optional<int> KeyLine::CommandFor(const KeyEvent& key) const {
  // The first match wins, so a later item with the same key never gives its command.
  for (const KeyLineItem& item : items_)
    if (IsKey(key, item.key)) return item.command;
  return std::nullopt;
}

KeyLineHit KeyLine::Handle(const Event& event) const {
  if (event.kind == Event::Kind::Key) {
    const std::optional<int> command = CommandFor(event.key);
    if (!command) return {};
    return {HandlerResult::Handled, command};
  }
  if (event.mouse.row != kRow) return {};
  if (event.IsClick())
    if (const KeyLineItem* item = LabelAt(event.mouse.column)) loop_.PushKey(item->key);
  return {HandlerResult::Handled, std::nullopt};
}

}  // namespace moltrane
