#pragma once
// The menus as data: the titles of the bar, each with its pull-down of entries. An entry has
// the command id it stands for, a label whose "~x~" letter chooses it while its menu is open,
// the help line shown while it is highlighted, and may be greyed (shown, never chosen) or open
// a submenu. An entry with id 0 and the label "-" is a separator.
#include <string>
#include <vector>

namespace moltrane {

struct MenuItem {
  int command = 0;
  std::string label;
  std::string help;
  bool greyed = false;
  std::vector<MenuItem> submenu;  // not empty: choosing the entry opens it

  bool IsSeparator() const { return command == 0 && label == "-"; }
  // Can be highlighted and chosen.
  bool Selectable() const { return !IsSeparator() && !greyed; }
};

inline MenuItem Separator() { return MenuItem{0, "-", "", false, {}}; }

struct Menu {
  int command = 0;    // the title's own id
  std::string label;  // " ~F~ile": its letter opens it from the bar, Alt+letter from anywhere
  std::string help;
  std::vector<MenuItem> items;
};

}  // namespace moltrane
