#pragma once
// Manual data input: the operator types one block at a time and it runs at once, outside any
// program. Every block is appended as typed to the log "MDI.CNC" in the current directory, below
// a session header written once per entry into MDI.
#include <string>

#include "report/result_code.h"
#include "run/machine.h"
#include "ui/status_text.h"

namespace moltrane {

inline constexpr const char* kMdiLogName = "MDI.CNC";
inline constexpr std::size_t kMdiMaxBlock = 75;

class MdiMode {
 public:
  struct Parts {
    Machine& machine;
    StatusText& status;
  };

  explicit MdiMode(Parts parts) : p_(parts) {}

  // Prompts for blocks until the operator cancels the prompt (or a shut-down is requested).
  // Blocks come from no program, so the program-flow codes refuse to run here.
  void Run();

 private:
  void Execute(const std::string& text);
  void Report(ResultCode result);

  Parts p_;
};

}  // namespace moltrane
