/*
 * Decides which commands are available by looking up each command id in a constant table that
 * names one precondition, then testing that precondition against a small set of facts.
 * CurrentFacts() gathers the facts from the configuration and the program sources,
 * CommandEnabled() answers for a single id, and ApplyEnablingRules() walks the menus with the same
 * test. No state is kept between calls, so the facts must be gathered anew before the answers can
 * reflect a change.
 */
#include "ui/enabling_rules.h"

#include <algorithm>
#include <array>

#include "ui/command_ids.h"

namespace moltrane {

namespace {

enum class Needs : std::uint8_t { EditWindow, NoProgram, AnyProgram, Configuration, ProgramAndConfiguration, DriveLine };

struct Rule {
  int id;
  Needs needs;
};

// The lookup takes the first match, so a second rule for the same id would have no effect. A
// command left out of the table is enabled.
constexpr std::array kRules{
    Rule{cmd::kSave, Needs::EditWindow},
    Rule{cmd::kSaveAs, Needs::EditWindow},
    Rule{cmd::kNew, Needs::NoProgram},
    Rule{cmd::kOpen, Needs::NoProgram},
    Rule{cmd::kRunFromFile, Needs::NoProgram},
    Rule{cmd::kNumberOfAxes, Needs::NoProgram},
    Rule{cmd::kClose, Needs::AnyProgram},
    Rule{cmd::kPrint, Needs::AnyProgram},
    Rule{cmd::kResetFile, Needs::AnyProgram},
    Rule{cmd::kGoToBlock, Needs::AnyProgram},
    Rule{cmd::kLoadTooling, Needs::Configuration},
    Rule{cmd::kSaveTooling, Needs::Configuration},
    Rule{cmd::kJog, Needs::Configuration},
    Rule{cmd::kMdi, Needs::Configuration},
    Rule{cmd::kHomeAxes, Needs::Configuration},
    Rule{cmd::kManageTooling, Needs::Configuration},
    Rule{cmd::kManageFixtures, Needs::Configuration},
    Rule{cmd::kConfigureAxes, Needs::Configuration},
    Rule{cmd::kSaveConfigurationAs, Needs::Configuration},
    Rule{cmd::kResetPorts, Needs::Configuration},
    Rule{cmd::kSaveConfiguration, Needs::Configuration},
    Rule{cmd::kJogIncrements, Needs::Configuration},
    Rule{cmd::kTimeDelays, Needs::Configuration},
    Rule{cmd::kSingleStep, Needs::ProgramAndConfiguration},
    Rule{cmd::kSingleCycle, Needs::ProgramAndConfiguration},
    Rule{cmd::kAutomated, Needs::ProgramAndConfiguration},
    Rule{cmd::kDryVerify, Needs::ProgramAndConfiguration},
    Rule{cmd::kPiecework, Needs::ProgramAndConfiguration},
    Rule{cmd::kDisableDrives, Needs::DriveLine},
    Rule{cmd::kEnableDrives, Needs::DriveLine},
};

bool Holds(Needs needs, const EnablingFacts& f) {
  // A program counts as present from either source. With only a disk file open, Close is available
  // while Save, which needs the edit window, and New, which needs no program, are greyed.
  const bool program = f.edit_window_open || f.disk_file_open;
  const bool configured = f.number_of_axes > 0;
  switch (needs) {
    case Needs::EditWindow: return f.edit_window_open;
    case Needs::NoProgram: return !program;
    case Needs::AnyProgram: return program;
    case Needs::Configuration: return configured;
    case Needs::ProgramAndConfiguration: return program && configured;
    case Needs::DriveLine: return f.drive_enable_line;
  }
  return true;
}

void Apply(std::vector<MenuItem>& items, const EnablingFacts& facts) {
  for (MenuItem& item : items) {
    if (item.IsSeparator()) continue;
    // Assigned both ways, so an entry greyed earlier becomes choosable again once its need is met.
    item.greyed = !CommandEnabled(item.command, facts);
    // Submenus are walked even under a greyed entry, and an entry's own state does not depend on
    // its children's. An empty submenu ends the recursion.
    Apply(item.submenu, facts);
  }
}

}  // namespace

EnablingFacts CurrentFacts(const MachineConfig& config, const ProgramSources& sources) {
  EnablingFacts facts;
  facts.edit_window_open = sources.EditWindowOpen();
  facts.disk_file_open = sources.DiskFileOpen();
  facts.number_of_axes = config.General.NumberOfAxes;
  // One enabled line out of the three is enough.
  facts.drive_enable_line = config.Line(io::kDriveEnable1).Enabled || config.Line(io::kDriveEnable2).Enabled ||
                            config.Line(io::kDriveEnable3).Enabled;
  return facts;
}

bool CommandEnabled(int id, const EnablingFacts& facts) {
  const auto rule = std::find_if(kRules.begin(), kRules.end(), [id](const Rule& r) { return r.id == id; });
  return rule == kRules.end() || Holds(rule->needs, facts);
}

void ApplyEnablingRules(MenuBar& bar, const EnablingFacts& facts) {
  for (Menu& menu : bar.Menus()) Apply(menu.items, facts);
}

}  // namespace moltrane
