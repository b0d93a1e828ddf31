#pragma once
// What the buttons of the tool and fixture offset dialogs do to the fields being edited, to the
// two offset tables and to the measuring references. The form that shows the fields is apart
// (offset_window.h), so the commands are the same whatever draws them.
//
// The gage reference (tools) and the master reference (fixtures) live as long as this object:
// the whole run. Storing into a table recomputes the program position and refreshes the status
// display, so an entry in use shows its new offsets at once.
#include <array>
#include <string>

#include "config/machine_config.h"
#include "run/machine.h"
#include "ui/offset_dialog_texts.h"
#include "ui/offset_file_dialogs.h"
#include "ui/positioning_jog.h"
#include "ui/status_text.h"

namespace moltrane {

// One entry as the dialog shows it.
struct OffsetFields {
  int number = 1;
  std::string description;
  std::array<double, kMaxAxes> offsets{};  // in the units the fields say
  bool imperial = true;                    // "Units of Measurement:" Imperial (else Metric)
};

// A position the machine was jogged to, machine coordinates in native units.
struct MeasuringReference {
  std::array<double, kMaxAxes> position{};
  bool set = false;
};

class OffsetCommands {
 public:
  OffsetCommands(Machine& machine, StatusText& status, PositioningJog& jog, OffsetFileDialogs& files)
      : m_(machine), status_(status), jog_(jog), files_(files) {}

  static int Count(OffsetKind kind);
  // The entry after and before `number`, going round from the last to the first.
  static int Next(OffsetKind kind, int number);
  static int Previous(OffsetKind kind, int number);

  OffsetFields Fields(OffsetKind kind, int number) const;
  // Update: the entry := the fields, marked modified; the fields then show the next entry.
  void Update(OffsetKind kind, OffsetFields& fields);

  const MeasuringReference& Reference(OffsetKind kind) const;
  // Set Gage / Set Mstr: jogs; S makes the reference the commanded position. True when set.
  bool SetReference(OffsetKind kind);
  void ClearReference(OffsetKind kind);
  // Set Tool / Set Fixt, with the reference set: jogs; S makes each axis's offset the reference
  // less the position reached, in the units of the fields (angular axes as they are), and
  // updates the entry as Update does. True when measured.
  bool Measure(OffsetKind kind, OffsetFields& fields);

  // EraseTools / EraseFixtures with the " Confirm? " question. True when the table was cleared.
  bool Erase(OffsetKind kind);

  // A dialog opens: nothing is modified yet.
  void BeginDialog() { modified_ = false; }
  bool Modified() const { return modified_; }
  // Done or Esc: when an entry was stored, asks whether to save and saves on yes.
  void FinishDialog(OffsetKind kind);

  void Report(ResultCode result);

 private:
  OffsetEntry& Entry(OffsetKind kind, int number);
  const OffsetEntry& Entry(OffsetKind kind, int number) const;
  MeasuringReference& ReferenceOf(OffsetKind kind) { return kind == OffsetKind::Tools ? gage_ : master_; }
  // The program position from the tables as they are now, shown.
  void OffsetsChanged();

  Machine& m_;
  StatusText& status_;
  PositioningJog& jog_;
  OffsetFileDialogs& files_;
  MeasuringReference gage_;
  MeasuringReference master_;
  bool modified_ = false;
};

}  // namespace moltrane
