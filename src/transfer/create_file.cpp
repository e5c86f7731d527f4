// Create File from RAM: set-up, upload size, the send command, the paced receive with its
// quiet end, and the file replaced only when the upload ended as it should.
#include "transfer/create_file.h"

#include <span>

#include "files/file_access.h"
#include "link/command_catalogue.h"
#include "link/contact.h"
#include "link/protocol.h"
#include "link/protocol_keys.h"
#include "link/serial_kit.h"
#include "link/serial_ports.h"
#include "operations/programmer_setup.h"
#include "screen/boxes.h"
#include "screen/busy_indicator.h"
#include "screen/display.h"
#include "screen/status_line.h"
#include "screen/timers.h"
#include "screen/toolkit.h"
#include "screen/window_stack.h"
#include "session/help_items.h"
#include "session/session.h"
#include "settings/status_window.h"
#include "text/hex_text.h"
#include "text/text_helpers.h"
#include "transfer/transfer_dialog.h"
#include "transfer/transfer_messages.h"
#include "transfer/transfer_window.h"
#include "transfer/upload_collector.h"

namespace {

constexpr int kDataFile = 2;
constexpr int kQuietTimer = 7;
constexpr int kPauseTimer = 8;
constexpr double kQuietSeconds = 2.0;
constexpr double kLeadInSeconds = 5.0;
constexpr double kXoffPauseSeconds = 0.1;
constexpr int kPaceAbove = 512;
constexpr char kXon = 0x11;
constexpr char kXoff = 0x13;
constexpr int kWindowWidth = 28;

bool On(Flag flag) {
  return flag != kFalse;
}

bool LogicFormat(int format) {
  return format == 14 || format == 91 || format == 92;
}

struct Upload {
  UploadCollector collector;
  std::string toFile;
  bool overrun = false;
  bool fileError = false;
  double started = 0;
};

constexpr BusyTransferWindow kReceiveWindow{kWindowWidth, "Create File from RAM",
                                            "*  Receiving data", 22, "Creating file from RAM..."};

void ShowBytesSoFar(Session& session, const Upload& upload) {
  ShowBusyTransferBytes(session, kReceiveWindow, upload.collector.received, upload.started);
}

// Reads the bytes waiting and writes those that belong in the file.
void TakeWaiting(Session& session, Upload& upload, int port) {
  std::string bytes;
  if (ReceivePortText(session, port, PortBytesWaiting(session, port), bytes) != 0) {
    upload.overrun = true;
    return;
  }
  upload.toFile.clear();
  CollectUpload(upload.collector,
                std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()),
                upload.toFile);
  if (!upload.toFile.empty()) WriteString(session, kDataFile, upload.toFile);
  if (On(session.run.ioError)) upload.fileError = true;
  ShowBytesSoFar(session, upload);
}

bool Ended(Session& session, const Upload& upload) {
  return upload.overrun || upload.fileError || On(session.protocol.stopKeyPressed);
}

// Receives until the line has been quiet for two seconds, pausing the programmer with XOFF
// whenever more than 512 bytes wait, so the receive buffer never overflows.
void Receive(Session& session, Upload& upload, int port) {
  StartTimer(session, kQuietTimer, kQuietSeconds);
  int seen = 0;
  while (!Ended(session, upload)) {
    if (KitPortVariable(session.link, port, kPortVariableOverrun) != 0) {
      ShowTransferError(session, "Serial port overrun error", help::kSerialPortOverrun);
      upload.overrun = true;
      break;
    }
    StepBusyIndicator(session);
    int waiting = PortBytesWaiting(session, port);
    if (waiting > kPaceAbove) {
      (void)SendPortText(session, port, std::string(1, kXoff), false);
      Delay(session, kPauseTimer, kXoffPauseSeconds);
      TakeWaiting(session, upload, port);
      StartTimer(session, kQuietTimer, kQuietSeconds);
      (void)SendPortText(session, port, std::string(1, kXon), false);
      seen = 0;
    } else if (waiting > seen) {
      seen = waiting;
      StartTimer(session, kQuietTimer, kQuietSeconds);
    } else if (TimerExpired(session, kQuietTimer)) {
      break;
    }
    PollKeyboard(session);
    session.console.Present(session.cells);
    WaitForPortInput(session, 0.05);
  }
  if (!upload.overrun && !On(session.protocol.stopKeyPressed)) TakeWaiting(session, upload, port);
}

// Asks for the upload and receives it into the open replacement file.
void RunUpload(Session& session, Upload& upload, bool format16) {
  int port = session.run.programmerPortHandle;
  KitFlush(session.link, port, kFlushBoth);
  // Data bytes 11h and 13h must reach the file: the kit must not take them for its pacing.
  KitFlowControlOff(session.link, port);
  (void)SendPortText(session, port, Trim(session.capabilities.sendToPortCommand) + "\r", false);
  ResetStopKeys(session);
  upload.started = session.clock.MonotonicSeconds();
  bool leadInCame = true;
  if (format16) {
    Flag quiet = session.run.ioErrorsQuiet;
    session.run.ioErrorsQuiet = kTrue;
    leadInCame = WaitForCharacter(session, port, static_cast<char>(0xFF), kLeadInSeconds) == 0;
    session.run.ioErrorsQuiet = quiet;
  }
  KitResume(session.link, port);
  if (leadInCame) Receive(session, upload, port);
}

// The outcome once the window is closed; the file is renamed over the old one only here.
int Conclude(Session& session, const Upload& upload) {
  if (On(session.protocol.stopKeyPressed)) {
    ShowTransferCancelled(session);
    return kCreateCancelled;
  }
  if (upload.overrun || upload.fileError) return kCreateFailed;
  switch (FinishUpload(upload.collector)) {
    case UploadEnd::kComplete:
      CommitReplacement(session, kDataFile);
      if (On(session.run.ioError)) return kCreateFailed;
      Beep(session, 2);
      ShowInformation(session, "Data file created");
      return kCreateOk;
    case UploadEnd::kNoData:
      ShowTransferError(session, "NO DATA UPLOADED (Wrong I/O format?)", help::kNoDataUploaded);
      return kCreateFailed;
    case UploadEnd::kCutShort:
      ShowTransferError(session, "Programmer timeout", help::kProgrammerTimeout);
      return kCreateFailed;
    case UploadEnd::kSumMismatch:
      ShowTransferError(session, "Sumcheck error", help::kSumcheckError);
      return kCreateFailed;
  }
  return kCreateFailed;
}

}  // namespace

int64_t UploadSize(const Session& session, bool& told) {
  const ProgrammingParameters& p = session.parameters;
  told = false;
  if (p.ioBlockSize != "000000" || !On(session.capabilities.memoryDevices) ||
      LogicFormat(p.ioFormat)) {
    return static_cast<uint32_t>(HexValue(p.ioBlockSize));
  }
  told = true;
  return int64_t{session.run.devicesPerSet} * session.operations.deviceSizeBytes;
}

int CreateFileFromRam(Session& session, const std::string& path) {
  ContactProgrammer(session, 0);
  if (!On(session.run.programmerContacted)) return kCreateFailed;
  ShowSystemStatus(session, kStatusNormal, false);
  OpenBusyTransferWindow(session, kReceiveWindow);
  int error = SendProgrammerSetup(session, kSetupDataOut);
  bool told = false;
  int64_t size = UploadSize(session, told);
  if (error == kExchangeOk && told) {
    const ProgrammerCommand& c = cmd::kIoBlockSize;
    error = SendCommand(session, CommandText(c, HexText(static_cast<uint32_t>(size), 1)),
                        c.timeoutSeconds, c.name);
  }
  if (error != kExchangeOk) {
    CloseBusyTransferWindow(session);
    return kCreateFailed;
  }
  OpenReplacement(session, kDataFile, path);
  if (On(session.run.ioError)) {
    CloseBusyTransferWindow(session);
    return kCreateFailed;
  }
  bool format16 = session.parameters.ioFormat == 16;
  Upload upload;
  upload.collector = StartUpload(format16, size);
  RunUpload(session, upload, format16);
  SendBreak(session);
  CloseBusyTransferWindow(session);
  int result = Conclude(session, upload);
  KitFlowControlOn(session.link, session.run.programmerPortHandle, 20, 80, 17, 19);
  CloseFile(session, kDataFile);  // a replacement not committed is thrown away
  return result;
}

void CreateFileCommand(Session& session) {
  ContactProgrammer(session, 0);
  if (!On(session.run.programmerContacted)) return;
  if (On(session.run.simulationMode)) {
    ShowTransferError(session, "Operation not allowed in Simulation Mode",
                      help::kNotAllowedInSimulationMode);
    return;
  }
  if (TransferDialog(session, false, "Create File from RAM")) return;
  std::string path = Trim(session.options.lastDataFile);
  if (path.empty()) return;
  if (FileExists(session, path) && ConfirmBox(session, "", "Data file already exists- overwrite?",
                                              "< OK >", "< Cancel >", 79, 71, 2) != 1) {
    return;
  }
  (void)CreateFileFromRam(session, path);
}
