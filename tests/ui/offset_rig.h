#pragma once
// The offset dialogs on the inch mill (X, Y, Z; four decimals shown) with the memory screen, the
// scripted operator answering the boxes and a jog that moves the machine as the test says. The
// dialog of three axes stands at column 8, row 7: the number row is row 9, the axes rows 11 to 13
// with the help lines from column 35, the units on row 15, the buttons on rows 17 and 18.
#include <gtest/gtest.h>

#include <array>
#include <deque>
#include <string>
#include <vector>

#include "../tui/widget_rig.h"
#include "mill_rig.h"
#include "ui/offset_dialogs.h"
#include "ui/positioning_jog.h"

namespace moltrane::testing {

// Moves the commanded (and machine) position to each scripted place in turn and ends with S or
// C; it keeps a copy of the screen as the operator saw it while jogging.
class ScriptedJog final : public PositioningJog {
 public:
  struct Move {
    std::array<double, kMaxAxes> to;
    bool set;  // ended with S
  };
  ScriptedJog(MachineState& state, const TextScreen& screen) : state_(state), screen_(screen) {}

  bool Position() override {
    seen.push_back(screen_);
    if (moves.empty()) {
      ADD_FAILURE() << "a jog the script does not give";
      return false;
    }
    const Move move = moves.front();
    moves.pop_front();
    state_.CommandedPosition = move.to;
    state_.MachinePosition = move.to;
    return move.set;
  }

  std::deque<Move> moves;
  std::vector<TextScreen> seen;

 private:
  MachineState& state_;
  const TextScreen& screen_;
};

constexpr int kDialogNumberRow = 9, kDialogHelpColumn = 35, kDialogHelpRow = 11;

struct OffsetRig : MillRig {
  WidgetRig screen;
  ScriptedJog jog{machine.state, screen.screen};
  OffsetDialogs dialogs{machine, screen.loop, screen.palette, status, jog};

  // "Tool: 60  Description: sixty" and what follows on the number row.
  static std::string NumberRow(const TextScreen& look) { return Trimmed(look.TextAt(11, kDialogNumberRow, 62)); }
  static std::vector<std::string> HelpLines(const TextScreen& look) {
    std::vector<std::string> lines;
    for (int row = kDialogHelpRow; row < kDialogHelpRow + 3; ++row) lines.push_back(look.TextAt(kDialogHelpColumn, row, 37));
    return lines;
  }
  static bool Shows(const TextScreen& look, const std::string& text) {
    for (int row = 1; row <= 25; ++row)
      if (look.RowText(row).find(text) != std::string::npos) return true;
    return false;
  }
  static std::string Trimmed(std::string text) {
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
  }
};

}  // namespace moltrane::testing
