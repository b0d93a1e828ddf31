/*
 * Shows the variable number and text in a form whose buttons call VariableCommands. Apart from
 * Clear all, each command button copies the edited fields into one shared VariableFields, runs its
 * command on it and writes the result back to the screen. Typed text reaches the store only
 * through Set, so leaving with Done drops whatever was not set.
 */
#include "ui/variables_window.h"

#include <string>
#include <vector>

#include "tui/form.h"
#include "tui/form_fields.h"
#include "tui/list_window.h"

namespace moltrane {

namespace {
// Inside the frame: the two fields on row 2, the buttons on row 5, nine cells each.
constexpr int kWidth = 63, kHeight = 8;
constexpr int kFieldRow = 2, kButtonRow = 5;
constexpr int kNumberWidth = 4, kValueColumn = 20;
enum ButtonId { kGet = 1, kSet, kShow, kClearAll, kDone };
}  // namespace

void ScreenVariablesWindow::Run(VariableCommands& commands) {
  // Declared before the form, which is given the addresses of its members, so that it outlives the
  // form.
  VariableFields fields = commands.Initial();
  Form form(" Manage Variables ", kWidth, kHeight);
  auto& number = form.Add<WholeField>(FieldPlace(3, kFieldRow), "Variable:", &fields.number, kNumberWidth,
                                      UserVariables::kFirst, UserVariables::kLast);
  form.AddText(kValueColumn - 3, kFieldRow, " = ");
  auto& value = form.Add<TextField>(FieldPlace(kValueColumn, kFieldRow, kValueColumn), "", &fields.value,
                                    static_cast<int>(UserVariables::kMaxLength),
                                    static_cast<int>(UserVariables::kMaxLength));

  // Each button works on the fields as they are being edited and shows what it left in them.
  auto edited = [&] {
    fields.number = static_cast<int>(number.Value());
    fields.value = value.Text();
  };
  // Stay keeps the window open after a command.
  auto shown = [&] {
    number.SetValue(fields.number);
    value.SetText(fields.value);
    return ButtonOutcome::Stay;
  };
  form.AddButton(3, kButtonRow, "   ~G~et   ", kGet, ButtonKind::Command, [&](Form&) {
    edited();
    commands.Get(fields);
    return shown();
  });
  form.AddButton(15, kButtonRow, "   ~S~et   ", kSet, ButtonKind::Command, [&](Form&) {
    edited();
    // Set does not alter the fields, so a refused value remains on screen for correction.
    commands.Set(fields);
    return shown();
  });
  form.AddButton(27, kButtonRow, "   Sho~w~  ", kShow, ButtonKind::Command, [&](Form&) {
    edited();
    const std::vector<ShownVariable> list = commands.Show();
    std::vector<std::string> lines;
    for (const ShownVariable& v : list) lines.push_back(v.line);
    // The lines are moved into the window, while list stays behind to turn the picked index back
    // into a variable number.
    ListWindow window(" Variables ", std::move(lines));
    const std::optional<int> picked = window.Run(loop_, palette_);
    // Leaving the list without a choice keeps the fields as they were edited.
    if (picked && *picked >= 0 && *picked < static_cast<int>(list.size()))
      commands.Pick(fields, list[static_cast<std::size_t>(*picked)]);
    return shown();
  });
  form.AddButton(39, kButtonRow, "~C~lear all", kClearAll, ButtonKind::Command, [&](Form&) {
    // No edited() call here: ClearAll resets the fields whatever the answer, so the typed values
    // would be lost anyway.
    commands.ClearAll(fields);
    return shown();
  });
  form.AddButton(51, kButtonRow, "  ~D~one   ", kDone, ButtonKind::Cancel);
  form.Run(loop_, palette_);
}

}  // namespace moltrane
