#pragma once
// The run window of a file run from disk: seven lines of the file around the one to run next,
// the line number and the command's state, and below the separator the message panel. It draws
// what the disk source and the run status hold; it keeps nothing of its own but the automated
// run's average time.
#include <string>

#include "run/disk_source.h"
#include "run/run_status.h"
#include "tui/window_stack.h"

namespace moltrane {

// " File: " + name + " " as the top border shows it: a path of two or more directory levels
// has its middle directories replaced by "..." when that is shorter, and at most the last 44
// characters of the name are kept.
std::string RunWindowFileLabel(const std::string& name);

class RunWindow final : public Window {
 public:
  static constexpr Rect kBounds{1, 2, 55, 18};
  static constexpr int kFirstLineRow = 3;
  static constexpr int kLineColumn = 3;
  static constexpr int kSeparatorRow = 10;
  static constexpr int kCurrentLineRow = 12;
  static constexpr int kCommandRow = 14;
  static constexpr int kAverageRow = 15;
  static constexpr int kCommandWidth = 40;

  RunWindow(const DiskSource& source, const RunStatus& status);

  // The automated run's average time per part, shown on row 15 while that run goes on.
  void SetAverage(std::string text) { average_ = std::move(text); }

 protected:
  void DrawInside(TextScreen& screen, const Palette& palette) const override;

 private:
  void DrawLines(TextScreen& screen) const;
  void DrawSeparator(TextScreen& screen) const;

  const DiskSource& source_;
  const RunStatus& status_;
  std::string average_;
};

}  // namespace moltrane
