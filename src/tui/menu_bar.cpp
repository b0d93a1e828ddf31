/*
 * Draws the title bar and runs its pull-downs as a stack of levels, where keys act on the last
 * one. Run hands the opening event, unless it is F10, to the same handlers as later events and
 * loops while they answer Stay. Drop replaces the stack with the pull-down of one title, Choose
 * adds a submenu or records a command id, and CloseLevel removes the last level and puts back the
 * cells it covered. Levels point into menus_, so the entries must stay in place while Run is
 * active, also during on_help.
 */
#include "tui/menu_bar.h"

#include <algorithm>

#include "tui/hot_keys.h"

namespace moltrane {

namespace {

constexpr std::uint8_t kSubmenuArrow = 16;  // the right-pointing triangle of code page 437
constexpr std::uint8_t kTeeLeft = 195, kTeeRight = 180, kLine = 196;
constexpr int kFirstTitleColumn = 1;
// Pull-downs stay off the key line, where their help is shown.
constexpr int kLowestMenuRow = kScreenRows - 1;

// Searches depth first, an entry before its submenu, so the first match wins when an id occurs
// twice. Separators carry id 0 and are passed over, so a search for 0 does not return one.
MenuItem* FindIn(std::vector<MenuItem>& items, int command) {
  for (MenuItem& item : items) {
    if (item.command == command && !item.IsSeparator()) return &item;
    if (MenuItem* inner = FindIn(item.submenu, command)) return inner;
  }
  return nullptr;
}

// How many entries the level shows: those past the bottom of the screen are cut off.
int Shown(const std::vector<MenuItem>& items, const Rect& bounds) {
  // The frame takes two rows: a level 10 rows high shows at most 8 entries.
  return std::min(static_cast<int>(items.size()), bounds.Height() - 2);
}

// Looks only at the entries that are shown, so the highlight cannot start on one that was cut off.
// The result is -1 when all of those are separators or greyed.
int FirstSelectable(const std::vector<MenuItem>& items, int shown) {
  for (int i = 0; i < shown; ++i)
    if (items[static_cast<std::size_t>(i)].Selectable()) return i;
  return -1;
}

}  // namespace

// The loop and the palette are kept by reference and must outlive the bar.
MenuBar::MenuBar(EventLoop& loop, const Palette& palette, std::vector<Menu> menus)
    : loop_(loop), palette_(palette), menus_(std::move(menus)) {}

// The pointer leads into menus_, so adding or removing entries through Menus() can leave it
// dangling.
MenuItem* MenuBar::Find(int command) {
  for (Menu& menu : menus_)
    if (MenuItem* item = FindIn(menu.items, command)) return item;
  return nullptr;
}

bool MenuBar::SetGreyed(int command, bool greyed) {
  MenuItem* item = Find(command);
  if (item == nullptr) return false;
  item->greyed = greyed;
  return true;
}

// Each title takes its label's width and one blank: labels 6 and 8 cells wide start at columns 1
// and 8, and a third title at 17.
int MenuBar::TitleColumn(int index) const {
  int column = kFirstTitleColumn;
  for (int i = 0; i < index; ++i) column += LabelWidth(menus_[static_cast<std::size_t>(i)].label) + 1;
  return column;
}

int MenuBar::TitleAt(int column) const {
  for (std::size_t i = 0; i < menus_.size(); ++i) {
    const int from = TitleColumn(static_cast<int>(i));
    // The blank after a label belongs to its title, so a label 6 cells wide at column 1 answers to
    // columns 1 to 7.
    if (column >= from && column < from + LabelWidth(menus_[i].label) + 1) return static_cast<int>(i);
  }
  return -1;
}

int MenuBar::TitleWithLetter(char letter) const {
  // Zero stands for a key that gives no letter, so it is turned away before it is compared with
  // the labels.
  if (letter == 0) return -1;
  for (std::size_t i = 0; i < menus_.size(); ++i)
    if (LabelLetter(menus_[i].label) == letter) return static_cast<int>(i);
  return -1;
}

void MenuBar::Draw() const { DrawBar(-1); }

void MenuBar::DrawBar(int active) const {
  TextScreen& screen = loop_.Screen();
  screen.Fill(1, kRow, kScreenColumns, kRow, ' ', palette_[Role::MenuBar]);
  for (std::size_t i = 0; i < menus_.size(); ++i) {
    const bool on = static_cast<int>(i) == active;
    const std::uint8_t text = palette_[on ? Role::MenuSelected : Role::MenuBar];
    const int column = TitleColumn(static_cast<int>(i));
    const int width = screen.WriteLabel(column, kRow, menus_[i].label, text,
                                        palette_[on ? Role::MenuSelectedLetter : Role::MenuBarLetter]);
    // The blank is painted in the title's own colour, so the highlight covers the same cells that
    // TitleAt accepts.
    screen.Put(column + width, kRow, ' ', text);
  }
}

void MenuBar::DrawLevel(const Level& level) const {
  TextScreen& screen = loop_.Screen();
  const Rect& b = level.bounds;
  const std::uint8_t frame = palette_[Role::MenuFrame];
  screen.Fill(b.left, b.top, b.right, b.bottom, ' ', palette_[Role::MenuEntry]);
  screen.Frame(b.left, b.top, b.right, b.bottom, frame, false);
  const std::vector<MenuItem>& items = *level.items;
  for (std::size_t i = 0; i < static_cast<std::size_t>(Shown(items, b)); ++i) {
    const int row = b.top + 1 + static_cast<int>(i);
    const MenuItem& item = items[i];
    if (item.IsSeparator()) {
      screen.Fill(b.left + 1, row, b.right - 1, row, kLine, frame);
      // The tees replace the frame's side cells, joining the separator line to the frame.
      screen.Put(b.left, row, kTeeLeft, frame);
      screen.Put(b.right, row, kTeeRight, frame);
      continue;
    }
    const bool on = static_cast<int>(i) == level.highlight;
    Role text = on ? Role::MenuSelected : Role::MenuEntry;
    Role letter = on ? Role::MenuSelectedLetter : Role::MenuEntryLetter;
    if (item.greyed) text = letter = Role::MenuGreyed;
    screen.Fill(b.left + 1, row, b.right - 1, row, ' ', palette_[text]);
    screen.WriteLabel(b.left + 2, row, item.label, palette_[text], palette_[letter]);
    if (!item.submenu.empty()) screen.Put(b.right - 2, row, kSubmenuArrow, palette_[text]);
  }
}

// Sizes the level from its entries, moves it to fit the screen, then saves, stacks and draws it.
// With a widest label of 10 cells the level is 14 wide, or 16 if an entry has a submenu.
void MenuBar::OpenLevel(const std::vector<MenuItem>& items, int left, int top) {
  int widest = 0;
  bool any_submenu = false;
  for (const MenuItem& item : items) {
    if (!item.IsSeparator()) widest = std::max(widest, LabelWidth(item.label));
    any_submenu = any_submenu || !item.submenu.empty();
  }
  // A blank each side of the label, and room for the submenu arrow.
  const int width = std::min(kScreenColumns, widest + 4 + (any_submenu ? 2 : 0));
  const int height = std::min(kLowestMenuRow - kRow, static_cast<int>(items.size()) + 2);
  // A level that would run off the right or the bottom is shifted back until it fits. Its size is
  // limited first, which keeps the upper bound of both clamps from falling below the lower one.
  left = std::clamp(left, 1, kScreenColumns - width + 1);
  top = std::clamp(top, kRow + 1, kLowestMenuRow - height + 1);
  const Rect bounds{left, top, left + width - 1, top + height - 1};
  Level level{&items, bounds, FirstSelectable(items, Shown(items, bounds)), {}};
  // The cells must be saved before DrawLevel paints over them.
  level.under.Take(loop_.Screen(), level.bounds);
  levels_.push_back(std::move(level));
  DrawLevel(levels_.back());
}

// Needs an open level. Levels have to be closed from the last to the first, because a submenu may
// have saved cells that show the level below it.
void MenuBar::CloseLevel() {
  levels_.back().under.Restore(loop_.Screen());
  levels_.pop_back();
}

void MenuBar::CloseAll() {
  while (!levels_.empty()) CloseLevel();
}

// The old levels are closed first, so the new pull-down saves the screen without them. The bar's
// row is not among the saved cells, since levels start below it.
void MenuBar::Drop(int title) {
  CloseAll();
  title_ = title;
  DrawBar(title_);
  OpenLevel(menus_[static_cast<std::size_t>(title_)].items, TitleColumn(title_), kRow + 1);
}

// Steps past separators and greyed entries and wraps round: with 5 entries, going up from 0 gives
// (0 - 1 + 5) % 5 = 4. The loop makes at most one full round, so a sole selectable entry is found
// again.
void MenuBar::Move(int delta) {
  Level& level = levels_.back();
  const int count = Shown(*level.items, level.bounds);
  if (level.highlight < 0) return;
  int at = level.highlight;
  for (int n = 0; n < count; ++n) {
    at = (at + delta + count) % count;
    if ((*level.items)[static_cast<std::size_t>(at)].Selectable()) break;
  }
  level.highlight = at;
  DrawLevel(level);
}

void MenuBar::HighlightEnd(bool first) {
  Level& level = levels_.back();
  const int count = Shown(*level.items, level.bounds);
  for (int n = 0; n < count; ++n) {
    const int at = first ? n : count - 1 - n;
    if (!(*level.items)[static_cast<std::size_t>(at)].Selectable()) continue;
    level.highlight = at;
    DrawLevel(level);
    return;
  }
}

void MenuBar::TellHelp() const {
  if (!on_help) return;
  if (!levels_.empty()) {
    const Level& level = levels_.back();
    // With no level open, or nothing to highlight in it, the help of the title is told instead.
    if (level.highlight >= 0) {
      on_help((*level.items)[static_cast<std::size_t>(level.highlight)].help);
      return;
    }
  }
  on_help(menus_[static_cast<std::size_t>(title_)].help);
}

MenuBar::Step MenuBar::Choose(int index) {
  Level& level = levels_.back();
  const MenuItem& item = (*level.items)[static_cast<std::size_t>(index)];
  // Letters and clicks can lead to a separator or a greyed entry; the menu then stays open with
  // its highlight unchanged.
  if (!item.Selectable()) return Step::Stay;
  level.highlight = index;
  DrawLevel(level);
  if (item.submenu.empty()) {
    chosen_ = item.command;
    return Step::Chosen;
  }
  // Opening a level may move the contents of levels_, so `level` must not be used after this call.
  // The item lives in the menus, not in the stack, and the edges are passed as plain numbers.
  OpenLevel(item.submenu, level.bounds.right + 1, level.bounds.top + 1 + index);
  return Step::Stay;
}

MenuBar::Step MenuBar::HandleKey(const KeyEvent& key) {
  const int count = static_cast<int>(menus_.size());
  // Tested before the other keys, so Alt with a title's letter switches menus even while a submenu
  // is open.
  const int alt_title = TitleWithLetter(AltLetter(key));
  if (alt_title >= 0) {
    Drop(alt_title);
    return Step::Stay;
  }
  if (key.key == keys::kF10) return Step::Leave;
  if (key.key == keys::kEsc) {
    // After F10, Esc on the pull-down closes it and leaves the bar active, and a second Esc
    // leaves. A pull-down opened by Alt or a click is left with the first.
    if (levels_.empty() || (levels_.size() == 1 && !from_bar_)) return Step::Leave;
    CloseLevel();
    return Step::Stay;
  }
  const bool dropped = !levels_.empty();
  // Valid only until a level is opened or closed; the branches that do so below do not use it
  // afterwards.
  const Level* front = dropped ? &levels_.back() : nullptr;
  const bool on_submenu = front != nullptr && front->highlight >= 0 &&
                          !(*front->items)[static_cast<std::size_t>(front->highlight)].submenu.empty();
  // In a submenu Left goes back to its parent; only in the pull-down does it move on to the
  // previous title.
  if (key.key == keys::kLeft && levels_.size() > 1) {
    CloseLevel();
  } else if (key.key == keys::kRight && on_submenu) {
    return Choose(front->highlight);
  } else if (key.key == keys::kLeft || key.key == keys::kRight) {
    // Wraps at both ends: with 4 titles, Left from 0 gives (0 + 3) % 4 = 3. Run turns an empty bar
    // away, so count is not zero here.
    const int next = (title_ + (key.key == keys::kLeft ? count - 1 : 1)) % count;
    if (dropped) Drop(next);
    else DrawBar(title_ = next);
  } else if (!dropped) {
    const int lettered = TitleWithLetter(PlainLetter(key));
    if (lettered >= 0) Drop(lettered);
    else if (key.key == keys::kEnter || key.key == keys::kDown || key.key == keys::kUp) Drop(title_);
  } else if (key.key == keys::kUp || key.key == keys::kDown) {
    Move(key.key == keys::kUp ? -1 : 1);
  } else if (key.key == keys::kHome || key.key == keys::kEnd) {
    HighlightEnd(key.key == keys::kHome);
  } else if (key.key == keys::kEnter) {
    if (front->highlight >= 0) return Choose(front->highlight);
  } else if (const char letter = PlainLetter(key); letter != 0) {
    for (int i = 0; i < Shown(*front->items, front->bounds); ++i)
      if (LabelLetter((*front->items)[static_cast<std::size_t>(i)].label) == letter) return Choose(i);
  }
  return Step::Stay;
}

MenuBar::Step MenuBar::HandleClick(const MouseEvent& mouse) {
  if (mouse.row == kRow) {
    const int title = TitleAt(mouse.column);
    // A click on the title whose menu is already open closes the menus, as does one on an empty
    // part of the bar.
    if (title < 0 || (title == title_ && !levels_.empty())) return Step::Leave;
    Drop(title);
    return Step::Stay;
  }
  // Searched from the last level down, since a submenu may lie over its parent. The levels above
  // the one clicked are closed before the choice.
  for (int i = static_cast<int>(levels_.size()) - 1; i >= 0; --i) {
    if (!levels_[static_cast<std::size_t>(i)].bounds.Contains(mouse.column, mouse.row)) continue;
    while (static_cast<int>(levels_.size()) > i + 1) CloseLevel();
    const Level& level = levels_.back();
    const int index = mouse.row - level.bounds.top - 1;
    // The click hit the top or bottom frame row: the menu stays open.
    if (index < 0 || index >= Shown(*level.items, level.bounds)) return Step::Stay;
    return Choose(index);
  }
  return Step::Leave;  // a click beside the menus closes them
}

bool MenuBar::Opens(const Event& event) const {
  if (event.kind == Event::Kind::Mouse) return event.IsClick() && event.mouse.row == kRow;
  return event.key.key == keys::kF10 || TitleWithLetter(AltLetter(event.key)) >= 0;
}

std::optional<int> MenuBar::Run(const Event& opener) {
  if (menus_.empty() || !Opens(opener)) return std::nullopt;
  levels_.clear();
  chosen_ = 0;
  title_ = 0;
  from_bar_ = false;
  Step step = Step::Stay;
  // F10 only lights the first title; the other openers go through the handlers and drop their menu
  // before the first wait.
  if (opener.kind == Event::Kind::Key && opener.key.key == keys::kF10) {
    from_bar_ = true;
    DrawBar(title_);
  } else {
    step = opener.kind == Event::Kind::Key ? HandleKey(opener.key) : HandleClick(opener.mouse);
  }
  while (step == Step::Stay) {
    TellHelp();
    const Event event = loop_.Next();
    if (event.kind == Event::Kind::Key) step = HandleKey(event.key);
    else if (event.IsClick()) step = HandleClick(event.mouse);
  }
  // The levels put back their cells first, then the bar is redrawn without a highlighted title.
  CloseAll();
  Draw();
  if (on_help) on_help({});
  if (step == Step::Chosen) return chosen_;
  return std::nullopt;
}

}  // namespace moltrane
