// The RS-274 Dialect window: the word letters checked on OK, stored even when refused, the
// window kept open after an error, and Esc or Cancel putting back what it opened with; the
// Defaults button and the standard dialect.
#include "ui/dialect_dialog.h"

#include <gtest/gtest.h>

#include "config_dialog_rig.h"

namespace moltrane {
namespace {

using testing::DialogRig;
using testing::Repeat;
using testing::Script;

// A key no field knows: the test's handler writes down the G04 letter and the jump target the
// machine holds at that moment, while the window is still open.
constexpr KeyCode kProbeKey = 0xFFFE;
constexpr KeyCode kAltC = 0x2E00, kAltD = 0x2000;

struct DialectRig : DialogRig {
  DialectRig() {
    ui.loop.AddKeyHandler([this](const Event& event) {
      if (!event.IsKey(kProbeKey)) return HandlerResult::Ignored;
      held.push_back(machine.config.Dialect.G04Letter + machine.config.Dialect.Jump_Target);
      return HandlerResult::Handled;
    });
  }
  std::vector<std::string> held;
};

// From the first check box: the G04 dwell letter is the seventh field, the jump target the
// eleventh.
std::vector<KeyCode> ToG04() { return Repeat(keys::kTab, 6); }
std::vector<KeyCode> ToJump() { return Repeat(keys::kTab, 10); }

TEST(DialectDialog, LettersAreCheckedOnOkAndPutBackWhenTheWindowIsLeft) {
  const std::string kG04 = " Error  / G04 dwell letter is|null or reserved (GMFTS).";
  const std::string kJump = " Error  / Jump Target is|null or reserved (GMFTS).";
  struct Case {
    const char* name;
    std::vector<KeyCode> keys;
    std::vector<std::string> boxes;
    std::vector<std::string> held;  // G04 letter + jump target, at each probe
    std::string stored;             // at the end
  };
  const Case cases[] = {
      {"G is refused but stored, Esc restores", Script(ToG04(), "G", keys::kEnter, kProbeKey, keys::kEsc), {kG04},
       {"GO"}, "PO"},
      {"Cancel restores as well", Script(ToG04(), "g", keys::kEnter, kProbeKey, kAltC), {kG04}, {"GO"}, "PO"},
      {"an empty jump target", Script(ToJump(), keys::kBackspace, keys::kEnter, kProbeKey, keys::kEsc), {kJump},
       {"P"}, "PO"},
      {"each bad letter has its box", Script(ToG04(), "M", Repeat(keys::kTab, 4), "T", keys::kEnter, keys::kEsc),
       {kG04, kJump}, {}, "PO"},
      {"corrected after the error", Script(ToG04(), "F", keys::kEnter, "W", keys::kEnter), {kG04}, {}, "WO"},
      {"a good letter closes the window", Script(ToJump(), "N", keys::kEnter), {}, {}, "PN"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DialectRig rig;
    rig.ui.Keys(c.keys);
    rig.Run(DialectDialog(rig.parts));
    EXPECT_EQ(rig.Boxes(), c.boxes);
    EXPECT_EQ(rig.held, c.held);
    const DialectConfig& d = rig.machine.config.Dialect;
    EXPECT_EQ(d.G04Letter + d.Jump_Target, c.stored);
  }
}

TEST(DialectDialog, EscAfterARefusedOkPutsBackTheSwitchesToo) {
  DialectRig rig;
  // G00 rapids off and M06 jog updates on, then a bad letter, then Esc.
  rig.ui.Keys(Script(keys::kSpace, Repeat(keys::kTab, 4), keys::kSpace, keys::kTab, keys::kTab, "G", keys::kEnter,
                     keys::kEsc));
  rig.Run(DialectDialog(rig.parts));
  EXPECT_TRUE(rig.machine.config.Dialect.LinearRapids);
  EXPECT_FALSE(rig.machine.config.General.M6JogUpdateDistances);
}

TEST(DialectDialog, DefaultsFillInTheStandardDialect) {
  DialectRig rig;
  MachineConfig& config = rig.machine.config;
  config.Dialect = DialectConfig{false, "X", true, 3, "Y", "Z", false, "A", false, true, "B"};
  config.General.M6JogUpdateDistances = true;
  rig.ui.Keys(Script(kAltD, keys::kEnter));
  rig.Run(DialectDialog(rig.parts));
  const DialectConfig standard;
  const DialectConfig& d = config.Dialect;
  EXPECT_EQ(d.LinearRapids, standard.LinearRapids);
  EXPECT_EQ(d.G04InMS, standard.G04InMS);
  EXPECT_EQ(d.G8xDwellInMS, standard.G8xDwellInMS);
  EXPECT_EQ(d.G33IsLead, standard.G33IsLead);
  EXPECT_EQ(d.RewindOnM30, standard.RewindOnM30);
  EXPECT_EQ(d.ArcIJKMode, 1);
  EXPECT_EQ(d.G04Letter + d.G8xDwellLetter + d.G8xReleaseLetter + d.G8xPeckLetter + d.Jump_Target, "PPRQO");
  EXPECT_FALSE(config.General.M6JogUpdateDistances);
  EXPECT_TRUE(rig.Boxes().empty());
}

TEST(DialectDialog, TheLetterCheck) {
  DialectConfig d;
  EXPECT_TRUE(DialectLetterProblems(d).empty());
  for (const char* reserved : {"G", "M", "F", "T", "S", "", "1", "PP"}) {
    d.G8xPeckLetter = reserved;
    EXPECT_EQ(DialectLetterProblems(d), std::vector<std::string>{"G8x Peck letter is|null or reserved (GMFTS)."})
        << reserved;
  }
}

}  // namespace
}  // namespace moltrane
