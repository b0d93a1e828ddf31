#pragma once
// The " RS-274 Dialect " window (command 1509): how programs are read, for CAD/CAM output of
// other dialects. OK stores the fields, then checks the five word letters; a letter that is
// empty or one the executor reserves keeps the window open with an " Error " box for each. Cancel
// or Esc puts back what the window opened with, also after such a refused OK. " ~D~efaults "
// fills in the standard dialect.
#include <string>
#include <vector>

#include "ui/config_dialog_parts.h"

namespace moltrane {

inline constexpr const char* kDialectLetters = "ABCDEHIJKLNOPQRUVWXYZ";

class DialectDialog {
 public:
  explicit DialectDialog(const ConfigDialogParts& parts) : p_(parts) {}

  void Run();

 private:
  ConfigDialogParts p_;
};

// The messages of the letter check, in the order they are shown; none when all five are good.
std::vector<std::string> DialectLetterProblems(const DialectConfig& dialect);

}  // namespace moltrane
