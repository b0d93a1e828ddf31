#pragma once
// A run window on the memory screen over a file run from disk, built from a temp file.
#include <gtest/gtest.h>

#include <string>

#include "report/problem_text.h"
#include "run/disk_source.h"
#include "run/run_status.h"
#include "support/temp_dir.h"
#include "tui/memory_terminal.h"
#include "tui/window_stack.h"
#include "ui/run_window.h"

namespace moltrane {

struct RunWindowRig {
  explicit RunWindowRig(const std::string& program) {
    terminal.on_unanswered = [] { ADD_FAILURE() << "the panel waited for an answer the script does not give"; };
    dir.Write("JOB.CNC", program);
    EXPECT_TRUE(source.Open(dir.File("JOB.CNC")));
    EXPECT_EQ(source.Reset(), SourceReset::Ready);
    stack.Open(window);
  }
  std::uint8_t AttributeAt(int column, int row) const { return screen.At(column, row).attribute; }
  // Every cell of `length` from (column, row) has the attribute.
  bool AllIn(int column, int row, int length, std::uint8_t attribute) const {
    for (int c = column; c < column + length; ++c)
      if (AttributeAt(c, row) != attribute) return false;
    return true;
  }

  testing::TempDir dir;
  ProblemText problem;
  DiskSource source{problem};
  RunStatus status;
  TextScreen screen;
  MemoryTerminal terminal;
  EventLoop loop{screen, terminal};
  Palette palette;
  WindowStack stack{screen, palette};
  RunWindow window{source, status};
};

}  // namespace moltrane
