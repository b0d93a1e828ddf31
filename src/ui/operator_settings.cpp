/*
 * Carries out the operator's small setting commands directly on the machine state, refreshing the
 * status display after a changed switch, override or drive enable. The switches share one helper
 * that flips the flag it is given, and both drive commands go through another. The feed override
 * passes through a text box and is parsed again before it is stored.
 */
#include "ui/operator_settings.h"

#include <charconv>
#include <cmath>
#include <string>

#include "platform/speaker.h"
#include "ui/variable_commands.h"

namespace moltrane {

void OperatorSettings::FeedOverride() {
  const EntryBox box{"Change Override", "Feed Override (%)?", EntryKind::Integer, 4,
                     kFeedOverrideMinPercent, kFeedOverrideMaxPercent};
  // Stored as a factor, shown as a percentage. Rounding matters: 0.29 * 100 comes out just below
  // 29, and a plain cast would offer 28.
  std::string text = std::to_string(static_cast<long>(std::nearbyint(m_.modal.feed_override * 100)));
  if (!m_.oper.Enter(box, text)) return;
  // The box keeps the range; an answer from elsewhere that misses it changes nothing either.
  long percent = 0;
  const char* end = text.data() + text.size();
  const auto [at, error] = std::from_chars(text.data(), end, percent);
  // The whole text must be one number: "12x" stops before the end and is refused, as is an empty
  // answer. An accepted 150 is stored as 1.5.
  if (error != std::errc() || at != end || percent < kFeedOverrideMinPercent || percent > kFeedOverrideMaxPercent)
    return;
  m_.modal.feed_override = static_cast<double>(percent) / 100;
  status_.Refresh();
}

void OperatorSettings::Toggle(bool& setting) {
  setting = !setting;
  status_.Refresh();
}

void OperatorSettings::ToggleShowBacklash() { Toggle(m_.state.Show_Backlash); }
void OperatorSettings::ToggleOptionalBreaks() { Toggle(m_.state.Halt_On_M01); }
void OperatorSettings::ToggleMarkedBlocks() { Toggle(m_.state.Execute_Slash); }
void OperatorSettings::ToggleWorkingUnits() { Toggle(m_.modal.WorkInImperialSystem); }

// Lines not enabled stay as they are, and nothing switches during a dry verification.
void OperatorSettings::SetDrives(bool on) {
  m_.drive.SetDriveEnables(on);
  Sound(m_.speaker, m_.time_base, kRisingSignal);
  status_.Refresh();
}

void OperatorSettings::DisableDrives() { SetDrives(false); }
void OperatorSettings::EnableDrives() { SetDrives(true); }

void OperatorSettings::ManageVariables() {
  VariableCommands commands(m_);
  variables_.Run(commands);
}

}  // namespace moltrane
