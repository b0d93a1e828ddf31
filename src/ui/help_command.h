#pragma once
// The Help menu's files (1603 to 1610): plain texts shown in a read-only browse window that
// stays open among the other windows. A file is looked up whatever the case of its name on
// disk, in the executable's folder first (the build copies the files beside the program), then
// in the installed help folder: share/moltrane/help beside the executable's bin folder, and
// the install prefix's share/moltrane/help as configured at build time. Only one help window is
// open at a time: a request while it is open brings it to the front.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "report/problem_text.h"
#include "report/result_code.h"
#include "tui/window_stack.h"

namespace moltrane {

// The file a Help command shows is the Help menu's (HelpFileName in ui/main_menus.h).
// " Browsing " + file name + " Reference ".
std::string HelpTitle(const std::string& file_name);

// The executable's folder, then the installed data folders.
std::vector<std::string> HelpFolders();
// The first folder that holds the file, under any case of its name.
std::optional<std::string> FindHelpFile(const std::vector<std::string>& folders, const std::string& file_name);

class HelpBrowser {
 public:
  explicit HelpBrowser(WindowStack& windows, std::vector<std::string> folders = HelpFolders());
  ~HelpBrowser();
  HelpBrowser(const HelpBrowser&) = delete;
  HelpBrowser& operator=(const HelpBrowser&) = delete;

  // Opens the file in the help window, or brings the open help window to the front. Problem
  // with "Could not find " + file name + " file" when no folder holds it; the caller reports
  // it in a " Problem " box.
  ResultCode Browse(const std::string& file_name, ProblemText& problem);
  // The same for a Help command's identifier.
  ResultCode BrowseCommand(int command, ProblemText& problem);

  // The help window while it is open.
  Window* Shown() const;

 private:
  class HelpWindow;
  WindowStack& windows_;
  std::vector<std::string> folders_;
  std::unique_ptr<HelpWindow> window_;
};

}  // namespace moltrane
