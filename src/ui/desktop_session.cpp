/*
 * Builds the desktop's menus, painter, dispatcher and main loop in that order, each using those
 * before it, and takes them down in reverse. The menus' pointer doubles as the sign that the
 * session is open, so the other calls do nothing without it.
 */
#include "ui/desktop_session.h"

namespace moltrane {

DesktopSession::~DesktopSession() {
  if (IsOpen()) Close();
}

void DesktopSession::Open(bool configuration_loaded) {
  if (IsOpen()) return;
  Machine& m = p_.machine;
  // A failed load leaves the colour menus on, as on any colour display.
  const bool colour_menus = !configuration_loaded || !m.config.General.Monochrome;
  p_.palette.Use(colour_menus && p_.terminal.HasColours() ? PaletteKind::Colour : PaletteKind::Monochrome);

  menus_ = std::make_unique<MainMenus>(p_.loop, p_.palette, m.config);
  // The hook runs before the first painting, so menu changes it makes are already in the first
  // picture.
  p_.hooks.menus_built->MenusBuilt(*menus_);

  painter_ = std::make_unique<DesktopPainter>(p_.loop.Screen(), p_.palette, *menus_, p_.status);
  dispatcher_ = std::make_unique<CommandDispatcher>(
      DispatchParts{m, p_.loop, *painter_, *menus_, p_.status, p_.actions, p_.sources, p_.hooks});
  main_loop_ = std::make_unique<MainLoop>(
      MainLoopParts{p_.loop, *menus_, *painter_, *dispatcher_, m.config, p_.sources, p_.windows, m.shutdown});

  p_.terminal.SetMouseReporting(true);
  p_.loop.Screen().HideCursor();
  painter_->Paint();
  // Set only after the desktop is painted; Close clears it again.
  m.reporter.ui_active = true;
  main_loop_->ApplyRules();
  p_.loop.Show();
  p_.hooks.desktop_shown->DesktopShown();
}

void DesktopSession::ApplyForcedMonochrome(bool forced_monochrome) {
  if (!forced_monochrome || !IsOpen()) return;
  p_.palette.Use(PaletteKind::Monochrome);
  painter_->Paint();
  p_.loop.Show();
}

void DesktopSession::Run() {
  if (IsOpen()) main_loop_->Run();
}

void DesktopSession::Close() {
  if (!IsOpen()) return;
  p_.terminal.SetMouseReporting(false);
  // The main loop refers to the dispatcher, painter and menus, and the dispatcher to the latter
  // two, so users go before what they use.
  main_loop_.reset();
  dispatcher_.reset();
  painter_.reset();
  menus_.reset();
  p_.machine.reporter.ui_active = false;
  p_.terminal.LeaveFullScreen();
}

}  // namespace moltrane
