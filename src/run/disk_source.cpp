/*
 * Reads a program file forward through a ring of seven line slots and finds the line where the
 * program starts. Open and Reset fill the window; Advance moves the current line and, once that
 * line has reached the middle slot, pulls a new one in at the bottom. Slots may view the reader's
 * buffer, so their text is copied out before that buffer is refilled or destroyed. Going back
 * means rewinding and reading forward again.
 */
#include "run/disk_source.h"

#include <algorithm>
#include <cctype>

namespace moltrane {

namespace {

// 15 + 19 + 15 = 49 characters, the width to which Display pads or cuts the text of a line.
const std::string kEndOfFileDisplay = std::string(15, ' ') + "*** End of File ***" + std::string(15, ' ');

}  // namespace

std::string LineSlot::Display() const {
  switch (shows) {
    case Shows::Text: {
      std::string display(line.substr(0, kDisplayWidth));
      display.resize(kDisplayWidth, ' ');
      return display;
    }
    case Shows::EndOfFile: return kEndOfFileDisplay;
    case Shows::Blank: break;
  }
  return std::string(kDisplayWidth, ' ');
}

// Ignores case, and blanks and tabs around the line; the marker itself is not trimmed. For "  Abc"
// and "abc", from is 2, to is 5 and n stops at 3, so 2 + 3 == 5 matches; "  abcd" has to at 6 and
// fails.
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

bool DiskSource::Open(const std::string& name) {
  KeepWindowText();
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
  KeepWindowText();
  const bool ok = !reader_ || reader_->Close();
  reader_.reset();
  open = false;
  return ok;
}

void DiskSource::ShiftWindow() {
  LineSlot& slot = slots_[static_cast<std::size_t>(top_)];
  if (++top_ == kWindowLines) top_ = 0;
  ++first;
  // Emptied before KeepWindowText runs, so the line that leaves the window is not copied first.
  slot.ShowNothing(LineSlot::Shows::Blank);
  if (last != kUnknownLast) return;
  std::string_view buffered;
  if (reader_ && reader_->TakeBufferedLine(buffered)) return slot.Show(buffered);
  // The read below may fill the buffer afresh, over lines the window still shows.
  KeepWindowText();
  switch (reader_ ? reader_->ReadLine(slot.text) : ReadStatus::Error) {
    case ReadStatus::Line:
      slot.Show(slot.text);
      return;
    case ReadStatus::End:
      slot.ShowNothing(LineSlot::Shows::EndOfFile);
      // The line number of the bottom slot, as first is already raised: in a three-line file the
      // fourth shift meets the end with first at -2, and -2 + 7 - 1 = 4.
      last = first + kWindowLines - 1;
      return;
    case ReadStatus::Error:
      slot.ShowNothing(LineSlot::Shows::Blank);
      if (!read_failed) problem_->Set("Problems reading the file.");
      read_failed = true;
      return;
  }
}

void DiskSource::KeepWindowText() {
  for (const LineSlot& slot : slots_) slot.OwnedText();
}

void DiskSource::Advance() {
  fresh_ = false;
  ++current_line_;
  if (current_line_ > 4) ShiftWindow();
}

SourceReset DiskSource::Reset() {
  jumped_flag = false;
  if (fresh_) return ApplyProgramStart();
  KeepWindowText();
  if (!reader_ || !reader_->Rewind()) {
    last = kUnknownLast;
    current_line_ = 1;
    first = -6;
    problem_->Set("Unable to reset the file.");
    read_failed = true;
    return SourceReset::Failed;
  }
  Fill();
  return ApplyProgramStart();
}

void DiskSource::Fill() {
  last = kUnknownLast;
  current_line_ = 1;
  first = -6;
  read_failed = false;
  jumped_flag = false;
  for (int n = 0; n < kWindowLines; ++n) ShiftWindow();
  fresh_ = !read_failed;
}

SourceReset DiskSource::ApplyProgramStart() {
  if (read_failed) return SourceReset::Failed;
  if (!SameMarker(Slot(0).OwnedText(), kLegacyMarker)) return SourceReset::Ready;
  while (!AtEnd() && !SameMarker(Current().OwnedText(), kProgramStartMarker)) Advance();
  // A failed read makes AtEnd true as well, so it is told apart before the end is reported.
  if (read_failed) return SourceReset::Failed;
  if (AtEnd()) {
    problem_->Set("End-of-file encountered before {program start}.");
    return SourceReset::NoProgramStart;
  }
  Advance();
  return read_failed ? SourceReset::Failed : SourceReset::Ready;
}

void DiskSource::GoToLine(std::int32_t n) {
  // Reset stops at the program start, which may already lie past n; the loop then does nothing.
  if (n < current_line_) Reset();
  while (current_line_ < n && !AtEnd()) Advance();
}

}  // namespace moltrane
