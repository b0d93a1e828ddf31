/*
 * Builds the help rows of jog mode from a view of its state and keeps them on screen in a bordered
 * window. JogPanelLines makes the rows from the view alone; Show compares them with the remembered
 * ones and writes those that differ. While the window is closed, Show and ShowMessage just
 * remember their text, and DrawInside paints all of it later.
 */
#include "ui/jog_panel.h"

namespace moltrane {

namespace {

// The states (On/Off, Continuous, Rapid, the active axis) line up in one column.
constexpr std::size_t kStateColumn = 43;

// Pads the label to 43 characters: the Toggle Limit label has 34 and gets nine blanks. A longer
// label is not cut; its state follows directly.
std::string WithState(std::string label, const std::string& state) {
  if (label.size() < kStateColumn) label.resize(kStateColumn, ' ');
  return label + state;
}

const char* OnOff(bool on) { return on ? "On" : "Off"; }

// Indexed by key pair like pair_labels; each prefix has 23 characters, so the axis labels start in
// one column.
constexpr const char* kPairPrefix[kKeyPairCount] = {"Left/Right  jogs axis: ", "Up/Down     jogs axis: ",
                                                    "PgUp/PgDn   jogs axis: ", "<+>,<->     jogs axis: "};

}  // namespace

std::vector<std::string> JogPanelLines(const JogPanelView& v) {
  std::vector<std::string> lines;
  if (v.positioning) {
    lines.push_back("<S>,<C>      Set Offset / Cancel");
  } else {
    lines.push_back("<ESC>          Exit Jog Mode");
    lines.push_back("Alt+<S,A,B>    Toggle spindle and coolants");
    lines.push_back("<R,T>          Change Tool");
    lines.push_back("<D,F>          Change Fixture");
    lines.push_back(WithState("<L>            Toggle Limit On/Off", OnOff(v.limit_on)));
    lines.push_back(WithState("<P>            Toggle Probe On/Off", OnOff(v.probe_on)));
    lines.push_back("<O>            Write current Position to POINTS.DAT");
    lines.push_back("Alt+<E>  Enter Pos           Alt+<G>  Go To Pos");
    lines.push_back("Alt+<H>  Home Axis           Alt+<Z>  Zero Axis");
    lines.push_back("Alt+<M>  Zero All Axes");
  }
  lines.push_back(WithState("<TAB>          Toggle Continuous/Discrete", v.continuous ? "Continuous" : "Discrete"));
  lines.push_back(WithState("<ALT>+<1-8>  Active Axis", v.active_axis));
  if (v.continuous) {
    lines.push_back(" for Enter Pos, GoTo, Home, Zero.");
    lines.push_back("<ALT>+<key> fast jog");
    // This blank row makes both branches three rows long, so toggling the mode does not shift the
    // axis commands.
    lines.emplace_back();
  } else {
    lines.push_back(WithState("<N>          Normal/Rapid Speed", v.rapid ? "Rapid" : "Normal"));
    lines.push_back("Alt+<U>      Toggle Jog Units");
    lines.push_back(WithState("<1-0>,<J>,<K>Increment     ", "[" + std::to_string(v.increment_index) + "]"));
  }
  lines.push_back("--------   Axis Commands   --------");
  for (int p = 0; p < kKeyPairCount; ++p) {
    const auto i = static_cast<std::size_t>(p);
    if (v.pair_labels[i].empty()) continue;
    std::string line = kPairPrefix[p] + v.pair_labels[i];
    if (!v.continuous) line += " " + v.pair_increments[i];
    if (p == 3 && v.change_fourth) line += " <Q>  change this axis";
    lines.push_back(line);
  }
  // The fullest panel has 10 + 2 + 3 + 1 + 4 = 20 rows, exactly kPanelRows, so one more row above
  // would push out the last key pair. Shorter panels gain empty rows, which lets Show blank what
  // stood there before.
  lines.resize(JogWindow::kPanelRows);
  return lines;
}

JogWindow::JogWindow(bool positioning, TextScreen& screen, const Palette& palette, std::string method)
    : Window(kBounds, Title(positioning)), screen_(screen), palette_(palette), method_(std::move(method)) {}

// Cutting and padding to 55 cells keeps the text inside the border, in columns 2 to 56, and erases
// the tail of a longer old text.
void JogWindow::WriteRow(TextScreen& screen, int row, const std::string& text, std::uint8_t attribute) const {
  std::string cells = text.substr(0, static_cast<std::size_t>(kWidth));
  cells.resize(static_cast<std::size_t>(kWidth), ' ');
  screen.Write(kTextColumn, row, cells, attribute);
}

void JogWindow::Show(const std::vector<std::string>& lines) {
  const std::uint8_t text = palette_[Role::WindowText];
  for (std::size_t n = 0; n < lines.size() && n < static_cast<std::size_t>(kPanelRows); ++n) {
    if (n < lines_.size() && lines_[n] == lines[n]) continue;
    if (IsOpen()) WriteRow(screen_, kFirstPanelRow + static_cast<int>(n), lines[n], text);
  }
  // Replaced only after the loop, which needs the previous rows to compare with.
  lines_ = lines;
}

void JogWindow::ShowMessage(const std::string& text) {
  if (text == message_) return;
  message_ = text;
  if (IsOpen()) WriteRow(screen_, kMessageRow, message_, palette_[Role::WindowStatus]);
}

void JogWindow::DrawInside(TextScreen& screen, const Palette& palette) const {
  const std::uint8_t text = palette[Role::WindowText];
  for (int n = 0; n < kPanelRows; ++n) {
    const auto i = static_cast<std::size_t>(n);
    WriteRow(screen, kFirstPanelRow + n, i < lines_.size() ? lines_[i] : std::string(), text);
  }
  WriteRow(screen, kMessageRow, message_, palette[Role::WindowStatus]);
  // At most 51 characters and two blanks fill columns 3 to 55. The attribute comes from the cell
  // about to be overwritten, so the border has to be drawn before this.
  const std::string method = " " + method_.substr(0, static_cast<std::size_t>(kWidth - 4)) + " ";
  screen.Write(kMethodColumn, kMethodRow, method, screen.At(kMethodColumn, kMethodRow).attribute);
}

}  // namespace moltrane
