#include "ui/toolpath_preview.h"

#include <filesystem>

#include "tui/hot_keys.h"
#include "ui/edit_window.h"

namespace moltrane {

namespace {

constexpr const char* kKeysText = "+ - zoom  arrows pan  F view  Esc close";
constexpr double kZoom = 2;
// The dot stays between these sizes (native units), so the picture's arithmetic stays finite
// however often + or - is pressed.
constexpr double kFinestDot = 1e-6, kCoarsestDot = 1e6;
constexpr int kPanParts = 4;  // an arrow moves the picture by this part of the window

}  // namespace

std::string PreviewTitle(const std::string& view, const std::string& program) {
  return " " + view + ": " + program + " ";
}

std::string PreviewStatusText(const PreviewOutcome& outcome) {
  if (outcome.reached_end) return kKeysText;
  std::string text = outcome.stopped_line > 0 ? "Stopped at line " + std::to_string(outcome.stopped_line) + ": "
                                              : std::string("Stopped: ");
  for (const char c : outcome.stopped_text) text.push_back(c == '|' ? ' ' : c);
  return text;
}

ToolpathPreview::ToolpathPreview(const Parts& parts, const Rect& bounds, std::size_t kept_bytes)
    : Window(bounds, ""), p_(parts), kept_bytes_(kept_bytes) {}

PreviewOutcome ToolpathPreview::RunPass(ToolpathSink& sink) {
  ++passes_;
  return pass_(sink);
}

std::uint8_t ToolpathPreview::FeedColour() const { return p_.palette[Role::WindowText]; }

std::uint8_t ToolpathPreview::RapidColour() const {
  return p_.palette.Kind() == PaletteKind::Colour ? Attribute(colour::kLightCyan, colour::kBlue)
                                                  : Attribute(colour::kLightGrey, colour::kBlack);
}

std::uint8_t ToolpathPreview::MarkColour() const {
  return p_.palette.Kind() == PaletteKind::Colour ? Attribute(colour::kWhite, colour::kRed)
                                                  : Attribute(colour::kBlack, colour::kLightGrey);
}

std::string ToolpathPreview::ViewTitle() const { return PreviewTitle(canvas_->Views()[view_].title, program_); }

void ToolpathPreview::Show(const std::string& program, Pass pass) {
  const std::string name = std::filesystem::path(program).filename().string();
  program_ = name.empty() ? std::string(kUntitledFile) : name;
  pass_ = std::move(pass);
  const Rect& b = Bounds();
  const PreviewDots dots = p_.loop.Term().ShowsUnicode() ? PreviewDots::Braille : PreviewDots::Blocks;
  canvas_ = std::make_unique<PreviewCanvas>(b.Width() - 2, b.Height() - 3, dots, ToolpathViews(p_.config));
  view_ = 0;
  mark_ = p_.state.MachinePosition;
  // A first pass learns the extents of every view, and keeps the moves when they fit; the fitted
  // picture is drawn from them, or by a second pass.
  canvas_->Start(view_, PreviewFrame{});
  auto kept = std::make_unique<PreviewMoves>(*canvas_, kept_bytes_);
  kept_.reset();
  kept_outcome_ = RunPass(*kept);
  if (kept_outcome_.escaped) {  // the operator would rather not wait for the picture
    if (IsOpen()) p_.windows.Close(*this);
    return;
  }
  if (kept->Complete()) kept_ = std::move(kept);
  frame_ = canvas_->Fit(view_);
  Draw();
  if (!IsOpen()) return p_.windows.Open(*this);
  p_.windows.BringToFront(*this);
  p_.windows.Refresh(*this);  // in front already, it shows the new picture too
}

void ToolpathPreview::Draw() {
  canvas_->Start(view_, frame_);
  if (kept_ != nullptr) {
    ProblemText ignored;  // the canvas takes every move
    kept_->Replay(*canvas_, ignored);
    outcome_ = kept_outcome_;
  } else {
    outcome_ = RunPass(*canvas_);
  }
  SetTitle(ViewTitle());
}

void ToolpathPreview::Redraw() {
  Draw();
  p_.windows.Refresh(*this);
}

HandlerResult ToolpathPreview::Handle(const Event& event) {
  if (event.kind != Event::Kind::Key || canvas_ == nullptr) return HandlerResult::Ignored;
  const double across = frame_.dot * canvas_->Columns() * (canvas_->Dots() == PreviewDots::Braille ? 2 : 1);
  const double down = frame_.dot * canvas_->Rows() * (canvas_->Dots() == PreviewDots::Braille ? 4 : 2);
  switch (event.key.key) {
    case keys::kEsc: p_.windows.Close(*this); return HandlerResult::Handled;
    case keys::kLeft: frame_.centre_h -= across / kPanParts; break;
    case keys::kRight: frame_.centre_h += across / kPanParts; break;
    case keys::kUp: frame_.centre_v += down / kPanParts; break;
    case keys::kDown: frame_.centre_v -= down / kPanParts; break;
    default:
      if ((event.key.modifiers & modifier::kAlt) != 0) return HandlerResult::Ignored;
      switch (TypedChar(event.key)) {
        case '+':
          if (frame_.dot / kZoom < kFinestDot) return HandlerResult::Handled;
          frame_.dot /= kZoom;
          break;
        case '-':
          if (frame_.dot * kZoom > kCoarsestDot) return HandlerResult::Handled;
          frame_.dot *= kZoom;
          break;
        case 'f':
        case 'F':
          if (canvas_->Views().size() < 2) return HandlerResult::Handled;
          view_ = (view_ + 1) % canvas_->Views().size();
          frame_ = canvas_->Fit(view_);
          break;
        default: return HandlerResult::Ignored;
      }
  }
  Redraw();
  return HandlerResult::Handled;
}

bool ToolpathPreview::MarkCell(int& column, int& row) const {
  std::uint8_t pattern = 0;
  if (canvas_ == nullptr || !canvas_->MarkOf(mark_, column, row, pattern)) return false;
  column += Bounds().left;
  row += Bounds().top;
  return true;
}

void ToolpathPreview::BlockDone(const AxisReals& machine_position) {
  mark_ = machine_position;
  if (!IsOpen()) return;
  // Drawn again whether the mark moved or not: the edit window draws its text over every
  // window as its program runs, and the preview stays in front of it. Shown at once, whatever
  // the run shows after it.
  p_.windows.Refresh(*this);
  p_.loop.Show();
}

void ToolpathPreview::DrawInside(TextScreen& screen, const Palette& palette) const {
  if (canvas_ == nullptr) return;
  const int left = Bounds().left, top = Bounds().top;  // the grid's cell (1, 1) is inside the frame
  const auto put = [&](int column, int row, std::uint8_t pattern, std::uint8_t attribute) {
    if (canvas_->Dots() == PreviewDots::Braille) screen.PutBraille(left + column, top + row, pattern, attribute);
    else screen.Put(left + column, top + row, pattern, attribute);
  };
  for (int row = 1; row <= canvas_->Rows(); ++row)
    for (int column = 1; column <= canvas_->Columns(); ++column)
      put(column, row, canvas_->Pattern(column, row),
          canvas_->CellInk(column, row) == Ink::Rapid ? RapidColour() : FeedColour());
  int column = 0, row = 0;
  std::uint8_t pattern = 0;
  if (canvas_->MarkOf(mark_, column, row, pattern)) put(column, row, pattern, MarkColour());
  std::string status = PreviewStatusText(outcome_);
  status.resize(static_cast<std::size_t>(canvas_->Columns()), ' ');
  screen.Write(left + 1, Bounds().bottom - 1, status, palette[Role::WindowStatus]);
}

}  // namespace moltrane
