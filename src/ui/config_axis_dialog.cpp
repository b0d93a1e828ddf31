/*
 * Edits the axes one at a time in a form, letting the user step to the neighbouring axis without
 * leaving the dialog. For each axis RunAxis copies the settings into an AxisEdit, ties the form's
 * fields to that copy and runs the form. Prev, Next and OK share one handler that commits the
 * fields, checks the result and only then overwrites the configuration. Run uses the way the form
 * was left to pick the next axis or to finish, and reports whether anything was stored.
 */
#include "ui/config_axis_dialog.h"

#include <cmath>
#include <cstdio>

#include "report/report_problem.h"
#include "tui/choice_fields.h"
#include "tui/form.h"
#include "tui/form_fields.h"
#include "ui/axis_checks.h"
#include "ui/axis_edit.h"
#include "ui/axis_summary.h"

namespace moltrane {

namespace {

// The form: the motion settings on the left with the summary under them, the port and pins in
// the middle, the phase patterns under those in two columns of eight, the buttons at the foot.
constexpr int kWidth = 80, kHeight = 24;
constexpr int kLeftLabel = 2, kLeftValue = 15, kUnitsColumn = 29, kCalcColumn = 34;
constexpr int kMidLabel = 39, kMidValue = 54, kPortColumn = 45, kPortNameColumn = 55;
constexpr int kPhaseTitleRow = 12, kPhaseColumns[] = {39, 58};
constexpr int kSummaryRow = 13, kButtonRow = 21;
constexpr int kRealWidth = 13;
// Numbering starts at 1, so no button has the id 0.
enum ButtonId { kCalc = 1, kPrev, kNext, kOk, kCancel };

constexpr const char* kZeroStepOnEntry =
    "The current step size is zero. |This may be due to your settings |for precision.  Check your settings|or "
    "change the step size.";

std::string PhaseLabel(int phase) {
  char text[8];
  // The width of 2 pads a single digit with a space, so 1 to 9 line up with the two-digit phases.
  std::snprintf(text, sizeof text, "%2d", phase);
  return text;
}

}  // namespace

// Returns true when at least one axis was stored. Next on axis 1 followed by Cancel on axis 2
// still gives true, because axis 1 was written when it was left. A number outside 1 to the axis
// count opens no form and gives false.
bool ConfigAxisDialog::Run(int number) {
  bool stored = false;
  const int count = m_.config.AxisCount();
  while (number >= 1 && number <= count) {
    switch (RunAxis(number)) {
      case Leave::Prev:
        // RunAxis answers Prev or Next only after it has stored the axis, so the flag needs no
        // check of its own.
        stored = true;
        --number;
        break;
      case Leave::Next:
        stored = true;
        ++number;
        break;
      case Leave::Done:
        return true;
      case Leave::Cancelled:
        return stored;
    }
  }
  return stored;
}

void ConfigAxisDialog::Report(ResultCode code, const std::string& text) {
  // The text goes into the problem record first, because ReportProblem takes it from there.
  m_.problem.Set(text);
  ReportProblem(code, m_.problem, m_.oper,
                {m_.config.General.Verbose, m_.config.General.StopOnIllegalCodes, false});
}

ConfigAxisDialog::Leave ConfigAxisDialog::RunAxis(int number) {
  AxisConfig& axis = m_.config.Axis(number);
  const bool imperial = m_.config.General.ConfiguredAsImperial;
  // The magnitude is tested, so a negative step does not pass for zero. This is only a warning:
  // the form opens all the same, so that the step can be changed.
  if (std::fabs(axis.StepIncrement) <= kZeroStepSize) Report(ResultCode::Warning, kZeroStepOnEntry);

  // The fields keep pointers into this copy, so it is declared before the form and outlives it. On
  // Cancel it is dropped and the axis stays as it was.
  AxisEdit edit = EditOf(axis);
  Form form(" Configure Axis " + std::to_string(number), kWidth, kHeight);
  auto place = [](int column, int row, int value) { return FieldPlace(column, row, value); };
  form.Add<LetterField>(place(kLeftLabel, 1, kLeftValue), "Axis Name:", &edit.designator);
  auto& motion = form.Add<CycleField>(place(kLeftLabel, 2, kLeftValue), "Motion:", &edit.motion,
                                      ChoiceList("Linear|Angular"));
  form.Add<CycleField>(place(kLeftLabel, 3, kLeftValue), "Drive type:", &edit.drive, ChoiceList("Step/Dir|Phase"));
  auto& scale = form.Add<RealField>(place(kLeftLabel, 4, kLeftValue), "Scale:", &edit.scale, kRealWidth, 8);
  // Added empty, as the unit depends on the motion type; the returned id lets `show` fill it in
  // later.
  const int scale_units = form.AddText(kUnitsColumn, 4, "");
  form.AddButton(kCalcColumn, 4, "~C~alc", kCalc, ButtonKind::Command, [&](Form&) {
    // Starts from the number now in the field, which may not have reached `edit` yet, and writes
    // back to the field only when the calculator returns true.
    double step = scale.Value();
    if (calculator_.Run(imperial, step)) scale.SetValue(step);
    return ButtonOutcome::Stay;
  });
  auto& acceleration = form.Add<RealField>(place(kLeftLabel, 5, kLeftValue), "Accel:", &edit.acceleration,
                                           kRealWidth, 2);
  form.AddText(kUnitsColumn, 5, "Hz/s");
  auto& start = form.Add<RealField>(place(kLeftLabel, 6, kLeftValue), "Start vel:", &edit.start_speed, kRealWidth, 2);
  form.AddText(kUnitsColumn, 6, "Hz");
  auto& top = form.Add<RealField>(place(kLeftLabel, 7, kLeftValue), "Max vel:", &edit.max_speed, kRealWidth, 2);
  form.AddText(kUnitsColumn, 7, "Hz");
  form.Add<RealField>(place(kLeftLabel, 8, kLeftValue), "Backlash:", &edit.backlash, kRealWidth, 5);
  const int backlash_units = form.AddText(kUnitsColumn, 8, "");
  form.Add<RealField>(place(kLeftLabel, 9, kLeftValue), "Slow jog:", &edit.slow_jog, kRealWidth, 2);
  form.AddText(kUnitsColumn, 9, "Hz");
  form.Add<RealField>(place(kLeftLabel, 10, kLeftValue), "Fast jog:", &edit.fast_jog, kRealWidth, 2);
  form.AddText(kUnitsColumn, 10, "Hz");
  form.Add<CycleField>(place(kLeftLabel, 11, kLeftValue), "Jog keys:", &edit.jog_keys, ChoiceList("Normal |Invert "));

  form.Add<RadioField>(place(kMidLabel, 1, kPortColumn), "Port:", &edit.port, ChoiceList("0x378|0x278|0x3BC"));
  form.AddText(kPortNameColumn, 1, "Printer Port 1");
  form.AddText(kPortNameColumn, 2, "Printer Port 2");
  form.AddText(kPortNameColumn, 3, "Printer Port 3");
  form.Add<WholeField>(place(kMidLabel, 5, kMidValue), "PulseWidth:", &edit.pulse_width, 3, 0, 999);
  form.Add<WholeField>(place(kMidLabel, 6, kMidValue), "Step pin num:", &edit.step_pin, 2);
  form.Add<CycleField>(place(kMidLabel, 7, kMidValue), "Step pin is:", &edit.step_level,
                       ChoiceList("Active Hi|Active Lo"));
  form.Add<WholeField>(place(kMidLabel, 8, kMidValue), "Dir pin num:", &edit.dir_pin, 2);
  form.Add<CycleField>(place(kMidLabel, 9, kMidValue), "Direction pin:", &edit.dir_level,
                       ChoiceList("+ is Hi|+ is Lo"));
  form.Add<WholeField>(place(kMidLabel, 10, kMidValue), "Last phase:", &edit.phases, 2, 1, kPhaseCount);
  form.AddText(kMidLabel, kPhaseTitleRow, "Phase definitions:");
  for (int phase = 1; phase <= kPhaseCount; ++phase) {
    // Phases 1 to 8 go in the left column and the next eight in the right. Phase 8 lands at column
    // 39, row 20; phase 9 has index 8, so it starts the column at 58 in row 13. Row 20 is the last
    // before the buttons.
    const int column = kPhaseColumns[(phase - 1) / 8];
    const int row = kPhaseTitleRow + 1 + (phase - 1) % 8;
    form.Add<TextField>(place(column, row, column + 3), PhaseLabel(phase),
                        &edit.patterns[static_cast<std::size_t>(phase - 1)], kPhasePatternLength,
                        kPhasePatternLength);
  }

  int summary[4];
  for (int i = 0; i < 4; ++i) summary[i] = form.AddText(kLeftLabel, kSummaryRow + i, "");
  // Reads the fields rather than `edit`, so units and summary follow what is on the form before
  // anything is committed. Index 0 is Linear, the first choice of the motion field.
  auto show = [&](Form& f) {
    const std::string units = AxisUnits(motion.Index() == 0, imperial);
    f.SetText(scale_units, units);
    f.SetText(backlash_units, units);
    const auto lines = AxisSummaryLines({scale.Value(), acceleration.Value(), start.Value(), top.Value()}, units);
    for (int i = 0; i < 4; ++i) f.SetText(summary[i], lines[static_cast<std::size_t>(i)]);
  };
  // Called once by hand to fill the empty texts before the form runs; from then on a change on the
  // form calls it.
  show(form);
  form.OnChange(show);

  // Leaving the axis stores it, unless a check refuses it: then the dialog stays on it.
  Leave leave = Leave::Cancelled;
  auto leaving = [&](Leave to) {
    // `to` is captured by value because the parameter is gone by the time the button is pressed.
    // The references stay good, since the form runs inside RunAxis.
    return [&, to](Form& f) {
      // Commit brings the field contents into `edit`, so it has to come before StoredAxis reads
      // it.
      f.Commit();
      const AxisConfig stored = StoredAxis(axis, edit);
      // The check works on a finished copy, so a refused entry leaves the configuration untouched
      // and the form open with what was typed.
      if (const auto refusal = AxisRefusalOf(stored, number)) {
        Report(refusal->code, refusal->text);
        return ButtonOutcome::Stay;
      }
      axis = stored;
      leave = to;
      return ButtonOutcome::Close;
    };
  };
  auto& prev = form.AddButton(8, kButtonRow, "  ~P~rev  ", kPrev, ButtonKind::Command, leaving(Leave::Prev));
  auto& next = form.AddButton(22, kButtonRow, "  ~N~ext  ", kNext, ButtonKind::Command, leaving(Leave::Next));
  form.AddButton(36, kButtonRow, "   ~O~K   ", kOk, ButtonKind::Command, leaving(Leave::Done));
  form.AddButton(50, kButtonRow, " Cancel ", kCancel, ButtonKind::Cancel);
  form.SetDefaultButton(kOk);
  // With Prev off on the first axis and Next off on the last, stepping cannot carry Run outside
  // the range of axes.
  prev.SetEnabled(number > 1);
  next.SetEnabled(number < m_.config.AxisCount());
  form.Run(loop_, palette_);
  return leave;
}

}  // namespace moltrane
