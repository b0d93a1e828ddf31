/*
 * Keeps a text buffer, a cursor, an optional mark and a scroll position in step, and paints them
 * into a framed screen area. Positions inside the class count from 0, so the public calls that
 * take or give a line convert at their edge. HandleEvent passes an event to HandleKey or
 * HandleMouse and redraws when it was taken, while Run repeats this until an event is ignored or
 * the window closes. Cursor placements made here go through Place and then KeepCursorInView, in
 * that order, because scrolling needs the clamped cursor.
 */
#include "tui/editor_window.h"

#include <algorithm>
#include <new>
#include <utility>

#include "platform/file_replace.h"

namespace moltrane {

// The event loop and the palette are kept as references, so both must outlive the window.
EditorWindow::EditorWindow(EventLoop& loop, const Palette& palette, Area area, std::string title)
    : loop_(loop), palette_(palette), area_(area), title_(std::move(title)) {}

EditorFileResult EditorWindow::Load(const std::string& path, std::string& error_text) {
  // A file larger than memory shows as an allocation that fails while it is read or split.
  try {
    std::string content;
    if (!ReadWholeFile(path, content, error_text)) return EditorFileResult::CannotRead;
    // The text is split in a separate buffer and moved in after the read and the split have
    // succeeded; until then the old text, cursor and modified flag are untouched.
    TextBuffer loaded;
    loaded.Assign(content);
    buffer_ = std::move(loaded);
  } catch (const std::bad_alloc&) {
    error_text = "the file does not fit in memory";
    return EditorFileResult::OutOfMemory;
  }
  ResetView();
  return EditorFileResult::Done;
}

// Assigns straight into the live buffer; unlike Load, it does not turn a failed allocation into a
// result.
void EditorWindow::SetContent(std::string_view content) {
  buffer_.Assign(content);
  ResetView();
}

// Must follow a replacement of the whole text, since the old cursor, mark and scroll position may
// lie beyond the end of the new one. Overwrite mode, title and handlers stay as they are.
void EditorWindow::ResetView() {
  cursor_ = {};
  anchor_.reset();
  goal_column_ = top_ = first_column_ = 0;
  modified_ = false;
}

EditorFileResult EditorWindow::Save(const std::string& path, std::string& error_text) {
  std::string content;
  // The whole content is built in memory before the file is touched, so running out of memory here
  // leaves the file as it was.
  try {
    content = buffer_.Content();
  } catch (const std::bad_alloc&) {
    error_text = "no memory left to write the file";
    return EditorFileResult::OutOfMemory;
  }
  if (!ReplaceFileContent(path, content, error_text)) return EditorFileResult::CannotWrite;
  // Reached only after the file was replaced, so a failed save still counts as modified.
  modified_ = false;
  return EditorFileResult::Done;
}

const std::string& EditorWindow::LineText(int n) const {
  // Static because the function returns a reference, which has to stay valid after the call.
  static const std::string kNone;
  return n >= 1 && n <= LineCount() ? buffer_.Line(n - 1) : kNone;
}

void EditorWindow::InsertLine(int n, std::string text) {
  // With 3 lines, n = 4 gives index 3, which appends; n = 9 is clamped to the same place, and n =
  // 0 inserts at the top.
  const int index = std::clamp(n - 1, 0, LineCount());
  buffer_.InsertLine(index, std::move(text));
  // The cursor and the mark stay on the text they were on.
  if (index <= cursor_.line) ++cursor_.line;
  if (anchor_ && index <= anchor_->line) ++anchor_->line;
  Changed();
}

void EditorWindow::SetCursor(int line, int column) {
  anchor_.reset();
  Place({line - 1, column - 1});
  KeepCursorInView();
}

// std::clamp needs a line count of at least 1 here. The cursor does not move along, so it may end
// up outside the view.
void EditorWindow::SetTopLine(int line) { top_ = std::clamp(line - 1, 0, LineCount() - 1); }

void EditorWindow::BringIntoView(int line) {
  const int index = std::clamp(line - 1, 0, LineCount() - 1);
  // In a frame too low for a text row, a count of 0 would make the second test below scroll past
  // the very line asked for.
  const int rows = std::max(1, VisibleRows());
  if (index < top_) top_ = index;
  if (index >= top_ + rows) top_ = index - rows + 1;
}

void EditorWindow::Place(Position at) {
  cursor_ = buffer_.Clamp(at);
  // Taken after the clamp, so up and down aim at the column the cursor really reached, not the one
  // asked for.
  goal_column_ = cursor_.column;
}

void EditorWindow::KeepCursorInView() {
  BringIntoView(cursor_.line + 1);
  const int width = std::max(1, TextWidth());
  // Going right the view moves just far enough; going left it shows as much as it can of what
  // lies before the cursor, so a short line under a long one is seen from its start.
  if (cursor_.column >= first_column_ + width) first_column_ = cursor_.column - width + 1;
  // With a width of 40 and first_column_ at 80, a cursor at column 60 gives 21, so columns 21 to
  // 60 show; a cursor at column 5 gives 0.
  if (cursor_.column < first_column_) first_column_ = std::max(cursor_.column - width + 1, 0);
}

// A window already closed answers true without asking the handler again. Closing hides the cursor
// but leaves the window's cells on the screen for the owner to paint over.
bool EditorWindow::RequestClose() {
  if (!open_) return true;
  if (close_handler_ && !close_handler_()) return false;
  open_ = false;
  loop_.Screen().HideCursor();
  return true;
}

HandlerResult EditorWindow::HandleEvent(const Event& event) {
  if (!open_) return HandlerResult::Ignored;
  const HandlerResult result = event.kind == Event::Kind::Key ? HandleKey(event.key) : HandleMouse(event.mouse);
  // The event may have closed the window; Draw then returns at once and the cursor stays hidden.
  if (result == HandlerResult::Handled) Draw();
  return result;
}

HandlerResult EditorWindow::HandleKey(const KeyEvent& key) {
  if (hook_ && hook_(key) == HandlerResult::Handled) return HandlerResult::Handled;
  if (const std::optional<EditorCommand> command = EditorCommandFor(key)) {
    Perform(*command);
    return HandlerResult::Handled;
  }
  // A zero means the key types nothing; it is then ignored, and Run hands it to its caller.
  if (const char c = TypedCharacter(key)) {
    Type(c);
    return HandlerResult::Handled;
  }
  return HandlerResult::Ignored;
}

// Takes each mouse event within the outer rectangle, even on the frame or for a release, so those
// do not end Run. Just a left press on the text moves the cursor.
HandlerResult EditorWindow::HandleMouse(const MouseEvent& mouse) {
  const bool inside = mouse.column >= area_.left && mouse.column <= area_.right && mouse.row >= area_.top &&
                      mouse.row <= area_.bottom;
  if (!inside) return HandlerResult::Ignored;
  const bool in_text = mouse.column > area_.left && mouse.column < area_.right && mouse.row > area_.top &&
                       mouse.row < area_.bottom;
  if (in_text && mouse.pressed && mouse.button == MouseButton::Left) {
    anchor_.reset();
    Place({top_ + mouse.row - area_.top - 1, first_column_ + mouse.column - area_.left - 1});
    KeepCursorInView();
  }
  return HandlerResult::Handled;
}

std::optional<Event> EditorWindow::Run() {
  Draw();  // after that, each event it takes redraws it
  while (open_) {
    const Event event = loop_.Next();
    if (HandleEvent(event) == HandlerResult::Ignored) return event;
  }
  return std::nullopt;
}

bool EditorWindow::Selected(int line, int column) const {
  if (!HasSelection() || line >= LineCount() || column > buffer_.Length(line)) return false;
  const Position at{line, column};
  // The mark may run either way. With the anchor at column 5 and the cursor at column 2 of one
  // line, cells 2, 3 and 4 are marked.
  const Position from = std::min(*anchor_, cursor_), to = std::max(*anchor_, cursor_);
  // The cell just past a line's text stands for its line end, marked when the mark goes on.
  return from <= at && at < to;
}

void EditorWindow::Draw() {
  if (!open_) return;
  TextScreen& screen = loop_.Screen();
  const auto [left, top, right, bottom] = area_;
  screen.Frame(left, top, right, bottom, palette_[Role::WindowFrame], true, title_.empty() ? "" : " " + title_ + " ");
  const std::uint8_t text = palette_[Role::WindowText], marked = palette_[Role::WindowSelected];
  for (int row = 0; row < VisibleRows(); ++row) {
    const int line = top_ + row;
    for (int cell = 0; cell < TextWidth(); ++cell) {
      const int column = first_column_ + cell;
      std::uint8_t code = ' ';
      if (line < LineCount() && column < buffer_.Length(line)) {
        code = static_cast<std::uint8_t>(buffer_.Line(line)[static_cast<std::size_t>(column)]);
        // A tab takes one cell like other characters; the cursor and mouse arithmetic relies on
        // one column per cell.
        if (code == '\t') code = ' ';
      }
      screen.Put(left + 1 + cell, top + 1 + row, code, Selected(line, column) ? marked : text);
    }
  }
  const std::uint8_t status = palette_[Role::WindowStatus];
  screen.Write(left + 2, bottom, " " + std::to_string(CursorLine()) + ":" + std::to_string(CursorColumn()) + " ", status);
  if (modified_) screen.Put(left + 1, bottom, '*', status);
  if (overwrite_) screen.Write(right - 5, bottom, " Ovr ", status);

  const int cursor_row = cursor_.line - top_, cursor_cell = cursor_.column - first_column_;
  // SetTopLine and BringIntoView can scroll the cursor out of the window, and it must not appear
  // on the frame or beyond it.
  if (cursor_row >= 0 && cursor_row < VisibleRows() && cursor_cell >= 0 && cursor_cell < TextWidth())
    screen.ShowCursor(left + 1 + cursor_cell, top + 1 + cursor_row);
  else
    screen.HideCursor();
}

}  // namespace moltrane
