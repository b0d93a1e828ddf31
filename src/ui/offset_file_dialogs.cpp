/*
 * Lets the operator pick an offset file and then reads or writes both offset tables through it.
 * The picker starts in the directory ToolDialogDirectory chooses, and a name to be saved must pass
 * WritableFileName first. Outcomes come back as result codes, with the problem text set here for
 * the cases these methods detect themselves.
 */
#include "ui/offset_file_dialogs.h"

#include <filesystem>
#include <optional>
#include <system_error>

#include "config/offset_file.h"
#include "tui/file_picker.h"

namespace moltrane {

std::string ToolDialogDirectory(const MachineConfig& config) {
  std::string working = config.Working.ToolDir;
  while (!working.empty() && (working.back() == '/' || working.back() == '\\')) working.pop_back();
  // "/" or "\" alone is what an empty tool directory was written as: no place of its own.
  std::error_code error;
  // Trailing separators are dropped for the test only: "/tools/" is checked as "/tools" but
  // returned as configured. The error_code overload makes an unreadable path count as no directory
  // instead of throwing.
  if (!working.empty() && std::filesystem::path(working).is_absolute() &&
      std::filesystem::is_directory(working, error))
    return config.Working.ToolDir;
  return config.ProgramDirectory;
}

bool WritableFileName(const std::string& name) {
  const std::filesystem::path path(name);
  const std::string base = path.filename().string();
  // Wildcards are refused because they would name a pattern, not one file.
  if (base.empty() || base == "." || base == ".." || base.find_first_of("*?") != std::string::npos) return false;
  std::error_code error;
  if (std::filesystem::is_directory(path, error)) return false;
  const std::filesystem::path parent = path.parent_path();
  // A bare name has no parent and is accepted; otherwise the directory must already exist, as none
  // is created here.
  return parent.empty() || std::filesystem::is_directory(parent, error);
}

ResultCode OffsetFileDialogs::SaveOffsetFile() {
  FilePicker picker(" Save Tool & Fixture Offsets As ", "  ~S~ave  ", "*" + m_.config.Working.ToolExt);
  const std::optional<std::string> chosen = picker.Run(loop_, palette_, ToolDialogDirectory(m_.config));
  // Cancelling a save is no problem to report, whereas cancelling an open gives Aborted with a
  // message.
  if (!chosen) return ResultCode::Ok;
  if (!WritableFileName(*chosen)) {
    m_.problem.Set("Could not save,|invalid file name of|'" + *chosen + "'.");
    return ResultCode::Problem;
  }
  // The qualified name reaches the free function; unqualified, it would find this member instead.
  return moltrane::SaveOffsetFile(*chosen, m_.config_parts, m_.tools, m_.fixtures);
}

ResultCode OffsetFileDialogs::OpenOffsetFile(const std::string& name, bool refresh) {
  std::string file = name;
  if (file.empty()) {
    FilePicker picker(" Open a Tooling file ", "  ~O~pen  ", "*" + m_.config.Working.ToolExt);
      const std::optional<std::string> chosen = picker.Run(loop_, palette_, ToolDialogDirectory(m_.config));
    if (!chosen) {
      m_.problem.Set("No tool file loaded.");
      return ResultCode::Aborted;
    }
    file = *chosen;
  }
  const ResultCode result = moltrane::OpenOffsetFile(file, m_.config_parts, m_.tools, m_.fixtures);
  // A warning still means the tables were loaded, so the display has to follow them.
  const bool loaded = result == ResultCode::Ok || result == ResultCode::Warning;
  if (loaded && refresh) status_.Refresh();
  return result;
}

}  // namespace moltrane
