#pragma once
// The jog window: the help panel with the state of jog mode, a message row, and on its last row
// (the bottom border) how held keys are read. Rows are written again only when their text changed.
#include <array>
#include <string>
#include <vector>

#include "tui/window_stack.h"
#include "ui/jog_key_pairs.h"

namespace moltrane {

// What the panel shows.
struct JogPanelView {
  bool positioning = false;
  bool continuous = true;
  bool rapid = true;
  bool limit_on = true;
  bool probe_on = false;
  std::string active_axis;  // " [1] X", or "Sync X"
  int increment_index = 1;  // of the active axis
  std::array<std::string, kKeyPairCount> pair_labels;      // empty: no axis on the pair
  std::array<std::string, kKeyPairCount> pair_increments;  // shown in discrete mode
  bool change_fourth = false;  // more than four axes: Q moves pair 4
};

// The panel's rows, top to bottom (kPanelRows of them, blank ones empty).
std::vector<std::string> JogPanelLines(const JogPanelView& view);

class JogWindow final : public Window {
 public:
  static constexpr Rect kBounds{1, 2, 57, 24};
  static constexpr int kTextColumn = 2;
  static constexpr int kFirstPanelRow = 3;
  static constexpr int kPanelRows = 20;
  static constexpr int kMessageRow = 23;
  // How held keys are read stands in the bottom border, the window's last row.
  static constexpr int kMethodRow = kBounds.bottom;
  static constexpr int kMethodColumn = 3;
  static constexpr int kWidth = kBounds.right - kBounds.left - 1;

  static const char* Title(bool positioning) {
    return positioning ? " Position Tool / Fixture " : " Jog Mode - Keyboard only ";
  }

  JogWindow(bool positioning, TextScreen& screen, const Palette& palette, std::string method);

  // The panel's rows and the message: only the rows that changed are written.
  void Show(const std::vector<std::string>& lines);
  void ShowMessage(const std::string& text);

 protected:
  void DrawInside(TextScreen& screen, const Palette& palette) const override;

 private:
  void WriteRow(TextScreen& screen, int row, const std::string& text, std::uint8_t attribute) const;

  TextScreen& screen_;
  const Palette& palette_;
  std::vector<std::string> lines_;
  std::string message_;
  std::string method_;
};

}  // namespace moltrane
