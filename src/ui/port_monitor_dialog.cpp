/*
 * Runs the configuration form on local copies of the monitor's settings and the port bank's modes,
 * and applies them only when the form is accepted. The bank is set first and initialised again if
 * a port mode changed; then the monitor takes its settings and shows, hides or switches itself.
 */
#include "ui/port_monitor_dialog.h"

#include "tui/choice_fields.h"
#include "tui/form.h"

namespace moltrane {

namespace {
constexpr int kWidth = 48, kHeight = 17;
constexpr int kColumn = 3, kValueColumn = 26;
constexpr int kOkId = 1, kCancelId = 2;
}  // namespace

void PortMonitorDialog::Run() {
  PortBank& ports = p_.machine.ports;
  PortMonitorSettings settings = monitor_.Settings();
  bool lockout = ports.PortMonitorLockout;
  bool force = ports.ForceFullIo;
  ControlRegisterMode mode = ports.ControlMode;
  // The radio field counts from 0 and the setting from 1: LPT2 is port 2 but choice 1.
  int port = settings.port - 1;

  Form form(" Configure Port Monitor ", kWidth, kHeight);
  const auto place = [](int row) { return FieldPlace(kColumn, row, kValueColumn); };
  form.Add<CheckField>(place(1), "Monitor Lockout:", &lockout);
  form.Add<CheckField>(place(2), "Display Monitor:", &settings.display);
  form.Add<RadioField>(place(3), "Port to Monitor:", &port, ChoiceList("LPT1 (0378h)|LPT2 (0278h)|LPT3 (03BCh)"));
  form.Add<RadioField>(place(6), "Color Scheme:", &settings.scheme, ChoiceList("Logic Levels|Pin Usage"));
  form.Add<CheckField>(place(8), "Ignore Contention:", &settings.ignore_contention);
  auto& active = form.Add<CheckField>(place(9), "Active Mode:", &settings.active);
  auto& force_field = form.Add<CheckField>(place(10), "Force full I/O:", &force);
  auto& mode_field = form.Add<RadioField>(place(11), "Control Register Mode:", &mode,
                                          ChoiceList("As Configured |Input|Output"));
  // Outside active mode both port-mode fields are disabled and also reset, so an accepted form
  // cannot carry a forced mode along with active mode off.
  const auto follow_active = [&] {
    const bool on = active.Checked();
    force_field.SetEnabled(on);
    mode_field.SetEnabled(on);
    if (on) return;
    force_field.SetChecked(false);
    mode_field.SetIndex(static_cast<int>(ControlRegisterMode::AsConfigured));
  };
  // Run once before the form opens, since the change handler has not been called yet.
  follow_active();
  form.OnChange([&](Form&) { follow_active(); });
  form.AddButton(8, 15, kDialogOk, kOkId, ButtonKind::Accept);
  form.AddButton(26, 15, kDialogCancel, kCancelId, ButtonKind::Cancel);
  if (!form.Run(p_.loop, p_.palette).accepted) return;

  settings.port = port + 1;
  ports.PortMonitorLockout = lockout;
  // Compared before the assignments below, which would make both sides equal.
  const bool port_mode_changed = force != ports.ForceFullIo || mode != ports.ControlMode;
  ports.ForceFullIo = force;
  ports.ControlMode = mode;
  if (port_mode_changed) ports.InitPorts();
  monitor_.ApplySettings(settings);
}

}  // namespace moltrane
