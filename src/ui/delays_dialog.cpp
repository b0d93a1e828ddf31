/*
 * Edits six machine delays on a copy of the General section and writes them back when OK finds the
 * checked times in range. Cancel needs no undoing, because the machine's configuration is not
 * touched before that point.
 */
#include "ui/delays_dialog.h"

#include "tui/form.h"
#include "tui/form_fields.h"

namespace moltrane {

namespace {
constexpr int kWidth = 46, kHeight = 12;
constexpr int kValueColumn = 32, kDigits = 9;
constexpr int kClampWidth = 9, kClampDecimals = 2;
constexpr int kOkId = 1, kCancelId = 2;

// Both ends are allowed: 0 and 120000 pass, -1 and 120001 do not.
bool Loads(std::int32_t ms) { return ms >= 0 && ms <= kLongestSolenoidTimeMs; }
}  // namespace

std::string DelaysProblem(const GeneralConfig& general) {
  const std::pair<std::int32_t, const char*> checked[] = {
      {general.TurretIndexTime_ms, "TurretIndexTime(ms)"},
      {general.ColletOpenTime_ms, "ColletOpenTime(ms)"},
      {general.ColletCloseTime_ms, "ColletCloseTime(ms)"},
  };
  // The first bad time ends the check, so when the turret and a collet time are both wrong only
  // the turret is named.
  for (const auto& [ms, key] : checked)
    if (!Loads(ms)) return std::string("Bad value for ") + key;
  return "";
}

void DelaysDialog::Run() {
  // The fields point into this local copy, which outlives the form's run because Run blocks in
  // form.Run below.
  GeneralConfig edited = p_.machine.config.General;
  Form form(" Delays ", kWidth, kHeight);
  const auto whole = [&](int row, const char* label, std::int32_t* value) {
    form.Add<WholeField>(FieldPlace(2, row, kValueColumn), label, value, kDigits);
  };
  whole(2, "Relay Debounce (ms):", &edited.RelaySettleTime_ms);
  whole(3, "Spindle Energize Delay (ms):", &edited.SpindleTime_ms);
  whole(4, "Turret Index Delay (ms):", &edited.TurretIndexTime_ms);
  whole(5, "Collet Open Delay: (ms)", &edited.ColletOpenTime_ms);
  whole(6, "Collet Close Delay: (ms)", &edited.ColletCloseTime_ms);
  form.Add<RealField>(FieldPlace(2, 7, kValueColumn), "Clamp Delay: (ms)", &edited.ClampDelay, kClampWidth,
                      kClampDecimals);
  form.AddButton(8, 9, kDialogOk, kOkId, ButtonKind::Command, [&](Form& f) {
    // The typed values must reach the copy before it is checked.
    f.Commit();
    const std::string problem = DelaysProblem(edited);
    if (!problem.empty()) {
      ShowProblem(p_.machine, ResultCode::Problem, problem);
      return ButtonOutcome::Stay;
    }
    // Only the six edited values are copied back, not the whole section, so the other General
    // settings keep whatever they hold now.
    GeneralConfig& general = p_.machine.config.General;
    general.RelaySettleTime_ms = edited.RelaySettleTime_ms;
    general.SpindleTime_ms = edited.SpindleTime_ms;
    general.TurretIndexTime_ms = edited.TurretIndexTime_ms;
    general.ColletOpenTime_ms = edited.ColletOpenTime_ms;
    general.ColletCloseTime_ms = edited.ColletCloseTime_ms;
    general.ClampDelay = edited.ClampDelay;
    return ButtonOutcome::Close;
  });
  form.SetDefaultButton(kOkId);
  form.AddButton(26, 9, kDialogCancel, kCancelId, ButtonKind::Cancel);
  form.Run(p_.loop, p_.palette);
}

}  // namespace moltrane
