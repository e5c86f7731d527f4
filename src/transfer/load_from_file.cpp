// Load RAM from File: set-up, the load command, the data on either path while the answer is
// watched for, then the check of the loaded data.
#include "transfer/load_from_file.h"

#include <array>
#include <cstdint>
#include <span>

#include "files/file_access.h"
#include "link/command_catalogue.h"
#include "link/contact.h"
#include "link/protocol.h"
#include "link/protocol_keys.h"
#include "link/serial_kit.h"
#include "link/serial_ports.h"
#include "operations/programmer_setup.h"
#include "screen/busy_indicator.h"
#include "screen/mouse_services.h"
#include "screen/status_line.h"
#include "screen/timers.h"
#include "screen/toolkit.h"
#include "screen/window_stack.h"
#include "session/help_items.h"
#include "session/session.h"
#include "text/text_helpers.h"
#include "transfer/formats.h"
#include "transfer/high_speed_send.h"
#include "transfer/load_answer.h"
#include "transfer/load_finish.h"
#include "transfer/record_stream.h"
#include "transfer/transfer_messages.h"

namespace {

constexpr int kDataFile = 2;
constexpr int kPieceBytes = 100;
constexpr int kSettleTimer = 7;
constexpr int kGiveUpTimer = 8;
constexpr double kAfterCommandSeconds = 0.25;
// After a failed conversion the programmer may never answer: the prompt is waited for this
// long at most.
constexpr double kAfterFailureSeconds = 2.0;
constexpr int kWindowWidth = 46;
constexpr int kBarWidth = 40;
constexpr int kBarRow = 2;
constexpr int kTextRow = 3;
constexpr int kButtonRow = 5;
constexpr int kStopColumn = 18;
const std::string kStopLabel = "< Stop >";

bool On(Flag flag) {
  return flag != kFalse;
}

struct Load {
  bool highSpeed = false;
  bool format16 = false;
  int32_t length = 0;
  int64_t sent = 0;
  uint32_t sum = 0;
  bool allSent = false;
  bool portError = false;
  bool fileError = false;
  int convertStatus = 0;
  int window = 0;
  double started = 0;
  double lastShown = -1;
  LoadAnswer answer;
};

// ---- The window -----------------------------------------------------------------------

void OpenLoadWindow(Session& session, Load& load) {
  int colour = session.screen.dialogColour;
  OpenCenteredWindow(session, kWindowWidth, 8, colour, true);
  WindowTitle(session, "Load RAM from File");
  load.window = session.screen.windowDepth;
  WindowPrint(session, kStopColumn, kButtonRow, colour, kStopLabel);
  ProgressBar(session, true, WindowRow(session, kBarRow), WindowColumn(session, 2), kBarWidth, 0,
              load.length, colour);
  ShowPrompt(session, "   Setting up programmer...");
}

void ShowProgress(Session& session, Load& load, int64_t done, bool force) {
  double now = session.clock.MonotonicSeconds();
  if (!force && now - load.lastShown < 0.1) return;
  load.lastShown = now;
  int colour = session.screen.dialogColour;
  std::string text = TransferProgressText(done, load.length, now - load.started);
  WindowPrint(session, 1, kTextRow, colour,
              PadRight(FitText(text, kWindowWidth - 4), kWindowWidth - 4));
  ProgressBar(session, false, WindowRow(session, kBarRow), WindowColumn(session, 2), kBarWidth,
              static_cast<int32_t>(done), load.length, colour);
}

// Esc and the stop keys, and a click on "< Stop >".
void PollStop(Session& session, const Load& load) {
  PollKeyboard(session);
  if (!(ReadMouse(session).buttons & 1)) return;
  int last = kStopColumn + static_cast<int>(kStopLabel.size()) - 1;
  if (ClickInWindowZone(session, load.window, kButtonRow, kStopColumn, last)) {
    session.protocol.stopKeyPressed = kTrue;
  }
}

// ---- The programmer's answer ----------------------------------------------------------

bool Answered(const Load& load) {
  return load.answer.complete;
}

bool Ended(Session& session, const Load& load) {
  return Answered(load) || load.portError || load.fileError || On(session.protocol.stopKeyPressed);
}

// One reading pass over what the programmer sent; once its prompt has come, the rest of the
// line is read even if it is slow to come.
void ReadAnswer(Session& session, Load& load) {
  int port = session.run.programmerPortHandle;
  while (!load.portError && !On(session.protocol.stopKeyPressed)) {
    if (PortBytesWaiting(session, port) == 0) {
      if (load.answer.prompt == 0 || load.answer.complete) return;
      WaitForPortInput(session, 0.05);
      PollStop(session, load);
      continue;
    }
    std::string one;
    if (ReceivePortText(session, port, 1, one) != 0) {
      load.portError = true;
      return;
    }
    if (one.empty()) continue;
    AnswerStep step = FeedLoadAnswer(load.answer, static_cast<uint8_t>(one[0]));
    if (step != AnswerStep::kContinue) return;
    PollStop(session, load);
  }
}

// ---- Normal path ----------------------------------------------------------------------

std::string FrameDigits(uint32_t length) {
  std::string digits;
  for (int shift = 28; shift >= 0; shift -= 4) {
    digits += static_cast<char>((length >> shift) & 0x0F);
  }
  return digits;
}

void SendPiece(Session& session, Load& load) {
  int port = session.run.programmerPortHandle;
  std::array<uint8_t, kPieceBytes> piece{};
  int32_t got = ReadBlock(session, kDataFile, kPieceBytes, piece);
  if (On(session.run.ioError)) {
    load.fileError = true;
    return;
  }
  std::string text(reinterpret_cast<const char*>(piece.data()), static_cast<size_t>(got));
  if (load.format16) {
    for (int32_t i = 0; i < got; ++i) load.sum += piece[static_cast<size_t>(i)];
  }
  bool last = got < kPieceBytes || load.sent + got >= load.length;
  if (last && load.format16) text += Format16Tail(load.sum);
  if (SendPortText(session, port, text, false) != 0) load.portError = true;
  load.sent += got;
  if (last) load.allSent = true;
  ShowProgress(session, load, load.sent, last);
}

// ---- High-speed path ------------------------------------------------------------------

int ResultOfStatus(int status) {
  switch (status) {
    case kConvertOk:
      return kLoadOk;
    case kConvertNoXon:
      return kLoadTimeout;
    case kConvertEscape:
      return kLoadCancelled;
    case kConvertReadError:
      return kLoadFailed;
    default:
      return kLoadBadData;
  }
}

void SendConverted(Session& session, Load& load) {
  int port = session.run.programmerPortHandle;
  Load* progressOf = &load;
  load.convertStatus = ConvertAndSend(session, port, session.parameters.ioFormat, kDataFile,
                                      load.length, [&session, progressOf](int64_t done, int64_t) {
                                        ShowProgress(session, *progressOf, done, false);
                                      });
  // The port's own settings and the kit's buffering come back before the answer is read.
  (void)ApplyPortSettings(session, session.options.programmerPortSettings);
  KitInterruptsOn(session.link, port, kInterruptReceive | kInterruptTransmit);
  KitFlowControlOn(session.link, port, 20, 80, 17, 19);
  load.allSent = true;
  if (load.convertStatus == kConvertReadError) load.fileError = true;
  if (load.convertStatus == kConvertOk) ShowProgress(session, load, load.length, true);
  StartTimer(session, kGiveUpTimer, kAfterFailureSeconds);
}

// ---- The load -------------------------------------------------------------------------

int SendLoadSetup(Session& session, const Load& load) {
  int error = SendProgrammerSetup(session, kSetupDataIn);
  if (error == kExchangeOk && load.highSpeed) {
    const ProgrammerCommand& c = cmd::kHighSpeedIoFormat;
    error = SendCommand(session, c.text, c.timeoutSeconds, c.name);
  }
  if (error == kExchangeOk && On(session.capabilities.highSpeedLoad) &&
      !On(session.run.simulationMode)) {
    const ProgrammerCommand& c = cmd::kHighSpeedEnable;
    error =
        SendCommand(session, CommandText(c, load.highSpeed ? "1" : "0"), c.timeoutSeconds, c.name);
  }
  return error;
}

void StartData(Session& session, Load& load) {
  int port = session.run.programmerPortHandle;
  KitFlush(session.link, port, kFlushBoth);
  // The programmer's first XON may come while we wait: the kit must leave it to the converter.
  if (load.highSpeed) KitFlowControlOff(session.link, port);
  (void)SendPortText(session, port, Trim(session.capabilities.loadFromPortCommand) + "\r", false);
  Delay(session, kSettleTimer, kAfterCommandSeconds);
  ResetStopKeys(session);
  ShowPrompt(session,
             load.highSpeed ? "Loading RAM from file (high-speed)..." : "Loading RAM from file...");
  load.started = session.clock.MonotonicSeconds();
  if (load.highSpeed) {
    KitInterruptsOff(session.link, port, kInterruptReceive | kInterruptTransmit);
    (void)KitSetLine(session.link, port, 115, 1, kParityNone, 8);
  } else if (load.format16) {
    if (SendPortText(session, port, Format16Head(static_cast<uint32_t>(load.length)), false) != 0) {
      load.portError = true;
    }
  }
}

// Sends the data while watching for the programmer's answer; the result of the transfer.
int RunTransfer(Session& session, Load& load) {
  bool simulating = On(session.run.simulationMode);
  bool waitingShown = false;
  while (!Ended(session, load)) {
    if (load.highSpeed && !load.allSent) SendConverted(session, load);
    if (Ended(session, load)) break;
    ReadAnswer(session, load);
    if (Ended(session, load)) break;
    if (!load.highSpeed && !load.allSent) SendPiece(session, load);
    if (simulating && load.allSent) break;
    if (load.highSpeed && load.convertStatus != kConvertOk && TimerExpired(session, kGiveUpTimer)) {
      break;
    }
    PollStop(session, load);
    if (load.allSent && !waitingShown) {
      ShowPrompt(session, "Waiting for programmer response...");
      waitingShown = true;
    }
    if (load.allSent) {
      session.console.Present(session.cells);
      WaitForPortInput(session, 0.1);
    }
  }
  if (On(session.protocol.stopKeyPressed)) return kLoadCancelled;
  if (load.portError || load.fileError) return kLoadFailed;
  return ResultOfStatus(load.convertStatus);
}

int Transfer(Session& session, Load& load) {
  StartData(session, load);
  int result = load.portError ? kLoadFailed : RunTransfer(session, load);
  // Only a programmer still waiting for data is broken off its input.
  if (!load.allSent) SendBreak(session);
  if (!On(session.run.simulationMode)) KitResume(session.link, session.run.programmerPortHandle);
  if (load.highSpeed && !load.allSent) {
    (void)ApplyPortSettings(session, session.options.programmerPortSettings);
    KitInterruptsOn(session.link, session.run.programmerPortHandle, 3);
    KitFlowControlOn(session.link, session.run.programmerPortHandle, 20, 80, 17, 19);
  }
  if (load.fileError) {
    // A read error mid-file: whatever the programmer says, the data is not what the file holds.
    ShowTransferError(session,
                      session.run.ioErrorText.empty() ? "File read error" : session.run.ioErrorText,
                      session.run.helpItem);
  }
  CloseFile(session, kDataFile);
  return result;
}

}  // namespace

std::string Format16Head(uint32_t length) {
  return std::string("\x08\x1C\x3E\x6B\x08\x00", 6) + FrameDigits(length) + "\xFF";
}

std::string Format16Tail(uint32_t sum) {
  return std::string("\0\0", 2) + static_cast<char>((sum >> 8) & 0xFF) +
         static_cast<char>(sum & 0xFF);
}

int LoadRamFromFile(Session& session, bool fromTask, const std::string& path,
                    const std::string& taskDataSumcheck) {
  ContactProgrammer(session, 0);
  if (!On(session.run.programmerContacted)) return kLoadFailed;
  Load load;
  load.highSpeed = IsHighSpeedFormat(session.parameters.ioFormat) &&
                   On(session.capabilities.highSpeedLoad) && !On(session.run.simulationMode);
  load.format16 = session.parameters.ioFormat == 16 && !load.highSpeed;
  if (!FileExists(session, path)) {
    ShowTransferError(session, "Data file not found", help::kFileNotFound);
    return kLoadFailed;
  }
  OpenFile(session, kDataFile, path, kModeReadBinary);
  if (On(session.run.ioError)) return kLoadFailed;
  load.length = FileLength(session, kDataFile);
  OpenLoadWindow(session, load);
  // A set-up the programmer did not take ends the load with that exchange's error, already
  // reported by its box.
  if (int error = SendLoadSetup(session, load); error != kExchangeOk) {
    CloseFile(session, kDataFile);
    CloseWindow(session);
    return error;
  }
  session.run.currentTaskName.clear();
  int result = Transfer(session, load);
  if (result == kLoadOk) {
    LoadEnding ending{path,     "Data file loaded", "TASK setup complete",
                      fromTask, taskDataSumcheck,   true};
    result = CheckLoadedData(session, ending);
  }
  CloseWindow(session);
  if (result == kLoadFailed || result == kLoadProgrammerError) MarkRamUnknown(session);
  ReportLoadResult(session, result);
  return result;
}
