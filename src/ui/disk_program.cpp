#include "ui/disk_program.h"

#include <filesystem>
#include <memory>
#include <system_error>

#include "config/absolute_names.h"
#include "run/line_reader.h"
#include "run/run_texts.h"
#include "tui/file_picker.h"
#include "tui/message_box.h"
#include "ui/dialog_directory.h"
#include "ui/edit_window.h"

namespace moltrane {

namespace {

constexpr const char* kOkButton = "   ~O~K   ";
constexpr const char* kFileErrorTitle = "File Error:";
constexpr const char* kStopped = " Stopped ";

std::string JumpLetter(const MachineConfig& config) {
  const std::string& letter = config.Dialect.Jump_Target;
  return letter.empty() ? "O" : letter.substr(0, 1);
}

}  // namespace

DiskProgram::DiskProgram(Parts parts)
    : p_(parts),
      source_(parts.machine.problem),
      window_(source_, status_),
      control_(parts.loop, parts.palette, parts.windows, window_, parts.machine.oper, parts.machine.config, status_,
               parts.position, parts.machine.state) {}

RunCommands DiskProgram::Commands() { return RunCommands(p_.machine, source_, control_, status_, DiskRunTexts()); }

void DiskProgram::ShowProblem(const std::string& title, ResultCode kind, const std::string& text) {
  control_.ShowProblem(title, kind, text);
  p_.machine.problem.Clear();
}

void DiskProgram::Box(const std::string& text) {
  MessageBoxText box;
  box.title = " Problem ";
  box.text = text;
  box.buttons = {kOkButton};
  MessageBox(p_.loop, p_.palette, std::move(box)).Run();
}

void DiskProgram::RunFromFile(bool edit_window_open) {
  if (edit_window_open) return Box(kOnlyOneFileBox);
  if (IsOpen()) return ShowProblem(kFileErrorTitle, ResultCode::Warning, kOnlyOneFileDisk);
  const MachineConfig& config = p_.machine.config;
  FilePicker picker(" Open a file ", "  ~O~pen  ", "*" + config.Working.ListExt);
  if (directory_reader != nullptr) picker.UseReader(*directory_reader);
  const std::optional<std::string> chosen = picker.Run(p_.loop, p_.palette, DialogDirectory(config));
  if (chosen) Open(*chosen);
}

ResultCode DiskProgram::Open(const std::string& path) {
  if (IsOpen()) {
    ShowProblem(kFileErrorTitle, ResultCode::Warning, kOnlyOneFileDisk);
    return ResultCode::Warning;
  }
  // Absolute before the directory changes, so the name keeps meaning the same file.
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(path, error).lexically_normal();
  if (error || path.empty() || !source_.Open(absolute.string())) {
    source_.file_name.clear();
    p_.machine.problem.Set(kUnableToOpenDiskFile);
    Box(kUnableToOpenDiskFile);
    return ResultCode::Problem;
  }
  // Every other name opened again later stays on its file too.
  MakeHeldNamesAbsolute(p_.machine.config);
  std::filesystem::current_path(absolute.parent_path(), error);
  status_ = RunStatus{};
  window_.SetAverage({});
  p_.windows.Open(window_);
  Commands().ResetFile();
  p_.status.Refresh();
  return ResultCode::Ok;
}

void DiskProgram::Close() {
  if (!IsOpen()) return;
  if (!source_.Close()) ShowProblem(kFileErrorTitle, ResultCode::Warning, kUnableToCloseDiskFile);
  p_.windows.Close(window_);
  source_.file_name.clear();
  status_ = RunStatus{};
  p_.loop.Show();
  p_.status.Refresh();
}

void DiskProgram::Print() {
  if (!IsOpen()) return Box(kNoFileToPrint);
  const int answer =
      control_.Panel(RunPanel{"Printer Check", "Ensure that your printer, NOT your CNC machine, is connected to LPT1.",
                              {kOkButton, "  ~E~xit  "}, true, 0});
  if (answer != 1) return;
  // A reader of its own: the file's lines from the first, header included, and the run's place
  // in the file stays where it was.
  auto reader = std::make_unique<LineReader>(source_.file_name);
  if (!reader->Rewind()) return ShowProblem(kFileErrorTitle, ResultCode::Critical, "Unable to reset the file.");
  PrintListing listing;
  std::string line;
  for (long n = 1;; ++n) {
    const ReadStatus read = reader->ReadLine(line);
    if (read == ReadStatus::End) break;
    if (read == ReadStatus::Error)
      return ShowProblem(kFileErrorTitle, ResultCode::Critical, "Problems reading the file.");
    listing.Line(line);
    if (n % kPrintPageLines == 0) listing.FormFeed();
  }
  const PrintOutcome outcome = p_.printer.Print(listing.Text());
  if (!outcome.ok) ShowProblem("", ResultCode::Problem, outcome.problem);
}

template <class Run>
void DiskProgram::RunWith(const char* running, Run run) {
  if (!IsOpen()) return;
  if (running != nullptr) {
    p_.status.SetStatusText(running);
    p_.status.Refresh();
  }
  {
    RunCommands commands = Commands();
    run(commands);
  }
  if (running != nullptr) p_.status.SetStatusText(kStopped);
  p_.status.Refresh();
}

void DiskProgram::SingleStep() {
  RunWith(nullptr, [](RunCommands& c) { c.SingleStep(); });
}

void DiskProgram::SingleCycle() {
  RunWith(" Running ", [](RunCommands& c) { c.SingleCycle(); });
}

void DiskProgram::Piecework() {
  RunWith(" Running ", [](RunCommands& c) { c.Piecework(); });
}

void DiskProgram::Automated() {
  // The first part of a new run has no average yet: the last run's is not shown for it.
  window_.SetAverage({});
  RunWith(" Running ", [](RunCommands& c) { c.Automated(); });
}

void DiskProgram::DryVerify() {
  RunWith(" Dry Verify ", [](RunCommands& c) { c.DryVerify(); });
}

void DiskProgram::ResetFile() {
  RunWith(nullptr, [](RunCommands& c) { c.ResetFile(); });
}

void DiskProgram::GoToBlock() {
  if (!IsOpen()) return;
  // Bound for the length of the command: the N-word search runs the jump over the file.
  RunCommands commands = Commands();
  auto command_text = [this](std::string text) {
    status_.CommandText = std::move(text);
    control_.Refresh();
  };
  command_text("Choices...");
  const int choice = control_.Panel(RunPanel{"", status_.CommandText, {"  ~L~ine  ", " ~N~-Word "}, true, 0});
  if (choice == 1 || choice == 2) {
    command_text(choice == 1 ? "Target line #?" : "Target N-Word?");
    long number = 0;
    // A line is counted from 1; an N word may be 0.
    const bool entered = choice == 1 ? control_.EnterCount("", status_.CommandText, number)
                                     : control_.EnterNumber("", status_.CommandText, number);
    if (entered) {
      if (choice == 1)
        GoToLine(number);
      else
        GoToNWord(number);
    }
  }
  command_text({});
  p_.status.Refresh();
}

void DiskProgram::GoToLine(long line) {
  status_.CommandText = "Search for line #" + std::to_string(line);
  control_.Refresh();
  const auto target = static_cast<std::int32_t>(line);
  // Going back reopens the file at its start, which ends the last run's program stop.
  if (target < source_.CurrentLine() && !status_.no_program_start) status_.end_flag = status_.stop_flag = false;
  source_.GoToLine(target);
  status_.CommandText.clear();
  if (source_.CurrentLine() != target) {
    if (source_.ReadFailed())
      ShowProblem(kFileErrorTitle, ResultCode::Critical, kFileReadError);
    else
      ShowProblem("", ResultCode::Warning, kTargetLineNotFound);
  }
  p_.machine.problem.Clear();
}

void DiskProgram::GoToNWord(long number) {
  Machine& m = p_.machine;
  const std::string n = std::to_string(number);
  status_.CommandText = "Searching for N" + n;
  control_.Refresh();
  m.run.mode = RunMode::SingleStep;
  const ResultCode result = m.RunLine("M97 " + JumpLetter(m.config) + n);
  // The target is now the line to run next like any current line: a jumped flag left set would
  // keep the step that runs it from moving past it, so it would run twice.
  source_.jumped_flag = false;
  // The search reopened the file at its start, which ends the last run's program stop.
  if (!status_.no_program_start) status_.end_flag = status_.stop_flag = false;
  if (result != ResultCode::Ok) {
    m.problem.Append("Unable to find a line with N-Word " + n + ".");
    ShowProblem("", ResultCode::Warning, m.problem.Text());
  }
  m.problem.Clear();
  m.run.mode = RunMode::Idle;
}

}  // namespace moltrane
