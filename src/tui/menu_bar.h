#pragma once
// The menu bar on the top row and its pull-downs. Alt with a title's letter opens that menu from
// anywhere, F10 makes the bar active, a click on a title drops it. In an open menu the arrows
// move the highlight (over separators and greyed entries), an entry's letter or Enter or a click
// chooses it, an entry with a submenu opens it; greyed entries are never chosen. Esc closes one
// level: a submenu, the pull-down, and the bar when F10 made it active. The help line of the
// highlighted entry goes to `on_help` while a menu is open; an empty text when the menus close.
// Running the menus returns the chosen entry's command id; the caller dispatches it.
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "tui/event_loop.h"
#include "tui/menu.h"
#include "tui/palette.h"
#include "tui/rect.h"
#include "tui/saved_area.h"

namespace moltrane {

class MenuBar {
 public:
  static constexpr int kRow = 1;
  using HelpLine = std::function<void(std::string_view help)>;

  MenuBar(EventLoop& loop, const Palette& palette, std::vector<Menu> menus);

  std::vector<Menu>& Menus() { return menus_; }
  // The entry with this id, at any depth; none when there is no such entry.
  MenuItem* Find(int command);
  // Greys the entry with this id or makes it choosable again; false when there is none.
  bool SetGreyed(int command, bool greyed);

  // The bar, with no title highlighted.
  void Draw() const;
  // The event belongs to the bar: Alt with a title's letter, F10, or a click on the top row.
  bool Opens(const Event& event) const;
  // Runs the menus from the event that opened them until an entry is chosen or they are left.
  std::optional<int> Run(const Event& opener);

  HelpLine on_help;

 private:
  // One open pull-down or submenu.
  struct Level {
    const std::vector<MenuItem>* items;
    Rect bounds;
    int highlight;  // -1: nothing can be highlighted
    SavedArea under;
  };
  enum class Step : std::uint8_t { Stay, Leave, Chosen };

  int TitleColumn(int index) const;
  int TitleAt(int column) const;
  int TitleWithLetter(char letter) const;
  void DrawBar(int active) const;
  void DrawLevel(const Level& level) const;
  void OpenLevel(const std::vector<MenuItem>& items, int left, int top);
  void CloseLevel();
  void CloseAll();
  void Drop(int title);
  void Move(int delta);
  void HighlightEnd(bool first);
  void TellHelp() const;
  // An entry of the front level chosen: opens its submenu, or ends the run with its id.
  Step Choose(int index);
  Step HandleKey(const KeyEvent& key);
  Step HandleClick(const MouseEvent& mouse);

  EventLoop& loop_;
  const Palette& palette_;
  std::vector<Menu> menus_;
  // While running:
  std::vector<Level> levels_;
  int title_ = 0;
  bool from_bar_ = false;  // F10 made the bar active: Esc on the pull-down goes back to it
  int chosen_ = 0;
};

}  // namespace moltrane
