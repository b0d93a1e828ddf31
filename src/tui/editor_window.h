#pragma once
// A framed window that edits a text: the title in the top border, the text inside the frame
// with the cursor, the cursor's line and column (and a "*" once modified) in the bottom border.
// Lines wider than the window scroll sideways with the cursor.
//
// The window handles one event at a time (the main loop routes events to it), or runs modal
// until an event it does not take. Every key goes to the owner's key hook first; what the hook
// leaves goes through the key bindings (editor_keys.h), then types into the text. The owner's
// close handler may refuse a close.
//
// Lines and columns of this interface count from 1.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "tui/clipboard.h"
#include "tui/editor_keys.h"
#include "tui/event_loop.h"
#include "tui/palette.h"
#include "tui/text_buffer.h"

namespace moltrane {

enum class EditorFileResult : std::uint8_t { Done, CannotRead, OutOfMemory, CannotWrite };

class EditorWindow {
 public:
  // The window's outer rectangle, frame included (screen columns and rows, inclusive).
  struct Area {
    int left, top, right, bottom;
  };
  using KeyHook = std::function<HandlerResult(const KeyEvent& key)>;
  // True lets the window close.
  using CloseHandler = std::function<bool()>;

  EditorWindow(EventLoop& loop, const Palette& palette, Area area, std::string title);
  EditorWindow(const EditorWindow&) = delete;
  EditorWindow& operator=(const EditorWindow&) = delete;

  // Files. A failed load keeps the text there was; `error_text` gets the system's reason.
  EditorFileResult Load(const std::string& path, std::string& error_text);
  // Writes a new file and renames it over the old one; clears the modified flag.
  EditorFileResult Save(const std::string& path, std::string& error_text);
  // The text from a file's content, as a load does.
  void SetContent(std::string_view content);
  std::string Content() const { return buffer_.Content(); }
  const TextBuffer& Buffer() const { return buffer_; }

  // Line access.
  int LineCount() const { return buffer_.LineCount(); }
  // The text of line n; empty outside 1 to the line count.
  const std::string& LineText(int n) const;
  // Inserts a line before line n (n = line count + 1 adds a last line); marks the text modified.
  void InsertLine(int n, std::string text);
  int CursorLine() const { return cursor_.line + 1; }
  int CursorColumn() const { return cursor_.column + 1; }
  // Moves the cursor (clamped to the text), scrolling only as far as it takes to show it.
  void SetCursor(int line, int column);
  void SetCursorLine(int line) { SetCursor(line, 1); }
  int TopLine() const { return top_ + 1; }
  void SetTopLine(int line);
  // Scrolls so that line n is shown, as little as it takes.
  void BringIntoView(int line);
  // The number of text rows the window shows.
  int VisibleRows() const { return area_.bottom - area_.top - 1; }

  bool Modified() const { return modified_; }
  void SetModified(bool modified) { modified_ = modified; }
  bool Overwriting() const { return overwrite_; }
  bool HasSelection() const { return anchor_ && *anchor_ != cursor_; }
  std::string SelectedText() const;

  // Searches from the line after the cursor's down to the last line, letters without regard
  // to case. A match puts its line at the top of the window and the cursor at its start.
  bool Find(std::string_view text);

  // Shown between two blanks, centred in the top border.
  void SetTitle(std::string title) { title_ = std::move(title); }
  const std::string& Title() const { return title_; }
  void SetKeyHook(KeyHook hook) { hook_ = std::move(hook); }
  void SetCloseHandler(CloseHandler handler) { close_handler_ = std::move(handler); }
  // Shares a clipboard with other windows (each window has its own otherwise).
  void UseClipboard(Clipboard& clipboard) { clipboard_ = &clipboard; }

  // Asks the close handler; true when the window closed.
  bool RequestClose();
  bool IsOpen() const { return open_; }

  // One event: Handled when the window took it (and redrew itself).
  HandlerResult HandleEvent(const Event& event);
  // Takes events until one comes that the window does not take, which it returns; nothing when
  // the window closed.
  std::optional<Event> Run();
  // Shows the window as it is now. The calls above change what it shows without drawing (the
  // owner may have a box over it); HandleEvent draws after every event it takes.
  void Draw();

 private:
  using Position = TextBuffer::Position;

  void ResetView();
  HandlerResult HandleKey(const KeyEvent& key);
  HandlerResult HandleMouse(const MouseEvent& mouse);
  void Perform(EditorCommand command);
  void Move(EditorAction action);
  void Type(char c);
  bool DeleteSelection();
  void Changed() { modified_ = true; }
  void Place(Position at);
  void KeepCursorInView();
  int TextWidth() const { return area_.right - area_.left - 1; }
  bool Selected(int line, int column) const;

  EventLoop& loop_;
  const Palette& palette_;
  Area area_;
  std::string title_;
  TextBuffer buffer_;
  Position cursor_;
  std::optional<Position> anchor_;  // the other end of the marked text
  int goal_column_ = 0;             // where up and down aim, kept over short lines
  int top_ = 0;                     // the first line shown
  int first_column_ = 0;            // the first column shown
  bool modified_ = false;
  bool overwrite_ = false;
  bool open_ = true;
  KeyHook hook_;
  CloseHandler close_handler_;
  Clipboard own_clipboard_;
  Clipboard* clipboard_ = &own_clipboard_;
};

}  // namespace moltrane
