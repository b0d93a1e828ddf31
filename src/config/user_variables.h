#pragma once
// Numbered user variables 1 to 9999, each a text of at most 20 characters (trimmed). A value is
// text, not a number: it is read as a number only where it is used.
#include <map>
#include <string>
#include <string_view>

#include "report/problem_text.h"
#include "report/result_code.h"

namespace moltrane {

class UserVariables {
 public:
  static constexpr int kFirst = 1;
  static constexpr int kLast = 9999;
  static constexpr std::size_t kMaxLength = 20;

  // Empty when the variable was never set.
  std::string GetVariable(int number) const;
  // Ok; Warning with "Truncation of variable occurred." when the trimmed text was longer than 20
  // characters (its first 20 are stored); Problem for a number outside 1..9999.
  ResultCode SetVariable(int number, std::string_view text, ProblemText& problem);
  void ClearVariables() { values_.clear(); }

  // Every variable that holds a text, in increasing order.
  const std::map<int, std::string>& All() const { return values_; }

  // Set by every store; the configuration file decides from it whether to write the section.
  bool changed = false;
  // What the next configuration load and save do with the store.
  bool load_switch = true;    // a load reads the VARS section
  bool merge_switch = false;  // when off, a load empties the store before reading the section
  bool save_switch = true;    // a save writes the VARS section

 private:
  std::map<int, std::string> values_;
};

}  // namespace moltrane
