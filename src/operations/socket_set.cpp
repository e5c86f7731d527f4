// The socket-set loop: start, presence, the operations with a status read after each, the
// non-blank question, the decoding and counting of every socket.
#include "operations/socket_set.h"

#include <algorithm>
#include <array>

#include "link/error_file.h"
#include "link/protocol.h"
#include "link/protocol_keys.h"
#include "link/serial_kit.h"
#include "link/serial_ports.h"
#include "operations/operation_sequence.h"
#include "operations/processing_screen.h"
#include "operations/programmer_setup.h"
#include "screen/boxes.h"
#include "screen/display.h"
#include "screen/help_viewer.h"
#include "screen/keys.h"
#include "screen/mouse_services.h"
#include "screen/screen_draw.h"
#include "screen/status_line.h"
#include "screen/timers.h"
#include "screen/toolkit.h"
#include "session/help_items.h"
#include "session/session.h"
#include "settings/non_default_report.h"
#include "settings/status_window.h"
#include "text/hex_text.h"
#include "text/text_helpers.h"

namespace {

// Takes the operator through one socket set after another: prompt, start, operations, results, and
// back to the prompt until exit or an error. RunSocketSet drives this with SocketStartPrompt,
// StartSet, RunSetOperations and then DecodeSet or SetFailedAsWhole. SetRun holds what belongs to
// one set and is made anew each time; counts, socket results and sumchecks live in the session and
// outlast it. The status has three characters per socket, two hexadecimal digits and a blank,
// where 0x01 means a device is present and 0x80 that it failed. ReadSocketStatus merges each
// reading into the last so that an earlier failure is not lost.
constexpr int kBlue = 1;
constexpr int kGreen = 2;
constexpr int kRed = 4;
// Stands for a failure of the whole set. Operate also uses it when the operator stops an
// operation.
constexpr int kSetFailedCode = 255;
// The failure bits other than 0x40, which is the non-blank one.
constexpr int kFailureBits = 0x02 | 0x04 | 0x08 | 0x10 | 0x20;

bool On(Flag flag) {
  return flag != kFalse;
}
bool Simulating(const Session& session) {
  return session.run.simulationMode != kFalse;
}
int SocketTotal(const Session& session) {
  return std::min(kMaxSockets, session.operations.socketCountA + session.operations.socketCountB);
}

// State of one set while its operations run.
struct SetRun {
  std::string status;       // the socket status string, one entry per socket
  bool lastFailed = false;  // the last operation answered "F"
  int lastCode = 0;         // its error code
  // Set once the operator accepts non-blank devices. It then stops a second question, leaves out
  // the blank check command and keeps DecodeSet from counting non-blank as a failure.
  bool blankSwitchedOff = false;
  bool cancelled = false;  // the operator refused the non-blank devices
  // With one-letter cells "IN PROGRESS" is shown once, on the frame below the cells; what it
  // covers comes back when the set is done.
  std::array<Cell, 11> underInProgress{};
  bool inProgressShown = false;
};

constexpr int kInProgressColumn = 33;
constexpr int kInProgressRow = 21;
// Eleven characters, the same as the cells saved in SetRun; the two lengths must change together.
const std::string kInProgress = "IN PROGRESS";

void ShowSetInProgress(Session& session, SetRun& run) {
  // Wide cells show the words themselves, so nothing is saved or covered.
  if (SocketCellsWide(session)) return;
  // The cells are saved before the print below overwrites them.
  for (std::size_t i = 0; i < run.underInProgress.size(); ++i) {
    run.underInProgress[i] =
        session.cells.At(kInProgressColumn + static_cast<int>(i), kInProgressRow);
  }
  ScreenPrint(session.cells, kInProgressColumn, kInProgressRow, 31, kInProgress);
  run.inProgressShown = true;
}

void HideSetInProgress(Session& session, SetRun& run) {
  // Without this test the restore would write empty cells over the frame when nothing had been
  // shown. It also makes a second call harmless.
  if (!run.inProgressShown) return;
  for (std::size_t i = 0; i < run.underInProgress.size(); ++i) {
    session.cells.At(kInProgressColumn + static_cast<int>(i), kInProgressRow) =
        run.underInProgress[i];
  }
  run.inProgressShown = false;
}

bool AnySocketFailed(const Session& session, const std::string& status) {
  for (int s = 1; s <= SocketTotal(session); ++s) {
    if ((SocketByte(status, s) & 0x80) != 0) return true;
  }
  return false;
}

// The whole set failed: its last operation answered "F" for the set, not for single sockets.
bool SetFailed(const Session& session, const SetRun& run) {
  // An "F" with "01 01 " is a failure of the set, as no socket carries 0x80. With "01 85 " it
  // belongs to socket 2, unless the code is 255.
  return run.lastFailed &&
         (run.lastCode == kSetFailedCode || !AnySocketFailed(session, run.status));
}

// Failures of non-blank sockets only (0x80 without any other failure bit).
bool OnlyNonBlank(const Session& session, const std::string& status) {
  // "01 C1 " is true and "C1 85 " is false, because 85 has the program failure bit. With no failed
  // socket the answer is false as well.
  bool any = false;
  for (int s = 1; s <= SocketTotal(session); ++s) {
    int b = SocketByte(status, s);
    if ((b & 0x80) == 0) continue;
    if ((b & kFailureBits) != 0) return false;
    any = true;
  }
  return any;
}

std::string SimulatedEntry(Session& session, bool allPresent) {
  // Each entry is a present, failed device (0x81) with one further failure bit.
  static constexpr const char* kFailures[] = {"83 ", "85 ", "89 ", "91 ", "A1 ", "C1 "};
  std::uniform_real_distribution<double> u(0.0, 1.0);
  // About one socket in a hundred fails, unless the caller wants all of them good.
  if (allPresent || u(session.protocol.simulationRandom) >= 0.01) return "01 ";
  // Rounding gives 0 to 5, with the two ends half as likely as the values between.
  int index = static_cast<int>(std::lround(u(session.protocol.simulationRandom) * 5));
  return kFailures[std::clamp(index, 0, 5)];
}

// One operation on the set, then the status read and, after "F", the error code.
int Operate(Session& session, SetRun& run, const ProgrammerCommand& command,
            const std::string& prefix) {
  ExchangeResult r =
      SendOperation(session, CommandText(command, prefix), command.timeoutSeconds, command.name);
  // The status is not read after a stop. Code 255 makes SetFailed true, so the set is not decoded
  // socket by socket.
  if (r.error == kExchangeStopped) {
    run.lastFailed = true;
    run.lastCode = kSetFailedCode;
    session.protocol.lastProgrammerError = kSetFailedCode;
    return r.error;
  }
  if (r.error != kExchangeOk) return r.error;
  int error = kExchangeOk;
  // Read after "F" too, since the status tells which sockets failed.
  run.status = ReadSocketStatus(session, run.status, false, error);
  if (error != kExchangeOk) return error;
  // Overwritten by each operation, so SetFailed speaks of the last one only. A good operation
  // leaves lastCode alone, which is why that is read only together with this flag.
  run.lastFailed = r.response == "F";
  if (!run.lastFailed) return kExchangeOk;
  ExchangeResult x = SendInquiry(session, cmd::kErrorInquiry.text,
                                 cmd::kErrorInquiry.timeoutSeconds, cmd::kErrorInquiry.name);
  if (x.error != kExchangeOk) return x.error;
  // The mask keeps the code between 0 and 255, as it indexes the error table next.
  run.lastCode = HexValue(x.response.substr(0, 2)) & 0xFF;
  session.protocol.lastProgrammerError = static_cast<int16_t>(run.lastCode);
  const ErrorTableEntry& entry =
      session.protocol.errorTable[static_cast<std::size_t>(run.lastCode)];
  // A code whose table entry has category 0 is treated as an error of the run, not of the devices:
  // 7 goes up through RunSocketSet and ends the loop.
  if (run.lastCode != kSetFailedCode && entry.category == 0) return 7;
  return kExchangeOk;
}

// Asks about non-blank sockets before the next operation; true when the set runs again.
bool AcceptNonBlank(Session& session, SetRun& run, const SequenceRules& rules, int& error) {
  // Once accepted, the set's non-blank devices are not asked about again.
  if (!rules.nonBlankQuestion || run.blankSwitchedOff || !OnlyNonBlank(session, run.status)) {
    return false;
  }
  // The sockets are marked before the box opens, so the operator sees which devices the question
  // is about.
  for (int s = 1; s <= SocketTotal(session); ++s) {
    if ((SocketByte(run.status, s) & 0x80) != 0) ShowSocketCell(session, s, "NON-BLANK", kRed);
  }
  if (ConfirmBox(session, "", "Device is non-blank.  Continue?", "< OK >", "< Cancel >", 79, 71,
                 1) != 1) {
    // The status keeps its failures, so the refused devices can still be decoded and shown.
    run.cancelled = true;
    return false;
  }
  run.blankSwitchedOff = true;
  // These types check for blank devices within the program command and would refuse the same
  // devices again.
  if (session.capabilities.blankCheckInProgram != kFalse) {
    error = SendCommand(session, cmd::kBlankCheckDisable.text, 2, cmd::kBlankCheckDisable.name);
  }
  // Must come before the status is cleared, because the old status tells which cells to reset. The
  // clearing is needed in turn, or ReadSocketStatus would carry the accepted failures into the new
  // run.
  for (int s = 1; s <= SocketTotal(session); ++s) {
    if ((SocketByte(run.status, s) & 0x80) != 0) ShowSocketCell(session, s, "", kGreen);
  }
  // The set starts over: nothing has failed yet in the new run.
  run.status.clear();
  run.lastFailed = false;
  run.lastCode = 0;
  return true;
}

// The selected operations of one set; stops when the set failed as a whole.
int RunSetOperations(Session& session, SetRun& run, bool master) {
  const ProgrammingParameters& p = session.parameters;
  // A set of one has no prefix; a set size of 4 gives "04".
  std::string prefix = p.setSize == 1 ? std::string() : ZeroPad(NumberText(p.setSize), 2);
  if (master) {
    session.operations.masterLoadTried = true;
    // Stays false unless both the load and the sumchecks after it succeed.
    session.operations.masterSetLoaded = false;
    int error = Operate(session, run, cmd::kLoadMasterCommand, prefix);
    // An "F" skips the sumchecks but is no error here; RunSocketSet shows it from the status.
    if (error == kExchangeOk && !run.lastFailed) {
      error = SendProcessSetup(session, true);
      if (error == kExchangeOk) session.run.statusDataSource = "Master Device";
      session.operations.masterSetLoaded = error == kExchangeOk;
    }
    return error;
  }
  SequenceRules rules = SessionRules(session);
  for (;;) {
    bool checks = !rules.checksInProgram;
    // Sent in this order, with a null pointer for each step not wanted. When the program command
    // makes the checks itself, no separate check commands are sent, and a separate verify runs
    // only when nothing is programmed.
    const ProgrammerCommand* steps[3] = {nullptr, nullptr, nullptr};
    if (On(p.processIllegalBitCheck) && checks) steps[0] = &cmd::kIllegalBitCheckCommand;
    if (On(p.processProgram)) steps[1] = &cmd::kProgramCommand;
    if (On(p.processVerify) && !On(p.processProgram)) steps[2] = &cmd::kVerifyCommand;
    int error = kExchangeOk;
    // Left out of the second run, after the operator has accepted the non-blank devices.
    if (On(p.processBlankCheck) && checks && !run.blankSwitchedOff) {
      error = Operate(session, run, cmd::kBlankCheckCommand, "");
    }
    bool again = false;
    for (const ProgrammerCommand* step : steps) {
      // Single failed sockets do not stop the remaining steps; a failure of the whole set does.
      if (step == nullptr || error != kExchangeOk || SetFailed(session, run)) continue;
      if (run.cancelled) break;
      // Asked only when another step follows, so a blank check on its own ends with its results
      // and no question.
      if (AcceptNonBlank(session, run, rules, error)) {
        again = true;
        break;
      }
      if (run.cancelled || error != kExchangeOk) break;
      error = Operate(session, run, *step, prefix);
    }
    // There is at most one repeat, because AcceptNonBlank answers false once blankSwitchedOff is
    // set.
    if (!again || error != kExchangeOk) return error;
  }
}

struct Decoded {
  std::string text;
  // Also the index into resultCounts.
  int category = 0;  // 0: not counted
  int colour = kBlue;
};

Decoded DecodeSocket(const Session& session, int byte, bool blankActive, bool incompleteOthers) {
  if ((byte & 0x01) == 0) return {"EMPTY", 0, kBlue};
  // C1 is present, failed and non-blank, nothing else. When blank checking is off or was waived it
  // is no failure, and the socket goes on to INCOMPLETE or PASS.
  bool failed = (byte & 0x80) != 0 && (byte != 0xC1 || blankActive);
  if (failed) {
    struct Bit {
      int bit;
      const char* text;
      int category;
    };
    // The order is the priority, as one result is given per socket: D1 has both 0x10 and 0x40 and
    // becomes ELECTRONIC ID.
    static constexpr Bit kOrder[] = {{0x10, "ELECTRONIC ID", 14}, {0x20, "DEVICE TEST", 2},
                                     {0x40, "NON-BLANK", 3},      {0x08, "ILLEGAL BIT", 4},
                                     {0x04, "PROGRAM FAIL", 5},   {0x02, "VERIFY FAIL", 6}};
    for (const Bit& b : kOrder) {
      // With the blank check inactive, C5 falls through to PROGRAM FAIL; with it active it is
      // NON-BLANK.
      if (b.bit == 0x40 && !blankActive) continue;
      if ((byte & b.bit) != 0) return {b.text, b.category, kRed};
    }
    return {"ERROR", 15, kRed};
  }
  // This socket is good, but another failed its ID or device test, so it is not taken as finished.
  // Category 0 keeps it out of the counts.
  if (incompleteOthers && session.capabilities.noIncompleteMarking == kFalse) {
    return {"INCOMPLETE", 0, kBlue};
  }
  return {"PASS", 1, kGreen};
}

// The result text as the socket sumcheck window lists it: coloured when the cells are too
// narrow to show it.
std::string StoredResult(const Session& session, const Decoded& d) {
  // ShowSocketSumchecks looks for "PASS" and for the backslash in these texts, so a change here
  // must be matched there.
  if (SocketCellsWide(session) || d.text == "EMPTY") return d.text;
  if (d.text == "PASS") return "\\s1APASS\\q";
  if (d.text == "INCOMPLETE") return "\\s1EINCOMPLETE\\q";
  return "\\s1C" + d.text + "\\q";
}

void DecodeSet(Session& session, const SetRun& run) {
  OperationsState& ops = session.operations;
  bool blankActive = On(session.parameters.processBlankCheck) && !run.blankSwitchedOff;
  bool others = false;
  // A separate pass, because a failure in a later socket changes the result of earlier ones.
  for (int s = 1; s <= SocketTotal(session); ++s) {
    int b = SocketByte(run.status, s);
    // 0x30 covers the electronic ID bit 0x10 and the device test bit 0x20.
    if ((b & 0x01) != 0 && (b & 0x30) != 0) others = true;
  }
  bool anyFailed = false;
  for (int s = 1; s <= SocketTotal(session); ++s) {
    std::size_t i = static_cast<std::size_t>(s - 1);
    Decoded d = DecodeSocket(session, SocketByte(run.status, s), blankActive, others);
    // EMPTY and INCOMPLETE have category 0 and add neither to the device count nor to the results.
    if (d.category > 0) {
      session.run.deviceCount += 1;
      ops.resultCounts[static_cast<std::size_t>(d.category)] += 1;
    }
    // Red is given to failures alone, so the colour serves as the test.
    anyFailed = anyFailed || d.colour == kRed;
    ops.socketResults[i] = StoredResult(session, d);
    ShowSocketCell(session, s, d.text, d.colour);
  }
  if (session.options.beepAfterOperations != kFalse) Beep(session, anyFailed ? 3 : 2);
}

void ShowSetWindow(Session& session, int left, int right, const std::string& text) {
  ScreenBlank(session.cells, left, 16, right, 20, 79);
  int width = right - left + 1;
  // Cut to the window first, or longer text would make the centring offset negative. "NO DEVICES
  // PRESENT" has 18 characters; in columns 28 to 51, 24 wide, it starts at 31.
  std::string shown = text.substr(0, static_cast<std::size_t>(width));
  ScreenPrint(session.cells, left + (width - static_cast<int>(shown.size())) / 2, 18, 79, shown);
  if (session.options.beepAfterOperations != kFalse) Beep(session, 3);
}

void SetFailedAsWhole(Session& session) {
  for (int s = 1; s <= SocketTotal(session); ++s) {
    // Only sockets that held a device are marked. Nothing is counted, and the socket results stay
    // empty as StartSet left them.
    if (session.operations.socketUsed[static_cast<std::size_t>(s - 1)]) {
      ShowSocketCell(session, s, "ERROR", kRed);
    }
  }
  std::string text = UnknownErrorMessage(session);
  ShowSetWindow(session, 17, 57, text);
}

// Presence probe, set start and the first status read; false when no socket holds a device.
// In a master load only the first devicesPerSet sockets hold masters; the others stay unused
// even when a device sits in them.
int StartSet(Session& session, SetRun& run, bool masterLoad, bool& anyPresent) {
  int port = session.run.programmerPortHandle;
  bool probed = false;
  // A start text other than "&" means the probe is tried first. Only a plain ">" counts as an
  // answer; otherwise ESC is sent and the ordinary socket start below is used.
  if (TrimRight(session.capabilities.startText) != "&") {
    ExchangeResult r = ExchangeCommand(session, port, cmd::kStartProbe.text, true, 2, true);
    probed = r.error == kExchangeOk && r.response == ">";
    if (!probed) (void)ExchangeCommand(session, port, cmd::kEsc, false, 2, true);
  }
  if (!probed) {
    ExchangeResult r = ExchangeCommand(session, port, cmd::kSocketStart.text, true,
                                       cmd::kSocketStart.timeoutSeconds, true);
    if (r.error != kExchangeOk) return r.error;
  }
  int error = kExchangeOk;
  // An empty previous status means that nothing from the last set is merged in.
  run.status = ReadSocketStatus(session, "", false, error);
  if (error != kExchangeOk) return error;
  // The error is returned at the end, after the sockets have been marked and drawn.
  error = SendCommand(session, cmd::kErrorClear.text, 2, cmd::kErrorClear.name);
  anyPresent = false;
  for (int s = 1; s <= SocketTotal(session); ++s) {
    bool present =
        (SocketByte(run.status, s) & 0x01) != 0 && (!masterLoad || s <= session.run.devicesPerSet);
    // Results of the previous set are cleared along with this, so they cannot appear beside the
    // new devices.
    session.operations.socketUsed[static_cast<std::size_t>(s - 1)] = present;
    session.operations.socketResults[static_cast<std::size_t>(s - 1)].clear();
    ShowSocketCell(session, s, present ? "IN PROGRESS" : "", present ? kGreen : kBlue);
    anyPresent = anyPresent || present;
  }
  if (anyPresent) ShowSetInProgress(session, run);
  // A simulated reading may hold random failures. Left in place they would be merged into every
  // later reading of the set.
  run.status = Simulating(session) ? std::string() : run.status;
  return error;
}

}  // namespace

std::string ReadSocketStatus(Session& session, const std::string& previous, bool allPresent,
                             int& error) {
  error = kExchangeOk;
  int total = SocketTotal(session);
  std::string fresh;
  if (Simulating(session)) {
    // Simulated entries are drawn afresh for each reading; the merge below then holds on to a
    // failure.
    for (int s = 0; s < total; ++s) fresh += SimulatedEntry(session, allPresent);
  } else {
    ExchangeResult r = ExchangeCommand(session, session.run.programmerPortHandle,
                                       cmd::kSocketStatusString.text, true, 2, true);
    if (r.error != kExchangeOk) {
      // The caller keeps its old status and learns of the failure through error.
      error = r.error;
      return previous;
    }
    std::string answer = r.response;
    std::erase(answer, '>');
    // The answer has room for module A up to moduleBOffset, and the unused part is cut out. With 4
    // sockets in A and an offset of 8, characters 0 to 11 and those from 24 on are joined, so
    // socket 5 is the first of module B.
    std::size_t firstModule = static_cast<std::size_t>(session.operations.socketCountA) * 3;
    std::size_t second = static_cast<std::size_t>(session.capabilities.moduleBOffset) * 3;
    fresh = answer.substr(0, std::min(firstModule, answer.size()));
    if (second < answer.size()) fresh += answer.substr(second);
  }
  if (previous.empty()) return fresh;
  std::string merged;
  bool blankSelected = On(session.parameters.processBlankCheck);
  for (int s = 0; s < total; ++s) {
    std::size_t at = static_cast<std::size_t>(s) * 3;
    // A missing or short entry counts as "00 ", a socket without a device.
    std::string before = previous.size() >= at + 3 ? previous.substr(at, 3) : "00 ";
    std::string now = fresh.size() >= at + 3 ? fresh.substr(at, 3) : "00 ";
    // "01 " gives way to a new "85 ", but "85 " is kept when "01 " follows. A non-blank entry
    // starting with C is replaced too when no blank check was selected.
    bool takeNew = before[0] == '0' || (before[0] == 'C' && !blankSelected);
    merged += takeNew ? now : before;
  }
  return merged;
}

namespace {

constexpr int kButtonColour = 23;
constexpr int kCurrentButtonColour = 113;
constexpr int kPromptRow = 24;  // below the socket window
constexpr int kStartTextTimer = 5;
constexpr double kStartTextSeconds = 0.05;

struct SocketButton {
  std::string label;
  std::string prompt;
  // As ScreenPrint takes it; NextPromptInput subtracts one for the mouse zone.
  int column;
};

// Sends the start text, so the operator may start the set on the programmer.
int OfferProgrammerStart(Session& session) {
  if (Simulating(session)) return kExchangeOk;
  int port = session.run.programmerPortHandle;
  // Old input is dropped before the offer, so that a line left from earlier is not taken for a new
  // start.
  session.protocol.receiveBuffer.clear();
  KitFlush(session.link, port, kFlushBoth);
  std::string text = TrimRight(session.capabilities.startText);
  // Types without a start text get nothing sent, which is not an error.
  if (text.empty()) return kExchangeOk;
  return SendPortText(session, port, text + "\r", false) != 0 ? kExchangeLineError : kExchangeOk;
}

// What arrived from the programmer: 0 nothing yet, 1 the operator started the set there,
// 9 a line error.
int ProgrammerStarted(Session& session) {
  if (Simulating(session)) return 0;
  int port = session.run.programmerPortHandle;
  std::string& received = session.protocol.receiveBuffer;
  if (ReceivePortText(session, port, PortBytesWaiting(session, port), received) != 0) return 9;
  std::string prompt = TrimRight(session.capabilities.startPrompt);
  // The prompt counts only with CR LF directly behind it, so a half-received line does not start
  // the set.
  if (!prompt.empty() && received.find(prompt + "\r\n") != std::string::npos) return 1;
  if (received.find("\r\n") != std::string::npos) {
    // Some other line: dropped, and the start text offered again.
    if (OfferProgrammerStart(session) != kExchangeOk) return 9;
  }
  return 0;
}

// The start text must be on the line before the next exchange empties the port's buffers,
// or the programmer would never see it: the transmit buffer is emptied, then the time the
// characters take on the line (and the system's queue behind it) is allowed.
void WaitTransmitted(Session& session) {
  int port = session.run.programmerPortHandle;
  // Only ports 1 and 2 have an entry in the link's port table, which is indexed from 0.
  if (port != 1 && port != 2) return;
  KitPort& p = session.link.ports[static_cast<std::size_t>(port - 1)];
  // Half a second at most, so a line that takes no characters cannot hold up the start.
  double deadline = session.clock.MonotonicSeconds() + 0.5;
  while (p.open && !p.transmit.Empty() && session.clock.MonotonicSeconds() < deadline) {
    KitPoll(session.link, port);
    // Waits up to 10 ms between polls instead of spinning.
    session.console.WaitForInput(0.01, {});
  }
  Delay(session, kStartTextTimer, kStartTextSeconds);
}

// Keys are positive and clicks negative, so zero is free for no input.
constexpr int kNoInput = 0;

// After a wait for the keyboard, the mouse or the programmer: the next key, kNoInput, or
// -(n + 1) for a click on button n. A press elsewhere is waited out until it is released.
int NextPromptInput(Session& session, const std::vector<SocketButton>& buttons) {
  // Waiting keys are taken before the screen is refreshed or the port waited on.
  if (session.console.KeyWaiting()) return session.console.ReadKey();
  session.console.Present(session.cells);
  // At most a quarter of a second, after which SocketStartPrompt looks again for a start on the
  // programmer.
  WaitForPortInput(session, 0.25);
  if (session.console.KeyWaiting()) return session.console.ReadKey();
  if (!(ReadMouse(session).buttons & 1)) return kNoInput;
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    int first = buttons[i].column - 1;
    int last = first + static_cast<int>(buttons[i].label.size()) - 1;
    // Button 0 gives -1, button 1 gives -2 and button 2 gives -3. The mouse zone counts rows from
    // 0, hence the row less one.
    if (ClickInZone(session, first, last, kPromptRow - 1)) return -static_cast<int>(i) - 1;
  }
  WaitButtonRelease(session);
  return kNoInput;
}

}  // namespace

// Returns 0 when the set is to start, 2 when the operator leaves and 9 on a line error.
int SocketStartPrompt(Session& session, bool statusButton, bool recompute) {
  std::vector<SocketButton> buttons = {
      {"< Start >", "Press Enter or " + TrimRight(session.capabilities.leverText) + " to begin",
       25},
      {"< Exit >", "Press Enter to stop processing", 45}};
  if (statusButton) {
    buttons[0].column = 17;
    buttons[1].column = 32;
    buttons.push_back({"< F3=Status >", "Press Enter to view socket status", 46});
  }
  // Kept before the loop, which overwrites helpItem on every turn.
  int16_t callerHelp = session.run.helpItem > 0 ? session.run.helpItem : int16_t{354};
  if (OfferProgrammerStart(session) != kExchangeOk) return 9;
  // The buttons move when the third one comes: the row is cleared of the old ones first.
  ScreenFill(session.cells, 3, kPromptRow, 78, kPromptRow, kDesktopFill, kDesktopColour);
  std::size_t current = 0;
  int result = -1;
  while (result < 0) {
    session.run.helpItem = current == 2 ? int16_t{415} : callerHelp;
    for (std::size_t i = 0; i < buttons.size(); ++i) {
      ScreenPrint(session.cells, buttons[i].column, kPromptRow,
                  i == current ? kCurrentButtonColour : kButtonColour, buttons[i].label);
    }
    ShowPrompt(session, buttons[current].prompt);
    int started = ProgrammerStarted(session);
    if (started == 9) return 9;
    // Leaves result at -1, which the code after the loop treats as a start like 0.
    if (started == 1) break;
    int key = NextPromptInput(session, buttons);
    if (key == kNoInput) continue;
    // A click selects the button and, as key is negative, also acts on it.
    if (key < 0) current = static_cast<std::size_t>(-key - 1);
    if (key == kRight || key == kDown) current = (current + 1) % buttons.size();
    // The size is added first because the index is unsigned: from button 0 this goes to the last
    // one instead of wrapping.
    if (key == kLeft || key == kUp) current = (current + buttons.size() - 1) % buttons.size();
    if (key == kF1) ShowHelp(session);
    if (key == kF2) (void)ReportNonDefaults(session, true);
    bool act = key == '\r' || key == ' ' || key < 0;
    if (key == 27 || (act && current == 1)) result = 2;
    if (act && current == 0) result = 0;
    // The status window talks to the programmer and so disturbs the pending offer; the start text
    // is therefore sent again afterwards. F3 works only while its button is shown.
    if ((act && current == 2) || (key == kF3 && statusButton)) {
      (void)ShowSocketSumchecks(session, recompute);
      (void)OfferProgrammerStart(session);
    }
  }
  if (result == 2) return 2;
  ShowPrompt(session, "   Press Esc to stop operation in progress");
  // Runs for a start from either side. The start text must have left before the escape, as the
  // exchange empties the port's buffers.
  if (!Simulating(session)) {
    WaitTransmitted(session);
    (void)ExchangeCommand(session, session.run.programmerPortHandle, cmd::kEscapeAfterStop.text,
                          false, cmd::kEscapeAfterStop.timeoutSeconds, true);
  }
  return 0;
}

int RunSocketSet(Session& session, bool masterLoad) {
  OperationsState& ops = session.operations;
  const ProgrammingParameters& p = session.parameters;
  int total = SocketTotal(session);
  if (total == 0) {
    session.run.helpItem = help::kNoSocketsInstalled;
    ErrorBox(session, "No sockets installed");
    return 9;
  }
  if (On(p.programFromMaster) && On(session.capabilities.offersFromMaster)) {
    session.run.statusDataSource = "Master Device";
  }
  for (int s = 1; s <= total; ++s) {
    // For a master load only the sockets holding the master set are in use; StartSet narrows this
    // to the devices present.
    ops.socketUsed[static_cast<std::size_t>(s - 1)] = !masterLoad || s <= session.run.devicesPerSet;
  }
  DrawSocketWindow(session, true, masterLoad);
  DrawSocketWindow(session, false, masterLoad);
  bool anyOperation = On(p.processBlankCheck) || On(p.processIllegalBitCheck) ||
                      On(p.processProgram) || On(p.processVerify);
  // Runs only while nothing has been counted, so a return to the sockets with devices already
  // counted skips it. A master load or a job without operations gets no set-up here.
  if (session.run.deviceCount == 0 && !masterLoad && anyOperation) {
    ShowPrompt(session, "   Setting up programmer...");
    int error = SendProgrammerSetup(session, kSetupProcessing);
    if (error == kExchangeOk) error = SendProcessSetup(session, false);
    if (error != kExchangeOk) return error;
  }
  // The status button and the recomputation of sums are offered only once a set has run.
  bool setRan = false;
  int result = 0;
  while (result == 0) {
    ShowHelpMarker(session);
    ShowSystemStatus(session, masterLoad ? kStatusLoadingMaster : kStatusCounting, false);
    if (!masterLoad) ShowPassTotal(session);
    int start = SocketStartPrompt(session, setRan, setRan);
    // Exit is a normal end and returns 0; other values go back as errors.
    if (start != 0) return start == 2 ? 0 : start;
    DrawSocketWindow(session, true, masterLoad);
    DrawSocketWindow(session, false, masterLoad);
    HideHelpMarker(session);
    // Set after the prompt, where Esc means exit; from here it stops the running operation.
    session.protocol.stopKeys = {kKeyEsc, kKeyCtrlEnd};
    SetRun run;
    bool anyPresent = false;
    int error = StartSet(session, run, masterLoad, anyPresent);
    if (error != kExchangeOk) return error;
    if (!anyPresent) {
      HideSetInProgress(session, run);
      session.run.helpItem = help::kNoDevicesPresent;
      ShowSetWindow(session, 28, 51, "NO DEVICES PRESENT");
      continue;
    }
    error = RunSetOperations(session, run, masterLoad);
    setRan = true;
    // A stop ends this set, not the loop: the key state is reset, the set is shown as failed and
    // the prompt comes back.
    if (error == kExchangeStopped) {
      ResetStopKeys(session);
      session.run.escPressed = kFalse;
    } else if (error != kExchangeOk) {
      return error;
    }
    // Must come before the results are drawn, so the saved frame cells do not overwrite them.
    HideSetInProgress(session, run);
    // In simulation the sockets are decoded even after a failure of the whole set.
    if (!SetFailed(session, run) || Simulating(session)) {
      DecodeSet(session, run);
    } else {
      SetFailedAsWhole(session);
    }
    if (!masterLoad) ShowPassTotal(session);
  }
  return result;
}
