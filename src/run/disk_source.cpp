#include "run/disk_source.h"

#include <cctype>

namespace moltrane {

namespace {

const std::string kEndOfFileDisplay = std::string(15, ' ') + "*** End of File ***" + std::string(15, ' ');

std::string DisplayOf(const std::string& text) {
  std::string display = text.substr(0, LineSlot::kDisplayWidth);
  display.resize(LineSlot::kDisplayWidth, ' ');
  return display;
}

}  // namespace

bool SameMarker(const std::string& line, const char* marker) {
  std::size_t from = 0, to = line.size();
  while (from < to && (line[from] == ' ' || line[from] == '\t')) ++from;
  while (to > from && (line[to - 1] == ' ' || line[to - 1] == '\t')) --to;
  std::size_t n = 0;
  for (; marker[n] != '\0'; ++n) {
    if (from + n >= to) return false;
    if (std::tolower(static_cast<unsigned char>(line[from + n])) !=
        std::tolower(static_cast<unsigned char>(marker[n])))
      return false;
  }
  return from + n == to;
}

DiskSource::DiskSource(ProblemText& problem, ProblemPanel show_problem, std::function<void()> show_window)
    : problem_(&problem), show_problem_(std::move(show_problem)), show_window_(std::move(show_window)) {}

bool DiskSource::Open(const std::string& name) {
  reader_ = std::make_unique<LineReader>(name);
  file_name = name;
  if (!reader_->Rewind()) {
    reader_.reset();
    return false;
  }
  open = true;
  Fill();
  return true;
}

bool DiskSource::Close() {
  const bool ok = !reader_ || reader_->Close();
  reader_.reset();
  open = false;
  return ok;
}

void DiskSource::ShiftWindow() {
  for (int n = 0; n + 1 < kWindowLines; ++n) LineWindow[n] = std::move(LineWindow[n + 1]);
  ++first;
  LineSlot& slot = LineWindow[kWindowLines - 1];
  slot.text.clear();
  if (last != kUnknownLast) {
    slot.display.assign(LineSlot::kDisplayWidth, ' ');
    return;
  }
  switch (reader_ ? reader_->ReadLine(slot.text) : ReadStatus::Error) {
    case ReadStatus::Line:
      slot.display = DisplayOf(slot.text);
      return;
    case ReadStatus::End:
      slot.display = kEndOfFileDisplay;
      last = first + kWindowLines - 1;
      return;
    case ReadStatus::Error:
      slot.text.clear();
      slot.display.assign(LineSlot::kDisplayWidth, ' ');
      if (!read_failed) {
        problem_->Set("Problems reading the file.");
        if (show_problem_) show_problem_("File Error: ", ResultCode::Critical);
      }
      read_failed = true;
      return;
  }
}

void DiskSource::Advance() {
  ++CurrentLine;
  if (CurrentLine > 4) ShiftWindow();
}

bool DiskSource::Reset() {
  if (!reader_ || !reader_->Rewind()) {
    last = kUnknownLast;
    CurrentLine = 1;
    first = -6;
    problem_->Set("Unable to reset the file.");
    if (show_problem_) show_problem_("File Error:", ResultCode::Critical);
    read_failed = true;
    return false;
  }
  Fill();
  return true;
}

void DiskSource::Fill() {
  last = kUnknownLast;
  CurrentLine = 1;
  first = -6;
  read_failed = false;
  for (int n = 0; n < kWindowLines; ++n) ShiftWindow();
  end_flag = stop_flag = false;
  ApplyProgramStart();
  if (show_window_) show_window_();
}

void DiskSource::ApplyProgramStart() {
  if (!SameMarker(LineWindow[0].text, "{qorvex3.0}")) return;
  while (CurrentLine < last && !read_failed && !SameMarker(Current().text, "{Program Start}")) Advance();
  if (CurrentLine >= last || read_failed) {
    problem_->Set("End-of-file encountered before {program start}.");
    if (show_problem_) show_problem_("", ResultCode::Warning);
    end_flag = stop_flag = true;
    return;
  }
  Advance();
}

void DiskSource::GoToLine(std::int32_t n) {
  if (n < CurrentLine) Reset();
  while (CurrentLine < n && CurrentLine < last && !read_failed) Advance();
}

}  // namespace moltrane
