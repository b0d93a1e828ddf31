#pragma once
// What the buttons of the " Manage Variables " window do to its two fields (the variable's
// number and its text) and to the user-variable store. The window that shows the fields is
// apart (variables_window.h), so the commands are the same whatever draws them.
#include <string>
#include <vector>

#include "run/machine.h"

namespace moltrane {

struct VariableFields {
  int number = UserVariables::kFirst;
  std::string value;
};

// One line of the " Variables " list: "   5 = 3.5".
struct ShownVariable {
  int number = 0;
  std::string line;
};

class VariableCommands {
 public:
  explicit VariableCommands(Machine& machine) : m_(machine) {}

  // The fields as the window opens: variable 1 and its text.
  VariableFields Initial() const;
  // The value field := the chosen variable's text, empty when it holds none.
  void Get(VariableFields& fields) const;
  // The chosen variable := the value field; a cut or refused value is reported.
  void Set(const VariableFields& fields);
  // Every variable that holds a text, in increasing order.
  std::vector<ShownVariable> Show() const;
  // A line picked from the list: its number into the Variable field, its text as Get loads it.
  void Pick(VariableFields& fields, const ShownVariable& picked) const;
  // Clears the store after the operator confirmed; either way the fields start again at 1 and
  // empty.
  void ClearAll(VariableFields& fields);

 private:
  Machine& m_;
};

}  // namespace moltrane
