/*
 * Finds a help text in a list of folders and shows it in a window on the window stack.
 * BrowseCommand maps a menu command to a file name and hands it to Browse, which reads the file
 * completely before it creates the window, so a failed lookup opens nothing. HelpBrowser owns the
 * window object and reuses it as long as it is open.
 */
#include "ui/help_command.h"

#include "ui/main_menus.h"

#include <algorithm>
#include <filesystem>

#include "tui/browse_window.h"
#include "tui/text_lines.h"

#ifndef MOLTRANE_DATA_DIR
#define MOLTRANE_DATA_DIR "/usr/local/share/moltrane/help"
#endif

namespace moltrane {

// A browse window in the window stack: the stack draws its frame (double in front, single
// behind) and the browse window the page; Esc closes it.
class HelpBrowser::HelpWindow final : public Window {
 public:
  HelpWindow(WindowStack& windows, const std::string& title, std::vector<std::string> lines)
      : Window(Rect{1, 2, kScreenColumns, kScreenRows - 1}, title), windows_(windows), page_(title, std::move(lines)) {
    page_.Place(Bounds().left, Bounds().top, Bounds().right, Bounds().bottom);
  }

  HandlerResult Handle(const Event& event) override {
    switch (page_.Handle(event)) {
      case BrowseWindow::Reply::Ignored:
        return HandlerResult::Ignored;
      case BrowseWindow::Reply::Handled:
        windows_.Refresh(*this);
        return HandlerResult::Handled;
      case BrowseWindow::Reply::Close:
        // Closing does not give up ownership: HelpBrowser still holds this object until a later
        // Browse replaces it.
        windows_.Close(*this);
        return HandlerResult::Handled;
    }
    return HandlerResult::Ignored;
  }

 protected:
  void DrawInside(TextScreen& screen, const Palette& palette) const override { page_.DrawPage(screen, palette); }

 private:
  WindowStack& windows_;
  BrowseWindow page_;
};


std::string HelpTitle(const std::string& file_name) { return " Browsing " + file_name + " Reference "; }

std::vector<std::string> HelpFolders() {
  std::vector<std::string> folders;
  std::error_code error;
  const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
  if (!error) {
    // For a program at /opt/m/bin/moltrane this adds /opt/m/bin and then
    // /opt/m/share/moltrane/help. If the link cannot be read, only the compiled-in folder remains.
    folders.push_back(executable.parent_path().string());
    // An installed program finds its help files beside its bin folder wherever the tree was put.
    folders.push_back((executable.parent_path().parent_path() / "share" / "moltrane" / "help").string());
  }
  if (std::find(folders.begin(), folders.end(), MOLTRANE_DATA_DIR) == folders.end())
    folders.emplace_back(MOLTRANE_DATA_DIR);
  return folders;
}

std::optional<std::string> FindHelpFile(const std::vector<std::string>& folders, const std::string& file_name) {
  for (const std::string& folder : folders)
    if (std::optional<std::string> found = FindFileAnyCase(folder, file_name)) return found;
  return std::nullopt;
}

HelpBrowser::HelpBrowser(WindowStack& windows, std::vector<std::string> folders)
    : windows_(windows), folders_(std::move(folders)) {}

// Defined here because unique_ptr needs the complete HelpWindow type to destroy it.
HelpBrowser::~HelpBrowser() = default;

// A closed window leaves window_ non-null, so its open state has to be tested as well.
Window* HelpBrowser::Shown() const { return window_ != nullptr && window_->IsOpen() ? window_.get() : nullptr; }

ResultCode HelpBrowser::Browse(const std::string& file_name, ProblemText& problem) {
  // An open window comes to the front with the text it already has, even if another file was
  // requested.
  if (Window* shown = Shown()) {
    windows_.BringToFront(*shown);
    return ResultCode::Ok;
  }
  std::vector<std::string> lines;
  const std::optional<std::string> path = FindHelpFile(folders_, file_name);
  // A file that is found but cannot be read gives the same message as a missing one.
  if (!path || !ReadTextLines(*path, lines)) {
    problem.Set("Could not find " + file_name + " file");
    return ResultCode::Problem;
  }
  window_ = std::make_unique<HelpWindow>(windows_, HelpTitle(file_name), std::move(lines));
  windows_.Open(*window_);
  return ResultCode::Ok;
}

ResultCode HelpBrowser::BrowseCommand(int command, ProblemText& problem) {
  const std::string_view file_name = HelpFileName(command);
  // A command without a help file counts as success and opens nothing.
  if (file_name.empty()) return ResultCode::Ok;
  return Browse(std::string(file_name), problem);
}

}  // namespace moltrane
