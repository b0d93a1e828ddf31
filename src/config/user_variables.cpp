/*
 * Keeps numbered texts in a map, trimming and shortening each one on the way in, so that readers
 * get the stored form as it is.
 */
#include "config/user_variables.h"

namespace moltrane {

namespace {
std::string_view Trim(std::string_view text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(' ');
  return text.substr(first, last - first + 1);
}
}  // namespace

std::string UserVariables::GetVariable(int number) const {
  auto it = values_.find(number);
  return it == values_.end() ? std::string() : it->second;
}

ResultCode UserVariables::SetVariable(int number, std::string_view text, ProblemText& problem) {
  if (number < kFirst || number > kLast) {
    problem.Set("Error - variable out of range (1 - 9999).");
    return ResultCode::Problem;
  }
  std::string_view value = Trim(text);
  ResultCode result = ResultCode::Ok;
  // Measured after trimming, so 20 characters with spaces around them still give Ok.
  if (value.size() > kMaxLength) {
    value = value.substr(0, kMaxLength);
    problem.Set("Truncation of variable occurred.");
    result = ResultCode::Warning;
  }
  // The Warning case gets here too, and an empty text is stored as an entry.
  values_[number] = std::string(value);
  changed = true;
  return result;
}

}  // namespace moltrane
