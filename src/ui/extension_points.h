#pragma once
// The desktop's extension points: procedures an optional module replaces during its own
// initialisation. The module keeps the occupant it replaced and passes on to it everything it
// does not handle itself, so several modules chain; the first occupant of each does nothing.
// A module that attaches must live as long as the hooks are called (modules live for the whole
// run).
namespace moltrane {

class MainMenus;

// Once, right after the menus and the key line are built: modules append their own entries.
class MenusBuiltHook {
 public:
  virtual ~MenusBuiltHook() = default;
  virtual void MenusBuilt(MainMenus& menus) = 0;
};

// Every command identifier the dispatcher does not know itself (0 once, when the main loop
// starts; the identifiers of the modules' own entries; any other is ignored at the end).
class CommandHook {
 public:
  virtual ~CommandHook() = default;
  virtual void Command(int id) = 0;
};

// Once, right after the desktop is first drawn.
class DesktopShownHook {
 public:
  virtual ~DesktopShownHook() = default;
  virtual void DesktopShown() = 0;
};

// Once, as the very last step before the program ends.
class ExitHook {
 public:
  virtual ~ExitHook() = default;
  virtual void Exiting() = 0;
};

// One extension point: the occupant in front, which the program calls.
template <class Hook>
class HookChain {
 public:
  explicit HookChain(Hook& first) : current_(&first) {}
  HookChain(const HookChain&) = delete;
  HookChain& operator=(const HookChain&) = delete;

  // Puts `hook` in front and gives back the occupant it replaced, for `hook` to pass on to.
  [[nodiscard]] Hook& Attach(Hook& hook) {
    Hook& previous = *current_;
    current_ = &hook;
    return previous;
  }
  Hook& operator*() const { return *current_; }
  Hook* operator->() const { return current_; }

 private:
  Hook* current_;
};

// The four extension points, each starting with its do-nothing occupant.
class DesktopHooks {
 public:
  DesktopHooks() = default;
  DesktopHooks(const DesktopHooks&) = delete;
  DesktopHooks& operator=(const DesktopHooks&) = delete;

 private:
  struct Nothing final : MenusBuiltHook, CommandHook, DesktopShownHook, ExitHook {
    void MenusBuilt(MainMenus&) override {}
    void Command(int) override {}
    void DesktopShown() override {}
    void Exiting() override {}
  };
  Nothing nothing_;

 public:
  HookChain<MenusBuiltHook> menus_built{nothing_};
  HookChain<CommandHook> command{nothing_};
  HookChain<DesktopShownHook> desktop_shown{nothing_};
  HookChain<ExitHook> exit{nothing_};
};

}  // namespace moltrane
