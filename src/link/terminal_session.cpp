// A terminal session from start to end: the port made ready, the terminal screen with its
// banner, the start text, the loop until Alt-F1, and remote control restored.
#include "link/terminal_session.h"

#include <string>
#include <string_view>

#include "link/contact.h"
#include "link/protocol.h"
#include "link/serial_kit.h"
#include "link/serial_ports.h"
#include "link/vt100_display.h"
#include "screen/boxes.h"
#include "screen/screen_draw.h"
#include "screen/status_line.h"
#include "screen/timers.h"
#include "screen/toolkit.h"
#include "screen/window_stack.h"
#include "session/session.h"
#include "session/startup_tables.h"

namespace {

constexpr int kPacingTimer = 6;
constexpr double kCharacterPause = 0.1;  // the programmer's menus take keys no faster
constexpr double kEscapeTimeout = 2;
// Kinds 1 and 2 ignore Alt-F1 until the programmer had time to answer the start text, so a
// key pressed at once cannot leave it half-way into terminal control.
constexpr int kEarlyValues = 10;
constexpr double kEarlySeconds = 10;
constexpr double kPromptTimeout = 30;
constexpr double kLineEndTimeout = 2;
constexpr double kSettleSeconds = 50.0 / 240 / 18.2;  // fifty short pause units, about 11 ms

constexpr int kBannerRow = 25;
constexpr int kBannerColour = 30;
constexpr uint8_t kLightShade = 176;
constexpr std::string_view kBannerText = "  Press Alt-F1 to return to Chipmate  ";

bool IsProgrammerKind(int kind) {
  return kind == kTerminalRamEditor || kind == kTerminalInterface || kind == kTerminalFrontPanel;
}

const std::string& StartText(const Session& session, int kind) {
  return kind == kTerminalInterface ? session.capabilities.terminalStartText2
                                    : session.capabilities.terminalStartText1;
}

const std::string& EndText(const Session& session, int kind) {
  return kind == kTerminalInterface ? session.capabilities.terminalEndText2
                                    : session.capabilities.terminalEndText1;
}

// One character at a time, each followed by a pause.
void SendPaced(Session& session, std::string_view text) {
  for (char c : text) {
    (void)SendPortText(session, session.run.terminalPort, std::string_view(&c, 1), false);
    Delay(session, kPacingTimer, kCharacterPause);
  }
}

bool PrepareProgrammer(Session& session, int kind, TerminalSetupSender sendSetup) {
  ContactProgrammer(session, 0);
  if (session.run.programmerContacted == kFalse) return false;
  ShowPrompt(session, std::string(SETUP_PROGRAMMER_TEXT));
  if (sendSetup != nullptr && sendSetup(session, kTerminalSetupContext) != 0) return false;
  session.run.terminalPort = session.run.programmerPortHandle;
  if (kind != kTerminalFrontPanel) return true;
  if (ConfirmBox(session, "", "Select TERMINAL CONTROL from the programmer front panel", "< OK >",
                 "< Cancel >", 47, 47, 1) != 1) {
    return false;
  }
  // The operator may change the RAM by hand from here on.
  session.run.statusSumcheck = "?";
  session.run.statusDataSource = "?";
  session.run.currentTaskName.clear();
  return true;
}

bool PreparePlainPort(Session& session, int portChoice) {
  const bool host = portChoice == kTerminalOnHostPort;
  const std::string& settings =
      host ? session.options.hostPortSettings : session.options.programmerPortSettings;
  if (OpenSerialPort(session, host ? kPortKindHost : kPortKindProgrammer, settings) != 0) {
    return false;
  }
  session.run.terminalPort = host ? session.run.hostPortHandle : session.run.programmerPortHandle;
  KitFlowControlOn(session.link, session.run.terminalPort, 20, 80, 17, 19);
  return true;
}

void DrawBanner(Session& session) {
  std::string banner(22, static_cast<char>(kLightShade));
  banner += kBannerText;
  banner.append(20, static_cast<char>(kLightShade));
  ScreenPrint(session.cells, 1, kBannerRow, kBannerColour, banner);
}

void OpenTerminalScreen(Session& session) {
  PushFullScreenWindow(session);
  VtInit(session.terminal.vt, session.cells, session.screen.monochromeDisplay != kFalse,
         session.screen.cgaDisplay != kFalse);
  DrawBanner(session);
  TerminalState& t = session.terminal;
  t.received.clear();
  t.receivedAt = 0;
  t.lastPresent = t.lastKeyLook = session.clock.MonotonicSeconds();
  session.console.Present(session.cells);
}

void CloseTerminalScreen(Session& session) {
  session.cells.cursorVisible = false;
  PopFullScreenWindow(session);
  HideCursor(session);
  session.console.Present(session.cells);
}

// Feeds the display until Alt-F1 ends the session; kinds 1 and 2 take Alt-F1 only once the
// programmer had its chance to answer.
void TerminalLoop(Session& session, int kind) {
  const double started = session.clock.MonotonicSeconds();
  const bool holdEarlyAltF1 = kind == kTerminalRamEditor || kind == kTerminalInterface;
  int count = 0;
  for (;;) {
    const int value = TerminalPump(session);
    ++count;
    if (value != kTerminalAltF1) {
      VtPut(session.terminal.vt, session.cells, static_cast<uint8_t>(value));
      continue;
    }
    if (!holdEarlyAltF1) return;
    if (count > kEarlyValues || session.clock.MonotonicSeconds() - started > kEarlySeconds) return;
  }
}

}  // namespace

bool PrepareTerminalPort(Session& session, int kind, int portChoice,
                         TerminalSetupSender sendSetup) {
  const bool ready = IsProgrammerKind(kind) ? PrepareProgrammer(session, kind, sendSetup)
                                            : PreparePlainPort(session, portChoice);
  if (!ready) return false;
  const int port = session.run.terminalPort;
  KitResume(session.link, port);
  KitFlush(session.link, port, kFlushBoth);
  Delay(session, kPacingTimer, kSettleSeconds);
  return true;
}

bool RunTerminal(Session& session, int kind, int portChoice, TerminalSetupSender sendSetup) {
  if (session.run.simulationMode != kFalse) {
    ErrorBox(session, "Operation not allowed in Simulation Mode~0569");
    return false;
  }
  if (!PrepareTerminalPort(session, kind, portChoice, sendSetup)) return false;
  OpenTerminalScreen(session);
  if (IsProgrammerKind(kind)) {
    if (kind != kTerminalFrontPanel) {
      // Whatever the programmer answers, the start text follows.
      (void)ExchangeCommand(session, session.run.terminalPort, "\x1b", false, kEscapeTimeout, true);
    }
    SendPaced(session, StartText(session, kind));
  }
  session.run.ioErrorsQuiet = kTrue;
  TerminalLoop(session, kind);
  session.run.ioErrorsQuiet = kFalse;
  CloseTerminalScreen(session);
  RestoreRemoteControl(session, kind);
  return true;
}

void RestoreRemoteControl(Session& session, int kind) {
  if (kind == kTerminalFrontPanel) {
    MessageBox(session, "", "Select COMPUTER CONTROL from the programmer front panel", "< OK >", 47,
               47);
    return;
  }
  if (!IsProgrammerKind(kind)) {
    // The user may have left a programmer on this port anywhere: the next command contacts it
    // again before relying on its prompt.
    if (session.run.terminalPort == session.run.programmerPortHandle) {
      session.run.programmerContacted = kFalse;
    }
    return;
  }
  ShowPrompt(session, "Restoring remote control mode...");
  session.console.Present(session.cells);
  const int port = session.run.terminalPort;
  SendPaced(session, EndText(session, kind));
  // The waits stay quiet: whether contact comes back decides the one message shown.
  session.run.ioErrorsQuiet = kTrue;
  if (WaitForCharacter(session, port, '>', kPromptTimeout) == 0 &&
      WaitForCharacter(session, port, '\r', kLineEndTimeout) == 0) {
    (void)WaitForCharacter(session, port, '\n', kLineEndTimeout);
  }
  session.run.ioErrorsQuiet = kFalse;
  ContactProgrammer(session, 1);
  if (session.run.programmerContacted == kFalse) {
    ErrorBox(session, "Unable to restore remote control mode~0510");
  }
}
