/*
 * Works out an axis step size from the drive data and runs the dialog that edits them. ScaleOf
 * holds the arithmetic and the test for usable entries; the live text, the OK button and the final
 * result all go through it, so they agree on what is valid. Run edits a copy of the kept entries
 * and replaces them only after the form is accepted.
 */
#include "ui/scale_calculator.h"

#include "config/ini_value.h"
#include "tui/form.h"
#include "tui/form_fields.h"
#include "ui/decimal_text.h"

namespace moltrane {

namespace {

constexpr int kWidth = 42, kHeight = 11;
constexpr int kLabelColumn = 3, kValueColumn = 17;
constexpr int kScaleRow = 6, kButtonRow = 8;
constexpr int kScaleDecimals = 12;  // as many as the configuration file keeps
// Stands in the place of the number whenever ScaleOf gives none.
constexpr const char* kNoScale = "Zero or -ve Data!";
enum ButtonId { kOk = 1, kCancel };

struct Ratio {
  double motor, screw;
};

// Two numbers around one ":", blanks allowed beside them.
std::optional<Ratio> RatioOf(const std::string& text) {
  // "2:1" gives motor 2 and screw 1; without a colon, or with a half that is no number, there is
  // no ratio.
  const std::size_t colon = text.find(':');
  if (colon == std::string::npos) return std::nullopt;
  const std::optional<double> motor = ParseIniReal(TrimBlanks(std::string_view(text).substr(0, colon)));
  const std::optional<double> screw = ParseIniReal(TrimBlanks(std::string_view(text).substr(colon + 1)));
  if (!motor || !screw) return std::nullopt;
  return Ratio{*motor, *screw};
}

}  // namespace

std::optional<double> ScaleOf(const ScaleInputs& in, bool imperial) {
  const std::optional<Ratio> ratio = RatioOf(in.gear_ratio);
  if (!ratio) return std::nullopt;
  // The lead that does not apply becomes 1, so one formula serves both unit systems.
  const double tpi = imperial ? in.threads_per_inch : 1;
  const double pitch = imperial ? 1 : in.pitch_mm;
  const double product = in.steps_per_rev * tpi * pitch * in.micro_steps * ratio->motor * ratio->screw;
  // Written as a negation so that a NaN is refused as well. A product above zero also means that
  // no factor in the divisor below is zero.
  if (!(product > 0)) return std::nullopt;
  // The defaults give 1 / (200 x 20) = 0.00025 on an inch machine and 1 / 200 = 0.005 on a
  // millimetre one; a ratio of "2:1" halves either.
  return pitch * ratio->screw / (in.steps_per_rev * tpi * in.micro_steps * ratio->motor);
}

std::string ScaleText(const ScaleInputs& inputs, bool imperial) {
  const std::optional<double> scale = ScaleOf(inputs, imperial);
  return scale ? DecimalText(*scale, kScaleDecimals) : kNoScale;
}

bool ScaleCalculator::Run(bool imperial, double& step) {
  // The fields write to this copy, so Cancel leaves the kept entries untouched.
  ScaleInputs edit = kept_;
  Form form(" Scale Calculator ", kWidth, kHeight);
  auto& steps = form.Add<RealField>(FieldPlace(kLabelColumn, 1, kValueColumn), "Steps / Rev:", &edit.steps_per_rev,
                                    10, 0);
  // Only the lead of the machine's unit system gets a field; the other keeps its earlier value.
  RealField& lead = imperial ? form.Add<RealField>(FieldPlace(kLabelColumn, 2, kValueColumn), "Lead (TPI):",
                                                   &edit.threads_per_inch, 10, 2)
                             : form.Add<RealField>(FieldPlace(kLabelColumn, 2, kValueColumn), "Pitch: (mm)",
                                                   &edit.pitch_mm, 10, 2);
  auto& micro = form.Add<RealField>(FieldPlace(kLabelColumn, 3, kValueColumn), "Micro Steps:", &edit.micro_steps,
                                    10, 0);
  auto& ratio = form.Add<TextField>(FieldPlace(kLabelColumn, 4, kValueColumn), "Gear Ratio:", &edit.gear_ratio,
                                    15, 10);
  form.AddText(kLabelColumn, kScaleRow, "Scale:");
  const int scale_text = form.AddText(kValueColumn, kScaleRow, ScaleText(edit, imperial));

  // The entries as they stand in the fields, before OK hands them back.
  auto shown = [&] {
    // Starts from the copy so that the lead without a field is filled in too.
    ScaleInputs now = edit;
    now.steps_per_rev = steps.Value();
    (imperial ? now.threads_per_inch : now.pitch_mm) = lead.Value();
    now.micro_steps = micro.Value();
    now.gear_ratio = ratio.Text();
    return now;
  };
  // The handlers capture locals by reference, which holds because the form runs and ends inside
  // this function.
  form.OnChange([&](Form& f) { f.SetText(scale_text, ScaleText(shown(), imperial)); });
  form.AddButton(8, kButtonRow, "   ~O~K   ", kOk, ButtonKind::Accept, [&](Form&) {
    // Checks the values in the fields, not the copy, which does not have them yet. Staying open
    // lets the operator correct the entry.
    if (ScaleOf(shown(), imperial)) return ButtonOutcome::Close;
    QuestionBox box;
    box.title = " Error ";
    box.text = "Zero entry present.  All| values must be greater than zero.";
    box.buttons = {"   ~O~K   "};
    op_.Ask(box);
    return ButtonOutcome::Stay;
  });
  form.AddButton(24, kButtonRow, " ~C~ancel ", kCancel, ButtonKind::Cancel);
  const FormResult result = form.Run(loop_, palette_);
  if (!result.accepted) return false;
  kept_ = edit;
  // The dereference rests on the OK handler, which closes the form only when these entries have a
  // scale.
  step = *ScaleOf(kept_, imperial);
  return true;
}

}  // namespace moltrane
