/*
 * Asks for the number of axes in a small form and hands an accepted answer to SetAxisCount.
 */
#include "ui/axis_count_dialog.h"

#include "tui/form.h"
#include "tui/form_fields.h"

namespace moltrane {

namespace {
constexpr int kWidth = 34, kHeight = 7;
enum ButtonId { kOk = 1, kCancel };
}  // namespace

bool AxisCountDialog::Run() {
  // The form edits this copy, so leaving without OK keeps the configuration as it was.
  int count = config_.AxisCount();
  Form form(" Set Axis Count ", kWidth, kHeight);
  form.Add<WholeField>(FieldPlace(3, 1), "Number of Axes (1-8):", &count, 1, 1, kMaxAxes);
  form.AddButton(4, 4, "   ~O~K   ", kOk, ButtonKind::Accept);
  form.AddButton(19, 4, " ~C~ancel ", kCancel, ButtonKind::Cancel);
  if (!form.Run(loop_, palette_).accepted) return false;
  SetAxisCount(config_, count);
  return true;
}

}  // namespace moltrane
