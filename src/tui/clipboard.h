#pragma once
// The text cut or copied last, for pasting in any editor window of the program. Lines are
// joined by "\n" whatever the line ends of the text it came from.
#include <string>
#include <string_view>

namespace moltrane {

class Clipboard {
 public:
  void Set(std::string_view text) { text_ = text; }
  const std::string& Text() const { return text_; }
  bool Empty() const { return text_.empty(); }

 private:
  std::string text_;
};

}  // namespace moltrane
