/*
 * Edits a copy of the general settings in a form and writes it back only when the form is
 * accepted. The fields point into the copy; Store then normalises it, moves it into the
 * configuration and rebuilds the working paths from it. The directories are checked on those
 * working paths, so a fallback to the program directory leaves the stored defaults as entered. A
 * palette change is applied last, when the new settings are already in place.
 */
#include "ui/general_dialog.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>

#include "config/configuration_file.h"
#include "tui/choice_fields.h"
#include "tui/form.h"
#include "tui/form_fields.h"

namespace moltrane {

namespace {

// Inside a frame of 78 x 20: the switches on the left, the numbers and the machine type on the
// right, the file types below.
constexpr int kWidth = 78, kHeight = 20;
constexpr int kCheckColumn = 2, kCheckValue = 26;
constexpr int kNumberColumn = 34, kNumberValue = 55, kUnitColumn = 66;
constexpr int kFileHeadRow = 13, kPathColumn = 22, kPathWidth = 37, kExtColumn = 62, kExtWidth = 5;
constexpr int kButtonRow = 18;
// The extension length counts the leading dot, so ".tap" just fits.
constexpr int kDirectoryLength = 67, kExtensionLength = 4, kPointLength = 255;
constexpr int kFeedWidth = 10, kFeedDecimals = 3;
constexpr int kOkId = 1, kCancelId = 2;

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

std::string WithoutTrailingSeparators(std::string text) {
  while (!text.empty() && IsSeparator(text.back())) text.pop_back();
  return text;
}

// A directory of only a separator stands for none: the program's own directory.
bool NamesNoDirectory(const std::string& directory) {
  // all_of is true for an empty range, so an empty text counts here as well as "\", which is what
  // DialogToolDirectory makes of an empty entry.
  return std::all_of(directory.begin(), directory.end(), IsSeparator);
}

}  // namespace

std::string DialogListDirectory(std::string text) { return WithoutTrailingSeparators(std::move(text)); }

std::string DialogToolDirectory(std::string text) {
  // Stripping first makes any number of trailing separators end up as one: "C:\TOOLS\\" becomes
  // "C:\TOOLS" and then "C:\TOOLS\".
  std::string rest = WithoutTrailingSeparators(std::move(text));
  // The separator the path already uses; a DOS path keeps its own.
  const bool dos = rest.empty() || (rest.find('\\') != std::string::npos && rest.find('/') == std::string::npos);
  // A path with forward slashes, with both kinds or with none gets "/": "tools" becomes "tools/".
  rest.push_back(dos ? '\\' : '/');
  return rest;
}

std::string DialogExtension(const std::string& text) {
  const std::size_t first = text.find_first_not_of('.');
  // The dots in front are collapsed into one before the cut: "..tap" gives ".tap", "html" gives
  // ".htm", and an empty text or one of dots alone gives ".".
  return ("." + (first == std::string::npos ? std::string() : text.substr(first))).substr(0, kExtensionLength);
}

void GeneralDialog::Run(ConfigurationEffects& effects) {
  // The form writes through pointers into this copy, so it must outlive the form, and a cancelled
  // dialog leaves the configuration untouched.
  GeneralConfig edited = p_.machine.config.General;
  // The switch shows the opposite of the stored flag, so it is edited in a local and turned back
  // on acceptance.
  bool colour = !edited.Monochrome;
  Form form(" General Behavior ", kWidth, kHeight);
  const std::pair<const char*, bool*> checks[] = {
      {"Color Menus:", &colour},
      {"Verbose Messages:", &edited.Verbose},
      {"Clear MDI Block:", &edited.ClearMDIPrompt},
      {"Mouse Off During Move:", &edited.MouseHide},
      {"Home Switch is Limit:", &edited.HomeIsLimit},
      {"Stop On Illegal G-Code:", &edited.StopOnIllegalCodes},
      {"Start Inhibit:", &edited.StartInhibit},
      {"Block Hold:", &edited.BlockInhibit},
      {"Sync Unit Increments:", &edited.SyncUnitIndices},
      {"Sync Axis Increments:", &edited.SyncAxisIndices},
      {"Autoload Tooling File:", &edited.Load_Tooling},
  };
  int row = 1;
  for (const auto& [label, value] : checks) form.Add<CheckField>(FieldPlace(kCheckColumn, row++, kCheckValue), label, value);

  const char* feed_units = edited.ConfiguredAsImperial ? "IPM" : "mm/m";
  form.Add<WholeField>(FieldPlace(kNumberColumn, 1, kNumberValue), "Imperial  Precision:", &edited.ImperialPlaces, 1, 0, 9);
  form.AddText(kUnitColumn, 1, "decimals");
  form.Add<WholeField>(FieldPlace(kNumberColumn, 2, kNumberValue), "Metric Precision:", &edited.Metric_Places, 1, 0, 9);
  form.AddText(kUnitColumn, 2, "decimals");
  form.Add<RealField>(FieldPlace(kNumberColumn, 3, kNumberValue), "Default Feed Rate:", &edited.Default_Feed,
                      kFeedWidth, kFeedDecimals);
  form.AddText(kUnitColumn, 3, feed_units);
  form.Add<RealField>(FieldPlace(kNumberColumn, 4, kNumberValue), "Home Rate:", &edited.Home_Feed, kFeedWidth,
                      kFeedDecimals);
  form.AddText(kUnitColumn, 4, feed_units);
  form.Add<WholeField>(FieldPlace(kNumberColumn, 5, kNumberValue), "Reverse Axis Delay:", &edited.ReverseDelay_ms, 4,
                       0, 1000);
  form.AddText(kUnitColumn, 5, "ms");
  form.Add<RealField>(FieldPlace(kNumberColumn, 6, kNumberValue), "Arc Factor:", &edited.ArcFactor, kFeedWidth,
                      kFeedDecimals);
  form.Add<RadioField>(FieldPlace(kNumberColumn, 7, kNumberValue), "Machine:", &edited.machine_type,
                       ChoiceList("Radius lathe|Diameter lathe|Mill/Drill|Custom"));

  form.AddText(kCheckColumn, kFileHeadRow, "--- File Type ---   --------- Default Directory ---------   Extent");
  const auto path = [&](int at, const char* label, std::string* value, int length) {
    form.Add<TextField>(FieldPlace(kCheckColumn, at, kPathColumn), label, value, length, kPathWidth);
  };
  const auto extension = [&](int at, std::string* value) {
    // The label is empty, so label and value share one column.
    form.Add<TextField>(FieldPlace(kExtColumn, at, kExtColumn), "", value, kExtensionLength, kExtWidth);
  };
  path(kFileHeadRow + 1, "CNC Part File:", &edited.ListDir, kDirectoryLength);
  extension(kFileHeadRow + 1, &edited.ListExt);
  path(kFileHeadRow + 2, "Fixtures & Tooling:", &edited.ToolDir, kDirectoryLength);
  extension(kFileHeadRow + 2, &edited.ToolExt);
  path(kFileHeadRow + 3, "Point Cloud File:", &edited.PointFilename, kPointLength);
  form.AddText(kExtColumn, kFileHeadRow + 3, ".dat");

  form.AddButton(20, kButtonRow, kDialogOk, kOkId, ButtonKind::Accept);
  form.AddButton(44, kButtonRow, kDialogCancel, kCancelId, ButtonKind::Cancel);
  const bool accepted = form.Run(p_.loop, p_.palette).accepted;
  if (accepted) {
    edited.Monochrome = !colour;
    Store(std::move(edited), effects);
  }
  // This reads the stored configuration, not the copy: after OK it is the new machine type, after
  // Cancel the old one. An empty block is not run.
  const std::string plane = DefaultPlaneBlock(p_.machine.config.General.machine_type);
  if (!plane.empty()) p_.machine.RunLine(plane);
}

void GeneralDialog::Store(GeneralConfig edited, ConfigurationEffects& effects) {
  MachineConfig& config = p_.machine.config;
  // Must be compared before the move below overwrites the old setting.
  const bool palette_changed = edited.Monochrome != config.General.Monochrome;
  // A feed typed as -12.5 is stored as 12.5.
  edited.Default_Feed = std::fabs(edited.Default_Feed);
  edited.Home_Feed = std::fabs(edited.Home_Feed);
  edited.ListDir = DialogListDirectory(std::move(edited.ListDir));
  edited.ToolDir = DialogToolDirectory(std::move(edited.ToolDir));
  edited.ListExt = DialogExtension(edited.ListExt);
  edited.ToolExt = DialogExtension(edited.ToolExt);
  config.General = std::move(edited);

  const GeneralConfig& general = config.General;
  // The tool file path is not edited in this dialog, so it is carried over from the configuration;
  // the rest comes from the settings just stored.
  config.Working = WorkingPaths{general.ListDir, general.ListExt, general.ToolDir,
                                general.ToolExt, config.ToolFilePath, general.PointFilename};
  // Only the working copy takes the result, which may be the program directory; General keeps the
  // entered directory.
  config.Working.ListDir = CheckedDirectory(config.Working.ListDir);
  config.Working.ToolDir = CheckedDirectory(config.Working.ToolDir);

  if (palette_changed) {
    // The palette has to change before the repaint, which would otherwise draw with the old one.
    palette_.Use(general.Monochrome ? PaletteKind::Monochrome : PaletteKind::Colour);
    effects.Repaint();
  }
}

std::string GeneralDialog::CheckedDirectory(const std::string& directory) {
  // Empty or separator-only entries are accepted without a question.
  if (NamesNoDirectory(directory)) return directory;
  std::string name = directory;
  // On Linux a backslash is an ordinary character in a file name, so the file system is asked with
  // slashes; the caller still gets the directory in its own spelling.
  std::replace(name.begin(), name.end(), '\\', '/');
  std::error_code error;
  if (std::filesystem::is_directory(name, error)) return directory;
  // If the operator declines, the missing directory is kept as the working one.
  if (!AskOperator(p_.machine.oper, "CNC Directory Not Found", "Attempt to Create " + directory + " ?"))
    return directory;
  std::filesystem::create_directories(name, error);
  // Success is judged by looking again, because create_directories also returns false when it had
  // nothing new to create.
  if (std::filesystem::is_directory(name, error)) return directory;
  const std::string& fallback = p_.machine.config.ProgramDirectory;
  TellOperator(p_.machine.oper, "Create Directory",
               "Could Not Create " + directory + "|" + "Default set to " + fallback);
  return fallback;
}

}  // namespace moltrane
