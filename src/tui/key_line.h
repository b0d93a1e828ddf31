#pragma once
// The key line on the bottom row, as a table: labelled keys ("~F1~ Help": the marked part is the
// key's name) and hidden hot keys (no label), each with its command id. A key of the table gives
// its command; a click on a label becomes the same event as its key, pushed into the loop, so
// the two can never act differently. While a menu is open the row shows the highlighted entry's
// help line instead.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tui/event_loop.h"
#include "tui/palette.h"

namespace moltrane {

struct KeyLineItem {
  KeyCode key = 0;
  std::string label;  // empty: a hidden hot key
  int command = 0;
};

struct KeyLineHit {
  HandlerResult result = HandlerResult::Ignored;
  std::optional<int> command;
};

class KeyLine {
 public:
  static constexpr int kRow = kScreenRows;

  KeyLine(EventLoop& loop, const Palette& palette, std::vector<KeyLineItem> items);

  const std::vector<KeyLineItem>& Items() const { return items_; }
  void Add(const KeyLineItem& item) { items_.push_back(item); }
  // Takes every item of this key out of the table.
  void Remove(KeyCode key);

  void Draw() const;
  // The help line in place of the labels; an empty text puts the labels back.
  void ShowHelp(std::string_view help) const;

  // The command of a key of the table.
  std::optional<int> CommandFor(const KeyEvent& key) const;
  // A key of the table gives its command. A left click on a label pushes the label's key; any
  // mouse event on the row is taken, for the row is the key line's.
  KeyLineHit Handle(const Event& event) const;
  // The item whose label covers the column (a blank each side included), or none.
  const KeyLineItem* LabelAt(int column) const;

 private:
  EventLoop& loop_;
  const Palette& palette_;
  std::vector<KeyLineItem> items_;
};

}  // namespace moltrane
