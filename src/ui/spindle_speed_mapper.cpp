// The speed mapper dialog: its five boxes, what each button does, and its messages.
#include "tui/choice_fields.h"
#include "tui/form.h"
#include "tui/form_fields.h"
#include "ui/speed_map_editor.h"
#include "ui/spindle_speed_dialogs.h"
#include "ui/spindle_speed_frame.h"

namespace moltrane {

namespace {
enum ButtonId { kSetGear = 1, kToggle, kInit, kSet, kMap, kAdd, kEdit, kClear, kOk };
constexpr const char* kYesButton = "   ~Y~es   ";
constexpr const char* kNoButton = "   ~N~o   ";
}  // namespace

// The command buttons act at once on the map, the controller or the spindle and answer Stay, so
// the dialog remains open between steps. They read the fields directly rather than the local
// variables, which supply the starting values.
void SpindleSpeedDialogs::ConfigureSpeedMapper() {
  Machine& m = p_.machine;
  SpeedMap& map = m.spindle_speed.map;
  RotavelController& controller = m.spindle_speed.controller;
  int ratio = map.CurrentMap();
  int value = 0;
  double rpm = 0;
  bool automatic = false;

  Form form(" Configure Speed Mapper ", 64, 14);
  form.Add<GroupFrame>(2, 1, 20, 5, " Map Selector ");
  form.Add<GroupFrame>(23, 1, 16, 5, " Spindle ");
  form.Add<GroupFrame>(40, 1, 22, 5, " Calibration ");
  form.Add<GroupFrame>(2, 6, 37, 5, " Test / Add Mapping ");
  form.Add<GroupFrame>(40, 6, 22, 5, " Map ");

  // One digit and no range of its own: a ratio the map cannot take is for Set Gear to refuse.
  auto& ratio_field = form.Add<WholeField>(FieldPlace(4, 2), "Ratio:", &ratio, 1);
  // A typed ratio has no effect until this button is pressed. When SelectMap refuses it, the
  // operator gets a message and can type another.
  form.AddButton(4, 4, "Set ~G~ear", kSetGear, ButtonKind::Command, [&](Form&) {
    if (!map.SelectMap(static_cast<int>(ratio_field.Value()))) ShowOk(" Problem ", "Unable to select map.");
    return ButtonOutcome::Stay;
  });

  form.AddButton(25, 3, " ~T~oggle ", kToggle, ButtonKind::Command, [&](Form&) {
    // The choice is made at the press, from the modal state: M05 when the spindle is on, M03 when
    // it is off.
    RunSpindleCode(m.modal.spindle_on ? "M05" : "M03");
    return ButtonOutcome::Stay;
  });

  auto& automatic_field = form.Add<CheckField>(FieldPlace(42, 2), "Automatic:", &automatic);
  automatic_field.SetEnabled(false);
  form.AddButton(42, 4, "~I~nit", kInit, ButtonKind::Command).SetEnabled(false);

  auto& value_field = form.Add<WholeField>(FieldPlace(4, 7), "Value:", &value, 4, 0, SpeedMap::kMaxValue);
  auto& rpm_field = form.Add<RealField>(FieldPlace(18, 7), "RPM:", &rpm, 10, 2);
  form.AddButton(4, 9, "~S~et", kSet, ButtonKind::Command, [&](Form&) {
    // The controller is positioned before the spindle is started, so a stopped spindle does not
    // start at the previous setting. The value goes to the controller as typed, without a lookup
    // in the map.
    controller.SetRotavelPosition(static_cast<int>(value_field.Value()));
    if (!m.modal.spindle_on) {
      // Acknowledged, never escaped: the spindle starts after this box.
      Ask(" Caution ", "Caution, Spindle will be turned on.", {"   ~O~K   "}, false);
      RunSpindleCode("M03");
    }
    return ButtonOutcome::Stay;
  });
  // Looks up the value for the typed rpm and puts it in the Value field. Nothing moves until Set
  // is pressed, and a failed lookup leaves the field as it was.
  form.AddButton(13, 9, "~M~ap", kMap, ButtonKind::Command, [&](Form&) {
    int found = 0;
    if (map.Lookup(rpm_field.Value(), found) == SpeedLookup::Found) value_field.SetValue(found);
    else ShowOk(" Problem ", "RPM out of range,| or invalid map.");
    return ButtonOutcome::Stay;
  });
  // Pairs the two fields as they stand, so a point can be tried with Set, the speed measured and
  // typed as RPM, and the pair then added.
  form.AddButton(22, 9, "~A~dd", kAdd, ButtonKind::Command, [&](Form&) {
    if (!map.AddPoint(static_cast<int>(value_field.Value()), rpm_field.Value()))
      ShowOk(" Problem ", "Unable to add item to map.");
    return ButtonOutcome::Stay;
  });

  // The editor runs its own form on the same event loop, inside this handler; the mapper dialog
  // carries on once it closes.
  form.AddButton(42, 8, "~E~dit", kEdit, ButtonKind::Command, [&](Form&) {
    SpeedMapEditor(p_.loop, p_.palette, m.oper, map).Run();
    return ButtonOutcome::Stay;
  });
  form.AddButton(51, 8, "~C~lear", kClear, ButtonKind::Command, [&](Form&) {
    // Only answer 0, the Yes button, goes on to clear the map; every other answer leaves it
    // untouched.
    if (Ask(" Warning ", "  This action will erase|the current map. Continue?", {kYesButton, kNoButton}) != 0)
      return ButtonOutcome::Stay;
    map.ClearCurrent();
    if (m.config.General.Verbose) ShowOk(" Info ", "Map cleared.");
    return ButtonOutcome::Stay;
  });

  // OK can be of the Cancel kind because the buttons have already done their work: no values are
  // left to accept, and the result of the run is not looked at.
  form.AddButton(30, 12, "~O~K", kOk, ButtonKind::Cancel);
  form.SetDefaultButton(kOk);
  form.Run(p_.loop, p_.palette);
}

}  // namespace moltrane
