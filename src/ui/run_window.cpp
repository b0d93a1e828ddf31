/*
 * Paints the run window afresh from the disk source and the run status on each redraw, so a change
 * in either shows without anything being pushed into the window. DrawInside takes the border's
 * style and colours from cells already on the screen, so the frame has to be drawn before it runs.
 * It then works downwards: file label, file lines, separator, and the ground and fields below.
 * That last part blanks the rows the message panel also uses.
 */
#include "ui/run_window.h"

#include <algorithm>
#include <cstdio>

namespace moltrane {

namespace {

// Counts the path only; the label adds eight more characters around it, 52 at most.
constexpr std::size_t kMaxShownName = 44;
constexpr std::uint8_t kLineText = Attribute(colour::kYellow, colour::kBlue);
constexpr std::uint8_t kLineDone = Attribute(colour::kLightGrey, colour::kBlue);
constexpr std::uint8_t kEndOfFile = Attribute(colour::kYellow, colour::kBlack);
constexpr std::uint8_t kCurrent = Attribute(colour::kBlack, colour::kCyan);
constexpr std::uint8_t kCurrentEnd = Attribute(colour::kBlack, colour::kRed);
constexpr std::uint8_t kPanelGround = Attribute(colour::kBlack, colour::kLightGrey);
constexpr std::uint8_t kLabel = Attribute(colour::kBlue, colour::kLightGrey);

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

// The middle directories of the path as "...": the first directory and the file name stay.
std::string ShortenedPath(const std::string& name) {
  // "C:\jobs\parts\lid.nc" gives head 2 and tail 13, so the result is "C:\...\lid.nc".
  std::size_t head = 0;
  while (head < name.size() && IsSeparator(name[head])) ++head;  // a root belongs to the head
  while (head < name.size() && !IsSeparator(name[head])) ++head;
  const std::size_t tail = name.find_last_of("/\\");
  // Fewer than two directory levels: the head's separator is the last one.
  if (head >= name.size() || tail == std::string::npos || tail <= head) return name;
  std::string shorter = name.substr(0, head + 1) + "..." + name.substr(tail);
  // "/home/a/x.nc" would grow from 12 to 14 characters, so it stays as it is.
  return shorter.size() < name.size() ? shorter : name;
}

}  // namespace

std::string RunWindowFileLabel(const std::string& name) {
  std::string shown = ShortenedPath(name);
  // The cut is taken from the front, so the file name at the end survives.
  if (shown.size() > kMaxShownName) shown = shown.substr(shown.size() - kMaxShownName);
  return " File: " + shown + " ";
}

// Both are held by reference and must outlive the window.
RunWindow::RunWindow(const DiskSource& source, const RunStatus& status)
    : Window(kBounds, " Mode: Run from disk. "), source_(source), status_(status) {}

void RunWindow::DrawSeparator(TextScreen& screen) const {
  const Rect& b = Bounds();
  // The separator meets the frame in its own line style.
  const bool double_frame = screen.At(b.left, kSeparatorRow).code == 186;
  // The ends keep the border's own attribute. This overwrites the cell the style test reads, so
  // the frame must be fresh before each call.
  screen.Put(b.left, kSeparatorRow, double_frame ? 199 : 195, screen.At(b.left, kSeparatorRow).attribute);
  screen.Put(b.right, kSeparatorRow, double_frame ? 182 : 180, screen.At(b.right, kSeparatorRow).attribute);
  for (int column = b.left + 1; column < b.right; ++column)
    screen.Put(column, kSeparatorRow, 196, screen.At(b.left, kSeparatorRow).attribute);
}

void RunWindow::DrawLines(TextScreen& screen) const {
  // While the last line is unknown, no line is compared with the marker value or coloured as the
  // end.
  const bool end_known = source_.last != DiskSource::kUnknownLast;
  for (int k = 0; k < DiskSource::kWindowLines; ++k) {
    const std::int32_t line = source_.first + k;
    const bool end_line = end_known && line == source_.last;
    std::uint8_t attribute = kLineText;
    if (line == source_.CurrentLine())
      attribute = end_line ? kCurrentEnd : kCurrent;
    else if (end_line)
      attribute = kEndOfFile;
    else if (line < source_.CurrentLine())
      attribute = kLineDone;
    const std::string display = source_.Slot(k).Display();
    screen.Write(kLineColumn, kFirstLineRow + k, display, attribute);
  }
}

void RunWindow::DrawInside(TextScreen& screen, const Palette&) const {
  const Rect& b = Bounds();
  if (!source_.file_name.empty()) {
    // The file's label takes the mode title's place: a shorter label written over the title
    // would leave pieces of it on both sides.
    const std::uint8_t frame = screen.At(b.left, b.top).attribute;
    const std::uint8_t line = screen.At(b.left, b.top).code == 201 ? 205 : 196;
    for (int column = b.left + 1; column < b.right; ++column) screen.Put(column, b.top, line, frame);
    const std::string label = RunWindowFileLabel(source_.file_name);
    const int width = b.Width() - 2;
    // Centres the label; an odd spare column falls to its right.
    const int shown = std::min(static_cast<int>(label.size()), width);
    screen.Write(b.left + 1 + (width - shown) / 2, b.top, label.substr(0, static_cast<std::size_t>(shown)), frame);
  }
  DrawLines(screen);
  DrawSeparator(screen);
  // This wipes whatever the message panel had drawn, so a panel has to be shown after the redraw,
  // not before.
  screen.Fill(b.left + 1, kSeparatorRow + 1, b.right - 1, b.bottom - 1, ' ', kPanelGround);
  screen.Write(2, kCurrentLineRow, "Current Line#", kLabel);
  char number[16];
  std::snprintf(number, sizeof number, "%10ld", static_cast<long>(source_.CurrentLine()));
  screen.Write(16, kCurrentLineRow, number, kCurrent);
  screen.Write(2, kCommandRow, "Command:", kLabel);
  // Cut and then padded to exactly 40 columns, so the field's ground has the same width for any
  // command.
  std::string command = status_.CommandText.substr(0, kCommandWidth);
  command.resize(kCommandWidth, ' ');
  screen.Write(11, kCommandRow, command, kPanelGround);
  if (status_.automated_flag && !average_.empty()) screen.Write(2, kAverageRow, average_, kPanelGround);
}

}  // namespace moltrane
