/*
 * Builds one modal form for a single tool or fixture entry and runs it until it is closed. Three
 * values carry the state: `fields` is the entry as loaded or last read back, `shown` is its
 * number, and the form holds what the operator has typed. `edited` moves the form into `fields`,
 * `show` moves `fields` into the form, and the button handlers call them around the OffsetCommands
 * calls. BeginDialog must come before the first command, and FinishDialog follows once the form
 * has closed.
 */
#include "ui/offset_window.h"

#include <algorithm>
#include <string>
#include <vector>

#include "tui/choice_fields.h"
#include "tui/form.h"
#include "tui/form_fields.h"
#include "ui/offset_swap_button.h"

namespace moltrane {

namespace {

// Inside the frame: the number and the description on row 2; the axes from row 4 with the help
// lines beside them; the units under them, then two rows of buttons.
constexpr int kWidth = 66;
constexpr int kFieldColumn = 3, kNumberRow = 2, kNumberWidth = 2;
constexpr int kDescriptionColumn = 16, kDescriptionLength = 36;
constexpr int kAxisRow = 4, kAxisValueColumn = 12, kAxisWidth = 14;
constexpr int kHelpColumn = 27, kHelpLines = 3;
constexpr int kUnitsValueColumn = 25;
constexpr int kButtonColumns[] = {3, 16, 29, 42};
enum ButtonId { kClearOffsets = 1, kSetReference, kClearReference, kMeasure, kUpdate, kPrevious, kNext, kDone };

const char* const kDescriptionLabel = "Description: ";

// The column just after a label, where its value starts: "Description: " has 13 characters, so
// from column 16 the text begins at 29.
int LabelEnd(int column, const char* label) { return column + static_cast<int>(std::string(label).size()); }

}  // namespace

void OffsetWindow::Run(OffsetKind kind) {
  const OffsetDialogTexts& texts = TextsOf(kind);
  // The offsets live in arrays of kMaxAxes, so the configured count is held to that range before
  // it drives any loop.
  const int axes = std::clamp(config_.AxisCount(), 0, kMaxAxes);
  // The three help lines share the axis rows, so fewer than three axes still take three rows. With
  // 2 axes the units stand on row 8 and the buttons on 10 and 11; with 5 axes, on rows 10, 12 and
  // 13.
  const int units_row = kAxisRow + std::max(axes, kHelpLines) + 1;
  const int first_buttons = units_row + 2, second_buttons = first_buttons + 1;
  // The fields are made once while the units can change in the dialog, so they take the larger
  // number of places of the two systems.
  const int decimals = std::max(config_.General.ImperialPlaces, config_.General.Metric_Places);

  commands_.BeginDialog();
  OffsetFields fields = commands_.Fields(kind, 1);
  int shown = fields.number;  // the entry the fields show

  // The fields edit copies the form never hands back: the buttons read and set them.
  Form form(texts.window, kWidth, second_buttons + 2);
  int number_copy = fields.number;
  auto& number = form.Add<WholeField>(FieldPlace(kFieldColumn, kNumberRow, LabelEnd(kFieldColumn, texts.number_label)),
                                      texts.number_label, &number_copy, kNumberWidth, 1, OffsetCommands::Count(kind));
  std::string description_copy = fields.description;
  auto& description = form.Add<TextField>(
      FieldPlace(kDescriptionColumn, kNumberRow, LabelEnd(kDescriptionColumn, kDescriptionLabel)), kDescriptionLabel,
      &description_copy, kDescriptionLength, kDescriptionLength);
  std::array<double, kMaxAxes> offset_copies = fields.offsets;
  std::vector<RealField*> offsets;
  for (int axis = 1; axis <= axes; ++axis) {
    offsets.push_back(&form.Add<RealField>(FieldPlace(kFieldColumn, kAxisRow + axis - 1, kAxisValueColumn),
                                           "Axis " + config_.Axis(axis).Designator + ":  ",
                                           &offset_copies[static_cast<std::size_t>(axis - 1)], kAxisWidth, decimals));
  }
  int units_copy = fields.imperial ? 0 : 1;
  auto& units = form.Add<RadioField>(FieldPlace(kFieldColumn, units_row, kUnitsValueColumn), "Units of Measurement:",
                                     &units_copy, std::vector<std::string>{"Imperial", "Metric"},
                                     RadioLayout::Horizontal);
  // Handles of the help texts, added empty here; `follow` fills them before the form runs.
  std::array<int, kHelpLines> help{};
  for (int line = 0; line < kHelpLines; ++line) help[static_cast<std::size_t>(line)] = form.AddText(kHelpColumn, kAxisRow + line, "");

  auto show_lines = [&](const OffsetLines& lines) {
    for (std::size_t line = 0; line < help.size(); ++line) form.SetText(help[line], lines[line]);
  };
  // The entry number comes from `shown`, not from the number field, which may be empty or out of
  // range at that moment. Offsets of axes beyond the configured count keep the values they were
  // loaded with.
  auto edited = [&] {
    fields.number = shown;
    fields.description = description.Text();
    for (std::size_t i = 0; i < offsets.size(); ++i) fields.offsets[i] = offsets[i]->Value();
    fields.imperial = units.Index() == 0;
  };
  auto show = [&] {
    shown = fields.number;
    number.SetValue(fields.number);
    description.SetText(fields.description);
    for (std::size_t i = 0; i < offsets.size(); ++i) offsets[i]->SetValue(fields.offsets[i]);
    units.SetIndex(fields.imperial ? 0 : 1);
  };
  // The instructions stay on the dialog while the operator jogs.
  auto before_jog = [&](const OffsetLines& lines) {
    // Drawn at once, because the command that follows runs inside the button handler, before
    // control returns to the form.
    show_lines(lines);
    form.Draw(loop_.Screen(), palette_);
  };
  auto stay = [&] {
    show();
    return ButtonOutcome::Stay;
  };

  form.AddButton(kButtonColumns[0], first_buttons, " Clr ~O~ffs ", kClearOffsets, ButtonKind::Command, [&](Form&) {
    // The entry is read again only when Erase reports that it went ahead.
    if (commands_.Erase(kind)) fields = commands_.Fields(kind, shown);
    return stay();
  });
  // Both faces stand at the same place, and the last argument asks the commands for the reference
  // each time, so no flag here has to be kept in step with it.
  form.Add<SwapButton>(
      ButtonField(kButtonColumns[1], first_buttons, texts.set_reference, kSetReference, ButtonKind::Command,
                  [&](Form&) {
                    // The typed values are read back first; otherwise `stay` would write the older
                    // contents of `fields` over them.
                    edited();
                    before_jog(ReferenceInstructions(kind));
                    commands_.SetReference(kind);
                    return stay();
                  }),
      ButtonField(kButtonColumns[1], first_buttons, texts.clear_reference, kClearReference, ButtonKind::Command,
                  [&](Form&) {
                    // Nothing in `fields` changes here, so the form is left alone and typed values
                    // remain.
                    commands_.ClearReference(kind);
                    return ButtonOutcome::Stay;
                  }),
      [&] { return commands_.Reference(kind).set; });
  auto& measure = form.AddButton(kButtonColumns[2], first_buttons, texts.measure, kMeasure, ButtonKind::Command, [&](Form&) {
    edited();
    before_jog(MeasureInstructions(kind, shown));
    // Measure works on `fields` directly, and `stay` then brings what it holds into the form.
    commands_.Measure(kind, fields);
    return stay();
  });
  form.AddButton(kButtonColumns[3], first_buttons, "  ~U~pdate  ", kUpdate, ButtonKind::Command, [&](Form&) {
    edited();
    commands_.Update(kind, fields);
    return stay();
  });
  // Moving to another entry replaces `fields` without calling `edited`, so changes not stored with
  // Update are dropped.
  form.AddButton(kButtonColumns[1], second_buttons, "  ~P~rev  ", kPrevious, ButtonKind::Command, [&](Form&) {
    fields = commands_.Fields(kind, OffsetCommands::Previous(kind, shown));
    return stay();
  });
  form.AddButton(kButtonColumns[2], second_buttons, "  ~N~ext  ", kNext, ButtonKind::Command, [&](Form&) {
    fields = commands_.Fields(kind, OffsetCommands::Next(kind, shown));
    return stay();
  });
  form.AddButton(kButtonColumns[3], second_buttons, "  ~D~one  ", kDone, ButtonKind::Cancel);
  form.SetDefaultButton(kUpdate);

  // The help lines and Set Tool follow the reference; a number typed shows its entry.
  auto follow = [&] {
    const bool set = commands_.Reference(kind).set;
    show_lines(HelpLines(kind, set));
    measure.SetEnabled(set);
  };
  form.OnChange([&](Form&) {
    // An empty or out-of-range number leaves the present entry in place. The comparison with
    // `shown` keeps other changes from reloading the entry, which would wipe out the offsets being
    // typed.
    if (!number.Text().empty()) {
      const auto typed = static_cast<int>(number.Value());
      if (typed != shown && typed >= 1 && typed <= OffsetCommands::Count(kind)) {
        fields = commands_.Fields(kind, typed);
        show();
      }
    }
    follow();
  });
  // Called once by hand so that the help lines and the measure button are right before the first
  // change.
  follow();
  form.StartAt(number);
  form.Run(loop_, palette_);
  commands_.FinishDialog(kind);
}

}  // namespace moltrane
