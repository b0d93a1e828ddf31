#pragma once
// The " Editor Defaults " window (command 1510): the first and last blocks the edit window adds
// to a new or loaded program, and whether it adds them. OK stores all four; Cancel or Esc
// keeps what was there.
#include "ui/config_dialog_parts.h"

namespace moltrane {

class EditorDefaultsDialog {
 public:
  explicit EditorDefaultsDialog(const ConfigDialogParts& parts) : p_(parts) {}

  void Run();

 private:
  ConfigDialogParts p_;
};

}  // namespace moltrane
