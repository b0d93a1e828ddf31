/*
 * Edits both jog increment tables in one form and writes them to the configuration only on OK. The
 * fields are bound to local copies of the two columns, so Cancel returns before anything in the
 * configuration has changed. Two command buttons act on the open form: one fills the native column
 * from the axes' smallest step, the other converts the native column into the other unit.
 */
#include "ui/jog_increments_dialog.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <limits>

#include "tui/form.h"
#include "tui/form_fields.h"

namespace moltrane {

namespace {

constexpr int kWidth = 52, kHeight = 16;
constexpr int kColumns[] = {2, 26};  // labels; the values three cells further
constexpr int kFirstRow = 2, kButtonRow = 13;
constexpr int kValueWidth = 12;
// Places shown when the precision setting gives none (0) or more than a field can hold.
constexpr int kUnroundedPlaces = 6;
enum ButtonId { kAutoLoad = 1, kCopy, kOk, kCancel };

// Places from 1 to 23 pass through; 0 or 24, for example, gives 6.
int ShownPlaces(int places) { return places >= 1 && places <= 23 ? places : kUnroundedPlaces; }

std::string ElementLabel(int element) {
  char text[8];
  std::snprintf(text, sizeof text, "%2d", element);
  return text;
}

// Infinity is the starting value so that the first axis replaces it; with no axes it is also the
// result.
double FinestStep(const MachineConfig& config) {
  double finest = std::numeric_limits<double>::infinity();
  for (int n = 1; n <= config.AxisCount(); ++n) finest = std::min(finest, config.Axis(n).StepIncrement);
  return finest;
}

}  // namespace

bool JogIncrementsDialog::Run() {
  const bool imperial = config_.General.ConfiguredAsImperial;
  std::array<double, kJogElements> inch = config_.Jog.Imperial.Element;
  std::array<double, kJogElements> mm = config_.Jog.Metric.Element;
  Form form(" Jog Increments ", kWidth, kHeight);
  form.AddText(kColumns[0] + 1, 1, "Imperial: (in)");
  form.AddText(kColumns[1] + 1, 1, "Metric: (mm)");
  std::array<RealField*, kJogElements> inch_fields{};
  std::array<RealField*, kJogElements> mm_fields{};
  for (std::size_t i = 0; i < kJogElements; ++i) {
    const int row = kFirstRow + static_cast<int>(i);
    const std::string label = ElementLabel(static_cast<int>(i) + 1);
    inch_fields[i] = &form.Add<RealField>(FieldPlace(kColumns[0], row, kColumns[0] + 3), label, &inch[i],
                                          kValueWidth, ShownPlaces(config_.General.ImperialPlaces));
    mm_fields[i] = &form.Add<RealField>(FieldPlace(kColumns[1], row, kColumns[1] + 3), label, &mm[i], kValueWidth,
                                        ShownPlaces(config_.General.Metric_Places));
  }
  // These references choose the native and converted columns once, so both button handlers work
  // for either unit system.
  const auto& native = imperial ? inch_fields : mm_fields;
  const auto& other = imperial ? mm_fields : inch_fields;
  form.AddButton(2, kButtonRow, " ~A~utoLoad ", kAutoLoad, ButtonKind::Command, [&](Form&) {
    const double finest = FinestStep(config_);
    // With a finest step of 0.001 the column becomes 0.001, 0.004, 0.01 and so on up to 40.
    for (std::size_t i = 0; i < kJogElements; ++i) native[i]->SetValue(finest * kAutoLoadSteps[i]);
    return ButtonOutcome::Stay;
  });
  form.AddButton(15, kButtonRow, imperial ? "Co~p~y in>mm" : "Co~p~y mm>in", kCopy, ButtonKind::Command, [&](Form&) {
    for (std::size_t i = 0; i < kJogElements; ++i) {
      const double value = native[i]->Value();
      // 0.1 in the inch column becomes 2.54 in the millimetre column; the metric case divides
      // instead.
      other[i]->SetValue(imperial ? value * kMillimetresPerInch : value / kMillimetresPerInch);
    }
    return ButtonOutcome::Stay;
  });
  form.AddButton(29, kButtonRow, "   ~O~K   ", kOk, ButtonKind::Accept);
  form.AddButton(40, kButtonRow, " ~C~ancel ", kCancel, ButtonKind::Cancel);
  if (!form.Run(loop_, palette_).accepted) return false;
  config_.Jog.Imperial.Element = inch;
  config_.Jog.Metric.Element = mm;
  return true;
}

}  // namespace moltrane
