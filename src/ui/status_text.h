#pragma once
// The run-state text in the status window's top border (" RUNNING ", " STOPPED ", the automated
// run's "1 of 3") and the refresh of what the window shows, as the run commands set them.
#include <string>

namespace moltrane {

class StatusText {
 public:
  virtual ~StatusText() = default;
  virtual void SetStatusText(const std::string& text) = 0;
  virtual void Refresh() = 0;
};

}  // namespace moltrane
