#pragma once
// The one message text that a failing operation fills before it returns its code. A "|" starts
// a new line when the text is shown. At most 255 characters, as the operator's boxes hold.
#include <cstddef>
#include <string>
#include <string_view>

namespace moltrane {

class ProblemText {
 public:
  static constexpr std::size_t kMaxLength = 255;

  void Set(std::string_view text) {
    text_.assign(text.substr(0, kMaxLength));
  }
  void Append(std::string_view text) {
    if (text_.size() < kMaxLength) text_.append(text.substr(0, kMaxLength - text_.size()));
  }
  void Clear() { text_.clear(); }
  const std::string& Text() const { return text_; }
  bool Empty() const { return text_.empty(); }

 private:
  std::string text_;
};

}  // namespace moltrane
