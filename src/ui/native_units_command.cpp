/*
 * Asks, converts and then saves, so any answer but Yes leaves both machine and file as they were.
 * The conversion object is a member because it has to remember one change in order to reverse it
 * exactly at the next.
 */
#include "ui/native_units_command.h"

#include "config/configuration_file.h"
#include "report/report_problem.h"

namespace moltrane {

namespace {
constexpr int kYes = 0;
}

void NativeUnitsCommand::Run(ConfigurationEffects& effects) {
  if (!m_.config.Valid()) return;
  QuestionBox confirm;
  confirm.title = " Confirmation ";
  confirm.text = std::string("  Are you certain that you want to change your|machine's native System of Measurement to ") +
                 (m_.config.General.ConfiguredAsImperial ? "Metric?" : "Imperial?");
  confirm.buttons = {"   ~Y~es   ", "   ~N~o   "};
  if (m_.oper.Ask(confirm) != kYes) return;

  conversion_.Convert(m_.config, m_.state, m_.modal);
  // The menu and status display follow the units in memory, so they are brought up to date before
  // the save and whatever its outcome.
  effects.NativeUnitsChanged();
  status_.Refresh();
  const ResultCode saved = SaveConfiguration("", m_.config_parts);
  if (saved != ResultCode::Ok) {
    // The units did change; only the file could not follow. Saying it was saved would be false.
    ReportProblem(saved, m_.problem, m_.oper,
                  {m_.config.General.Verbose, m_.config.General.StopOnIllegalCodes, false});
    return;
  }
  QuestionBox done;
  done.title = " Warning ";
  done.text = "The native units of measurement have been|  changed and the configuration saved.";
  done.buttons = {"   ~O~K   "};
  m_.oper.Ask(done);
}

}  // namespace moltrane
