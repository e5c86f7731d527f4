// The main menu loop: the menu bar, the status-line help of what is highlighted, and the
// commands run to completion one at a time.
#include "shell/main_menu.h"

#include "screen/boxes.h"
#include "screen/help_viewer.h"
#include "screen/keys.h"
#include "screen/mouse_services.h"
#include "screen/status_line.h"
#include "screen/toolkit.h"
#include "screen/toolkit_menu.h"
#include "session/session.h"
#include "settings/non_default_report.h"
#include "settings/status_window.h"
#include "shell/main_screen.h"
#include "shell/menu_dispatch.h"
#include "shell/menu_model.h"

namespace {

// Nothing on the menu screen changes by itself, so an idle program sleeps until a key, a
// click, a resize or the terminal's end wakes it.
constexpr double kIdleWait = 24 * 3600;

MenuEvent RunBarOnce(Session& session) {
  // The prompt of what is highlighted is drawn before the wait, so the status line is right
  // from the first frame and at once after a dialog or pull-down closes.
  const MenuEvent shown = MenuBarHighlight(session);
  ShowPrompt(session, MenuHelpText(session.shell.menus, shown.title, shown.item));
  session.console.Present(session.cells);
  if (!session.console.KeyWaiting()) session.console.WaitForInput(kIdleWait, {});
  // The press goes into the session's mouse state, where the menu bar and the zones checked
  // at the end of the turn (help marker, status window button) all look for it.
  (void)ReadMouse(session);
  MenuEvent event = RunMenuBar(session);
  // Enter on a title opens its pull-down.
  while (event.title != 0 && event.item == 0 && event.action == 0 && event.key == kEnter) {
    event = RunMenuBarWithKey(session, kDown);
  }
  return event;
}

void ShowPendingMessage(Session& session) {
  if (session.run.pendingMessage.empty()) return;
  std::string message = session.run.pendingMessage;
  session.run.pendingMessage.clear();
  ErrorBox(session, message);
}

}  // namespace

void MainMenuTurn(Session& session) {
  ShellState& shell = session.shell;
  if (shell.redrawMenus) {
    BuildMenus(session);
    RefreshStatusWindow(session);
    shell.redrawMenus = kFalse;
  }
  // A message raised before the menu screen was up is shown before any key is read.
  ShowPendingMessage(session);
  MenuEvent event = RunBarOnce(session);
  shell.lastMenu = event.title;
  bool chosen = event.action == 1;
  if (chosen) shell.closedByCommand = kTrue;
  ShowPrompt(session, MenuHelpText(shell.menus, event.title, event.item));
  session.run.helpItem = 0;
  session.run.helpItem = MenuHelpItem(shell.menus, event.title, event.item);
  if (chosen) {
    const MenuEntry* entry = MenuEntryAt(shell.menus, event.title, event.item);
    if (entry != nullptr) RunMenuCommand(session, event.title, entry->command);
    if (shell.exitRequested) return;
  }
  ShowPendingMessage(session);
  int menuAfter = event.title;
  if (chosen) {
    CloseMenu(session);
    menuAfter = 0;
  }
  if (menuAfter == 0 && shell.closedByCommand) {
    RefreshStatusWindow(session);
    ShowHelpMarker(session);
    shell.closedByCommand = kFalse;
  }
  if (event.key == kF1) ShowHelp(session);
  if (event.key == kF2) ReportNonDefaults(session, true);
  CheckHelpRequest(session);
  if (shell.lastMenu != kOptionsMenu && shell.lastMenu != kHelpMenu) {
    if (ClickOnStatusButton(session)) ReportNonDefaults(session, true);
  }
}

void MainMenuLoop(Session& session) {
  while (!session.shell.exitRequested) MainMenuTurn(session);
}
