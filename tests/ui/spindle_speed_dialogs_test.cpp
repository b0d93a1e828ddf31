// The spindle speed dialogs on the simulated mill: the controller's configuration and its pin
// checks, the reset, the speed entry, and the speed mapper's buttons with their messages.
#include "ui/spindle_speed_dialogs.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "spindle_speed_rig.h"

namespace moltrane {
namespace {

using testing::SpindleSpeedRig;

// Serves for every refused pin, including one that is a valid output but already in use.
const char* const kPinProblem = " Problem /Step, Direction, and Enable pins |must be 1-9, 14, 16, or 17.";

TEST(RotavelControlConfiguration, TakesUsableFreePinsAndRefusesOthersWithThePinMessage) {
  struct Case {
    const char* name;
    int port;  // 1..3, chosen in the port group
    // Kept as text because they are typed into the fields; the checks below turn them into
    // numbers.
    std::string step, direction, enable;
    bool refused;
  };
  // The mill drives its axes on port 1's pins 2 to 7, its outputs on 8, 9, 14, 16 and 1 there,
  // reads inputs on 10 to 13 and 15, and has drive enables on port 2's pins 16 and 17.
  const Case cases[] = {
      {"free output pins on port 2", 2, "2", "3", "4", false},
      {"control pins on port 3", 3, "1", "14", "17", false},
      {"step pin 10 is no output", 3, "10", "3", "4", true},
      {"direction pin 0", 3, "2", "0", "4", true},
      {"enable pin 18", 3, "2", "3", "18", true},
      {"a pin an axis steps on", 1, "2", "17", "17", true},
      {"a pin an output line uses", 1, "17", "8", "17", true},
      {"a pin a drive enable uses on port 2", 2, "2", "3", "16", true},
      {"the same pin number on another port is free", 3, "2", "3", "16", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Settings stay in the controller once accepted, so each case starts on a fresh rig.
    SpindleSpeedRig rig;
    // The port group has the focus first and stands on port 1, so port 3 takes two steps to the
    // right.
    for (int i = 1; i < c.port; ++i) rig.ui.terminal.PushKey(keys::kRight);
    rig.Tab();
    rig.Replace(c.step);
    rig.Tab();
    rig.Replace(c.direction);
    rig.Tab();
    rig.Replace(c.enable);
    // Enter in the last pin field acts as OK, with no need to reach the button.
    rig.ui.terminal.PushKey(keys::kEnter);
    // Without this Esc the open dialog would wait for input the script does not have. An accepted
    // dialog gets none, or the key would be left over.
    if (c.refused) rig.Esc();  // the dialog stayed open after the message
    // The lines above only queue input; the dialog runs and reads all of it here.
    rig.dialogs.ConfigureController();
    EXPECT_TRUE(rig.ui.terminal.ScriptDone());
    const RotavelSettings& settings = rig.Controller().settings;
    if (c.refused) {
      EXPECT_EQ(rig.BoxTexts(), std::vector<std::string>{kPinProblem});
      // The typed pins are refused as a set: no setting is taken over when one of them fails.
      EXPECT_FALSE(settings.configured);
      // 2 is the step pin the rig starts with. Some refused cases type 2 themselves, so for them
      // the flag above is the check that counts.
      EXPECT_EQ(settings.step_pin, 2);
      continue;
    }
    EXPECT_TRUE(rig.BoxTexts().empty());
    EXPECT_TRUE(settings.configured);
    EXPECT_EQ(settings.port, c.port);
    EXPECT_EQ(settings.step_pin, std::stoi(c.step));
    EXPECT_EQ(settings.direction_pin, std::stoi(c.direction));
    EXPECT_EQ(settings.enable_pin, std::stoi(c.enable));
  }
}

TEST(RotavelControlConfiguration, StaysOpenAfterARefusalAndResetsOldThenNewPinsOnOk) {
  SpindleSpeedRig rig;
  rig.ConfigureController();
  // Moves away from 0, so that the reset done by OK can be seen.
  rig.Controller().SetRotavelPosition(400);
  // Queued before any typing, so the copy shows the dialog as it opens, with the pins in use.
  rig.ui.Look();
  rig.Tab();
  rig.Replace("10");
  rig.ui.terminal.PushKey(keys::kEnter);  // refused
  // No Tab comes first: after the refusal the focus is on the step pin field again.
  rig.Replace("5");
  rig.ui.terminal.PushKey(keys::kEnter);
  // Taken after the move to 400, so the difference counts only the steps made by the dialog.
  const std::int64_t down_before = rig.device.StepsDown();
  rig.dialogs.ConfigureController();
  EXPECT_TRUE(rig.ui.terminal.ScriptDone());

  const TextScreen& shown = rig.ui.LastLook();
  for (const char* text : {"Rotavel Control Configuration", "Connections", "Port:", "0x278", "Printer Port 2", "Pins:",
                           "Step 2", "Dir 3", "Enable 4", "OK", "Cancel"})
    EXPECT_TRUE(SpindleSpeedRig::Shows(shown, text)) << text;
  // One box for two presses of Enter: pin 10 was refused, and pin 5 was accepted without a
  // message.
  EXPECT_EQ(rig.BoxTexts(), std::vector<std::string>{kPinProblem});
  // The reset on the old pins drove the device to its lower end.
  EXPECT_EQ(rig.device.StepsDown() - down_before, RotavelController::kPositions);
  // The reset runs down the full number of positions instead of the 400 it was at, so it ends at 0
  // even if the controller's own count were off.
  EXPECT_EQ(rig.device.Position(), 0);
  EXPECT_EQ(rig.Controller().settings.step_pin, 5);
  EXPECT_EQ(rig.Controller().Position(), 0);
  // A reset leaves no speed set, so the machine's spindle speed goes to 0 together with the
  // position.
  EXPECT_EQ(rig.machine.modal.spindle_speed, 0);
}

TEST(RotavelControlConfiguration, CancelKeepsTheSettings) {
  SpindleSpeedRig rig;
  // One Tab leads from the port group to the step pin, which is then edited but not confirmed.
  rig.Tab();
  rig.Replace("5");
  rig.ui.terminal.PushKey(keys::kEsc);
  rig.dialogs.ConfigureController();
  // Typed values reach the settings only on OK, so the 5 is gone and the controller still counts
  // as not configured.
  EXPECT_EQ(rig.Controller().settings.step_pin, 2);
  EXPECT_FALSE(rig.Controller().settings.configured);
}

TEST(SpindleReset, ResetsTheControllerAndSaysSo) {
  SpindleSpeedRig rig;
  rig.ConfigureController();
  // Position and speed both start away from 0, so the zeros below can only come from the reset.
  rig.Controller().SetRotavelPosition(650);
  rig.machine.modal.spindle_speed = 1200;
  rig.dialogs.ResetController();
  EXPECT_EQ(rig.BoxTexts(), std::vector<std::string>{" Spindle Reset /Spindle was successfully reset"});
  // The device's position follows from the steps it received, while the controller's is its own
  // count; a reset has to bring both to 0.
  EXPECT_EQ(rig.device.Position(), 0);
  EXPECT_EQ(rig.Controller().Position(), 0);
  EXPECT_EQ(rig.machine.modal.spindle_speed, 0);
}

TEST(SetSpindleSpeed, AsksTheSpeedAndMovesTheControllerThroughTheMap) {
  struct Case {
    const char* name;
    // A function, because the rig it fills is made anew inside the loop.
    std::function<void(SpindleSpeedRig&)> map;
    // An empty answer stands for cancelling the entry.
    std::optional<std::string> answer;
    int position;
    // The speed is kept even if the map cannot turn it into a position: 2000 is stored while the
    // controller stays at 450.
    double speed;
    std::vector<std::string> boxes;
  };
  // The map runs from 100 at 500 rpm to 300 at 1500 rpm, which is 5 rpm for each position. 1000
  // gives 100 + 500 / 5 = 200, and 1002 gives 200.4, which is taken as 200.
  auto two_points = [](SpindleSpeedRig& rig) { rig.TwoPointMap(); };
  const Case cases[] = {
      {"an exact map speed", two_points, "1000", 200, 1000, {}},
      {"the nearer position", two_points, "1002", 200, 1002, {}},
      {"the top of the map", two_points, "1500", 300, 1500, {}},
      {"outside the map", two_points, "2000", 450, 2000, {" Set Spindle Speed /Speed out of range."}},
      {"a map of one point", [](SpindleSpeedRig& rig) { rig.Map().AddPoint(512, 1000); }, "1000", 450, 1000,
       {" Set Spindle Speed /Invalid Speed Map."}},
      {"0 resets the controller", two_points, "0", 0, 0, {}},
      {"cancel changes nothing", two_points, std::nullopt, 450, 900, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SpindleSpeedRig rig;
    rig.ConfigureController();
    c.map(rig);
    // 450 lies outside the map's 100 to 300, so a controller that moved through the map cannot be
    // mistaken for one that stayed.
    rig.Controller().SetRotavelPosition(450);
    rig.machine.modal.spindle_speed = 900;
    rig.prompts.answers = {c.answer};
    rig.dialogs.SetSpindleSpeed();
    // The box is indexed next, so the test stops here if none was asked.
    ASSERT_EQ(rig.prompts.boxes.size(), 1u);
    const EntryBox& box = rig.prompts.boxes[0];
    EXPECT_EQ(box.title, " Set Spindle Speed ");
    EXPECT_EQ(box.prompt, "Spindle Speed? ");
    EXPECT_EQ(box.min, 0);
    // The entry itself accepts 2000; the refusal in that case comes from the map.
    EXPECT_EQ(box.max, 250000);
    // The entry offers the machine's current speed, written without decimals.
    EXPECT_EQ(rig.prompts.offered[0], "900");
    EXPECT_EQ(rig.Controller().Position(), c.position);
    EXPECT_EQ(rig.device.Position(), c.position);
    EXPECT_DOUBLE_EQ(rig.machine.modal.spindle_speed, c.speed);
    EXPECT_EQ(rig.BoxTexts(), c.boxes);
  }
}

// The mapper's focus order from its first field: Ratio, Set Gear, Toggle, Value, RPM.
void ToValue(SpindleSpeedRig& rig) { rig.Tab(3); }
void ToRpm(SpindleSpeedRig& rig) { rig.Tab(4); }

TEST(ConfigureSpeedMapper, SetWithTheSpindleOffWarnsThenTurnsItOn) {
  // Both passes end in the same state; only the caution depends on whether the spindle was on
  // before.
  for (const bool running : {false, true}) {
    SCOPED_TRACE(running ? "running" : "stopped");
    SpindleSpeedRig rig;
    rig.ConfigureController();
    if (running) {
      // M03 switches the spindle on before the dialog opens, so Set has nothing to warn about.
      ASSERT_EQ(rig.machine.RunLine("M03"), ResultCode::Ok);
    }
    ToValue(rig);
    // This rig has no map points. Set sends the value itself to the controller, so 300 is the
    // position and no lookup is involved.
    rig.Replace("300");
    rig.ui.Alt('S');
    // Closing with Esc does not take back what Set has done, as the checks on the device show.
    rig.Esc();
    rig.dialogs.ConfigureSpeedMapper();
    EXPECT_TRUE(rig.ui.terminal.ScriptDone());
    if (running) EXPECT_TRUE(rig.BoxTexts().empty());
    else EXPECT_EQ(rig.BoxTexts(), std::vector<std::string>{" Caution /Caution, Spindle will be turned on."});
    EXPECT_EQ(rig.device.Position(), 300);
    // Three views of the same change: the machine's state, the output line of the simulated mill
    // and the enable signal at the device.
    EXPECT_TRUE(rig.machine.modal.spindle_on);
    EXPECT_TRUE(rig.sim.OutputLineActive(io::kSpindleOn));
    EXPECT_TRUE(rig.device.Enabled());
  }
}

TEST(ConfigureSpeedMapper, ButtonsActOnTheCurrentMapWithTheirMessages) {
  struct Case {
    const char* name;
    // Runs before the dialog opens and prepares the rig or queues keys; the check runs after the
    // dialog has closed.
    std::function<void(SpindleSpeedRig&)> script;
    std::vector<std::string> boxes;
    std::function<void(SpindleSpeedRig&)> check;
  };
  // Every case starts with map 1 current, holding 100 at 500 rpm and 300 at 1500 rpm, and with the
  // focus on Ratio.
  const Case cases[] = {
      {"Map puts the position of an rpm into Value",
       [](SpindleSpeedRig& rig) {
         ToRpm(rig);
         // 1000 rpm is halfway from 500 to 1500, so Map has to show 200, halfway from 100 to 300.
         rig.Replace("1000");
         rig.ui.Alt('M');
         // The looked-up number goes into a field of the dialog, so the screen is copied before
         // the closing Esc.
         rig.ui.Look();
       },
       {},
       [](SpindleSpeedRig& rig) { EXPECT_TRUE(SpindleSpeedRig::Shows(rig.ui.LastLook(), "Value: 200 ")); }},
      {"Map with an rpm outside the map",
       [](SpindleSpeedRig& rig) {
         ToRpm(rig);
         // Above the 1500 rpm at the top of the map, so no position can be found.
         rig.Replace("5000");
         rig.ui.Alt('M');
       },
       {" Problem /RPM out of range,| or invalid map."},
       [](SpindleSpeedRig&) {}},
      {"Add puts the pair into the current map",
       [](SpindleSpeedRig& rig) {
         ToValue(rig);
         rig.Replace("200");
         rig.Tab();
         rig.Replace("1200");
         rig.ui.Alt('A');
       },
       {},
       [](SpindleSpeedRig& rig) {
         ASSERT_EQ(rig.Map().Points(1).size(), 3u);
         // With the two original points 1200 rpm would give 100 + 700 / 5 = 240. Getting 200 shows
         // that the added point takes part in the lookup.
         int value = 0;
         EXPECT_EQ(rig.Map().Lookup(1200, value), SpeedLookup::Found);
         EXPECT_EQ(value, 200);
       }},
      {"Add refuses value 0",
       [](SpindleSpeedRig& rig) {
         // Passes over Value and leaves it at 0, which Add does not accept.
         ToRpm(rig);
         rig.Replace("1200");
         rig.ui.Alt('A');
       },
       {" Problem /Unable to add item to map."},
       [](SpindleSpeedRig& rig) { EXPECT_EQ(rig.Map().Points(1).size(), 2u); }},
      {"Set Gear makes map 3 current",
       [](SpindleSpeedRig& rig) {
         // Ratio has the focus when the dialog opens, so the number can be typed at once.
         rig.Replace("3");
         rig.ui.Alt('G');
       },
       {},
       [](SpindleSpeedRig& rig) { EXPECT_EQ(rig.Map().CurrentMap(), 3); }},
      {"Set Gear refuses ratio 5",
       [](SpindleSpeedRig& rig) {
         rig.Replace("5");
         rig.ui.Alt('G');
       },
       {" Problem /Unable to select map."},
       [](SpindleSpeedRig& rig) { EXPECT_EQ(rig.Map().CurrentMap(), 1); }},
      {"Clear on Yes", [](SpindleSpeedRig& rig) { rig.ui.Alt('C'); },
       {" Warning /  This action will erase|the current map. Continue?", " Info /Map cleared."},
       [](SpindleSpeedRig& rig) { EXPECT_TRUE(rig.Map().Points(1).empty()); }},
      {"Clear on No",
       [](SpindleSpeedRig& rig) {
         // Button 1 is No. The case above sets no answer, and the rig's operator then gives Yes.
         rig.op.AnswerButton(1);
         rig.ui.Alt('C');
       },
       {" Warning /  This action will erase|the current map. Continue?"},
       [](SpindleSpeedRig& rig) { EXPECT_EQ(rig.Map().Points(1).size(), 2u); }},
      {"Clear without Verbose says nothing more",
       [](SpindleSpeedRig& rig) {
         // Verbose decides only about the closing "Map cleared."; the warning before the erasing
         // is still asked.
         rig.machine.config.General.Verbose = false;
         rig.ui.Alt('C');
       },
       {" Warning /  This action will erase|the current map. Continue?"},
       [](SpindleSpeedRig& rig) { EXPECT_TRUE(rig.Map().Points(1).empty()); }},
      {"Toggle starts a stopped spindle", [](SpindleSpeedRig& rig) { rig.ui.Alt('T'); }, {},
       [](SpindleSpeedRig& rig) {
         EXPECT_TRUE(rig.machine.modal.spindle_on);
         EXPECT_TRUE(rig.device.Enabled());
       }},
      {"Toggle stops a running spindle",
       [](SpindleSpeedRig& rig) {
         // The spindle is started while the script is being prepared, so the dialog opens with it
         // running.
         ASSERT_EQ(rig.machine.RunLine("M03"), ResultCode::Ok);
         rig.ui.Alt('T');
       },
       {},
       [](SpindleSpeedRig& rig) {
         // Stopping has to reach the machine's state, the output line and the device alike.
         EXPECT_FALSE(rig.machine.modal.spindle_on);
         EXPECT_FALSE(rig.sim.OutputLineActive(io::kSpindleOn));
         EXPECT_FALSE(rig.device.Enabled());
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SpindleSpeedRig rig;
    rig.ConfigureController();
    // The points are added before the script is called, so a case can build on them or erase them.
    rig.TwoPointMap();
    c.script(rig);
    // Closes the dialog for every case, so the scripts above leave it out.
    rig.Esc();
    rig.dialogs.ConfigureSpeedMapper();
    // A key left over would mean that the dialog closed early or a button took other input than
    // the case expects.
    EXPECT_TRUE(rig.ui.terminal.ScriptDone());
    EXPECT_EQ(rig.BoxTexts(), c.boxes);
    c.check(rig);
  }
}

TEST(ConfigureSpeedMapper, ShowsItsBoxesWithCalibrationDisabled) {
  SpindleSpeedRig rig;
  // Copies the dialog before the Esc, with nothing typed, so the texts below are its opening
  // values.
  rig.ui.Look();
  rig.Esc();
  rig.dialogs.ConfigureSpeedMapper();
  const TextScreen& shown = rig.ui.LastLook();
  for (const char* text : {" Configure Speed Mapper ", " Map Selector ", " Spindle ", " Calibration ",
                           " Test / Add Mapping ", " Map ", "Ratio: 1", "Set Gear", " Toggle ", "Automatic:", "Init",
                           "Value: 0", "RPM: 0.00", "Set", "Map", "Add", "Edit", "Clear", "OK"})
    EXPECT_TRUE(SpindleSpeedRig::Shows(shown, text)) << text;
  // The disabled Init cannot be pressed: its letter does nothing and Esc closes the dialog.
  SpindleSpeedRig again;
  again.ui.Alt('I');
  again.Esc();
  again.dialogs.ConfigureSpeedMapper();
  // Both keys are used up: the letter was read without effect, and Esc then closed the dialog.
  EXPECT_TRUE(again.ui.terminal.ScriptDone());
  EXPECT_TRUE(again.BoxTexts().empty());
}

}  // namespace
}  // namespace moltrane
