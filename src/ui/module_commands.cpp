/*
 * Routes a command identifier to the object that carries it out. Command offers the identifier to
 * ConfigureCommand first and consults its own switch only when that declines, so the two switches
 * share no identifier. Helpers that must outlast one command are members built over the same
 * machine, while the dialogs created inside the switches are temporaries that end with their Run.
 * IsModuleCommand answers separately which identifiers belong here, without running anything.
 */
#include "ui/module_commands.h"

#include "ui/calculator.h"
#include "ui/command_ids.h"
#include "ui/delays_dialog.h"
#include "ui/dialect_dialog.h"
#include "ui/editor_defaults_dialog.h"
#include "ui/general_dialog.h"
#include "ui/io_line_dialog.h"
#include "ui/port_monitor_dialog.h"

namespace moltrane {

namespace {
constexpr int kCalculator = 1701;
constexpr int kPortMonitorSettings = 1802;
}  // namespace

// This list repeats the cases of Command and ConfigureCommand by hand. A new command needs an
// entry here as well as a case there; with only the entry, Command would accept the identifier and
// do nothing.
bool IsModuleCommand(int id) {
  // The axis entries are tested as a range, so their identifiers must stay consecutive and in axis
  // order.
  if (id >= cmd::kConfigureAxis1 && id <= cmd::kConfigureAxis8) return true;
  switch (id) {
    case cmd::kLoadTooling:
    case cmd::kSaveTooling:
    case cmd::kJog:
    case cmd::kMdi:
    case cmd::kShowBacklash:
    case cmd::kOptionalBreaks:
    case cmd::kMarkedBlocks:
    case cmd::kWorkingUnits:
    case cmd::kFeedOverride:
    case cmd::kDisableDrives:
    case cmd::kEnableDrives:
    case cmd::kManageTooling:
    case cmd::kManageFixtures:
    case cmd::kManageVariables:
    case cmd::kNumberOfAxes:
    case cmd::kIoLines:
    case cmd::kGeneralConfig:
    case cmd::kSaveConfigurationAs:
    case cmd::kNativeUnits:
    case cmd::kLoadConfiguration:
    case cmd::kResetPorts:
    case cmd::kDialect:
    case cmd::kEditorConfig:
    case cmd::kSaveConfiguration:
    case cmd::kJogIncrements:
    case cmd::kTimeDelays:
    case kCalculator:
    case kPortMonitorSettings: return true;
    default: return false;
  }
}

// Members are built in the order the class declares them, not the order written here. offsets_
// takes positioning_, so positioning_ has to stay declared ahead of it.
ModuleCommands::ModuleCommands(const Parts& parts)
    : p_(parts), mdi_({parts.machine, parts.status}), settings_(parts.machine, parts.status, parts.variables),
      positioning_(parts.jog), offsets_(parts.machine, parts.loop, parts.palette, parts.status, positioning_),
      axes_(parts.machine, parts.loop, parts.palette, parts.status),
      files_({parts.machine, parts.loop, parts.palette}, parts.status) {}

void ModuleCommands::Command(int id, ConfigurationEffects& effects) {
  // True means the identifier was a configuration command and has been dealt with, so the switch
  // below must not see it.
  if (ConfigureCommand(id, effects)) return;
  Machine& m = p_.machine;
  switch (id) {
    case cmd::kLoadTooling: return offsets_.LoadToolingFile();
    case cmd::kSaveTooling: return offsets_.SaveToolingFileAs();
    case cmd::kJog: p_.jog.Jog(false); return;
    case cmd::kMdi: return mdi_.Run();
    case cmd::kShowBacklash: return settings_.ToggleShowBacklash();
    case cmd::kOptionalBreaks: return settings_.ToggleOptionalBreaks();
    case cmd::kMarkedBlocks: return settings_.ToggleMarkedBlocks();
    case cmd::kWorkingUnits: return settings_.ToggleWorkingUnits();
    case cmd::kFeedOverride: return settings_.FeedOverride();
    case cmd::kDisableDrives: return settings_.DisableDrives();
    case cmd::kEnableDrives: return settings_.EnableDrives();
    case cmd::kManageTooling: return offsets_.ManageTooling();
    case cmd::kManageFixtures: return offsets_.ManageFixtures();
    case cmd::kManageVariables: return settings_.ManageVariables();
    // The calculator object is made anew for each use, unlike the members, and is gone when Run
    // returns.
    case kCalculator: Calculator({p_.loop, p_.palette, m.oper, m.speaker, m.time_base}).Run(); return;
    default: return;
  }
}

// The result says only whether the identifier was recognised. A dialog the operator cancels still
// gives true.
bool ModuleCommands::ConfigureCommand(int id, ConfigurationEffects& effects) {
  const ConfigDialogParts parts{p_.machine, p_.loop, p_.palette};
  if (id >= cmd::kConfigureAxis1 && id <= cmd::kConfigureAxis8) {
    // Axis numbers count from 1: the identifier two above kConfigureAxis1 gives 2 + 1, axis 3.
    axes_.ConfigureAxis(id - cmd::kConfigureAxis1 + 1, effects);
    return true;
  }
  switch (id) {
    case cmd::kNumberOfAxes: axes_.SetAxisCount(effects); return true;
    case cmd::kIoLines: IoLineDialog(parts).Run(); return true;
    case cmd::kGeneralConfig: GeneralDialog(parts, p_.palette).Run(effects); return true;
    case cmd::kSaveConfigurationAs: files_.SaveAs(); return true;
    case cmd::kNativeUnits: axes_.ChangeNativeUnits(effects); return true;
    case cmd::kLoadConfiguration: files_.Load(effects); return true;
    case cmd::kResetPorts: files_.ResetPorts(); return true;
    case cmd::kDialect: DialectDialog(parts).Run(); return true;
    case cmd::kEditorConfig: EditorDefaultsDialog(parts).Run(); return true;
    case cmd::kSaveConfiguration: files_.Save(); return true;
    case cmd::kJogIncrements: axes_.JogIncrements(); return true;
    case cmd::kTimeDelays: DelaysDialog(parts).Run(); return true;
    case kPortMonitorSettings: PortMonitorDialog(parts, p_.monitor).Run(); return true;
    default: return false;
  }
}

}  // namespace moltrane
