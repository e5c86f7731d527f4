// The host download: checks, set-up, the optional terminal, "I", the host command, the relay
// and the check of the loaded data.
#include "transfer/host_download.h"

#include "link/command_catalogue.h"
#include "link/contact.h"
#include "link/external_program.h"
#include "link/protocol.h"
#include "link/protocol_keys.h"
#include "link/serial_kit.h"
#include "link/serial_ports.h"
#include "link/terminal_session.h"
#include "operations/programmer_setup.h"
#include "screen/busy_indicator.h"
#include "screen/status_line.h"
#include "screen/timers.h"
#include "screen/toolkit.h"
#include "screen/window_stack.h"
#include "session/help_items.h"
#include "session/session.h"
#include "text/text_helpers.h"
#include "transfer/load_answer.h"
#include "transfer/load_finish.h"
#include "transfer/transfer_messages.h"
#include "transfer/transfer_window.h"

namespace {

constexpr int kSettleTimer = 7;
constexpr double kAfterCommandSeconds = 0.25;
// More than this many bytes waiting from the host: it is asked to pause.
constexpr int kHostPauseAbove = 511;
constexpr char kXon = 0x11;
constexpr char kXoff = 0x13;
constexpr int kWindowWidth = 30;

bool On(Flag flag) {
  return flag != kFalse;
}

struct Relay {
  int programmer = 0;
  int host = 0;
  bool xoffSent = false;
  bool portError = false;
  int64_t relayed = 0;
  double started = 0;
  LoadAnswer answer;
};

constexpr BusyTransferWindow kRelayWindow{
    kWindowWidth, "Load RAM from Host", "*  Downloading from host", 28, "Downloading from host..."};

bool Ended(Session& session, const Relay& relay) {
  return relay.answer.complete || relay.portError || On(session.protocol.stopKeyPressed);
}

// The programmer's side: its prompt, read a byte at a time.
void ReadProgrammer(Session& session, Relay& relay) {
  while (!relay.portError && !On(session.protocol.stopKeyPressed)) {
    if (PortBytesWaiting(session, relay.programmer) == 0) {
      if (relay.answer.prompt == 0 || relay.answer.complete) return;
      WaitForPortInput(session, 0.05);
      PollKeyboard(session);
      continue;
    }
    std::string one;
    if (ReceivePortText(session, relay.programmer, 1, one) != 0) {
      relay.portError = true;
      return;
    }
    if (one.empty()) continue;
    if (FeedLoadAnswer(relay.answer, static_cast<uint8_t>(one[0])) != AnswerStep::kContinue) return;
    PollKeyboard(session);
  }
}

void SendToHost(Session& session, Relay& relay, char control) {
  if (SendPortText(session, relay.host, std::string(1, control), false) != 0) {
    relay.portError = true;
  }
}

// The host's side: paused above 511 waiting bytes, let go again once it is drained; what it
// sent goes on to the programmer.
void RelayHost(Session& session, Relay& relay) {
  int waiting = PortBytesWaiting(session, relay.host);
  if (waiting == 0) {
    if (relay.xoffSent) {
      SendToHost(session, relay, kXon);
      relay.xoffSent = false;
    }
    return;
  }
  if (waiting > kHostPauseAbove && !relay.xoffSent) {
    SendToHost(session, relay, kXoff);
    relay.xoffSent = true;
    return;
  }
  std::string bytes;
  if (ReceivePortText(session, relay.host, waiting, bytes) != 0 ||
      SendPortText(session, relay.programmer, bytes, false) != 0) {
    relay.portError = true;
    return;
  }
  relay.relayed += static_cast<int64_t>(bytes.size());
  StepBusyIndicator(session);
  ShowBusyTransferBytes(session, kRelayWindow, relay.relayed, relay.started);
}

int RunRelay(Session& session, Relay& relay) {
  if (On(session.run.simulationMode)) return kLoadOk;
  while (!Ended(session, relay)) {
    ReadProgrammer(session, relay);
    if (Ended(session, relay)) break;
    RelayHost(session, relay);
    PollKeyboard(session);
    session.console.Present(session.cells);
    WaitForPortInput(session, 0.05);
  }
  if (On(session.protocol.stopKeyPressed)) return kLoadCancelled;
  if (relay.portError) return kLoadFailed;
  return kLoadOk;
}

void StartDownload(Session& session, Relay& relay) {
  if (!On(session.run.simulationMode)) {
    KitFlush(session.link, relay.programmer, kFlushBoth);
    KitFlush(session.link, relay.host, kFlushBoth);
  }
  session.run.currentTaskName.clear();
  // Always "I": the host sends the programmer's port-input data, whatever the type's own
  // command for loading from the PC is.
  (void)SendPortText(session, relay.programmer, "I\r", false);
  OpenBusyTransferWindow(session, kRelayWindow);
  Delay(session, kSettleTimer, kAfterCommandSeconds);
  ResetStopKeys(session);
  relay.started = session.clock.MonotonicSeconds();
  std::string command = Trim(session.options.hostCommand);
  if (!command.empty()) (void)SendPortText(session, relay.host, command + "\r", false);
}

// The terminal the user prepares the host with: the terminal program when one is set, else the
// built-in terminal on the host port. The terminal program takes both ports while it runs, so
// the programmer is contacted again after it; false when it no longer answers.
bool RunHostTerminal(Session& session) {
  if (Trim(session.options.terminalProgram).empty()) {
    (void)RunTerminal(session, kTerminalPlain, kTerminalOnHostPort, nullptr);
    return true;
  }
  (void)RunExternalProgram(session, false);
  ContactProgrammer(session, 0);
  return On(session.run.programmerContacted);
}

// The programmer keeps the high-speed switch of the last file load: left on, it would take
// the host's text as the binary record stream and never answer. The host always sends the
// I/O format, so the switch goes off first, as for a file load on the normal path.
int SendHighSpeedOff(Session& session) {
  if (!On(session.capabilities.highSpeedLoad) || On(session.run.simulationMode)) return kExchangeOk;
  const ProgrammerCommand& c = cmd::kHighSpeedEnable;
  return SendCommand(session, CommandText(c, "0"), c.timeoutSeconds, c.name);
}

std::string DataSource(const Session& session) {
  std::string command = Trim(session.options.hostCommand);
  return command.empty() ? "Host Download" : "Host: " + Quote(command);
}

}  // namespace

int HostDownload(Session& session, bool fromTask, bool terminal,
                 const std::string& taskDataSumcheck) {
  if (session.parameters.ioFormat == 16) {
    ShowTransferError(session, "Format 16 not supported in Host Download", 9999);
    return kLoadFailed;
  }
  ContactProgrammer(session, 0);
  if (!On(session.run.programmerContacted)) return kLoadFailed;
  const SystemOptions& o = session.options;
  if (o.programmerPortSettings.substr(0, 4) == o.hostPortSettings.substr(0, 4)) {
    ShowTransferError(session, "Host Port cannot be same as Programmer Port",
                      help::kHostPortSameAsProgrammerPort);
    return kLoadFailed;
  }
  ShowPrompt(session, "   Sending programmer setup...");
  if (SendProgrammerSetup(session, kSetupDataIn) != kExchangeOk) return kLoadFailed;
  if (SendHighSpeedOff(session) != kExchangeOk) return kLoadFailed;
  if (terminal && !RunHostTerminal(session)) return kLoadFailed;
  if (OpenSerialPort(session, kPortKindHost, o.hostPortSettings) != 0) {
    // The port service has named the fault; the download ends as every failed one does.
    SendBreak(session);
    return kLoadFailed;
  }
  Relay relay;
  relay.programmer = session.run.programmerPortHandle;
  relay.host = session.run.hostPortHandle;
  StartDownload(session, relay);
  int result = RunRelay(session, relay);
  if (relay.xoffSent) SendToHost(session, relay, kXon);
  if (result != kLoadOk) {
    SendBreak(session);
    CloseBusyTransferWindow(session);
  } else {
    LoadEnding ending{DataSource(session),
                      "Data transfer complete",
                      "Task setup complete",
                      fromTask,
                      taskDataSumcheck,
                      false,
                      true};
    result = CheckLoadedData(session, ending);
  }
  ReportLoadResult(session, result);
  return result;
}
